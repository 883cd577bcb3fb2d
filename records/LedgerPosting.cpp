#include "records/LedgerPosting.h"

#include "records/CClient.h"
#include "records/CProduct.h"
#include "records/WriteUnit.h"

#include <cmath>
#include <limits>

namespace Ledger {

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
    CProduct owner;
    if (owner.UpdateQuantity(product, change))
        return true;
    unit.failReported();
    return false;
}

}
