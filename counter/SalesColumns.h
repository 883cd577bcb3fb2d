#pragma once

// The columns of the sales grid spList (and of its totals row spTotal),
// numbered from 1. Every part of the counter (layout, list and totals,
// subtotals, cell entry, customer panel, receipt print, caller ID) reads and
// writes the grid through these numbers. Columns 1 to 20 come from the sale
// list in the order of SaleListQuery::fieldNames(); each column's ID is its
// field name.
namespace SalesCol {
enum : int {
    SaleCode = 1,       // 매출코드, hidden; empty in the entry row and subtotal rows
    SaleDate = 2,       // 매출일자; "[소 계]" in a subtotal row
    ClientCode = 3,     // 고객코드, hidden
    ClientName = 4,     // 고객명
    Address = 5,        // 주소, hidden
    Tel1 = 6,           // 전화번호1, hidden
    Tel2 = 7,           // 전화번호2, hidden
    ProductCode = 8,    // 상품코드, hidden
    ProductName = 9,    // 상품명
    Quantity = 10,      // 수량
    Price = 11,         // 단가
    Discount = 12,      // 할인금액
    Total = 13,         // 합계금액, locked: the stored, rounded line total
    SaleType = 14,      // 판매구분, combo of the sale categories
    EmployeCode = 15,   // 담당자, hidden
    EmployeName = 16,   // 담당자명
    Point = 17,         // 포인트
    SaleTime = 18,      // 접수시간 "HH:MM"
    Complete = 19,      // 판매완료, check box
    Memo = 20,          // 메모
    DataCols = 20,

    // Hidden sums in row 1 (subtotal rows included, as the grid's own
    // column sums are): of Quantity, Discount, Total and Point.
    SumQuantity = 21,
    SumDiscount = 22,
    SumTotal = 23,
    SumPoint = 24,
    AllCols = 24,
};

// The columns that subtotal and totals rows add up.
inline constexpr int kSummed[] = {Quantity, Discount, Total, Point};
} // namespace SalesCol
