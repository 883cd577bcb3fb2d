#pragma once

#include "screenkit/WindowRegistry.h"
#include "shell/modAuthority.h"

// While one lives, windows are made without the access check that the test
// programs install as the program's start does. For tests of windows that
// run with no main database to read the rights from (the registry itself,
// windows that keep no records); the check comes back at its end.
class WithoutAccessCheck
{
public:
    WithoutAccessCheck() { SetAccessCheck({}); }
    ~WithoutAccessCheck() { InstallAccessCheck(); }
    WithoutAccessCheck(const WithoutAccessCheck &) = delete;
    WithoutAccessCheck &operator=(const WithoutAccessCheck &) = delete;
};
