#pragma once

#include "records/ListQuery.h"

// The grid queries of the product, staff and card-company windows. Every
// typed text is bound: quotes, '%' and '_' match themselves.

// The product list: 상품코드, 상품명, 판매단가, 매입단가, 비재고여부, 초기재고,
// 현재재고, 단위, 포인트, 메모 of every product but the built-in row 0, by code.
ListQuery ProductListQuery();

// The product picker: 상품코드, 상품명, 매입단가, 판매단가, 포인트, 현재재고,
// 메모 of the products (never row 0) the text finds, by name:
//  - empty: every product;
//  - a number: the code equals it rounded to a whole number (64-bit, so a
//    13-digit barcode typed as a number finds no code and does not
//    overflow), or, with barcodeUse, the barcode equals the text as typed;
//  - other text: the name contains it, or, with barcodeUse, the barcode
//    equals it.
ListQuery ProductSearchQuery(const QString &text, bool barcodeUse);

// The staff list: 직원코드, 직원명, 입사일자, 전화번호1, the address (주소일반,
// a blank, 주소상세), 생일, 메모 of every staff member but row 0, by code.
ListQuery EmployeListQuery();

// The staff picker: 직원코드, 직원명, 전화번호1, 메모, by name: empty text
// every row (0 included), a number the code, other text names containing it.
ListQuery EmployeSearchQuery(const QString &text);

// The card list: 카드코드, 카드이름, 수수료율, 메모 but row 0, by code.
ListQuery CreditCardListQuery();

// The card picker: the same columns, never row 0, by name: empty text every
// card, a number the code, other text names containing it.
ListQuery CreditCardSearchQuery(const QString &text);
