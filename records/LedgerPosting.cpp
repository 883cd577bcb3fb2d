#include "records/LedgerPosting.h"

#include "records/CClient.h"
#include "records/CProduct.h"
#include "records/DbTransaction.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/Connections.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace Ledger {

ErrInfo Overflow()
{
    return kErrOverflow;
}

bool PostBalance(int client, Money change, UnitFailure &failure)
{
    if (change.isZero())
        return true;
    CClient owner;
    if (owner.UpdateBalance(client, change))
        return true;
    failure.setReported();
    return false;
}

bool PostPoint(int client, qint64 change, UnitFailure &failure)
{
    if (change == 0)
        return true;
    if (change < std::numeric_limits<int>::min() || change > std::numeric_limits<int>::max()) {
        failure.setError(Overflow());
        return false;
    }
    CClient owner;
    if (owner.UpdatePoint(client, int(change)))
        return true;
    failure.setReported();
    return false;
}

bool PostStock(int product, double change, UnitFailure &failure)
{
    if (product <= 0 || change == 0)
        return true;
    CProduct owner;
    if (owner.UpdateQuantity(product, change))
        return true;
    failure.setReported();
    return false;
}

bool RunStatement(const QString &sql, const QVariantList &params, UnitFailure &failure,
                  int *rowsAffected, QVariant *insertId)
{
    ErrInfo err;
    ExecOutcome outcome;
    if (!ExecPrepared(g_cnMain, sql, params, &err, &outcome)) {
        failure.setError(err);
        return false;
    }
    if (rowsAffected)
        *rowsAffected = outcome.rowsAffected;
    if (insertId)
        *insertId = outcome.insertId;
    return true;
}

bool CommitUnit(DbTransaction &unit, UnitFailure &failure)
{
    if (unit.commit())
        return true;
    const ErrInfo err = unit.error();
    if (err.number != 0 || !err.description.isEmpty())
        failure.setError(err);
    else
        failure.setReported();
    return false;
}

bool ChangeOneRow(DbTransaction &unit, const QString &sql, const QVariantList &params,
                  UnitFailure &failure, const std::function<void()> &noRow)
{
    int changed = 0;
    if (!RunStatement(sql, params, failure, &changed))
        return false;
    if (changed != 1) {
        noRow();
        return false;
    }
    return CommitUnit(unit, failure);
}

bool FinishUnit(DbTransaction &unit, UnitFailure &failure, const QString &errorPrompt)
{
    if (!failure.failed())
        return true;
    unit.rollback();
    failure.show(errorPrompt);
    return false;
}

bool ReadStored(const QString &sql, int code, bool &found, UnitFailure &failure,
                const std::function<void(RowReader &)> &read)
{
    AdoRecordset rs(g_cnMain);
    if (!rs.open(sql, {code}, adOpenForwardOnly)) {
        failure.setQuery(sql, rs.lastError());
        return false;
    }
    found = !rs.eof();
    if (found) {
        RowReader reader(rs);
        read(reader);
        if (!reader.ok()) {
            failure.setError(reader.error());
            rs.close();
            return false;
        }
    }
    rs.close();
    return true;
}

}
