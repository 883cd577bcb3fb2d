#pragma once

#include "records/DataChecks.h"

// The verification as the verification window runs it: the passes of the
// data checks (records/DataChecks.h), each failure told in a box that names
// the pass and the window.
class DataVerifier : public DataChecks
{
public:
    DataVerifier();
};
