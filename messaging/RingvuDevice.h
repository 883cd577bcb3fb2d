#pragma once

#include <QObject>
#include <QString>

// A caller-ID device on one serial port. The main window holds two; the
// windows see only this class, so tests put fakes in its place.
//
// Line protocol of the device (9600 baud, 8 data bits, no parity, one stop
// bit, no flow control). The device sends one ASCII line per event:
//
//     <kind>,<number><LF>
//
// - A CR right before the LF is ignored, so CR LF line ends work as well.
// - kind: a decimal number from 0 to 32767. 1: the caller's number of an
//   incoming call, sent before the first ring; 2: the caller's number sent
//   after the first ring; 3: a ring whose number is withheld; other kinds
//   are reserved. Only kinds 1 and 2 carry a number for the program.
// - number: up to 32 characters of 0-9, '-', '*' and '#'; at least one
//   for kinds 1 and 2, possibly none for the others.
// - A line longer than 64 bytes, without the comma, with a kind that is not
//   a number, with any other character in the number, or of kind 1 or 2
//   without a number is broken: it is
//   dropped as a whole and the next line is read afresh.
//
// Example: an incoming call from 010-1234-5678 is the line "1,01012345678".
class RingvuDevice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~RingvuDevice() override = default;

    // 0 when the port was opened, anything else on failure. portName is
    // "COM" and the port number, or a device path.
    virtual short OpenPort(const QString &portName) = 0;
    // 0 when the port was closed, anything else on failure.
    virtual short ClosePort(const QString &portName) = 0;
    virtual bool PortOpened() const = 0;

signals:
    // One event from the device: kinds 1 and 2 carry a caller's number.
    void CallerID(short kind, const QString &number);
};
