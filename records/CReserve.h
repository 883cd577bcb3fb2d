#pragma once

// The writes of one reservation (table 예약) that the reservation book makes
// by number.
class CReserve
{
public:
    // Deletes reservation code as one write unit. A code of 0 or below
    // warns "예약코드 정의 오류입니다."; a reservation that is gone (another
    // workstation) warns that it cannot be found; an engine error is told
    // with "자료를 삭제하는 중 오류가 발생했습니다.". True when it is deleted.
    static bool Delete(int code);
};
