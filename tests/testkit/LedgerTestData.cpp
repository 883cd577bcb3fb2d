/*
 * Builds shop data for the ledger tests by saving parties, products, sale lines and purchase lines
 * through their own record classes, and reads running totals and whole rows back by SQL. Every
 * query helper runs on the connection it is given, or on g_cnMain when that connection is invalid,
 * through orMain. Exec and TryExec first pass the text through ServerTestCluster::statementsFor,
 * then either prepare and bind it as one statement or run each returned statement as plain text.
 * Failures become non-fatal gtest failures, and the helper returns -1, an empty value or false, so
 * the test goes on. LedgerTest::SetUp opens the databases only after the program fixture's own
 * set-up has run.
 */
#include "tests/testkit/LedgerTestData.h"

#include "tests/testkit/ServerTestCluster.h"
#include "engine/DbEngine.h"

#include "records/CClient.h"
#include "records/CPurchase.h"
#include "records/CProduct.h"
#include "records/CSale.h"
#include "records/Connections.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace ledgertest {

namespace {

QSqlDatabase orMain(const QSqlDatabase &db)
{
    // The header's default argument is an invalid QSqlDatabase, so callers pass a connection only
    // when they want one other than g_cnMain.
    return db.isValid() ? db : g_cnMain;
}

}

int AddParty(const QString &name, Money openingBalance, int openingPoints, int section)
{
    CClient client;
    client.ClearField();
    client.setFldName(name);
    client.setFldSection(section);
    client.setFldMoneyLeftBegin(openingBalance);
    client.setFldPointBegin(openingPoints);
    // ADD_FAILURE is non-fatal, so the test keeps running and gets -1 as the code.
    if (!client.Save(true)) {
        ADD_FAILURE() << "party not saved: " << name.toStdString();
        return -1;
    }
    return client.fldCode();
}

int AddProduct(const QString &name, double openingStock, bool notManage)
{
    CProduct product;
    product.ClearField();
    product.setFldName(name);
    product.setFldBeginQuantity(openingStock);
    product.setFldNotManage(notManage);
    product.setFldSalePrice(10000);
    if (!product.Save(true)) {
        ADD_FAILURE() << "product not saved: " << name.toStdString();
        return -1;
    }
    return product.fldCode();
}

QString AllRows(const QStringList &tables)
{
    QString out;
    for (const QString &table : tables) {
        QSqlQuery q(g_cnMain);
        // ORDER BY 1 sorts each table on its first column, so two snapshots of unchanged tables
        // compare equal as text. For example, a row (3, x) of table T gives "T:3|x|".
        q.exec(u"SELECT * FROM "_s + table + u" ORDER BY 1"_s);
        while (q.next()) {
            out += table + u':';
            // Every value, the last one included, is followed by '|'. A NULL value turns into an
            // empty string.
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

QVariantMap StoredRow(const QString &table, const QString &key, int code)
{
    QSqlQuery q(g_cnMain);
    // Only code is bound. The table and key names are spliced into the text, which is why they
    // must be the test's own constants.
    q.prepare(u"SELECT * FROM "_s + table + u" WHERE "_s + key + u" = ?"_s);
    q.addBindValue(code);
    QVariantMap row;
    // When there is no matching row, or the query fails, the map comes back empty and no test
    // failure is added.
    if (q.exec() && q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), q.value(i));
    }
    return row;
}

QVariant Scalar(const QString &sql, const QVariantList &params, const QSqlDatabase &db)
{
    QSqlQuery q(orMain(db));
    // Only the first row is read, so the query never needs to scroll back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        ADD_FAILURE() << "prepare failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << "query failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

bool Exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    // The server prepares only data statements: the others run as they are.
    const QStringList statements = ServerTestCluster::statementsFor(orMain(db), sql);
    // The text runs unprepared when statementsFor splits or rewrites it, or when it has no
    // parameters on a server. For example, a script of two statements comes back as two and each
    // runs as plain text, and params are not used on this path.
    if (statements.size() != 1 || statements.first() != sql || (params.isEmpty() && DbEngine::isServer(orMain(db)))) {
        for (const QString &statement : statements) {
            QSqlQuery q(orMain(db));
            if (!q.exec(statement)) {
                ADD_FAILURE() << "statement failed: " << statement.toStdString() << ": "
                              << q.lastError().text().toStdString();
                // Execution stops at the first failing statement, and the statements before it
                // stay applied.
                return false;
            }
        }
        return true;
    }
    QSqlQuery q(orMain(db));
    // A failed prepare skips binding and exec, and reports through the same failure message as a
    // failed exec.
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : params)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        ADD_FAILURE() << "statement failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

bool TryExec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    // Routing is the same as in Exec, but any failure only returns false.
    const QStringList statements = ServerTestCluster::statementsFor(orMain(db), sql);
    if (statements.size() != 1 || statements.first() != sql || (params.isEmpty() && DbEngine::isServer(orMain(db)))) {
        for (const QString &statement : statements) {
            if (!QSqlQuery(orMain(db)).exec(statement))
                return false;
        }
        return true;
    }
    QSqlQuery q(orMain(db));
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : params)
        q.addBindValue(v);
    return q.exec();
}

StrictResponderOnExit::~StrictResponderOnExit()
{
    // After the test's own responder is gone, any further box fails the test and is answered with
    // vbOK so the code under test can go on.
    SetMsgBoxResponder([](const MsgBoxCall &call) {
        ADD_FAILURE() << "message box after the test's own responder: " << call.text.toStdString();
        return int(vbOK);
    });
}

Money BalanceOf(int client, const QSqlDatabase &db)
{
    return Money::fromVariant(Scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"_s, {client}, db));
}

int PointsOf(int client, const QSqlDatabase &db)
{
    return Scalar(u"SELECT 현재포인트 FROM 고객 WHERE 고객코드 = ?"_s, {client}, db).toInt();
}

double StockOf(int product, const QSqlDatabase &db)
{
    return Scalar(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = ?"_s, {product}, db).toDouble();
}

int AddSale(int client, int product, double quantity, Money total, int points, const QString &day)
{
    CSale sale;
    sale.ClearField();
    sale.setFldSaleDay(day);
    sale.setFldCCode(client);
    sale.setFldPCode(product);
    sale.setFldQuantity(quantity);
    // The unit price is derived from the total. For example, a total of 30000 over a quantity of 3
    // gives 10000, and a quantity of 0 gives 0 instead of a division by zero.
    sale.setFldPrice(quantity != 0 ? total.toDouble() / quantity : 0);
    sale.setFldTotal(total);
    sale.setFldPoint(points);
    if (!sale.Save(true)) {
        ADD_FAILURE() << "sale line not saved";
        return -1;
    }
    return sale.fldCode();
}

int AddPurchaseLine(int supplier, int product, double quantity, double price, const QString &day)
{
    int code = 0;
    // If AddPurchase fails, code stays 0 and every EditCol below still runs against it, each
    // adding its own failure.
    EXPECT_TRUE(CPurchase::AddPurchase(supplier, day, code));
    // Columns are written in this order, the total last as quantity times price: 2 at 1500 gives
    // 3000.
    for (const auto &[column, value] : {std::pair{QStringLiteral("상품코드"), QVariant(product)},
                                        {QStringLiteral("수량"), QVariant(quantity)},
                                        {QStringLiteral("단가"), QVariant(price)},
                                        {QStringLiteral("합계금액"), QVariant(quantity * price)}}) {
        // The loop element is const, so EditCol is handed a mutable copy.
        QVariant v = value;
        EXPECT_TRUE(CPurchase::EditCol(code, column, v)) << column.toStdString();
    }
    return code;
}

} // namespace ledgertest

void LedgerTest::SetUp()
{
    ProgramTest::SetUp();
    // A fatal failure in SetUp keeps gtest from running the test body.
    ASSERT_TRUE(openDatabases());
}
