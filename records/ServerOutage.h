#pragma once

// The server's outage as the program shows it: from the first failure that
// was told (TellServerAway) until a server connection opens again. The main
// window follows it with a line of its own; every action the outage
// refuses after the first notice gets a short self-closing message.

#include <QObject>
#include <QString>

class ServerOutage : public QObject
{
    Q_OBJECT
public:
    static ServerOutage &instance();

    bool isAway() const { return m_away; }
    // What the main window shows while the outage lasts.
    static QString awayLine();
    // The self-closing message of an action the outage refused.
    static QString refusedText();

    // The outage has been told (true) or a connection works again (false).
    void setAway(bool away);

signals:
    void awayChanged(bool away);

private:
    ServerOutage();
    bool m_away = false;
};
