/*
 * Builds a per-product stock ledger. CreateReport reads the stock-managed products, their purchase
 * and sale lines and the party names from the main connection. It works out each product's carried
 * stock and running balance, then writes the rows in display order into a work table on the report
 * connection. readRows reads that table back, adds a subtotal row after each run, hides zero
 * amounts and tags each row as carried, purchase, subtotal or other.
 */
#include "reports/data/StockLedgerReport.h"

#include "reports/data/EngineQuery.h"
#include "reports/data/ReportSubtotals.h"
#include "reports/data/ReportWorkTable.h"
#include "reports/data/StockQuantities.h"
#include "shell/Globals.h"

#include <QHash>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One line inside the period. Only the in or the out side and its price is set, and the other side
// stays zero.
struct LedgerLine {
    QString day;
    int party = 0;
    double in = 0, inPrice = 0, out = 0, outPrice = 0;
};

// opening is the stored initial stock, and boughtBefore and soldBefore sum the lines dated before
// the period. The carried stock is opening + boughtBefore - soldBefore.
struct ProductLedger {
    int code = 0;
    QString name;
    double opening = 0;
    double boughtBefore = 0, soldBefore = 0;
    QList<LedgerLine> lines;
};

// StockProductCondition appends its bound values to params, so the SQL and params stay matched in
// order.
ReportQuery productsQuery(int productCode)
{
    QVariantList params;
    const QString sql = u"SELECT 상품코드, 상품명, 초기재고 FROM 상품 WHERE 비재고여부 <> 1 AND "_s
                        + StockProductCondition(u"상품코드"_s, productCode, params);
    return {sql, params};
}

// Every line of the stock-managed products up to the later of the period's
// ends: the lines before the period give the opening stock, the others are
// the period's rows. Each product's lines are a range of the product index.
ReportQuery linesQuery(bool purchases, const ReportPeriod &period, int productCode)
{
    // One query serves both sides by naming the table and its date column, e.g. 매입 with 매입일자.
    const QString table = purchases ? u"매입"_s : u"매출"_s;
    const QString day = table + u"일자"_s;
    QVariantList params;
    const QString managed = u"SELECT 상품코드 FROM 상품 WHERE 비재고여부 <> 1 AND "_s
                            + StockProductCondition(u"상품코드"_s, productCode, params);
    // A start after the end still counts every line before the start.
    params << (period.from.toUtf8() > period.to.toUtf8() ? period.from : period.to);
    return {u"SELECT 상품코드, "_s + day + u", 고객코드, 수량, 단가 FROM "_s + table + u" WHERE 상품코드 IN ("_s
                + managed + u") AND "_s + day + u" <= ?"_s,
            params};
}

// Every customer, read only when some product has a line inside the period.
ReportQuery partiesQuery()
{
    return {u"SELECT 고객코드, 고객명 FROM 고객"_s, {}};
}

// Dates are compared as the engine compares texts: by their UTF-8 bytes.
bool readLines(bool purchases, const ReportPeriod &period, int productCode, QHash<int, ProductLedger *> &products)
{
    // Bounds as UTF-8 bytes, so the comparisons below match the query's own date cut.
    const QByteArray from = period.from.toUtf8();
    const QByteArray to = period.to.toUtf8();
    EngineQuery q(g_cnMain, linesQuery(purchases, period, productCode));
    ProductLedger *p = nullptr;
    while (q.next()) {
        const int code = int(q.integer(0));
        // The last product is kept, so consecutive lines of one code skip the hash. A code that
        // products lacks gives null, and its lines are skipped.
        if (!p || p->code != code) {
            p = products.value(code);
            if (!p)
                continue;
        }
        const QByteArrayView date = q.bytes(1);
        const double quantity = q.real(3);
        // Split by date: a line before from adds to the before-totals, a line after to is dropped,
        // and any other line becomes a ledger line. Lines after to reach here only when from is
        // later than to.
        if (date < QByteArrayView(from)) {
            (purchases ? p->boughtBefore : p->soldBefore) += quantity;
            continue;
        }
        if (date > QByteArrayView(to))
            continue;
        LedgerLine line{q.sharedText(1), int(q.integer(2))};
        (purchases ? line.in : line.out) = quantity;
        (purchases ? line.inPrice : line.outPrice) = q.real(4);
        p->lines << line;
    }
    // A failed query returns false, and the caller then writes nothing.
    return !q.failed();
}

// Turns a zero amount into a null cell. A value that doesn't convert to a number also reads as 0
// and is blanked.
QVariant blankZero(const QVariant &value)
{
    return value.toDouble() == 0 ? QVariant() : value;
}

}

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

// The queries CreateReport may run on the main connection, in the order it runs them.
QList<ReportQuery> StockLedgerReport::sourceQueries(const ReportPeriod &period, int productCode)
{
    return {productsQuery(productCode), linesQuery(true, period, productCode), linesQuery(false, period, productCode),
            partiesQuery()};
}

// 정렬 is read as a tenth column: 0 marks a carried row and 1 a ledger line. readRows adds -1 for
// subtotals.
ReportQuery StockLedgerReport::readQuery()
{
    return {u"SELECT 상품코드, 상품명, 일자, 거래처명, 입고수량, 매입단가, 출고수량, 매출단가, 현재고, 정렬 FROM "_s
                + kWorkTable + u" ORDER BY 순번"_s,
            {}};
}

bool StockLedgerReport::CreateReport(const ReportPeriod &period, int productCode, const QString &formName)
{
    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    std::vector<ProductLedger> ledgers;
    {
        EngineQuery q(g_cnMain, productsQuery(productCode));
        while (q.next())
            ledgers.push_back({int(q.integer(0)), q.text(1), q.real(2), 0, 0, {}});
        if (q.failed())
            return false;
    }
    // byCode points into ledgers, which is not resized after this, so the pointers stay valid
    // while the lines are read.
    QHash<int, ProductLedger *> byCode;
    byCode.reserve(qsizetype(ledgers.size()));
    for (ProductLedger &p : ledgers)
        byCode.insert(p.code, &p);
    // Purchases are read first, so a stable sort by date keeps a purchase
    // before a sale of the same date and each in its entry order.
    if (!readLines(true, period, productCode, byCode) || !readLines(false, period, productCode, byCode))
        return false;
    // Party names are only shown on ledger lines, so the customer read is skipped when no product
    // has one.
    bool anyLine = false;
    for (const ProductLedger &p : ledgers)
        anyLine = anyLine || !p.lines.isEmpty();
    QHash<int, QString> parties;
    if (anyLine) {
        EngineQuery q(g_cnMain, partiesQuery());
        while (q.next())
            parties.insert(int(q.integer(0)), q.text(1));
        if (q.failed())
            return false;
    }

    // Written in the display order (products by name as the engine
    // compares texts, then code; the carried row first, then by date), so
    // the read needs no sort.
    std::vector<std::pair<QByteArray, const ProductLedger *>> order;
    order.reserve(ledgers.size());
    for (const ProductLedger &p : ledgers)
        order.push_back({p.name.toUtf8(), &p});
    // Products with equal name bytes are ordered by the lower code first.
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second->code < b.second->code;
    });

    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    table.setRowColumns({u"상품코드"_s, u"상품명"_s, u"일자"_s, u"거래처명"_s, u"입고수량"_s, u"매입단가"_s,
                         u"출고수량"_s, u"매출단가"_s, u"현재고"_s, u"정렬"_s});
    // The carried row uses kCarried as its date, no party and zero amounts. carriedKey and lineKey
    // fill the 정렬 column.
    const QVariant carried = kCarried;
    const QVariant noParty = u""_s;
    const QVariant zero = 0.0;
    const QVariant carriedKey = 0;
    const QVariant lineKey = 1;
    for (const auto &entry : order) {
        const ProductLedger &p = *entry.second;
        // Example: an initial stock of 10, with 4 bought and 3 sold before the period, gives a
        // carried stock of 11.
        const double opening = p.opening + p.boughtBefore - p.soldBefore;
        // A product with no period lines and zero carried stock gets no rows. One with lines still
        // gets a carried row, even at zero.
        if (p.lines.isEmpty() && opening == 0)
            continue;
        const QVariant code = p.code;
        const QVariant name = p.name;
        if (!table.addRow({code, name, carried, noParty, zero, zero, zero, zero, opening, carriedKey}))
            return false;
        QList<LedgerLine> lines = p.lines;
        std::stable_sort(lines.begin(), lines.end(),
                         [](const LedgerLine &a, const LedgerLine &b) { return a.day < b.day; });
        // Running balance, line by line. Example: from 11, a purchase of 5 and then a sale of 2
        // show 16 and then 14.
        double stock = opening;
        for (const LedgerLine &l : std::as_const(lines)) {
            stock += l.in - l.out;
            // A party code missing from 고객 gives an empty party name.
            if (!table.addRow({code, name, l.day, parties.value(l.party), l.in, l.inPrice, l.out, l.outPrice, stock,
                               lineKey}))
                return false;
        }
    }
    return table.commit();
}

// Fills table with the nine display columns and kinds with one entry per row, both in the same
// order.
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
                row << (text ? QVariant(q.sharedText(i)) : q.value(i));
            }
            rows << row;
        }
        if (q.failed())
            return false;
    }

    QList<int> subtotals;
    // The lambda builds a run's subtotal row. It sums the in and out quantities, takes the run's
    // last running balance as its stock and puts -1 in the 정렬 slot. Example: lines with in 5, 0
    // and out 0, 2 give in 5 and out 2.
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
    // Kind comes from the 정렬 slot: -1 is a subtotal and 0 a carried row. A line with a nonzero
    // incoming quantity is a purchase, and any other line is Other.
    for (const QVariantList &r : all) {
        RowKind kind = RowKind::Other;
        if (r[9].toInt() == -1)
            kind = RowKind::Subtotal;
        else if (r[9].toInt() == 0)
            kind = RowKind::Carried;
        else if (r[4].toDouble() != 0)
            kind = RowKind::Purchase;
        kinds << kind;
        // Only the nine display columns are shown, and the key is dropped.
        QVariantList shown = r.mid(0, 9);
        // Subtotals keep their zeros. On other rows, zero quantities and prices show as blank
        // cells.
        if (kind != RowKind::Subtotal) {
            for (int i = 4; i < 8; ++i)
                shown[i] = blankZero(shown[i]);
        }
        table.rows << shown;
    }
    return true;
}
