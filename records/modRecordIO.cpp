#include "records/modRecordIO.h"

#include "platform/Clock.h"
#include "records/DbTransaction.h"
#include "records/modAdoDB.h"
#include "shell/Globals.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace RecordIO {

QString TodayStamp()
{
    return Clock::today().toString(u"yyyy-MM-dd"_s);
}

QString NowStamp()
{
    return Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

ErrInfo NoCurrentRecord()
{
    return {3021, u"현재 레코드가 없습니다."_s};
}

ErrInfo InvalidUseOfNull()
{
    return {94, u"Null을 잘못 사용했습니다."_s};
}

ErrInfo TypeMismatch()
{
    return {13, u"형식이 일치하지 않습니다."_s};
}

QString DateFromDigits(const QString &text)
{
    if (text.size() != 8)
        return text;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return text;
    }
    return text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
}

bool QuietScalar(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
                 QVariant &value, bool &found, QSqlError &error)
{
    value = QVariant();
    found = false;
    if (!cn.isValid() || !cn.isOpen()) {
        error = QSqlError(u"Data Base MDB가 선언되지 않았습니다."_s, QString(),
                          QSqlError::ConnectionError);
        return false;
    }
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        error = q.lastError();
        return false;
    }
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError();
        return false;
    }
    if (q.next()) {
        found = true;
        value = q.value(0);
    }
    q.finish();
    return true;
}

ErrInfo StatementError(const QSqlDatabase &cn, const QSqlError &error)
{
    if (!cn.isValid() || !cn.isOpen())
        return {AdoError::kObjectMissing, u"Data Base MDB가 선언되지 않았습니다."_s};
    return ErrFromSql(error);
}

bool DeleteRecordRow(const QString &table, const QString &keyColumn, int code, const QString &referredText)
{
    const QString failed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;
    DbTransaction unit(g_cnMain);
    if (!unit.begun()) {
        MsgError(failed, unit.error());
        return false;
    }
    QSqlQuery q(g_cnMain);
    ErrInfo err;
    if (!ExecSql(g_cnMain, u"DELETE FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {code}, &err, &q)) {
        const bool referred = IsForeignKeyError(q.lastError());
        q.finish();
        // The boxes come after the unit has let go of the lock.
        unit.rollback();
        if (referred)
            MsgInfo(referredText);
        else
            MsgError(failed, err);
        return false;
    }
    const int deleted = q.numRowsAffected();
    q.finish();
    if (deleted < 1) {
        unit.rollback();
        MsgWarn(u"코드["_s + QString::number(code) + u"]에 해당하는 자료를 삭제 할 수 없습니다."_s);
        return false;
    }
    if (!unit.commit()) {
        if (unit.isOutermost())
            MsgError(failed, unit.error());
        return false;
    }
    return true;
}

}
