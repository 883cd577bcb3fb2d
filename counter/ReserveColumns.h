#pragma once

// The columns of the reservation book's grid spList, numbered from 1, in the
// order of ReserveListQuery::fieldNames(); each column's ID is its field
// name, which names the 예약 column a changed cell is written to.
namespace ResCol {
enum : int {
    Code = 1,           // 예약코드, hidden; empty in the entry row
    Date = 2,           // 예약일자
    Time = 3,           // 예약시간 "HH:MM"
    ClientCode = 4,     // 고객코드, hidden
    ClientName = 5,     // 고객명
    Tel = 6,            // 전화번호1, locked
    ProductCode = 7,    // 상품코드, hidden
    ProductName = 8,    // 상품명
    Quantity = 9,       // 수량
    Price = 10,         // 단가
    Amount = 11,        // 판매금액: quantity x unit price, locked
    SaleType = 12,      // 판매구분, combo of the sale categories
    Memo = 13,          // 메모
    Count = Memo
};
}
