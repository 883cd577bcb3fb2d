#include "records/CReserve.h"

#include "platform/MsgBoxRouting.h"
#include "records/Connections.h"
#include "records/WriteUnit.h"

using namespace Qt::StringLiterals;

bool CReserve::Delete(int code)
{
    if (code <= 0) {
        MsgWarn(u"예약코드 정의 오류입니다."_s);
        return false;
    }
    WriteUnit unit(g_cnMain, u"자료를 삭제하는 중 오류가 발생했습니다."_s);
    unit.changeOne(u"DELETE FROM 예약 WHERE 예약코드 = ?"_s, {code}, [&unit, code] {
        unit.warn(u"예약코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    });
    return unit.finish();
}
