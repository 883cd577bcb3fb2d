#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One event of a caller-ID device: its kind and the number it carries.
struct RingvuEvent {
    short kind = 0;
    QString number;
    bool operator==(const RingvuEvent &other) const = default;
};

// Cuts the byte stream of a caller-ID device into events. The line
// protocol is written down in RingvuDevice.h. Bytes may arrive in any
// pieces; a broken line is dropped whole and never joins the next one.
class RingvuLineParser
{
public:
    // The events completed by these bytes, in order.
    QList<RingvuEvent> feed(const QByteArray &bytes);
    // Forgets a half-received line (the port was closed or lost).
    void reset();

    // One complete line, without its end; false when it breaks the protocol.
    static bool parseLine(const QByteArray &line, RingvuEvent &event);

    static constexpr int kMaxLineLength = 64;
    static constexpr int kMaxNumberLength = 32;

private:
    QByteArray m_line;
    bool m_overlong = false;
};
