#pragma once

// The columns of the purchase grid spList (and of its total bar spTotal),
// numbered from 1. Columns 1 to 11 come from the purchase list in the order
// of PurchaseListQuery::fieldNames(); each column's ID is its field name,
// which is also the 매입 column a cell edit writes.
namespace PurchaseCol {
enum : int {
    Code = 1,           // 매입코드, hidden; empty in the entry row until the line is stored
    Date = 2,           // 매입일자
    ClientCode = 3,     // 고객코드, hidden: the supplier
    ClientName = 4,     // 고객명, "상호명"
    ProductCode = 5,    // 상품코드, hidden (0: none yet)
    ProductName = 6,    // 상품명
    Quantity = 7,       // 수량
    Price = 8,          // 단가
    Discount = 9,       // 할인금액
    Amount = 10,        // 합계금액, "매입금액", locked: quantity x unit price - discount
    Memo = 11,          // 메모
    DataCols = 11,

    // Hidden and locked; row 1 holds the sum of Quantity, Discount, Amount.
    SumQuantity = 12,
    SumDiscount = 13,
    SumAmount = 14,
    AllCols = 14,
};
} // namespace PurchaseCol
