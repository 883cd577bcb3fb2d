/*
 * Keeps one 직원 row in step with a CEmploye object. The four date setters pass typed input through
 * DateFromDigits, so YYYYMMDD becomes YYYY-MM-DD on entry only. Save checks the code with
 * MayRewrite, then sends a modification stamp and every field through SaveCodedRow. Find reads
 * into a copy. Delete refuses code 0, the built-in staff row, before the database is touched, and
 * GetEmployeName looks up one name by code.
 */
#include "records/CEmploye.h"

#include "records/RowReader.h"
#include "records/modRecordIO.h"

using namespace Qt::StringLiterals;

namespace {

const QString kCodeError = u"직원코드 생성 및 정의 오류입니다."_s;

}

void CEmploye::setFldMemoDay(const QString &v)
{
    // All four date setters share this conversion, so birthdays, memo days, join days and leave
    // days are stored in one format.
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
    // Type 0 means delivery staff, so a cleared object counts as delivery staff until it is set.
    m_type = 0;
    for (QString *t : {&m_memoDay, &m_birthDay, &m_addr2, &m_addr1, &m_zipCode, &m_tel2, &m_tel1, &m_leaveDay,
                       &m_joinDay, &m_name, &m_memo})
        t->clear();
}

bool CEmploye::Save(bool bNew)
{
    if (!RecordIO::MayRewrite(bNew, m_code, u"해당 직원은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s,
                              kCodeError))
        return false;
    // Values follow the column list below in order: stamp, name and type first, then the ten text
    // members in the loop's order, from 입사일자 through 기념일. Reordering one list without the other
    // writes fields into the wrong columns.
    QVariantList values = {RecordIO::NowStamp(), RecordIO::NotNull(m_name), m_type};
    for (const QString *t : {&m_joinDay, &m_leaveDay, &m_memo, &m_tel1, &m_tel2, &m_zipCode, &m_addr1, &m_addr2,
                             &m_birthDay, &m_memoDay})
        values << RecordIO::NotNull(*t);
    return RecordIO::SaveCodedRow(bNew, m_code, u"직원"_s, u"직원코드"_s, u"직원등록일자"_s, kCodeError,
                                  {u"최종수정일"_s, u"직원명"_s, u"직원구분"_s, u"입사일자"_s, u"퇴사일자"_s, u"메모"_s,
                                   u"전화번호1"_s, u"전화번호2"_s, u"우편번호"_s, u"주소일반"_s, u"주소상세"_s, u"생일"_s,
                                   u"기념일"_s},
                                  values);
}

bool CEmploye::Delete()
{
    // The built-in row is protected here, since it stands for "no staff member" on sale lines.
    if (m_code == 0) {
        MsgInfo(u"해당 직원은 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
        return false;
    }
    return RecordIO::DeleteRecordRow(u"직원"_s, u"직원코드"_s, m_code,
                                     u"해당 직원의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
}

bool CEmploye::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it
    // was. Loaded as stored: the date rule belongs to entry, not to reading.
    CEmploye loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 직원 WHERE 직원코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_name = row.text(u"직원명"_s);
            loaded.m_type = row.integer(u"직원구분"_s);
            loaded.m_joinDay = row.text(u"입사일자"_s);
            loaded.m_leaveDay = row.text(u"퇴사일자"_s);
            loaded.m_memo = row.text(u"메모"_s);
            loaded.m_tel1 = row.text(u"전화번호1"_s);
            loaded.m_tel2 = row.text(u"전화번호2"_s);
            loaded.m_zipCode = row.text(u"우편번호"_s);
            loaded.m_addr1 = row.text(u"주소일반"_s);
            loaded.m_addr2 = row.text(u"주소상세"_s);
            loaded.m_birthDay = row.text(u"생일"_s);
            loaded.m_memoDay = row.text(u"기념일"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

QString CEmploye::GetEmployeName(int EmployeCode)
{
    QString name;
    // -1 falls back to fldCode; a failed lookup gives "0", as for a missing row.
    if (!RecordIO::LookupText(u"SELECT 직원명 FROM 직원 WHERE 직원코드 = ?"_s, EmployeCode == -1 ? m_code : EmployeCode,
                               u"GetEmployeName"_s, u"CEmploye"_s, name))
        return u"0"_s;
    return name;
}
