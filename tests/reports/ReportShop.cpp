/*
 * Builds a fixed shop on the main connection before each report test and closes the databases
 * after it. Customers, suppliers and products are saved through the record classes, which assign
 * their codes. Staff rows are inserted with fixed codes, and purchases go in as bound rows. SetUp
 * must create parties, products and staff before the lines that refer to their codes. Tests read
 * the report connection through workTable, run raw statements through execMain, and can switch
 * relation checks with relationChecks.
 */
#include "tests/reports/ReportShop.h"

#include "records/CClient.h"
#include "records/CEmploye.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "engine/DbEngine.h"
#include "records/Money.h"
#include "shell/Globals.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// Kind 0 makes a customer and 1 a supplier, as SetUp uses it; a failed save is reported, but the
// code is still returned.
int party(const QString &name, int kind)
{
    CClient c;
    c.setFldSection(kind);
    c.setFldName(name);
    EXPECT_TRUE(c.Save(true)) << name.toStdString();
    return c.fldCode();
}

int product(const QString &name)
{
    CProduct p;
    p.setFldName(name);
    EXPECT_TRUE(p.Save(true)) << name.toStdString();
    return p.fldCode();
}

// The code is written as given rather than assigned by the database, so the constants kLee, kChoi
// and kLee2 can be passed as staff codes in sales.
void staff(int code, const QString &name)
{
    QSqlQuery q(g_cnMain);
    q.prepare(u"INSERT INTO 직원 (직원코드, 직원명, 직원구분) VALUES (?, ?, 0)"_s);
    q.addBindValue(code);
    q.addBindValue(name);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

}

void ReportShopTest::SetUp()
{
    ProgramTest::SetUp();
    // ASSERT here ends SetUp at once, so no rows are written without open databases.
    ASSERT_TRUE(openDatabases());
    kim = party(u"김민지"_s, 0);
    obrien = party(u"O'Brien 헤어"_s, 0);
    park = party(u"박서준"_s, 0);
    supply = party(u"미용재료(주)"_s, 1);
    oneil = party(u"O'Neil 상사"_s, 1);
    kCut = product(u"커트"_s);
    kPerm = product(u"펌"_s);
    kShampoo = product(u"샴푸"_s);
    staff(kLee, u"이수진"_s);
    staff(kChoi, u"최유나"_s);
    staff(kLee2, u"이수진"_s);

    // Each total is quantity times price less discount, e.g. 80000 - 5000 = 75000 and 2 × 15000 =
    // 30000. The 2024-01-31 and March lines fall outside February.
    sale(u"2024-02-01"_s, u"10:00"_s, kim, kCut, 1, 20000, 0, 20000, 0, kLee, 20);
    sale(u"2024-02-01"_s, u"10:30"_s, obrien, kPerm, 1, 80000, 5000, 75000, 1, kChoi, 75);
    // Staff code 0 leaves this line without a staff member; it shares its day and time with the
    // next line.
    sale(u"2024-02-03"_s, u"11:00"_s, kim, kShampoo, 2, 15000, 0, 30000, 0, 0);
    sale(u"2024-02-03"_s, u"11:00"_s, park, kCut, 1, 20000, 0, 20000, 0, kLee2, 20);
    sale(u"2024-03-05"_s, u"09:00"_s, obrien, kCut, 1, 20000, 0, 20000, 1, kLee, 20);
    sale(u"2024-01-31"_s, u"18:00"_s, park, kPerm, 1, 70000, 0, 70000, 0, kChoi);

    receipt(u"2024-02-01"_s, park, 0, 5000);
    receipt(u"2024-03-05"_s, kim, 0, 10000, 500);
    receipt(u"2024-03-05"_s, obrien, 1, 20000);
    receipt(u"2024-03-05"_s, kim, 2, 3000, 0, 3000);

    payment(u"2023-12-20"_s, supply, 0, 7000);
    payment(u"2024-02-02"_s, supply, 0, 30000, 1000);
    payment(u"2024-02-02"_s, oneil, 1, 15000);

    purchase(u"2023-12-15"_s, supply, kShampoo, 2, 5000, 0, 10000);
    purchase(u"2024-01-10"_s, oneil, kShampoo, 3, 5000, 0, 15000);
    purchase(u"2024-02-01"_s, supply, kShampoo, 10, 5000, 0, 50000);
    purchase(u"2024-02-01"_s, oneil, kShampoo, 5, 5000, 1000, 24000);
    purchase(u"2024-02-03"_s, supply, 0, 1, 0, 0, 0);
    // Drops the message boxes recorded during setup, so each test's checks on msg see only its
    // own.
    msg.clear();
}

void ReportShopTest::TearDown()
{
    // Runs in reverse order of SetUp: the databases close before the base fixture tears down.
    closeDatabases();
    ProgramTest::TearDown();
}

void ReportShopTest::sale(const QString &day, const QString &time, int client, int product, double quantity,
                          double price, qint64 dc, qint64 total, int saleType, int staff, int points)
{
    CSale s;
    s.setFldSaleDay(day);
    s.setFldSaleTime(time);
    s.setFldCCode(client);
    s.setFldPCode(product);
    s.setFldQuantity(quantity);
    s.setFldPrice(price);
    s.setFldDC(Money::fromWon(dc));
    s.setFldTotal(Money::fromWon(total));
    s.setFldSaleType(saleType);
    s.setFldECode(staff);
    s.setFldPoint(points);
    // ASSERT in this void helper returns only from the helper; the calling SetUp goes on writing
    // the remaining rows.
    ASSERT_TRUE(s.Save(true));
}

void ReportShopTest::receipt(const QString &day, int client, int kind, qint64 amount, qint64 dc, int usedPoints)
{
    CReceive r;
    r.setFldReceiveDate(day);
    r.setFldClientCode(client);
    r.setFldType(kind);
    r.setFldAmount(Money::fromWon(amount));
    r.setFldDC(Money::fromWon(dc));
    r.setFldUsePoint(usedPoints);
    ASSERT_TRUE(r.Save(true));
}

void ReportShopTest::payment(const QString &day, int supplier, int kind, qint64 amount, qint64 dc)
{
    CPayment p;
    p.setFldPaymentDate(day);
    p.setFldClientCode(supplier);
    p.setFldType(kind);
    p.setFldAmount(Money::fromWon(amount));
    p.setFldDC(Money::fromWon(dc));
    ASSERT_TRUE(p.Save(true));
}

void ReportShopTest::purchase(const QString &day, int supplier, int product, double quantity, double price,
                              qint64 dc, qint64 total)
{
    QSqlQuery q(g_cnMain);
    q.prepare(u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액) "
              u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    // Values bind in the INSERT's column order; discount and total go in through Money::toVariant
    // rather than as raw won.
    for (const QVariant &v : QVariantList{day, supplier, product, quantity, price, Money::fromWon(dc).toVariant(),
                                          Money::fromWon(total).toVariant()})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

QList<QStringList> ReportShopTest::workTable(const QString &sql)
{
    QList<QStringList> rows;
    QSqlQuery q(g_cnReport);
    // When the statement fails, the test is marked failed, next() finds no row, and an empty list
    // comes back.
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (i == 0 ? q.value(i).toString() : Money::fromVariant(q.value(i)).toString());
        rows << row;
    }
    return rows;
}

bool ReportShopTest::relationChecks(bool on)
{
    // The server's test role may stop the relations' triggers for its session.
    if (DbEngine::isServer(g_cnMain))
        return execMain(on ? u"SET session_replication_role = DEFAULT"_s : u"SET session_replication_role = replica"_s);
    return execMain(on ? u"PRAGMA foreign_keys = ON"_s : u"PRAGMA foreign_keys = OFF"_s);
}

bool ReportShopTest::execMain(const QString &sql)
{
    QSqlQuery q(g_cnMain);
    const bool ok = q.exec(sql);
    // The failure is reported to the test, and the result is also returned so the caller can stop.
    EXPECT_TRUE(ok) << q.lastError().text().toStdString();
    return ok;
}
