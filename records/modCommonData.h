#pragma once

#include "records/Money.h"

#include <QString>
#include <optional>

// Look-ups that several windows share. Each opens, reads and closes its own
// recordset on the main connection; a query that cannot be opened has been
// reported by the recordset routine when these return.

// The shop name of 사용자정보, or "로벨Soft" when none is stored.
QString GetShopName();

// 등급명 of a customer level; "" when there is none.
QString GetLevelName(int code);

// What sales customers owed the shop before the date ("YYYY-MM-DD", strictly
// earlier days): their opening balances, plus sales, minus receipts and
// their discounts. code -1 takes every sales customer. No value when a
// query failed (the caller leaves its cell blank).
std::optional<Money> GetAnyBalance(const QString &date, int code);

// The latest 매출일자 of the customer's sale lines; "" when there is none.
QString GetLastTradeDate(int code);

// The sale categories, code and name, in code order: the one query every
// list and grid column of categories reads.
QString SaleTypeQuery();
