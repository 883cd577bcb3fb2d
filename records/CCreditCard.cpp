#include "records/CCreditCard.h"

#include "records/DbTransaction.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "shell/Globals.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"CCreditCard"_s;
const QString kClassModule = u"Class Module"_s;
const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kFindFailed = u"자료를 찾는 중 오류가 발생했습니다."_s;
const QString kCodeError = u"카드코드 생성 및 정의 오류입니다."_s;

QString notNull(const QString &t)
{
    return t.isNull() ? u""_s : t;
}

}

void CCreditCard::ClearField()
{
    m_code = -1;
    m_charge = 0;
    m_name.clear();
    m_memo.clear();
}

int CCreditCard::NewCode()
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT MAX(카드코드) FROM 신용카드"_s))
        return -1;
    const QVariant top = rs->value(0);
    CloseAdoObject(rs);
    return top.isNull() ? 1 : top.toInt() + 1;
}

bool CCreditCard::Save(bool bNew)
{
    if (!bNew) {
        if (m_code == 0) {
            MsgInfo(u"해당 카드는 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s);
            return false;
        }
        if (m_code == -1) {
            MsgWarn(kCodeError);
            return false;
        }
    }

    DbTransaction unit(g_cnMain);
    if (!unit.begun()) {
        MsgError(kSaveFailed, unit.error());
        return false;
    }
    // Drawn inside the unit, so two workstations adding at once cannot draw
    // the same code.
    if (bNew) {
        const int code = NewCode();
        if (code == -1) {
            unit.rollback();
            MsgWarn(kCodeError);
            return false;
        }
        m_code = code;
    }

    // The stored name member, not the getter's "no card" rule.
    const QVariantList values = {RecordIO::NowStamp(), notNull(m_name), m_charge, notNull(m_memo)};
    QSqlQuery q(g_cnMain);
    ErrInfo err;
    bool ok;
    if (bNew) {
        ok = ExecSql(g_cnMain,
                     u"INSERT INTO 신용카드 (카드코드, 자료등록일자, 최종수정일, 카드이름, 수수료율, 메모) "
                     u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                     QVariantList{m_code, RecordIO::TodayStamp()} + values, &err, &q);
    } else {
        ok = ExecSql(g_cnMain,
                     u"UPDATE 신용카드 SET 최종수정일 = ?, 카드이름 = ?, 수수료율 = ?, 메모 = ? WHERE 카드코드 = ?"_s,
                     values + QVariantList{m_code}, &err, &q);
        if (ok && q.numRowsAffected() < 1) {
            ok = false;
            err = RecordIO::NoCurrentRecord();
        }
    }
    q.finish();
    if (!ok) {
        unit.rollback();
        MsgError(kSaveFailed, err);
        return false;
    }
    if (!unit.commit()) {
        if (unit.isOutermost())
            MsgError(kSaveFailed, unit.error());
        return false;
    }
    return true;
}

bool CCreditCard::Delete()
{
    if (m_code == 0) {
        MsgInfo(u"해당 신용카드는 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
        return false;
    }
    return RecordIO::DeleteRecordRow(u"신용카드"_s, u"카드코드"_s, m_code,
                                     u"해당 신용카드의 자료가 입금등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
}

bool CCreditCard::Find()
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT * FROM 신용카드 WHERE 카드코드 = ?"_s, {m_code}))
        return false;
    if (rs->eof()) {
        CloseAdoObject(rs);
        return false;
    }
    RowReader row(*rs);
    const QString name = row.text(u"카드이름"_s);
    const double charge = row.real(u"수수료율"_s);
    const QString memo = row.text(u"메모"_s);
    CloseAdoObject(rs);
    if (!row.ok()) {
        MsgError(kFindFailed, row.error());
        return false;
    }
    m_name = name;
    m_charge = charge;
    m_memo = memo;
    return true;
}

QString CCreditCard::GetCardName(int cardcode)
{
    const int code = cardcode == -1 ? m_code : cardcode;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 카드이름 FROM 신용카드 WHERE 카드코드 = ?"_s, {code}))
        return u"0"_s;
    QString name = u"0"_s;
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        if (v.isNull())
            ShowUnexpectedError(RecordIO::InvalidUseOfNull(), u"GetCardName"_s, kModule, kClassModule);
        else
            name = v.toString();
    }
    CloseAdoObject(rs);
    return name;
}

double CCreditCard::GetCharge(int cardcode)
{
    const int code = cardcode == -1 ? m_code : cardcode;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 수수료율 FROM 신용카드 WHERE 카드코드 = ?"_s, {code}))
        return 0;
    double charge = 0;
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (v.isNull())
            ShowUnexpectedError(RecordIO::InvalidUseOfNull(), u"GetCharge"_s, kModule, kClassModule);
        else if (!ok)
            ShowUnexpectedError(RecordIO::TypeMismatch(), u"GetCharge"_s, kModule, kClassModule);
        else
            charge = d;
    }
    CloseAdoObject(rs);
    return charge;
}
