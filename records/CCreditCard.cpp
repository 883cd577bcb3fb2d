/*
 * Reads and writes rows of 신용카드 through the RecordIO helpers, and keeps Delete away from code 0,
 * the built-in "no card" row. Save first lets MayRewrite rule on the code, then sends the
 * modification stamp, name, fee rate and memo through SaveCodedRow. Find fills a copy and assigns
 * it only after a full read. GetCardName and GetCharge look up one column for any code, using
 * fldCode when given -1.
 */
#include "records/CCreditCard.h"

#include "records/RowReader.h"
#include "records/modRecordIO.h"

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"CCreditCard"_s;
const QString kClassModule = u"Class Module"_s;
const QString kCodeError = u"카드코드 생성 및 정의 오류입니다."_s;

}

// Resets to an unsaved card: code -1 names no row, and the rate and texts are emptied.
void CCreditCard::ClearField()
{
    m_code = -1;
    m_charge = 0;
    m_name.clear();
    m_memo.clear();
}

bool CCreditCard::Save(bool bNew)
{
    // MayRewrite decides from bNew and the code whether the row may be written at all, before any
    // column is sent.
    if (!RecordIO::MayRewrite(bNew, m_code, u"해당 카드는 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s,
                              kCodeError))
        return false;
    // The stored name member, not the getter's "no card" rule.
    return RecordIO::SaveCodedRow(bNew, m_code, u"신용카드"_s, u"카드코드"_s, u"자료등록일자"_s, kCodeError,
                                  {u"최종수정일"_s, u"카드이름"_s, u"수수료율"_s, u"메모"_s},
                                  {RecordIO::NowStamp(), RecordIO::NotNull(m_name), m_charge, RecordIO::NotNull(m_memo)});
}

bool CCreditCard::Delete()
{
    // Code 0 is refused here, before the database is asked, so the built-in row always stays.
    if (m_code == 0) {
        MsgInfo(u"해당 신용카드는 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
        return false;
    }
    return RecordIO::DeleteRecordRow(u"신용카드"_s, u"카드코드"_s, m_code,
                                     u"해당 신용카드의 자료가 입금등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
}

bool CCreditCard::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it was.
    CCreditCard loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 신용카드 WHERE 카드코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_name = row.text(u"카드이름"_s);
            loaded.m_charge = row.real(u"수수료율"_s);
            loaded.m_memo = row.text(u"메모"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

QString CCreditCard::GetCardName(int cardcode)
{
    QString name;
    // GetCardName(-1) with fldCode 3 reads card 3; GetCardName(5) ignores fldCode.
    if (!RecordIO::LookupText(u"SELECT 카드이름 FROM 신용카드 WHERE 카드코드 = ?"_s, cardcode == -1 ? m_code : cardcode,
                               u"GetCardName"_s, kModule, name))
        return u"0"_s;
    return name;
}

double CCreditCard::GetCharge(int cardcode)
{
    QVariant charge;
    if (!RecordIO::LookupValue(u"SELECT 수수료율 FROM 신용카드 WHERE 카드코드 = ?"_s, cardcode == -1 ? m_code : cardcode,
                               u"GetCharge"_s, kModule, charge))
        return 0;
    // A stored rate that does not convert to a number is reported as a type mismatch and then read
    // as 0, the same result as a missing row.
    bool ok = false;
    const double d = charge.toDouble(&ok);
    if (!ok) {
        ShowUnexpectedError(RecordIO::TypeMismatch(), u"GetCharge"_s, kModule, kClassModule);
        return 0;
    }
    return d;
}
