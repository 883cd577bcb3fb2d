#pragma once

// Shared ground of the record-class tests: an opened program folder, plain
// SQL helpers that bypass the classes (to arrange rows and to check what
// the classes wrote), and a probe that answers message boxes while finding
// out whether another workstation could write at that moment.

#include "records/Money.h"
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramTitle.h"
#include "records/Connections.h"
#include "engine/DbEngine.h"
#include "records/ProgramOptions.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tests/testkit/SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace recordtest {

inline QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    return SqlValue(db, sql, params);
}

inline QVariant scalar(const QString &sql, const QVariantList &params = {})
{
    return scalar(g_cnMain, sql, params);
}

inline bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    // The server prepares only data statements: the others run as they are
    // (and a fault-arranging trigger in the server's form).
    const QStringList statements = ServerTestCluster::statementsFor(db, sql);
    if (statements.size() != 1 || statements.first() != sql || (params.isEmpty() && DbEngine::isServer(db))) {
        for (const QString &statement : statements) {
            QSqlQuery q(db);
            if (!q.exec(statement)) {
                ADD_FAILURE() << "statement failed: " << statement.toStdString() << ": "
                              << q.lastError().text().toStdString();
                return false;
            }
        }
        return true;
    }
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(v);
    const bool ok = q.exec();
    if (!ok)
        ADD_FAILURE() << "statement failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

inline bool exec(const QString &sql, const QVariantList &params = {})
{
    return exec(g_cnMain, sql, params);
}

// A customer (kind 0) or supplier (1) as a row, its current values equal
// to its opening values. Returns the new code, -1 on failure.
inline int insertParty(const QString &name, int section = 0, Money begin = {}, int pointBegin = 0)
{
    QSqlQuery q(g_cnMain);
    q.prepare(QStringLiteral("INSERT INTO 고객 (고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, "
                             "최종수정일) VALUES (?, ?, ?, ?, ?, ?, '2020-01-01 00:00:00')"));
    for (const QVariant &v : QVariantList{section, name, begin.toVariant(), begin.toVariant(), pointBegin, pointBegin})
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << "insertParty: " << q.lastError().text().toStdString();
        return -1;
    }
    return DbEngine::insertedKey(g_cnMain, q).toInt();
}

inline bool insertProduct(int code, const QString &name, bool notManage, double begin, double now)
{
    return exec(QStringLiteral("INSERT INTO 상품 (상품코드, 상품명, 비재고여부, 초기재고, 현재재고, 최종수정일) "
                               "VALUES (?, ?, ?, ?, ?, '2020-01-01 00:00:00')"),
                {code, name, notManage ? 1 : 0, begin, now});
}

inline bool insertSale(int customer, int product, double quantity, const QString &date = QStringLiteral("2026-03-14"),
                       Money total = {})
{
    return exec(QStringLiteral("INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 합계금액) VALUES (?, ?, ?, ?, ?)"),
                {date, customer, product, quantity, total.toVariant()});
}

inline bool insertPurchase(int supplier, int product, double quantity)
{
    return exec(QStringLiteral("INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량) VALUES ('2026-03-14', ?, ?, ?)"),
                {supplier, product, quantity});
}

// The connection gives up on another workstation's write lock at once
// instead of after its busy wait (busy time-out 0; on the server a lock
// wait of 1 ms).
inline bool waitForNoLock(const QSqlDatabase &db)
{
    return exec(db, QStringLiteral("PRAGMA busy_timeout = 0"));
}

// True when another workstation could take the write lock at this moment
// (it does not wait: busy time-out 0).
inline bool otherCanWrite(const QSqlDatabase &other)
{
    QSqlQuery q(other);
    if (DbEngine::isServer(other)) {
        // The write units' lock, tried without waiting.
        const bool free = q.exec(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(DbEngine::kWriteUnitLockKey))
                          && q.next() && q.value(0).toBool();
        if (free)
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(DbEngine::kWriteUnitLockKey));
        return free;
    }
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    q.exec(QStringLiteral("ROLLBACK"));
    return true;
}

// Answers every box with `answer` and notes, for each, whether another
// workstation could have written while it was up. Replaces the fixture's
// responder for the rest of the test; afterwards any box fails the test.
class LockProbe
{
public:
    struct Seen {
        MsgBoxCall call;
        bool otherCouldWrite = false;
    };

    LockProbe(QSqlDatabase other, int answer)
        : m_other(std::move(other)), m_answer(answer)
    {
        SetMsgBoxResponder([this](const MsgBoxCall &call) {
            m_seen.append({call, otherCanWrite(m_other)});
            return m_answer;
        });
    }
    ~LockProbe()
    {
        SetMsgBoxResponder([](const MsgBoxCall &call) {
            ADD_FAILURE() << "unexpected message box " << call.routine.toStdString() << ": "
                          << call.text.toStdString();
            return int(vbOK);
        });
    }
    const QList<Seen> &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    QSqlDatabase m_other;
    int m_answer;
    QList<Seen> m_seen;
};

}

// A program folder with both databases open.
class RecordTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }
};
