#pragma once

// The server's outage, kept in one place: from the first failure the
// server's absence causes until a server connection opens again. It knows
// which of the outage's causes the user has been told of (each once), why
// the server, answering again, refused the last attempt to open the
// connection again, and whether the main window shows the outage. The
// engine reports here every server connection it opens and every reopening
// that fails; the records tell the user what notice() says; the main
// window follows awayChanged with a line of its own, and every action the
// outage refuses after the first notice gets a short self-closing message.

#include "engine/EngineFault.h"

#include <QMutex>
#include <QObject>
#include <QString>

class ServerOutage : public QObject
{
    Q_OBJECT
public:
    static ServerOutage &instance();

    // Whether the main window shows the outage (read on the program's
    // thread).
    bool isAway() const { return m_away; }
    // What the main window shows while the outage lasts.
    static QString awayLine();
    // The self-closing message of an action the outage refused.
    static QString refusedText();

    // A failure the outage caused, as it is to be told: its cause (the
    // server gone away, DbEngine::Fault::ConnectionLost, or the refusal of
    // the last reopening), whether it is the first failure of that cause
    // in this outage (then the box noticeText(cause) is shown), and whether
    // it came on the program's thread (the main window then shows the
    // outage, and a later failure its short message).
    // A later failure of the action whose failure the box told (before the
    // program is back in its event loop) is quiet: the box has said it.
    struct Notice {
        DbEngine::Fault cause = DbEngine::Fault::ConnectionLost;
        bool first = false;
        bool onProgramThread = false;
        bool quiet = false;
    };
    // Notes a failure of the outage and claims its telling.
    Notice notice();
    // The box of a first failure was closed: what else the same action
    // meets of the outage is not told again.
    void boxClosed();
    // The box of the first failure of cause: the server gone away in the
    // program's own words, or, for a server that is back but refuses this
    // workstation, the reason the start-up gives.
    static QString noticeText(DbEngine::Fault cause);

    // What the engine reports: a server connection opened (the outage, if
    // one was told, is over), or an attempt to open one again failed for
    // why (kept when the server refused it: DbEngine::isServerRefusal).
    // From any thread.
    void connectionOpened();
    void reopenFailed(DbEngine::Fault why);

signals:
    void awayChanged(bool away);

private:
    ServerOutage();
    void setAway(bool away);
    bool anyTold() const;

    mutable QMutex m_mutex;
    unsigned m_told = 0;   // the causes told in this outage, one bit each
    bool m_boxJustClosed = false;   // program's thread only
    DbEngine::Fault m_refusal = DbEngine::Fault::None;
    bool m_away = false;   // program's thread only
};
