#pragma once

#include "records/ListQuery.h"

#include <optional>

// The queries of the customer and supplier windows.

// The customer list: 고객코드, 고객명, 고객약명, 전화번호1, 전화번호2, 등급명,
// 현재미수금 (money), 현재포인트, and the address (주소일반, a blank, 주소상세)
// of one party kind (0 customers, 1 suppliers), of one level when given,
// ordered by code. Only parties whose level exists are listed.
ListQuery ClientListQuery(int kind, std::optional<int> level);

// The customer picker's search: 고객코드, 고객명, 고객약명, the address and
// 전화번호1 of the parties of kind filter that match the typed text, ordered
// by name and code.
//  - empty text: every party of the kind;
//  - not a number: name, short name or address detail contain it (or, with
//    barcodeUse, the barcode equals it);
//  - a number of fewer than 4 characters: address detail or name contain
//    it, or the code equals it;
//  - a number of 4 characters or more: one of the six telephone numbers
//    ends with it (with callerId, a longer number is first cut to its local
//    part, so a mobile number typed without dashes finds the stored one),
//    or the barcode equals it (barcodeUse), or the address detail or name
//    contain it, or the code equals it.
// Every value is bound: quotes, '%' and '_' match themselves.
ListQuery ClientSearchQuery(const QString &text, int filter, bool barcodeUse, bool callerId);
