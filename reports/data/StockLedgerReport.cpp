#include "reports/data/StockLedgerReport.h"

#include "records/modAdoDB.h"
#include "reports/data/ReportSubtotals.h"
#include "reports/data/ReportWorkTable.h"
#include "reports/data/StockQuantities.h"
#include "shell/Globals.h"

#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct LedgerLine {
    QString day;
    QString party;
    double in = 0, inPrice = 0, out = 0, outPrice = 0;
};

struct ProductLedger {
    QString name;
    double opening = 0;
    QList<LedgerLine> lines;
};

// The stock-managed lines of the period, in date and entry order.
ReportQuery linesQuery(bool purchases, const ReportPeriod &period, int productCode)
{
    const QString table = purchases ? u"매입"_s : u"매출"_s;
    const QString day = table + u"일자"_s;
    QVariantList params{period.from, period.to};
    const QString sql = u"SELECT "_s + table + u".상품코드, "_s + day + u", 고객.고객명, "_s + table + u".수량, "_s
                        + table + u".단가 FROM "_s + table + u" LEFT JOIN 상품 ON "_s + table
                        + u".상품코드 = 상품.상품코드 LEFT JOIN 고객 ON "_s + table
                        + u".고객코드 = 고객.고객코드 WHERE 상품.비재고여부 <> 1 AND "_s + day
                        + u" BETWEEN ? AND ? AND "_s
                        + StockProductCondition(table + u".상품코드"_s, productCode, params) + u" ORDER BY "_s + day
                        + u", "_s + table + u"코드"_s;
    return {sql, params};
}

bool readLines(bool purchases, const ReportPeriod &period, int productCode, QMap<int, ProductLedger> &ledgers)
{
    const ReportQuery q = linesQuery(purchases, period, productCode);
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
        return false;
    for (; !rs->eof(); rs->moveNext()) {
        auto it = ledgers.find(rs->value(0).toInt());
        if (it == ledgers.end())
            continue;
        LedgerLine line{rs->value(1).toString(), rs->value(2).toString()};
        (purchases ? line.in : line.out) = rs->value(3).toDouble();
        (purchases ? line.inPrice : line.outPrice) = rs->value(4).toDouble();
        it->lines << line;
    }
    CloseAdoObject(rs);
    return true;
}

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

QList<ReportQuery> StockLedgerReport::sourceQueries(const ReportPeriod &period, int productCode)
{
    QVariantList params;
    const QString products = u"SELECT 상품코드, 상품명, 초기재고 FROM 상품 WHERE 비재고여부 <> 1 AND "_s
                             + StockProductCondition(u"상품코드"_s, productCode, params) + u" ORDER BY 상품코드"_s;
    return {{products, params}, LineQuantitiesQuery(true, period, productCode),
            LineQuantitiesQuery(false, period, productCode), linesQuery(true, period, productCode),
            linesQuery(false, period, productCode)};
}

bool StockLedgerReport::CreateReport(const ReportPeriod &period, int productCode, const QString &formName)
{
    QMap<int, ProductLedger> ledgers;
    {
        const ReportQuery q = sourceQueries(period, productCode).first();
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return false;
        for (; !rs->eof(); rs->moveNext())
            ledgers.insert(rs->value(0).toInt(), {rs->value(1).toString(), rs->value(2).toDouble(), {}});
        CloseAdoObject(rs);
    }
    QHash<int, LineQuantities> bought, sold;
    if (!SumLineQuantities(true, period, productCode, bought) || !SumLineQuantities(false, period, productCode, sold))
        return false;
    // Purchases are read first, so a stable sort by date keeps a purchase
    // before a sale of the same date and each in its entry order.
    if (!readLines(true, period, productCode, ledgers) || !readLines(false, period, productCode, ledgers))
        return false;

    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    for (auto it = ledgers.begin(); it != ledgers.end(); ++it) {
        ProductLedger &p = *it;
        const double opening = p.opening + bought.value(it.key()).before - sold.value(it.key()).before;
        if (p.lines.isEmpty() && opening == 0)
            continue;
        if (!table.insert({it.key(), p.name, kCarried, QString(), 0.0, 0.0, 0.0, 0.0, opening, 0, QVariant()}))
            return false;
        std::stable_sort(p.lines.begin(), p.lines.end(),
                         [](const LedgerLine &a, const LedgerLine &b) { return a.day < b.day; });
        double stock = opening;
        for (const LedgerLine &l : p.lines) {
            stock += l.in - l.out;
            if (!table.insert({it.key(), p.name, l.day, l.party, l.in, l.inPrice, l.out, l.outPrice, stock, 1,
                               QVariant()}))
                return false;
        }
    }
    return table.commit();
}

bool StockLedgerReport::readRows(ReportTable &table, QList<RowKind> &kinds)
{
    table.columns = columns();
    table.rows.clear();
    kinds.clear();
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnReport, rs,
                          u"SELECT 상품코드, 상품명, 일자, 거래처명, 입고수량, 매입단가, 출고수량, 매출단가, 현재고, "
                          u"정렬 FROM "_s + kWorkTable + u" ORDER BY 상품명, 상품코드, 정렬, 일자, 순번"_s))
        return false;
    QList<QVariantList> rows;
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList row;
        for (int i = 0; i < 10; ++i)
            row << rs->value(i);
        rows << row;
    }
    CloseAdoObject(rs);

    QList<int> subtotals;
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
        if (r[9].toInt() == -1)
            kind = RowKind::Subtotal;
        else if (r[9].toInt() == 0)
            kind = RowKind::Carried;
        else if (r[4].toDouble() != 0)
            kind = RowKind::Purchase;
        kinds << kind;
        QVariantList shown = r.mid(0, 9);
        if (kind != RowKind::Subtotal) {
            for (int i = 4; i < 8; ++i)
                shown[i] = blankZero(shown[i]);
        }
        table.rows << shown;
    }
    return true;
}
