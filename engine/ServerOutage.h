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
    // Whether work the user was saving was refused by an outage and the
    // user has not yet said so (unsavedSeen): the main window keeps showing
    // it, also once the server is back (program's thread).
    bool hasUnsaved() const { return m_unsaved; }
    void unsavedSeen();
    // What the main window shows while the outage lasts, and, once the
    // server is back, while work it refused is not yet seen.
    static QString awayLine();
    static QString unsavedLine();
    // The line the main window shows now: the outage (saying that work was
    // not saved, when it refused some), or, once the server is back, the
    // work not saved; empty for none.
    QString footLine() const;
    // The self-closing message of an action the outage refused.
    static QString refusedText();

    // A failure the outage caused, as it is to be told: its cause (the
    // server gone away, DbEngine::Fault::ConnectionLost, or the refusal of
    // the last reopening), whether work was being saved (SavingWork: the
    // main window then keeps showing that work was not saved until the
    // user has seen it), whether it is the first failure of that cause in
    // this outage (then the box noticeText(cause, saving) is shown), and
    // whether it came on the program's thread (the main window then shows
    // the outage, and a later failure its short message).
    // A later failure of the action whose failure the box told (before the
    // program is back in its event loop) is quiet: the box has said it.
    struct Notice {
        DbEngine::Fault cause = DbEngine::Fault::ConnectionLost;
        bool saving = false;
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
    // program's own words (that the work being saved was not saved, or,
    // when nothing was being saved, that the server cannot be reached),
    // or, for a server that is back but refuses this workstation, the
    // reason the start-up gives.
    static QString noticeText(DbEngine::Fault cause, bool saving = true);

    // What the engine reports: a server connection opened (the outage, if
    // one was told, is over), or an attempt to open one again failed for
    // why (kept when the server refused it: DbEngine::isServerRefusal).
    // From any thread.
    void connectionOpened();
    void reopenFailed(DbEngine::Fault why);

signals:
    void awayChanged(bool away);
    void unsavedChanged(bool unsaved);

private:
    ServerOutage();
    void setAway(bool away);
    void setUnsaved(bool unsaved);
    bool anyTold() const;

    mutable QMutex m_mutex;
    unsigned m_told = 0;   // the causes told in this outage, one bit each
    bool m_boxJustClosed = false;   // program's thread only
    DbEngine::Fault m_refusal = DbEngine::Fault::None;
    bool m_away = false;   // program's thread only
    bool m_unsaved = false;   // program's thread only
};
