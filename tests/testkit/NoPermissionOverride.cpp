/*
 * Removes the file-permission override rights from the calling thread's effective capability set,
 * after saving all three sets. The saved sets are written back only when the removal succeeded.
 */
#include "tests/testkit/NoPermissionOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The raw calls act on the calling thread alone (the C library's wrappers
// for user ids would change every thread).
bool readRights(__user_cap_data_struct (&data)[2])
{
    // Version 3 with pid 0 addresses the calling thread and uses two 32-bit words per set, which
    // is why every array has two entries.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool writeRights(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

constexpr std::uint32_t bit(int capability)
{
    return std::uint32_t(1) << capability;
}

}

NoPermissionOverride::NoPermissionOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!readRights(data))
        return;
    for (int i = 0; i < 2; ++i) {
        m_effective[i] = data[i].effective;
        m_permitted[i] = data[i].permitted;
        m_inheritable[i] = data[i].inheritable;
    }
    // Only data[0] is changed, because these capability numbers are all below 32 and sit in the
    // first word.
    data[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH) | bit(CAP_FOWNER));
    m_ok = writeRights(data);
}

NoPermissionOverride::~NoPermissionOverride()
{
    if (!m_ok)
        return;
    __user_cap_data_struct data[2] = {};
    for (int i = 0; i < 2; ++i) {
        data[i].effective = m_effective[i];
        data[i].permitted = m_permitted[i];
        data[i].inheritable = m_inheritable[i];
    }
    // A failed restore is not reported.
    writeRights(data);
}
