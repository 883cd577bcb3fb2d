#pragma once

#include "messaging/RingvuDevice.h"
#include "messaging/RingvuLineParser.h"

class QSerialPort;

// The caller-ID device on a serial port of this workstation, speaking the
// line protocol of RingvuDevice.h.
class SerialRingvuDevice : public RingvuDevice
{
    Q_OBJECT
public:
    explicit SerialRingvuDevice(QObject *parent = nullptr);
    ~SerialRingvuDevice() override;

    short OpenPort(const QString &portName) override;
    short ClosePort(const QString &portName) override;
    bool PortOpened() const override;

    // The device file of a port name: "COM<n>" (n from 1) is /dev/ttyS<n-1>,
    // as the serial ports of a PC are counted; a name starting with "/" is
    // the device path itself. Empty for anything else.
    static QString DevicePath(const QString &portName);

private:
    void onReadyRead();
    void onError();

    QSerialPort *m_port = nullptr;
    RingvuLineParser m_parser;
};
