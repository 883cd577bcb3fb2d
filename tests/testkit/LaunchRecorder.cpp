/*
 * Installs a launcher that keeps each request and returns the given result; destruction clears it.
 */
#include "tests/testkit/LaunchRecorder.h"

LaunchRecorder::LaunchRecorder(bool result)
{
    SetLauncher([this, result](const LaunchRequest &r) {
        m_requests.append(r);
        return result;
    });
}

LaunchRecorder::~LaunchRecorder()
{
    SetLauncher({});
}
