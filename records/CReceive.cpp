#include "records/CReceive.h"

#include "records/writeunit/FailedReads.h"
#include "records/LineTable.h"
#include "records/RowReader.h"
#include "records/Settlement.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

using namespace Qt::StringLiterals;

namespace {

const QString kUnlinkFailed = u"자료를 변경하는 중 오류가 발생했습니다."_s;

constexpr int kCard = 1;
constexpr int kPoints = 2;

const QString kLineHasReceipt = u"해당 매출에 관련된 입금자료가 이미 있습니다."_s;
const QString kLineOfAnotherClient = u"해당 매출자료의 고객과 입금 고객이 다릅니다."_s;

// A receipt links only to a sale line that is there and is its own
// customer's, and a line has at most one receipt: read under the unit's
// lock, so that two workstations saving a receipt for the same line at once
// cannot both pass, nor a line change its customer meanwhile.
void checkSaleLink(WriteUnit &unit, int saleCode, int code, int client)
{
    if (saleCode == 0)
        return;
    const LineTable &sales = LineTable::Sales();
    const Settlement::Table &receipts = Settlement::Receipts();
    bool found = false;
    int lineClient = 0;
    if (!unit.readRow(u"SELECT 고객코드 FROM "_s + sales.table() + u" WHERE "_s + sales.key() + u" = ?"_s, saleCode,
                      found, [&lineClient](RowReader &row) { lineClient = row.integer(u"고객코드"_s); }))
        return;
    if (!found) {
        unit.warn(sales.NotFoundText(saleCode));
        return;
    }
    if (lineClient != client) {
        unit.warn(kLineOfAnotherClient);
        return;
    }
    if (unit.readRow(u"SELECT "_s + receipts.key + u" FROM "_s + receipts.table + u" WHERE "_s + receipts.saleLine
                         + u" = ? AND "_s + receipts.key + u" <> ?"_s,
                     {saleCode, code}, found, [](RowReader &) {})
        && found)
        unit.warn(kLineHasReceipt);
}

} // namespace

void CReceive::ClearField()
{
    m_charge = Money();
    m_dc = Money();
    m_amount = Money();
    m_saleCode = 0;
    m_cardCode = 0;
    m_type = 0;
    m_clientCode = 0;
    m_receiveDate.clear();
    m_usePoint = 0;
    m_code = -1;
    m_memo.clear();
}

bool CReceive::Save(bool bNew)
{
    return Settlement::save(
        Settlement::Receipts(), bNew, m_code,
        [this] { return Settlement::Values{m_clientCode, m_type, m_amount, m_dc, m_usePoint}; },
        [this](int storedType) {
            // A receipt that stops being a card receipt loses its card and
            // fee; one that stops being a points receipt spends no points.
            if (storedType == kCard) {
                m_cardCode = 0;
                m_charge = Money();
            } else if (storedType == kPoints) {
                m_usePoint = 0;
            }
        },
        [this] {
            return QVariantList{RecordIO::NotNull(m_receiveDate), m_clientCode, m_type, m_amount.toVariant(),
                                m_dc.toVariant(), m_charge.toVariant(), m_cardCode, m_saleCode, m_usePoint,
                                RecordIO::NotNull(m_memo)};
        },
        [this](WriteUnit &unit, int code) { checkSaleLink(unit, m_saleCode, code, m_clientCode); });
}

bool CReceive::Delete()
{
    return Settlement::remove(Settlement::Receipts(), m_code);
}

bool CReceive::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it was.
    CReceive loaded(*this);
    const Settlement::Table &receipts = Settlement::Receipts();
    const QString sql = u"SELECT * FROM "_s + receipts.table + u" WHERE "_s + receipts.key + u" = ?"_s;
    if (!RecordIO::LoadRow(sql, {m_code}, [&loaded](RowReader &row) {
            loaded.m_receiveDate = row.text(u"수금일자"_s);
            loaded.m_clientCode = row.integer(u"고객코드"_s);
            loaded.m_type = row.integer(u"수금구분"_s);
            loaded.m_amount = row.money(u"수금액"_s);
            loaded.m_dc = row.money(u"할인금액"_s);
            loaded.m_charge = row.money(u"수수료"_s);
            loaded.m_cardCode = row.integer(u"카드코드"_s);
            loaded.m_saleCode = row.integer(Settlement::Receipts().saleLine);
            loaded.m_usePoint = row.integer(u"사용포인트"_s);
            loaded.m_memo = row.text(u"메모"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

std::optional<int> CReceive::GetRevCodeBySaleCode(int saleCode)
{
    if (saleCode == 0)
        return 0;
    const Settlement::Table &receipts = Settlement::Receipts();
    RecordsetPtr rs;
    // The lowest number, so that the answer is the same every time when
    // several receipts carry the same line.
    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT "_s + receipts.key + u" FROM "_s + receipts.table + u" WHERE "_s + receipts.saleLine
                              + u" = ? ORDER BY "_s + receipts.key,
                          {saleCode}, adOpenForwardOnly, adLockReadOnly))
        return std::nullopt;
    int code = 0;
    if (!rs->eof()) {
        bool ok = false;
        code = rs->value(0).toInt(&ok);
        if (!ok) {
            CloseAdoObject(rs);
            FailedReads::note();
            ShowUnexpectedError(RecordIO::TypeMismatch(), u"GetRevCodeBySaleCode"_s, u"CReceive"_s,
                                u"Class Module"_s);
            return std::nullopt;
        }
    }
    CloseAdoObject(rs);
    return code;
}

bool CReceive::ClearSaleCode()
{
    const Settlement::Table &receipts = Settlement::Receipts();
    const int code = m_code;
    if (code < 1) {
        MsgWarn(receipts.badCode);
        return false;
    }
    WriteUnit unit(g_cnMain, kUnlinkFailed);
    // Only the link: no posting, and 최종수정일 stays as it was.
    unit.changeOne(u"UPDATE "_s + receipts.table + u" SET "_s + receipts.saleLine + u" = ? WHERE "_s + receipts.key
                       + u" = ?"_s,
                   {0, code},
                   [&unit, &receipts, code] { unit.warn(Settlement::notFoundText(receipts, code)); });
    return unit.finish();
}
