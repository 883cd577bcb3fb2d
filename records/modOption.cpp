#include "records/modOption.h"

#include "records/DbTransaction.h"
#include "records/modAdoDB.h"
#include "records/Connections.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {
const QString kFailed = u"프로그램 수행도중 오류가 발생했습니다."_s;
}

QString GetOption(const QString &key, const QString &defaultValue)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {key}))
        return defaultValue;
    if (!rs->eof()) {
        const QString value = NullToStr(rs->value(0));
        CloseAdoObject(rs);
        return value;
    }
    CloseAdoObject(rs);
    // Two workstations may add the same key at once: the second one's insert
    // does nothing and both go on with the default.
    ErrInfo err;
    if (!ExecSql(g_cnMain, u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?) ON CONFLICT DO NOTHING"_s,
                 {key, defaultValue}, &err))
        MsgError(kFailed, err);
    return defaultValue;
}

bool SetOption(const QString &key, const QString &value)
{
    const QString update = u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s;
    DbTransaction unit(g_cnMain);
    if (!unit.begun()) {
        MsgError(kFailed, unit.error());
        return false;
    }
    QSqlQuery q(g_cnMain);
    ErrInfo err;
    if (!ExecSql(g_cnMain, update, {value, key}, &err, &q)) {
        unit.rollback();
        ShowQueryError(g_cnMain, q.lastError(), update);
        return false;
    }
    if (q.numRowsAffected() == 0
        && !ExecSql(g_cnMain, u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?)"_s, {key, value}, &err)) {
        unit.rollback();
        MsgError(kFailed, err);
        return false;
    }
    if (!unit.commit()) {
        MsgError(kFailed, unit.error());
        return false;
    }
    return true;
}
