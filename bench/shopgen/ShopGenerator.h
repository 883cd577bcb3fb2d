#pragma once

// A realistic salon database for benchmarks and tests: years of sale lines
// with their receipts, purchases and supplier payments, reservations, and
// master data, written into a new main database as the setup tool makes it.
// Running balances, points and stock agree with the rows, as the data
// verification would leave them. The same sizes and seed give the same
// database.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>

struct ShopSize {
    int years = 5;
    int saleLinesPerDay = 300;      // on average; busier at the weekend
    int customers = 5000;
    int products = 300;             // about a quarter are stock-managed goods
    int suppliers = 20;
    int staff = 8;
    int cards = 6;
    int reservationsPerDay = 25;
    QDate lastDay;                  // the last day with sales; null: today
    std::uint32_t seed = 20260315;

    // The default shop, stretched to about the given number of sale lines.
    static ShopSize withSaleLines(std::int64_t saleLines, int years = 5);
};

struct ShopCounts {
    std::int64_t customers = 0;     // sales customers, walk-in included
    std::int64_t suppliers = 0;
    std::int64_t products = 0;      // without the built-in row
    std::int64_t staff = 0;
    std::int64_t cards = 0;
    std::int64_t sales = 0;
    std::int64_t receipts = 0;
    std::int64_t payments = 0;
    std::int64_t purchases = 0;
    std::int64_t reservations = 0;
};

class ShopGenerator
{
public:
    explicit ShopGenerator(const ShopSize &size = {});

    // Creates the file (it must not exist) as a new main database with the
    // given password and fills it in one transaction.
    bool generate(const QString &file, const QString &password, QString *error = nullptr);

    // Fills an open, empty new main database in one transaction.
    bool fill(const QSqlDatabase &cn, QString *error = nullptr);

    const ShopSize &size() const { return m_size; }
    const ShopCounts &counts() const { return m_counts; }

private:
    ShopSize m_size;
    ShopCounts m_counts;
};
