/*
 * Shared look-ups on the main connection (g_cnMain), each opening, reading and closing its own
 * recordset, so no state is kept between calls. Most go through firstText, which turns no row or a
 * failed query into ""; GetAnyBalance instead sums three queries and gives no value if any of them
 * fails. A failed query has already been reported by the recordset routine, so callers only look
 * at the returned value.
 */
#include "records/modCommonData.h"

#include "records/LineTable.h"
#include "records/Settlement.h"
#include "records/modAdoDB.h"
#include "records/Connections.h"

using namespace Qt::StringLiterals;

namespace {

// The first column of the first row as text; "" when there is none or the
// query failed (told by the recordset routine).
QString firstText(const QString &sql, const QVariantList &params = {})
{
    RecordsetPtr rs;
    QString text;
    if (OpenAdoRecordset(g_cnMain, rs, sql, params) && !rs->eof())
        text = NullToStr(rs->value(0));
    CloseAdoObject(rs);
    return text;
}

}

QString GetShopName()
{
    const QString name = firstText(u"SELECT 상호명 FROM 사용자정보"_s);
    // A stored empty name and a failed query both come back as "", so both fall back to the
    // default name.
    return name.isEmpty() ? u"로벨Soft"_s : name;
}

QString GetLevelName(int code)
{
    return firstText(u"SELECT 등급명 FROM 고객등급 WHERE 등급코드 = ?"_s, {code});
}

std::optional<Money> GetAnyBalance(const QString &date, int code)
{
    // Opening balances count whatever the date; only customers have sales
    // and receipts, so those two need no kind filter.
    struct Term {
        QString sql;
        QVariantList params;
        bool subtract;
    };
    // A negative code, such as -1, drops the customer filter and its parameter, so every term sums
    // over all customers.
    const bool one = code >= 0;
    const LineTable &sales = LineTable::Sales();
    const Settlement::Table &receipts = Settlement::Receipts();
    // Each term is summed on its own and then added or subtracted: opening balances 100, earlier
    // sales 50 and receipts with discounts 30 give 100 + 50 - 30 = 120.
    const Term terms[] = {
        {u"SELECT SUM(초기미수금) FROM 고객 Where 고객구분 = 0"_s + (one ? u" And 고객코드 = ?"_s : QString()),
         one ? QVariantList{code} : QVariantList{}, false},
        {u"SELECT SUM(합계금액) FROM "_s + sales.table() + u" WHERE "_s + sales.dateColumn() + u" < ?"_s
             + (one ? u" AND 고객코드 = ?"_s : QString()),
         one ? QVariantList{date, code} : QVariantList{date}, false},
        {u"SELECT SUM("_s + receipts.amount + u'+' + receipts.discount + u") FROM "_s + receipts.table + u" WHERE "_s
             + receipts.date + u" < ?"_s + (one ? u" AND 고객코드 = ?"_s : QString()),
         one ? QVariantList{date, code} : QVariantList{date}, true},
    };
    Money amount;
    for (const Term &term : terms) {
        RecordsetPtr rs;
        // One failed term ends the whole call, so a partial sum is never returned as a balance.
        if (!OpenAdoRecordset(g_cnMain, rs, term.sql, term.params))
            return std::nullopt;
        // An aggregate without GROUP BY gives one row, and its SUM is null when no row matched;
        // that term is then skipped and adds nothing.
        const QVariant sum = rs->value(0);
        CloseAdoObject(rs);
        if (sum.isNull())
            continue;
        if (term.subtract)
            amount -= Money::fromVariant(sum);
        else
            amount += Money::fromVariant(sum);
    }
    return amount;
}

QString GetLastTradeDate(int code)
{
    const LineTable &sales = LineTable::Sales();
    return firstText(u"Select Max("_s + sales.dateColumn() + u") From "_s + sales.table() + u" Where 고객코드 = ?"_s,
                     {code});
}

QString SaleTypeQuery()
{
    return u"SELECT 구분코드, 구분명 FROM 매출구분 ORDER BY 구분코드"_s;
}
