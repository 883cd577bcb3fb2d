#pragma once

#include "records/writeunit/ShownLine.h"
#include "records/writeunit/WriteUnit.h"

#include <QString>
#include <QVariant>

class CSale;

// What a reservation holds for the sale line it can become.
struct ReserveLine {
    int client = 0;
    int product = 0;
    double quantity = 0;
    double price = 0;
    int saleType = 0;
};

// The writes of one reservation (table 예약) that the reservation book makes
// by number, and its conversion into a sale line. No running total depends
// on a reservation; each write is one write unit all the same, and the
// conversion takes the sale line with its postings and the reservation's
// delete as one.
class CReserve
{
public:
    // Inserts a reservation of client on date at time (either may be ""),
    // with no product, nothing to pay, the default sale category and an
    // empty memo. newCode gets its number. An engine error is told with
    // "자료를 저장하는 중 오류가 발생했습니다.".
    static bool AddReserve(int client, const QString &date, const QString &time, int &newCode);

    // Writes one column of reservation code (예약일자, 예약시간, 고객코드,
    // 상품코드, 수량, 단가, 판매구분 or 메모) and stamps 최종수정일. Code -1
    // warns "예약코드 정의 오류입니다."; a reservation that is gone warns that
    // it cannot be found; an engine error or a value the column cannot
    // hold is told with "자료를 수정하는 중 오류가 발생했습니다.".
    static bool EditReserveCol(int code, const QString &colName, const QVariant &value);

    // A product chosen for reservation code: the product, quantity 1 when
    // setQuantityOne, and the unit price, all or none.
    static bool EditReserveProduct(int code, int product, bool setQuantityOne, double price);

    // Deletes reservation code. A code of 0 or below warns "예약코드 정의
    // 오류입니다."; a reservation that is gone warns that it cannot be found;
    // an engine error is told with "자료를 삭제하는 중 오류가 발생했습니다.".
    static bool DeleteReserve(int code);

    // The sale line of today a reservation becomes: its customer, product,
    // quantity, unit price and category, the amount quantity x price (kept
    // as a whole amount), no discount, no staff member, not completed, an
    // empty memo and the points of the shop's point mode (0: the product's
    // points as they stand, taken back on a return - a negative quantity;
    // 1: the amount's percentage; otherwise the
    // information box "코딩누락" and none). The reception time is stamped
    // when the line is saved. False (told) when the amount is out of range.
    static bool SaleOf(const ReserveLine &line, CSale &sale);

    // What a row of the book shows of reservation code: its customer and
    // product.
    static ShownLine Shown(int code, int client, int product);
    // ... and the figures an action takes from the row: its quantity and
    // unit price.
    static ShownLine Shown(int code, int client, int product, double quantity, double price);

    // Turns reservation code into the sale line: the line is inserted with
    // its postings and the reservation deleted in one write unit. When
    // either cannot be done nothing is written - the reservation stays -
    // and the user has been told why.
    static bool ConvertToSale(int code, CSale &sale);
};
