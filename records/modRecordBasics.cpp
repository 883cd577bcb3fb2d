/*
 * Small helpers in RecordIO: the date stamps taken from Clock, fixed error codes with their texts,
 * the conversion of eight digits into a dashed date, a scalar read that reports nothing, and the
 * empty text that stands in for a null QString.
 */
#include "records/modRecordBasics.h"

#include "platform/Clock.h"
#include "records/modAdoDB.h"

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

QString NotFoundText(const QString &keyColumn, int code)
{
    return keyColumn + u'[' + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s;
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
    // "12345678" becomes "1234-56-78": the digits are only split, never checked as a date.
    return text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
}

bool QuietScalar(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
                 QVariant &value, bool &found, ErrInfo &error)
{
    // Cleared first, so every failure path leaves no stale value and found false.
    value = QVariant();
    found = false;
    // A connection that is invalid or closed fails without touching the database.
    if (!cn.isValid() || !cn.isOpen()) {
        error = ClosedConnectionError(cn);
        return false;
    }
    // The checks run at every posting: kept prepared for their text.
    StatementLease lease = StatementLease::acquire(cn, sql);
    QSqlQuery &q = lease.query();
    if (!lease.prepared() || !lease.bindValues(params) || !q.exec()) {
        error = ErrFromSql(q.lastError());
        return false;
    }
    if (q.next()) {
        found = true;
        value = q.value(0);
    } else if (q.lastError().isValid()) {
        // A row that could not be read is no row that is not there.
        error = ErrFromSql(q.lastError());
        return false;
    }
    return true;
}

QString NotNull(const QString &text)
{
    // Only a null QString is replaced; an empty one that is not null is returned as it is.
    return text.isNull() ? u""_s : text;
}

}
