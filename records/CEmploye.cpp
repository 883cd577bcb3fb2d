#include "records/CEmploye.h"

#include "records/DbTransaction.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "shell/Globals.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kFindFailed = u"자료를 찾는 중 오류가 발생했습니다."_s;
const QString kCodeError = u"직원코드 생성 및 정의 오류입니다."_s;

QString notNull(const QString &t)
{
    return t.isNull() ? u""_s : t;
}

}

void CEmploye::setFldMemoDay(const QString &v)
{
    m_memoDay = RecordIO::DateFromDigits(v);
}

void CEmploye::setFldBirthDay(const QString &v)
{
    m_birthDay = RecordIO::DateFromDigits(v);
}

void CEmploye::setFldLeaveDay(const QString &v)
{
    m_leaveDay = RecordIO::DateFromDigits(v);
}

void CEmploye::setFldJoinDay(const QString &v)
{
    m_joinDay = RecordIO::DateFromDigits(v);
}

void CEmploye::ClearField()
{
    m_code = -1;
    m_type = 0;
    for (QString *t : {&m_memoDay, &m_birthDay, &m_addr2, &m_addr1, &m_zipCode, &m_tel2, &m_tel1, &m_leaveDay,
                       &m_joinDay, &m_name, &m_memo})
        t->clear();
}

int CEmploye::NewCode()
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT MAX(직원코드) FROM 직원"_s))
        return -1;
    const QVariant top = rs->value(0);
    CloseAdoObject(rs);
    return top.isNull() ? 1 : top.toInt() + 1;
}

bool CEmploye::Save(bool bNew)
{
    if (!bNew) {
        if (m_code == 0) {
            MsgInfo(u"해당 직원은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s);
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

    const QVariantList values = {RecordIO::NowStamp(), notNull(m_name), m_type, notNull(m_joinDay),
                                 notNull(m_leaveDay), notNull(m_memo), notNull(m_tel1), notNull(m_tel2),
                                 notNull(m_zipCode), notNull(m_addr1), notNull(m_addr2), notNull(m_birthDay),
                                 notNull(m_memoDay)};
    QSqlQuery q(g_cnMain);
    ErrInfo err;
    bool ok;
    if (bNew) {
        ok = ExecSql(g_cnMain,
                     u"INSERT INTO 직원 (직원코드, 직원등록일자, 최종수정일, 직원명, 직원구분, 입사일자, 퇴사일자, 메모, "
                     u"전화번호1, 전화번호2, 우편번호, 주소일반, 주소상세, 생일, 기념일) "
                     u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     QVariantList{m_code, RecordIO::TodayStamp()} + values, &err, &q);
    } else {
        ok = ExecSql(g_cnMain,
                     u"UPDATE 직원 SET 최종수정일 = ?, 직원명 = ?, 직원구분 = ?, 입사일자 = ?, 퇴사일자 = ?, 메모 = ?, "
                     u"전화번호1 = ?, 전화번호2 = ?, 우편번호 = ?, 주소일반 = ?, 주소상세 = ?, 생일 = ?, 기념일 = ? "
                     u"WHERE 직원코드 = ?"_s,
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

bool CEmploye::Delete()
{
    if (m_code == 0) {
        MsgInfo(u"해당 직원은 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
        return false;
    }
    return RecordIO::DeleteRecordRow(u"직원"_s, u"직원코드"_s, m_code,
                                     u"해당 직원의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
}

bool CEmploye::Find()
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT * FROM 직원 WHERE 직원코드 = ?"_s, {m_code}))
        return false;
    if (rs->eof()) {
        CloseAdoObject(rs);
        return false;
    }
    RowReader row(*rs);
    const QString name = row.text(u"직원명"_s);
    const int type = row.integer(u"직원구분"_s);
    const QString joinDay = row.text(u"입사일자"_s);
    const QString leaveDay = row.text(u"퇴사일자"_s);
    const QString memo = row.text(u"메모"_s);
    const QString tel1 = row.text(u"전화번호1"_s);
    const QString tel2 = row.text(u"전화번호2"_s);
    const QString zipCode = row.text(u"우편번호"_s);
    const QString addr1 = row.text(u"주소일반"_s);
    const QString addr2 = row.text(u"주소상세"_s);
    const QString birthDay = row.text(u"생일"_s);
    const QString memoDay = row.text(u"기념일"_s);
    CloseAdoObject(rs);
    if (!row.ok()) {
        MsgError(kFindFailed, row.error());
        return false;
    }
    // Loaded as stored: the date rule belongs to entry, not to reading.
    m_name = name;
    m_type = type;
    m_joinDay = joinDay;
    m_leaveDay = leaveDay;
    m_memo = memo;
    m_tel1 = tel1;
    m_tel2 = tel2;
    m_zipCode = zipCode;
    m_addr1 = addr1;
    m_addr2 = addr2;
    m_birthDay = birthDay;
    m_memoDay = memoDay;
    return true;
}

QString CEmploye::GetEmployeName(int EmployeCode)
{
    const int code = EmployeCode == -1 ? m_code : EmployeCode;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 직원명 FROM 직원 WHERE 직원코드 = ?"_s, {code}))
        return u"0"_s;
    QString name = u"0"_s;
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        if (v.isNull())
            ShowUnexpectedError(RecordIO::InvalidUseOfNull(), u"GetEmployeName"_s, u"CEmploye"_s,
                                u"Class Module"_s);
        else
            name = v.toString();
    }
    CloseAdoObject(rs);
    return name;
}
