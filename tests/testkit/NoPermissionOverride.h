#pragma once

#include <cstdint>

// While it lives, the calling thread is held to the permission bits of files
// and folders as an ordinary user is: the rights by which a privileged user
// (root, as the tests run in CI) passes over them are taken from the
// thread's effective set, and given back at the end. With it, a file made
// read-only with chmod is read-only to the code under test whoever runs the
// tests. Only the calling thread is affected.
class NoPermissionOverride
{
public:
    NoPermissionOverride();
    ~NoPermissionOverride();
    NoPermissionOverride(const NoPermissionOverride &) = delete;
    NoPermissionOverride &operator=(const NoPermissionOverride &) = delete;

    // False when the thread's rights could not be read or set.
    bool ok() const { return m_ok; }

private:
    std::uint32_t m_effective[2] = {};
    std::uint32_t m_permitted[2] = {};
    std::uint32_t m_inheritable[2] = {};
    bool m_ok = false;
};
