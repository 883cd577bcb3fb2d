#pragma once

#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>

#include <optional>

// One write unit: a record save or delete, a column edit, and every
// running-total posting it causes land together or not at all.
//
// The outermost unit on a connection opens the transaction with BEGIN
// IMMEDIATE (it takes the write lock at once, so a second workstation waits
// for it instead of failing half-way). A unit opened while another is
// active on the same connection joins it: its commit does nothing, and its
// failure dooms the outer unit, which then rolls back.
// A unit that is neither committed nor failed when it goes out of scope
// counts as failed.
//
// An outermost unit that could not begin (the lock not had in time, the
// connection gone) stays open as a failed unit until it ends: a unit begun
// on the connection meanwhile joins it, doomed, and runs nothing - never a
// transaction of its own whose work would land while the action is told
// it failed. A read on the connection that fails while a unit is open
// dooms the unit too: a unit never commits what was worked out from rows
// that could not all be read.
class DbTransaction
{
public:
    explicit DbTransaction(const QSqlDatabase &cn);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    // False when the transaction could not be begun (see error()), also
    // when the unit joined an outer one that could not (joinedDoomed()).
    bool begun() const { return m_begun; }
    bool isOutermost() const { return m_outermost; }
    // Joined an outer unit that an inner one has already doomed: nothing
    // of it will land, and its failure has been told.
    bool joinedDoomed() const { return m_joinedDoomed; }

    // Commits (outermost) or hands over to the outer unit. False when the
    // whole unit was rolled back instead: because an inner unit or a read
    // failed (told where it failed: error() is then empty, failureTold())
    // or because the commit itself failed (error()).
    bool commit();
    bool failureTold() const { return m_joined || (m_error.number == 0 && m_error.description.isEmpty()); }
    void rollback();

    ErrInfo error() const { return m_error; }

    // True while a unit is open on the connection.
    static bool isActive(const QSqlDatabase &cn);
    // True while the unit open on the connection has failed (an inner unit
    // doomed it): nothing more of it will land.
    static bool isDoomed(const QSqlDatabase &cn);
    // This unit tells the failure of a read made inside it (WriteUnit), as
    // long as it is open.
    void keepReadFailures();
    // A read on cn failed and has not been told: it is counted (FailedReads)
    // and dooms the unit open on cn, if any (nothing of it lands, nothing
    // more of it runs). When that unit tells it (keepReadFailures), the
    // read's failure is kept until the unit tells it (takeReadFailure).
    // False otherwise: the caller tells it.
    static bool failRead(const QSqlDatabase &cn, const ErrInfo &error);
    // The first failure kept by failRead that nobody has told yet; the
    // caller tells it.
    static std::optional<ErrInfo> takeReadFailure(const QSqlDatabase &cn);

private:
    QString m_name;
    bool m_begun = false;
    bool m_outermost = false;
    bool m_joined = false;
    // The outermost unit that could not begin, open as a failed one.
    bool m_failedOuter = false;
    bool m_done = false;
    bool m_joinedDoomed = false;
    bool m_keepsReads = false;
    ErrInfo m_error;

    void endKeepingReads();
    void endFailedOuter();
};
