#pragma once

#include "records/CarriedTotals.h"
#include "records/modAdoDB.h"

#include <QStringList>
#include <functional>
#include <map>

// Recomputes the running totals from the transaction tables and repairs
// every stored value that differs (the sums of a pass are kept in memory,
// a row per party or product): line totals of purchase and sale lines
// written since the last complete run, then every party's balance and
// points, then every stock-managed product's stock, and last the receipts
// whose sale line is gone or another customer's. Each pass runs in one
// write transaction of the main database, so a posting made by another
// workstation meanwhile waits for it instead of being overwritten by a
// repair computed from older sums.
class DbTransaction;

class DataChecks
{
public:
    // Called once per step; the argument is the step count so far.
    std::function<void(int)> onAdvance;
    // Called when a pass fails with an error nobody has told yet (a failed
    // statement or commit, a total past the currency's range), while the
    // pass's units are still open: the error and the pass. A query that
    // cannot be opened is told by the recordset routine instead.
    std::function<void(const ErrInfo &, const QString &procedure)> onFailure;

    // The steps a run will take (for the progress bar): 3 × parties + lines
    // changed since the last run + 3 × stock-managed products; -1 when a
    // count could not be read (told by the count).
    int workCount(const QString &lastRun) const;

    bool Check_Total(const QString &lastRun, const QString &table);
    bool Check_Client(int kind);
    bool Check_Stock();
    // Receipts linked to a sale line that is no longer there, or that is a
    // line of another customer: each link is cleared (the receipt and its
    // postings stay its customer's) and listed.
    bool Check_SaleLink();

    // The repairs written so far, in order.
    const QStringList &repairs() const { return m_repairs; }
    void clearRepairs() { m_repairs.clear(); m_steps = 0; }

    // The statements the passes read the main database with (the plan
    // checks and the benchmark run the same texts). Each selects the lines
    // written since the time bound to its one parameter; onlyChanged: few
    // of them are expected, otherwise most.
    static QString linesSql(const QString &table, bool onlyChanged);
    // kind 0: sales and receipts per customer; 1: purchases and payments
    // per supplier. Each row: party, money in ten-thousandths, points.
    static QStringList partyMovesSql(int kind);
    // Purchased and sold quantities per stock-managed product.
    static QStringList stockMovesSql();

    // The running totals as the passes read them (CarriedTotals): a party's
    // balance and points, a stock-managed product's stock, each its opening
    // value plus every move, dated or not, with the stored totals as the
    // further columns (현재미수금 and 현재포인트; 현재재고). The
    // verification repairs a stored total that differs; the shop move
    // refuses a shop whose stored totals differ.
    static CarriedParties::Request partiesRequest(int kind);
    static CarriedStock::Request stockRequest();

    static inline const QString kLastRunKey = QStringLiteral("최종자료검증일");
    static inline const QString kNeverRun = QStringLiteral("1900-01-01 00:00:00");

private:
    Carried::ReadRows passReader();
    void advance();
    bool failPass(const ErrInfo &err, const QString &procedure);
    bool commitPass(DbTransaction &unit, const QString &procedure);

    QStringList m_repairs;
    int m_steps = 0;
};

// Plain decimal text of a quantity or price: at most 15 significant digits,
// no grouping, no trailing zeros.
QString PlainNumber(double value);
