/*
 * Looks up a window's row in 보안설정 by its upper-cased name, then inserts the row with defaultRight
 * when it is absent, or rewrites its description when that differs, and returns the right it read.
 */
#include "records/AccessRights.h"

#include "records/Connections.h"
#include "records/modAdoDB.h"

using namespace Qt::StringLiterals;

std::optional<int> AccessRights::RegisteredRight(const QString &name, const QString &description, int defaultRight,
                                                 std::optional<ErrInfo> &writeError)
{
    writeError.reset();
    const QString select = u"SELECT 폼설명, 사용권한 FROM 보안설정 WHERE UPPER(폼이름) = ?"_s;
    RecordsetPtr rs;
    // A failed open returns nullopt with writeError left empty, which tells the caller the failure
    // was a read.
    if (!OpenAdoRecordset(g_cnMain, rs, select, {name.toUpper()}, adOpenStatic, adLockOptimistic))
        return std::nullopt;
    const bool found = !rs->eof();
    const QString storedDescription = found ? NullToStr(rs->value(0)) : QString();
    // A window not yet registered gets defaultRight, the same value the insert below stores.
    const int right = found ? rs->value(1).toInt() : defaultRight;
    CloseAdoObject(rs);

    ErrInfo err;
    bool ok = true;
    if (!found) {
        ok = ExecSql(g_cnMain, u"INSERT INTO 보안설정 (폼이름, 폼설명, 사용권한, 메모) VALUES (?, ?, ?, '')"_s,
                     {name, description, defaultRight}, &err);
    } else if (storedDescription != description) {
        ok = ExecSql(g_cnMain, u"UPDATE 보안설정 SET 폼설명 = ? WHERE UPPER(폼이름) = ?"_s,
                     {description, name.toUpper()}, &err);
    }
    if (!ok) {
        writeError = err;
        return std::nullopt;
    }
    return right;
}
