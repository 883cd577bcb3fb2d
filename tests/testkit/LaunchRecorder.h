#pragma once

#include "platform/Shell.h"

#include <QList>

// Records the programs and addresses the program would start (each request
// whole: target, arguments and working folder), instead of starting them.
class LaunchRecorder
{
public:
    explicit LaunchRecorder(bool result = true);
    ~LaunchRecorder();
    const QList<LaunchRequest> &requests() const { return m_requests; }

private:
    QList<LaunchRequest> m_requests;
};
