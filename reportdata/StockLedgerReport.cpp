/*
 * Builds and reads back the stock in/out ledger. CreateReport first reads each stock-managed
 * product's carried stock, then the period's purchase and sale lines and, when any line exists,
 * the parties' names, interning every text in one ReportTextPool. It then sorts the products,
 * orders each product's lines by date rank and writes one row per line with the running stock into
 * the work table, optionally mirroring the rows into a StockLedgerRows. readRows reads that table
 * back in write order, adds subtotal rows, blanks zero quantities and prices, and derives each
 * row's kind, so it depends on a prior CreateReport.
 */
#include "reportdata/StockLedgerReport.h"

#include "records/CarriedTotals.h"
#include "records/LineTable.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/ReportSubtotals.h"
#include "reportdata/ReportTextPool.h"
#include "reportdata/ReportWorkTable.h"
#include "reportdata/StockLedgerRows.h"
#include "records/Connections.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One purchase or sale line of the period.
struct LedgerLine {
    int date;           // texts of the build's pool
    int party;          // the party's code
    // readLines fills only one pair: in and inPrice for a purchase, out and outPrice for a sale,
    // so the other pair stays zero.
    double in, inPrice, out, outPrice;
};

// The name is a pool id, and the lines are appended by readLines through the pointers kept in
// CreateReport's byCode.
struct ProductLedger {
    int code = 0;
    int name = 0;
    std::vector<LedgerLine> lines;
    double carried = 0;     // its stock before the period
};

// The stock-managed products of the filter.
CarriedStock::Request listedProducts(int productCode)
{
    CarriedStock::Request request;
    request.products = CarriedStock::Products::Listed;
    request.product = productCode;
    return request;
}

// Those products and what each carries into the period.
CarriedStock::Request carriedRequest(const ReportPeriod &period, int productCode)
{
    CarriedStock::Request request = listedProducts(productCode);
    request.period = Carried::Period{period.from, {}};
    return request;
}

// The stock-managed products of the filter, as a condition on a line's
// product code.
QString managedProducts(int productCode, QVariantList &params)
{
    // CarriedStock::productCondition appends its own params, so the caller must add any later
    // parameters after this call.
    return u"상품코드 IN (SELECT 상품코드 FROM 상품 WHERE "_s
           + CarriedStock::productCondition(listedProducts(productCode), params) + u")"_s;
}

// The lines of the period, by product, date and line: the running stock
// follows this order.
ReportQuery linesQuery(bool purchases, const ReportPeriod &period, int productCode)
{
    const LineTable &lines = LineTable::Side(purchases);
    const QString day = lines.dateColumn();
    QVariantList params;
    // The condition's params go in before the two dates because its placeholders come before
    // BETWEEN in the statement.
    const QString managed = managedProducts(productCode, params);
    params << period.from << period.to;
    return {u"SELECT 상품코드, "_s + day + u", 고객코드, 수량, 단가 FROM "_s + lines.table() + u" WHERE "_s + managed
                + u" AND "_s + day + u" BETWEEN ? AND ? ORDER BY 상품코드, "_s + day + u", "_s + lines.key(),
            params};
}

ReportQuery partiesQuery()
{
    return {u"SELECT 고객코드, 고객명 FROM 고객"_s, {}};
}

bool readLines(bool purchases, const ReportPeriod &period, int productCode, const QHash<int, ProductLedger *> &products,
               ReportTextPool &pool)
{
    // Rows come ordered by product code, so the ledger is looked up only when the code changes;
    // lines of a product missing from the map are skipped.
    EngineQuery q(g_cnMain, linesQuery(purchases, period, productCode));
    ProductLedger *p = nullptr;
    while (q.next()) {
        const int code = int(q.integer(0));
        if (!p || p->code != code) {
            p = products.value(code);
            if (!p)
                continue;
        }
        // The date is interned as a pool id, while the party stays a raw code that CreateReport
        // maps to a name id later.
        LedgerLine line{pool.id(q.bytes(1)), int(q.integer(2)), 0, 0, 0, 0};
        const double quantity = q.real(3);
        (purchases ? line.in : line.out) = quantity;
        (purchases ? line.inPrice : line.outPrice) = q.real(4);
        p->lines.push_back(line);
    }
    // Lines read before a failure stay appended, but the caller stops building on false.
    return !q.failed();
}

QVariant blankZero(const QVariant &value)
{
    // A null value also reads as 0, so it stays blank.
    return value.toDouble() == 0 ? QVariant() : value;
}

}

// readRows relies on this order: in at 4, out at 6 and the stock at 8, with the hidden 정렬 key read
// as a tenth column.
ReportColumns StockLedgerReport::columns()
{
    return {
        {u"상품코드"_s, u"상품코드"_s, ReportColType::Whole, 8, false},
        {u"상품명"_s, u"상품명"_s, ReportColType::Text, 20, false},
        {u"일자"_s, u"일자"_s, ReportColType::Text, 11, false},
        {u"거래처명"_s, u"거래처명"_s, ReportColType::Text, 16, false},
        {u"입고수량"_s, u"매입수량"_s, ReportColType::Quantity, 9, false},
        {u"매입단가"_s, u"매입단가"_s, ReportColType::Price, 10, false},
        {u"출고수량"_s, u"매출수량"_s, ReportColType::Quantity, 9, false},
        {u"매출단가"_s, u"매출단가"_s, ReportColType::Price, 10, false},
        {u"현재고"_s, u"현재고"_s, ReportColType::Quantity, 9, false},
    };
}

// These are the statements in the order CreateReport runs them; the parties' statement runs only
// when the period has lines.
QList<ReportQuery> StockLedgerReport::sourceQueries(const ReportPeriod &period, int productCode)
{
    QList<ReportQuery> queries;
    for (const Carried::Statement &s : CarriedStock::statements(carriedRequest(period, productCode)))
        queries.append({s.sql, s.params});
    return queries << linesQuery(true, period, productCode) << linesQuery(false, period, productCode)
                   << partiesQuery();
}

ReportQuery StockLedgerReport::readQuery()
{
    return {u"SELECT 상품코드, 상품명, 일자, 거래처명, 입고수량, 매입단가, 출고수량, 매출단가, 현재고, 정렬 FROM "_s
                + kWorkTable + u" ORDER BY 순번"_s,
            {}};
}

bool StockLedgerReport::CreateReport(const ReportPeriod &period, int productCode, const QString &formName,
                                     StockLedgerRows *shown)
{
    ReportTextPool pool;
    // The empty text's id fills the party of the carried row and of any line whose party code is
    // not found.
    const int empty = pool.id(QString());
    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    std::vector<ProductLedger> ledgers;
    {
        std::map<qlonglong, CarriedStock::Product> carried;
        if (!CarriedStock::read(ReportRows(g_cnMain), carriedRequest(period, productCode), carried))
            return false;
        ledgers.reserve(carried.size());
        for (const auto &[code, p] : carried)
            ledgers.push_back({int(code), pool.id(p.name), {}, p.carried});
    }
    // The pointers into ledgers stay valid because the vector is not resized after this point.
    QHash<int, ProductLedger *> byCode;
    byCode.reserve(qsizetype(ledgers.size()));
    for (ProductLedger &p : ledgers)
        byCode.insert(p.code, &p);
    // Purchases are read first, each kind by date and line, so a stable
    // sort by date keeps a purchase before a sale of the same date and
    // each kind in the order of its lines.
    if (!readLines(true, period, productCode, byCode, pool) || !readLines(false, period, productCode, byCode, pool))
        return false;
    // Each date id that occurs in some line, taken once in first-seen order, so only these dates
    // get ranked.
    QList<int> used;
    {
        // Sized before the parties' names are interned, which is enough because every date id
        // already exists in the pool.
        QList<bool> seen(pool.size(), false);
        for (const ProductLedger &p : ledgers) {
            for (const LedgerLine &l : p.lines) {
                if (!seen[l.date]) {
                    seen[l.date] = true;
                    used.append(l.date);
                }
            }
        }
    }
    QHash<int, int> parties;
    // With no lines no party name is shown, so the parties' table is not read.
    if (!used.isEmpty()) {
        EngineQuery q(g_cnMain, partiesQuery());
        while (q.next())
            parties.insert(int(q.integer(0)), pool.id(q.bytes(1)));
        if (q.failed())
            return false;
    }
    // dateRank is indexed by a date's pool id, and the line sort below compares dates only through
    // it.
    const QList<int> dateRank = pool.ranks(std::move(used));

    // Written in the display order (products by name as the engine
    // compares texts, then code; the carried row first, then by date), so
    // the read needs no sort. A product without stock or lines is left out.
    std::vector<ProductLedger *> order;
    order.reserve(ledgers.size());
    for (ProductLedger &p : ledgers) {
        if (!p.lines.empty() || p.carried != 0)
            order.push_back(&p);
    }
    // Names are compared as UTF-8 bytes, which order like code points; equal names fall back to
    // the code.
    std::sort(order.begin(), order.end(), [&pool](const ProductLedger *a, const ProductLedger *b) {
        const QByteArray &na = pool.utf8(a->name);
        const QByteArray &nb = pool.utf8(b->name);
        return na != nb ? na < nb : a->code < b->code;
    });

    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    // The order matches the put calls in write: the code, three texts, five numbers and the 정렬
    // key.
    table.setRowColumns({u"상품코드"_s, u"상품명"_s, u"일자"_s, u"거래처명"_s, u"입고수량"_s, u"매입단가"_s,
                         u"출고수량"_s, u"매출단가"_s, u"현재고"_s, u"정렬"_s});
    // The carried label fills the date column of each product's first row.
    const int carried = pool.id(kCarried);
    if (shown) {
        // Each product may take its carried row, its lines and a subtotal row: for example, 3
        // lines give 5 rows.
        size_t rows = 0;
        for (const ProductLedger *p : order)
            rows += p->lines.size() + 2;
        shown->m_rows.clear();
        shown->m_rows.reserve(rows);
    }
    // A product's subtotal follows its rows when it has two or more and
    // the ledger lists more than one product.
    const bool subtotals = order.size() > 1;
    // A failed fill hands back no rows.
    const auto failed = [shown] {
        if (shown)
            shown->m_rows.clear();
        return false;
    };
    // The last whole is the 정렬 key that readRows turns back into a kind: 0 for the carried row, 1
    // for any other.
    const auto write = [&](const ProductLedger &p, RowKind kind, int date, int party, double in, double inPrice,
                           double out, double outPrice, double stock) {
        table.putWhole(p.code);
        table.putTexts(pool, {p.name, date, party});
        table.putNumbers({in, inPrice, out, outPrice, stock});
        table.putWhole(kind == RowKind::Carried ? 0 : 1);
        if (shown)
            shown->m_rows.push_back({kind, p.code, p.name, date, party, in, inPrice, out, outPrice, stock});
        return table.endRow();
    };
    for (ProductLedger *p : order) {
        std::stable_sort(p->lines.begin(), p->lines.end(), [&dateRank](const LedgerLine &a, const LedgerLine &b) {
            return dateRank.at(a.date) < dateRank.at(b.date);
        });
        if (!write(*p, RowKind::Carried, carried, empty, 0, 0, 0, 0, p->carried))
            return failed();
        // For example, a carried stock of 10, then a purchase of 5 gives 15, then a sale of 3
        // gives 12.
        double stock = p->carried;
        double in = 0, out = 0;
        for (const LedgerLine &l : std::as_const(p->lines)) {
            stock += l.in - l.out;
            in += l.in;
            out += l.out;
            // A line counts as a purchase only when its in-quantity is nonzero, the same test
            // readRows uses, so both paths agree on colours.
            const RowKind kind = l.in != 0 ? RowKind::Purchase : RowKind::Other;
            if (!write(*p, kind, l.date, parties.value(l.party, empty), l.in, l.inPrice, l.out, l.outPrice, stock))
                return failed();
        }
        // The work table holds no subtotal rows; this one mirrors the row readRows adds, closing
        // on the last running stock.
        if (shown && subtotals && !p->lines.empty())
            shown->m_rows.push_back({RowKind::Subtotal, 0, 0, 0, 0, in, 0, out, 0, stock});
    }
    if (!table.commit())
        return failed();
    // The texts are handed over only after a successful commit, and the rows' ids index into this
    // list.
    if (shown)
        shown->m_texts = pool.texts();
    return true;
}

bool StockLedgerReport::readRows(ReportTable &table, QList<RowKind> &kinds)
{
    table.columns = columns();
    table.rows.clear();
    kinds.clear();
    QList<QVariantList> rows;
    {
        EngineQuery q(g_cnReport, readQuery());
        while (q.next()) {
            QVariantList row;
            row.reserve(10);
            for (int i = 0; i < 10; ++i) {
                // Names and dates repeat on row after row.
                const bool text = i >= 1 && i <= 3 && !q.isNull(i);
                // Only columns 1 to 3 are texts, and a null in them stays a null value.
                row << (text ? QVariant(q.sharedText(i)) : q.value(i));
            }
            rows << row;
        }
        if (q.failed())
            return false;
    }

    QList<int> subtotals;
    // Subtotals are grouped on column 0, the product code, and -1 in the key slot marks the added
    // rows for the loop below.
    const QList<QVariantList> all = WithSubtotals(
        rows, 0,
        [](const QList<QVariantList> &run) {
            double in = 0, out = 0;
            for (const QVariantList &r : run) {
                in += r[4].toDouble();
                out += r[6].toDouble();
            }
            return QVariantList{QVariant(), kReportSubTotalLabel, QVariant(), QVariant(), in, QVariant(), out,
                                QVariant(), run.last()[8], -1};
        },
        &subtotals);
    for (const QVariantList &r : all) {
        RowKind kind = RowKind::Other;
        // Key -1 is a subtotal, 0 the carried row; any other row is a purchase when its
        // in-quantity is nonzero.
        if (r[9].toInt() == -1)
            kind = RowKind::Subtotal;
        else if (r[9].toInt() == 0)
            kind = RowKind::Carried;
        else if (r[4].toDouble() != 0)
            kind = RowKind::Purchase;
        kinds << kind;
        // The first nine values are taken, which drops the hidden 정렬 key.
        QVariantList shown = r.mid(0, 9);
        // Subtotal totals are not blanked, so a zero total still shows 0.
        if (kind != RowKind::Subtotal) {
            for (int i = 4; i < 8; ++i)
                shown[i] = blankZero(shown[i]);
        }
        table.rows << shown;
    }
    return true;
}
