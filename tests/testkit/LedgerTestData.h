#pragma once

// Shop data for the tests of the transaction records: parties and products
// made through their own record classes, and quick reads of the running
// totals.

#include "records/Money.h"
#include "tests/testkit/ProgramFixture.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace ledgertest {

// A customer (section 0) or supplier (1) saved through CClient, with the
// given opening balance and points; its code.
int AddParty(const QString &name, Money openingBalance = {}, int openingPoints = 0, int section = 0);
// A product saved through CProduct; its code. notManage: stock not kept.
int AddProduct(const QString &name, double openingStock = 0, bool notManage = false);

Money BalanceOf(int client, const QSqlDatabase &db = QSqlDatabase());
int PointsOf(int client, const QSqlDatabase &db = QSqlDatabase());
double StockOf(int product, const QSqlDatabase &db = QSqlDatabase());

// First column of the first row on the main connection (or db).
QVariant Scalar(const QString &sql, const QVariantList &params = {}, const QSqlDatabase &db = QSqlDatabase());
// Every column of the row of table whose key column holds code (table and
// key are the test's own constants); empty when there is none.
QVariantMap StoredRow(const QString &table, const QString &key, int code);
// Every row of the tables (the test's own names) in key order, as text:
// what a refused operation must leave exactly as it was.
QString AllRows(const QStringList &tables);
// One statement; false (and a test failure note) when it fails.
bool Exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// One statement that may fail; no test failure of its own.
bool TryExec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// A test that answers boxes with its own responder puts a strict one back
// when it ends (declare it before whatever the responder refers to).
struct StrictResponderOnExit {
    ~StrictResponderOnExit();
};

// A sale line inserted through CSale::Save with the given amounts; its code.
int AddSale(int client, int product, double quantity, Money total, int points,
            const QString &day = QStringLiteral("2026-03-15"));

// A purchase line as the purchase grid builds it: inserted for the
// supplier, then product, quantity, price and total written column by
// column through CPurchase::EditCol; its code.
int AddPurchaseLine(int supplier, int product, double quantity, double price,
                    const QString &day = QStringLiteral("2026-03-15"));

} // namespace ledgertest

// Base of the transaction-record tests: the program folder with its
// databases open.
class LedgerTest : public ProgramTest
{
protected:
    void SetUp() override;
};
