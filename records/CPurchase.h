#pragma once

#include "records/Money.h"

#include <QString>
#include <QVariant>

// The writes of one purchase line (table 매입), made by number from the
// purchase grid. Every write keeps the supplier's 현재미수금 (what the shop
// owes it: + the line's 합계금액) and the product's 현재재고 (+ the line's
// 수량) in step, as one write unit with its postings.
class CPurchase
{
public:
    // Inserts a line of the supplier dated `date` with no product and every
    // amount 0, which posts nothing; code receives its number. False when
    // it could not be stored (the user has been told).
    static bool AddPurchase(int clientCode, const QString &date, int &code);

    // Writes one column of the stored line with the postings that its
    // change requires, and stamps 최종수정일. For "합계금액" the value is
    // first rounded to a whole amount and handed back through vNewValue; the
    // discount keeps to the line's own direction (LineTable::EditCol).
    static bool EditCol(int code, const QString &sColName, QVariant &vNewValue);

    // Writes 합계금액 as quantity x unit price - the discount the line
    // carries, rounded to a whole amount, with its posting; total receives
    // it and discount (when given) that discount. An amount past the range
    // the money columns hold is refused with the overflow error, a discount
    // past the amount with its message (LineTable::EditAmount).
    static bool EditAmount(int code, double quantity, double price, Money &total, Money *discount = nullptr);

    // Deletes the line and takes back its balance and stock.
    static bool DeletePurchase(int code);
};
