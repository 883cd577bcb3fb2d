#pragma once

#include "records/ListQuery.h"
#include "records/Money.h"
#include "records/MonthDayWindow.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>

// The sales customers chosen for a bulk message: by name, by balance, by
// birthday or anniversary in a date window, or by no trade since a date;
// optionally of one customer level.
struct SmsSelection {
    enum Kind { ByName = 0, ByBalance = 1, ByAnniversary = 2, ByLastTrade = 3 };
    int kind = ByName;
    std::optional<int> level;
    QString name;                 // ByName: part of the name ("" all)
    Money minBalance;             // ByBalance: at least this
    MonthDayWindow solar;         // ByAnniversary: the window of the chosen dates
    MonthDayWindow lunar;         // ... and of their lunar dates (lunar birthdays)
    bool birthday = true;
    bool anniversary = true;
    QString since;                // ByLastTrade: last sale before this date
    bool noTrade = false;         //   ... customers without any sale too
};

// One listed customer: the number to message and the remark of the kind.
struct SmsCustomerRow {
    int code = 0;
    QString name;
    QString phone;
    QString remark;
    bool operator==(const SmsCustomerRow &) const = default;
};

// True when the number is a mobile number (it begins with "01").
bool IsMobileNo(const QString &number);

// The query: 고객코드, 고객명, 전화번호1 to 전화번호6, 현재미수금 (money),
// 생일, 기념일, 음력여부 of the matching sales customers, by name.
ListQuery SmsCustomerQuery(const SmsSelection &selection);

// The listed rows in order; progress is told after each customer read
// (done, total). No value when the query could not be opened (the user has
// been told).
using SmsProgress = std::function<void(int done, int total)>;
std::optional<QList<SmsCustomerRow>> SelectSmsCustomers(const QSqlDatabase &cn, const SmsSelection &selection,
                                                        const SmsProgress &progress = {});
