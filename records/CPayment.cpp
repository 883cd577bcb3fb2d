#include "records/CPayment.h"

#include "records/DbTransaction.h"
#include "records/LedgerPosting.h"
#include "records/RowReader.h"
#include "records/UnitFailure.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kDeleteFailed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;
const QString kBadCode = u"지불코드 정의 오류입니다."_s;

constexpr int kCard = 1;

QString notFoundText(int code)
{
    return u"지불코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s;
}

// The stored row as the postings see it: its supplier, its kind and its
// sum (amount + discount).
struct StoredPayment {
    int client = 0;
    int type = 0;
    Money sum;
};

// Reads the stored row inside a write unit, telling nobody.
bool readStored(int code, StoredPayment &row, bool &found, UnitFailure &failure)
{
    return Ledger::ReadStored(u"SELECT 고객코드, 지불구분, 지불액, 할인금액 FROM 지불 WHERE 지불코드 = ?"_s, code,
                              found, failure, [&row](RowReader &reader) {
                                  row.client = reader.integer(u"고객코드"_s);
                                  row.type = reader.integer(u"지불구분"_s);
                                  row.sum = reader.money(u"지불액"_s) + reader.money(u"할인금액"_s);
                              });
}

} // namespace

void CPayment::ClearField()
{
    m_dc = Money();
    m_amount = Money();
    m_cardCode = 0;
    m_type = 0;
    m_clientCode = 0;
    m_paymentDate.clear();
    m_code = -1;
    m_memo.clear();
}

bool CPayment::Save(bool bNew)
{
    if (bNew)
        m_code = -1;

    DbTransaction unit(g_cnMain);
    if (!RecordIO::BeginUnit(unit, kSaveFailed))
        return false;
    UnitFailure failure;
    // What to take off the payment's supplier.
    Money balanceChange;
    if (bNew) {
        balanceChange = m_amount + m_dc;
    } else {
        // Against the row as the database holds it now, not as Find loaded it.
        StoredPayment stored;
        bool found = false;
        if (readStored(m_code, stored, found, failure) && !found)
            failure.setError(RecordIO::NoCurrentRecord());
        if (!failure.failed()) {
            // A payment that stops being a card payment loses its card.
            if (stored.type != m_type && stored.type == kCard)
                m_cardCode = 0;
            if (stored.client != m_clientCode) {
                if (Ledger::PostBalance(stored.client, stored.sum, failure))
                    balanceChange = m_amount + m_dc;
            } else {
                balanceChange = m_amount + m_dc - stored.sum;
            }
        }
    }

    QVariant newCode;
    if (!failure.failed() && Ledger::PostBalance(m_clientCode, -balanceChange, failure)) {
        const QVariantList values = {RecordIO::NowStamp(), RecordIO::NotNull(m_paymentDate), m_clientCode, m_type,
                                     m_amount.toVariant(), m_dc.toVariant(), m_cardCode, RecordIO::NotNull(m_memo)};
        if (bNew) {
            Ledger::RunStatement(u"INSERT INTO 지불 (자료등록일자, 등록자리, 최종수정일, 지불일자, 고객코드, "
                                 u"지불구분, 지불액, 할인금액, 카드코드, 메모) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                 QVariantList{RecordIO::TodayStamp(), g_sTerminalNo} + values, failure,
                                 nullptr, &newCode)
                && Ledger::CommitUnit(unit, failure);
        } else {
            Ledger::ChangeOneRow(unit,
                                 u"UPDATE 지불 SET 최종수정일 = ?, 지불일자 = ?, 고객코드 = ?, 지불구분 = ?, "
                                 u"지불액 = ?, 할인금액 = ?, 카드코드 = ?, 메모 = ? WHERE 지불코드 = ?"_s,
                                 values + QVariantList{m_code}, failure,
                                 [&failure] { failure.setError(RecordIO::NoCurrentRecord()); });
        }
    }
    if (!Ledger::FinishUnit(unit, failure, kSaveFailed))
        return false;
    if (bNew)
        m_code = newCode.toInt();
    return true;
}

bool CPayment::Delete()
{
    const int code = m_code;
    if (code < 1) {
        MsgWarn(kBadCode);
        return false;
    }
    DbTransaction unit(g_cnMain);
    if (!RecordIO::BeginUnit(unit, kDeleteFailed))
        return false;
    UnitFailure failure;
    StoredPayment stored;
    bool found = false;
    if (readStored(code, stored, found, failure) && !found)
        failure.setWarning(notFoundText(code));
    if (!failure.failed()) {
        Ledger::PostBalance(stored.client, stored.sum, failure)
            && Ledger::ChangeOneRow(unit, u"DELETE FROM 지불 WHERE 지불코드 = ?"_s, {code}, failure,
                                    [&failure, code] { failure.setWarning(notFoundText(code)); });
    }
    return Ledger::FinishUnit(unit, failure, kDeleteFailed);
}

bool CPayment::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it was.
    CPayment loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 지불 WHERE 지불코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_paymentDate = row.text(u"지불일자"_s);
            loaded.m_clientCode = row.integer(u"고객코드"_s);
            loaded.m_type = row.integer(u"지불구분"_s);
            loaded.m_amount = row.money(u"지불액"_s);
            loaded.m_dc = row.money(u"할인금액"_s);
            loaded.m_cardCode = row.integer(u"카드코드"_s);
            loaded.m_memo = row.text(u"메모"_s);
        }))
        return false;
    *this = loaded;
    return true;
}
