#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>

// What a product and a party carry: a product's stock, a party's balance
// and points, each its opening value plus the moves that change it. The
// moves are named here once - their tables, the columns summed and the
// sign each moves the total with, as the postings of LineTable and
// Settlement move the running totals - and every figure built on them
// reads them through these routines: the data verification, the shop
// move's check of the totals, the stock by period, the stock ledger, the
// balances, the points and the ledger. A new kind of move is written here
// once.
//
// The routines build their statements from what the caller asks (which
// products or parties, which days, which filter), each shape the one its
// caller's plan was tuned for, and run them through the caller's reader on
// the caller's connection: the reports through the report reader, the
// verification through its recordsets with a step per row, the shop move
// through its own connections.
namespace Carried {

// How the rows are read: runs a statement with its values on the caller's
// connection and calls onRow for each row, with the row's value of a
// column; false when the statement failed (the reader has told the user,
// or kept why).
using RowValue = std::function<QVariant(int column)>;
using ReadRows = std::function<bool(const QString &sql, const QVariantList &params,
                                    const std::function<void(const RowValue &)> &onRow)>;

// A statement and the values bound to its '?' placeholders, in order.
struct Statement {
    QString sql;
    QVariantList params;
};

// The days a total is read for: the moves dated before `from` are carried
// into the period; with `to`, those dated from `from` through `to` are the
// period's own. A move without a date is in neither.
struct Period {
    QString from;
    QString to;     // empty: only what is carried
};

}

// A product's stock: its opening stock (초기재고) plus what its purchase
// lines brought in less what its sale lines took out.
class CarriedStock
{
public:
    // Which products are read.
    enum class Products {
        Posted,     // those whose stock the postings move (비재고여부 = 0)
        Listed,     // those the stock reports list as kept in stock (not marked 비재고여부 = 1)
        Every,      // every product, kept in stock or not
    };
    struct Request {
        // None: every line, dated or not.
        std::optional<Carried::Period> period;
        Products products = Products::Posted;
        // A code of 1 or more reads that product alone, any other code every
        // product above code 0; none: no filter.
        std::optional<int> product;
        // Further columns of 상품, handed back per product in this order.
        QStringList columns;
    };
    struct Product {
        QString name;
        double opening = 0;         // 초기재고
        double carried = 0;         // the opening stock and the moves before the period (without one, every move)
        double in = 0, out = 0;     // bought and sold within the period
        QVariantList columns;
        double closing() const { return carried + in - out; }
    };

    // The request's products by code; false when a read failed.
    static bool read(const Carried::ReadRows &read, const Request &request, std::map<qlonglong, Product> &products);
    // The statements read: the products, then one per kind of move.
    static QList<Carried::Statement> statements(const Request &request);
    // The request's products as a condition on 상품 (for a query of the
    // lines themselves), with its values appended to params; empty for
    // every product.
    static QString productCondition(const Request &request, QVariantList &params);
};

// A party's balance and points: its opening balance (초기미수금) plus the
// net totals of its lines less its receipts or payments with their
// discounts; its opening points (초기포인트) plus the points its sale lines
// earned less those its receipts spent. Money in ten-thousandths, exactly;
// points whole.
class CarriedParties
{
public:
    enum class Quantities { Balance, Points, Both };
    struct Request {
        // The moves: 0 the customers' (sale lines and receipts), 1 the
        // suppliers' (purchase lines and payments). The parties read are
        // those of the same 고객구분 unless everyKind.
        int side = 0;
        bool everyKind = false;
        // None: every move, dated or not.
        std::optional<Carried::Period> period;
        Quantities quantities = Quantities::Both;
        // That party alone; none: every party.
        std::optional<int> client;
        // Further columns of 고객, handed back per party in this order.
        QStringList columns;
    };
    struct Sums {
        qlonglong opening = 0;
        qlonglong carried = 0;      // the opening value and the moves before the period (without one, every move)
        qlonglong in = 0, out = 0;  // added and taken off within the period
        // Which of them went past the range of 64 bits (then it is no
        // figure; the party's overflow is set too).
        bool carriedPast = false, inPast = false, outPast = false;
    };
    struct Party {
        QString name;
        Sums balance, points;       // those the request asked for
        QVariantList columns;
        bool overflow = false;      // a sum past the range of 64 bits
    };

    // The request's parties by code; false when a read failed.
    static bool read(const Carried::ReadRows &read, const Request &request, std::map<qlonglong, Party> &parties);
    // The statements read: the parties, then one per kind of move.
    static QList<Carried::Statement> statements(const Request &request);
};
