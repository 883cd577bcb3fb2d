#pragma once

#include "records/Money.h"
#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

class LedgerRows;
class LineTable;

// The customer ledger (mode 0: sale lines 매출 and receipts 수금) or the
// supplier ledger (mode 1: purchase lines 매입 and payments 지불): for each
// party that moved in the period, its carried row "[전기이월]", then its
// lines and its receipts or payments of the period in date order, each with
// the party's balance after it. Each view fills the work table 매출대입금.
class LedgerReport
{
public:
    explicit LedgerReport(int formType = 0);
    int formType() const { return m_formType; }

    static inline const QString kWorkTable = QStringLiteral("매출대입금");
    static inline const QString kCarriedLabel = QStringLiteral("[전기이월]");

    // What a build returns besides its rows: the carried balances and the
    // last balances of the parties shown, summed.
    struct Totals {
        Money carried;
        Money ending;
        // A figure of the rows (a balance, carried or running, an amount)
        // or one of these sums could not be held (past the money's range):
        // it is no figure (Null in its cell), and whoever shows the rows
        // tells so.
        bool sumsPast = false;
    };

    // Fills the work table in one report-database write unit; true also
    // when nothing moved. Failures are shown naming CreateReport and the window.
    // shown, when given, gets the rows as written, in the display order.
    bool CreateReport(const ReportPeriod &period, const ReportFilters &filters, const QString &formName,
                      Totals *totals, LedgerRows *shown = nullptr) const;
    // What the build reads from the main database: the parties, the
    // product names, per party the sums of its lines and of its receipts or
    // payments before the period, then the period's lines and receipts or
    // payments, each by date and code.
    QList<ReportQuery> sourceQueries(const ReportPeriod &period, const ReportFilters &filters) const;
    // The work table in the display order: by name and code, each party's
    // carried row first, then date and order of insertion. The fill writes
    // the rows in that order, so the read follows 순번.
    static ReportQuery readQuery();
    // 고객코드, 고객명/상품명 ... 잔액: the ten columns of the grid.
    ReportColumns columns() const;
    // "고객별 원장" or "매입처 원장".
    QString caption() const;
    // The filter label: "고객" or "상호".
    QString partyLabel() const;
    // "입금(현금)", "출금(카드)" ...
    QString receiptLabel(int kind) const;

private:
    const LineTable &lineTable() const;
    int m_formType = 0;
};
