/*
 * Builds the customer query for a bulk message and turns its rows into the listed customers.
 * SmsCustomerQuery puts the level, name, balance and date-window filters into SQL.
 * SelectSmsCustomers reads the rows by column position, picks the first mobile number and writes
 * each row's remark. It applies the last-trade filter itself, one customer at a time, because that
 * filter is not part of the SQL.
 */
#include "records/SmsSelection.h"

#include "records/modCommonData.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Positions in the SELECT list: Code 0, Name 1, Tel1 to Tel6 2 to 7, Balance 8, Birthday 9,
// Anniversary 10, Lunar 11. A change to the SELECT must keep this order.
enum Column { Code, Name, Tel1, Tel6 = Tel1 + 5, Balance, Birthday, Anniversary, Lunar };

QString birthdayCondition(const SmsSelection &s, QVariantList &params)
{
    // One after the other: the values must follow the placeholders' order.
    const QString solar = s.solar.sqlCondition(u"생일"_s, params);
    const QString lunar = s.lunar.sqlCondition(u"생일"_s, params);
    // A solar birthday is matched against the solar window and a lunar one against the lunar
    // window.
    return u"(음력여부 = 0 AND "_s + solar + u") OR (음력여부 <> 0 AND "_s + lunar + u')';
}

QString groupedWon(const Money &amount)
{
    // The English locale groups thousands with commas: 1234567 becomes "1,234,567".
    QLocale locale(QLocale::English);
    return locale.toString(qlonglong(amount.wholeWon()));
}

QString anniversaryRemark(const SmsSelection &s, const QStringList &row)
{
    // Any 음력여부 other than "0" or empty counts as lunar and is marked (-); solar dates are marked
    // (+).
    const bool lunar = row[Lunar] != u"0"_s && !row[Lunar].isEmpty();
    const QString sign = lunar ? u"(-)"_s : u"(+)"_s;
    if (s.birthday && s.anniversary) {
        // When both kinds are asked for, an anniversary inside the solar window wins the remark;
        // otherwise the birthday is shown.
        if (s.solar.contains(row[Anniversary]))
            return u"기념일:"_s + row[Anniversary];
        return u"생일: "_s + sign + row[Birthday];
    }
    if (s.birthday)
        return sign + row[Birthday];
    return row[Anniversary];
}

}

bool IsMobileNo(const QString &number)
{
    return number.startsWith(u"01"_s);
}

ListQuery SmsCustomerQuery(const SmsSelection &s)
{
    ListQuery q;
    q.sql = u"SELECT 고객코드, 고객명, 전화번호1, 전화번호2, 전화번호3, 전화번호4, 전화번호5, 전화번호6, "
            u"현재미수금, 생일, 기념일, 음력여부 FROM 고객 WHERE 고객구분 = 0"_s;
    q.moneyColumns = {Balance};
    if (s.level) {
        q.sql += u" AND 등급 = ?"_s;
        q.params << *s.level;
    }
    switch (s.kind) {
    case SmsSelection::ByName:
        if (!s.name.isEmpty()) {
            q.sql += u" AND "_s + LikeCondition(u"고객명"_s);
            q.params << LikeContains(s.name);
        }
        break;
    case SmsSelection::ByBalance:
        q.sql += u" AND 현재미수금 >= ?"_s;
        q.params << s.minBalance.toVariant();
        break;
    case SmsSelection::ByAnniversary: {
        QStringList any;
        if (s.birthday)
            any << birthdayCondition(s, q.params);
        if (s.anniversary)
            any << s.solar.sqlCondition(u"기념일"_s, q.params);
        // With neither birthday nor anniversary chosen, 1 = 0 makes the query return no customers.
        q.sql += any.isEmpty() ? u" AND 1 = 0"_s : u" AND ("_s + any.join(u" OR "_s) + u')';
        break;
    }
    default:
        break;
    }
    q.sql += u" ORDER BY 고객명, 고객코드"_s;
    return q;
}

std::optional<QList<SmsCustomerRow>> SelectSmsCustomers(const QSqlDatabase &cn, const SmsSelection &s,
                                                        const SmsProgress &progress)
{
    const std::optional<QList<QStringList>> rows = LoadListRows(cn, SmsCustomerQuery(s));
    if (!rows)
        return std::nullopt;
    QList<SmsCustomerRow> listed;
    const int total = int(rows->size());
    int done = 0;
    for (const QStringList &row : *rows) {
        SmsCustomerRow out{row[Code].toInt(), row[Name], row[Tel1], QString()};
        // The first of 전화번호1 to 전화번호6 that begins with 01 is taken. A customer with none keeps an
        // empty phone and is still listed.
        for (int c = Tel1; c <= Tel6; ++c) {
            if (IsMobileNo(row[c])) {
                out.phone = row[c];
                break;
            }
        }
        bool take = true;
        switch (s.kind) {
        case SmsSelection::ByBalance:
            out.remark = groupedWon(Money::parse(row[Balance]).value_or(Money()));
            break;
        case SmsSelection::ByAnniversary:
            out.remark = anniversaryRemark(s, row);
            break;
        case SmsSelection::ByLastTrade: {
            const QString last = GetLastTradeDate(out.code);
            // Dates are compared as strings. An empty last date sorts before any since, so
            // customers who never traded are kept only when noTrade is set.
            take = last < s.since && (!last.isEmpty() || s.noTrade);
            out.remark = last;
            break;
        }
        default:
            break;
        }
        if (take)
            listed << out;
        // Progress counts every row read, including ones the last-trade filter drops, so done
        // reaches total.
        if (progress)
            progress(++done, total);
    }
    return listed;
}
