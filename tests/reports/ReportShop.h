#pragma once

// A small shop for the report tests, written through the record classes
// (purchase lines, which have no record class here, as bound rows): three
// customers (one with a quote in the name), two suppliers, three products,
// three staff members (two share a name), sales, receipts, payments and
// purchases in February 2024 with a few around it.

#include "tests/testkit/ProgramFixture.h"

#include <QStringList>

class ReportShopTest : public ProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    int kim = 0, obrien = 0, park = 0;      // customers
    int supply = 0, oneil = 0;              // suppliers
    int kCut = 0, kPerm = 0, kShampoo = 0;     // products
    static constexpr int kLee = 1, kChoi = 2, kLee2 = 3;

    // A sale line written by CSale.
    void sale(const QString &day, const QString &time, int client, int product, double quantity, double price,
              qint64 dc, qint64 total, int saleType, int staff, int points = 0);
    void receipt(const QString &day, int client, int kind, qint64 amount, qint64 dc = 0, int usedPoints = 0);
    void payment(const QString &day, int supplier, int kind, qint64 amount, qint64 dc = 0);
    void purchase(const QString &day, int supplier, int product, double quantity, double price, qint64 dc,
                  qint64 total);
    // A statement on the main database, outside the record classes.
    bool execMain(const QString &sql);
    // Turns the main database's relation checks off or back on, to leave
    // rows as a database from before they were kept may hold them.
    bool relationChecks(bool on);
    // Rows of the report database's work table, as text.
    QList<QStringList> workTable(const QString &sql);
};
