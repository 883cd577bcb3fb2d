/*
 * Posts changes to a customer's balance and points and to a product's stock within a caller's
 * write unit. Each Post function fails the unit on an out-of-range change, returns false if the
 * unit has already failed, treats a zero change as done, and otherwise calls the owning update,
 * marking the unit as failed and reported when that update fails. UpdateStock runs its own unit:
 * it adds the change only to stock-managed products and fails when the resulting stock is not
 * finite.
 */
#include "records/LedgerPosting.h"

#include "records/CClient.h"
#include "records/Connections.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modRecordIO.h"

#include "platform/MsgBoxRouting.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Ledger {

bool UpdateStock(int product, double change)
{
    if (product <= 0) {
        MsgWarn(u"상품코드 정의 오류입니다."_s);
        return false;
    }
    WriteUnit unit(g_cnMain, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    if (!std::isfinite(change))
        unit.fail(kErrOverflow);
    ErrInfo err;
    QVariant stock;
    bool found = false;
    if (unit.run(u"UPDATE 상품 SET 현재재고 = 현재재고 + ? WHERE 상품코드 = ? AND 비재고여부 = 0"_s, {change, product})) {
        // A sum past the largest number is refused with its posting.
        if (!RecordIO::QuietScalar(g_cnMain, u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = ?"_s, {product}, stock, found, err))
            unit.fail(err);
        else if (found && !std::isfinite(stock.toDouble()))
            unit.fail(kErrOverflow);
    }
    return unit.finish();
}

bool PostBalance(int client, std::optional<Money> change, WriteUnit &unit)
{
    if (!change) {
        unit.fail(kErrOverflow);
        return false;
    }
    if (!unit.ok())
        return false;
    if (change->isZero())
        return true;
    CClient owner;
    if (owner.UpdateBalance(client, *change))
        return true;
    unit.failReported();
    return false;
}

bool PostPoint(int client, qint64 change, WriteUnit &unit)
{
    // UpdatePoint takes an int, so a change outside int's range is refused as an overflow instead
    // of being truncated.
    if (change < std::numeric_limits<int>::min() || change > std::numeric_limits<int>::max()) {
        unit.fail(kErrOverflow);
        return false;
    }
    if (!unit.ok())
        return false;
    if (change == 0)
        return true;
    CClient owner;
    if (owner.UpdatePoint(client, int(change)))
        return true;
    unit.failReported();
    return false;
}

bool PostStock(int product, double change, WriteUnit &unit)
{
    if (!std::isfinite(change)) {
        unit.fail(kErrOverflow);
        return false;
    }
    if (!unit.ok())
        return false;
    if (product <= 0 || change == 0)
        return true;
    if (UpdateStock(product, change))
        return true;
    unit.failReported();
    return false;
}

}
