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
class DbTransaction
{
public:
    explicit DbTransaction(const QSqlDatabase &cn);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    // False when the transaction could not be begun (see error()).
    bool begun() const { return m_begun; }
    bool isOutermost() const { return m_outermost; }
    // Joined an outer unit that an inner one has already doomed: nothing
    // of it will land, and its failure has been told.
    bool joinedDoomed() const { return m_joinedDoomed; }

    // Commits (outermost) or hands over to the outer unit. False when the
    // whole unit was rolled back instead: because an inner unit failed or
    // because the commit itself failed.
    bool commit();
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
    // and, when a unit that tells it is open (keepReadFailures), the unit is
    // doomed (nothing of it lands, nothing more of it runs) and the read's
    // failure is kept until that unit tells it (takeReadFailure). False
    // otherwise: the caller tells it.
    static bool failRead(const QSqlDatabase &cn, const ErrInfo &error);
    // The first failure kept by failRead that nobody has told yet; the
    // caller tells it.
    static std::optional<ErrInfo> takeReadFailure(const QSqlDatabase &cn);

private:
    QString m_name;
    bool m_begun = false;
    bool m_outermost = false;
    bool m_done = false;
    bool m_joinedDoomed = false;
    bool m_keepsReads = false;
    ErrInfo m_error;

    void endKeepingReads();
};
