#pragma once

#include "messaging/RingvuDevice.h"

#include <QStringList>

// A caller-ID device without hardware: it records the opens and closes it
// is asked for, can be told to fail them, and rings on request.
class FakeRingvuDevice : public RingvuDevice
{
public:
    using RingvuDevice::RingvuDevice;
    short OpenPort(const QString &portName) override
    {
        calls << QStringLiteral("open ") + portName;
        if (failOpen)
            return 1;
        opened = true;
        return 0;
    }
    short ClosePort(const QString &portName) override
    {
        calls << QStringLiteral("close ") + portName;
        if (failClose)
            return 1;
        opened = false;
        return 0;
    }
    bool PortOpened() const override { return opened; }
    void ring(short kind, const QString &number) { emit CallerID(kind, number); }

    QStringList calls;
    bool opened = false;
    bool failOpen = false;
    bool failClose = false;
};
