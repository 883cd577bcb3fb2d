#include "messaging/RingvuLineParser.h"

QList<RingvuEvent> RingvuLineParser::feed(const QByteArray &bytes)
{
    QList<RingvuEvent> events;
    for (const char c : bytes) {
        if (c == '\n') {
            if (!m_overlong) {
                QByteArray line = m_line;
                if (line.endsWith('\r'))
                    line.chop(1);
                RingvuEvent event;
                if (parseLine(line, event))
                    events.append(event);
            }
            m_line.clear();
            m_overlong = false;
            continue;
        }
        if (m_overlong)
            continue;
        // A line that never ends (noise on the wire) must not grow without
        // bound; the rest of it up to the next line end is dropped.
        if (m_line.size() >= kMaxLineLength) {
            m_line.clear();
            m_overlong = true;
            continue;
        }
        m_line.append(c);
    }
    return events;
}

void RingvuLineParser::reset()
{
    m_line.clear();
    m_overlong = false;
}

bool RingvuLineParser::parseLine(const QByteArray &line, RingvuEvent &event)
{
    const qsizetype comma = line.indexOf(',');
    if (comma <= 0 || comma > 5)
        return false;
    const QByteArray kindText = line.left(comma);
    for (const char c : kindText) {
        if (c < '0' || c > '9')
            return false;
    }
    const int kind = kindText.toInt();
    if (kind > 32767)
        return false;
    const QByteArray number = line.mid(comma + 1);
    if (number.size() > kMaxNumberLength)
        return false;
    for (const char c : number) {
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '*' || c == '#';
        if (!allowed)
            return false;
    }
    // A call without its number tells the program nothing it could place.
    if ((kind == 1 || kind == 2) && number.isEmpty())
        return false;
    event.kind = short(kind);
    event.number = QString::fromLatin1(number);
    return true;
}
