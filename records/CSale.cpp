#include "records/CSale.h"

#include "platform/Clock.h"
#include "records/CReceive.h"
#include "records/LedgerPosting.h"
#include "records/LineTable.h"
#include "records/RowReader.h"
#include "records/Settlement.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;

} // namespace

void CSale::setFldSaleDay(const QString &v)
{
    m_saleDay = RecordIO::DateFromDigits(v);
}

void CSale::setFldTotal(Money v)
{
    m_total = v.roundedToWon();
}

void CSale::ClearField()
{
    m_saleDay.clear();
    m_saleTime.clear();
    m_cCode = -1;
    m_pCode = -1;
    m_quantity = 0;
    m_price = 0;
    m_dc = Money();
    m_total = Money();
    m_saleType = 0;
    m_eCode = 0;
    m_complete = false;
    m_point = 0;
    m_code = -1;
    m_memo.clear();
    m_regDate.clear();
}

bool CSale::Save(bool bNew)
{
    Q_UNUSED(bNew);
    m_code = -1;
    m_regDate = RecordIO::TodayStamp();
    if (m_saleTime.isEmpty())
        m_saleTime = Clock::now().toString(u"HH:mm"_s);

    const LineTable &lines = LineTable::Sales();
    static const QStringList kColumns = {
        u"매출등록일자"_s, u"접수시간"_s, u"등록자리"_s, u"최종수정일"_s, lines.dateColumn(), u"고객코드"_s,
        u"상품코드"_s,     u"수량"_s,     u"단가"_s,     u"할인금액"_s,   u"합계금액"_s, u"판매구분"_s,
        u"담당자"_s,       u"판매완료"_s, u"포인트"_s,   u"메모"_s,
    };
    const QVariantList values = {
        m_regDate, RecordIO::NotNull(m_saleTime), g_sTerminalNo, RecordIO::NowStamp(), RecordIO::NotNull(m_saleDay),
        m_cCode, m_pCode, m_quantity, m_price, m_dc.toVariant(), m_total.toVariant(), m_saleType, m_eCode,
        m_complete ? 1 : 0, m_point, RecordIO::NotNull(m_memo),
    };

    WriteUnit unit(g_cnMain, kSaveFailed);
    // Quantities and prices are finite numbers, or nothing is written.
    if (!std::isfinite(m_quantity) || !std::isfinite(m_price))
        unit.fail(kErrOverflow);
    // The texts fit their columns; the customer, product, staff member and
    // category the line names are still there when it is written.
    unit.checkTexts(lines.table(), kColumns, values);
    QVariant newCode;
    Ledger::PostPoint(m_cCode, m_point, unit)
        && Ledger::PostBalance(m_cCode, m_total, unit)
        && (m_quantity == 0 || Ledger::PostStock(m_pCode, -m_quantity, unit))
        && unit.requireReferences(kColumns, values)
        && unit.run(u"INSERT INTO "_s + lines.table() + u" ("_s + kColumns.join(u", "_s) + u") VALUES (?"_s
                        + u", ?"_s.repeated(kColumns.size() - 1) + u')',
                    values, nullptr, &newCode);
    if (!unit.finish())
        return false;
    m_code = newCode.toInt();
    return true;
}

namespace {

const QString kClientColumn = u"고객코드"_s;

// The receipts linked to the line that a customer other than client holds.
QString otherClientsReceiptsSql()
{
    const Settlement::Table &side = Settlement::Receipts();
    return u"SELECT "_s + side.key + u" FROM "_s + side.table + u" WHERE "_s + side.saleLine + u" = ? AND "_s
           + side.client + u" <> ? ORDER BY "_s + side.key;
}

} // namespace

std::optional<CSale::ReceiptAnswer> CSale::AskLinkedReceipt(int code, int newClient)
{
    // 매출코드 0 is every receipt linked to no line.
    if (code < 1)
        return ReceiptAnswer{};
    // The receipts the question is about. A list that could not be read is
    // no list of none (the read has told why).
    ReceiptAnswer answer;
    if (!ReadAdoRows(g_cnMain, otherClientsReceiptsSql(), {code, newClient}, [&answer](const AdoRecordset &row) {
            answer.asked << row.value(0).toInt();
            return true;
        }))
        return std::nullopt;
    if (answer.asked.isEmpty())
        return answer;
    switch (MsgYesNoCancel(u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 새 고객에게 옮기시겠습니까?\r\n"_s
                               u"(아니요: 입금자료는 원래 고객에게 남고 매출과의 연결이 풀립니다.)"_s,
                           QString(), 0)) {
    case vbYes:
        answer.way = LinkedReceipt::Follows;
        return answer;
    case vbNo:
        return answer;
    default:
        return std::nullopt;
    }
}

bool CSale::EditCol(int code, const QString &sColName, QVariant &vNewValue, const ReceiptAnswer &receipts)
{
    if (code != -1)
        m_code = code;
    if (sColName != kClientColumn)
        return LineTable::Sales().EditCol(code, sColName, vNewValue);
    // Every receipt of another customer that carries the line when the unit
    // holds the lock is settled once the line is the new customer's. Only
    // those the user was asked about go with the answer; one another
    // workstation has linked since the question (money taken there) is only
    // unlinked, and kept with its customer, as a delete keeps it. Their own
    // units join the line's and tell their own failures.
    return LineTable::Sales().EditCol(code, sColName, vNewValue,
                                      [code, receipts](WriteUnit &unit, const QVariant &written) {
        const int newClient = written.toInt();
        QList<int> linked;
        if (!unit.readRows(otherClientsReceiptsSql(), {code, newClient},
                           [&linked](RowReader &row) { linked << row.integer(Settlement::Receipts().key); }))
            return false;
        for (const int receiptCode : linked) {
            CReceive receipt;
            receipt.setFldCode(receiptCode);
            const bool follows = receipts.way == LinkedReceipt::Follows && receipts.asked.contains(receiptCode);
            const bool settled = follows ? Settlement::moveToParty(Settlement::Receipts(), receiptCode, newClient)
                                     : receipt.ClearSaleCode();
            if (!settled)
                return false;
        }
        return true;
    });
}

bool CSale::EditAmount(int code, double quantity, double price, Money &total, Money *discount)
{
    if (code != -1)
        m_code = code;
    return LineTable::Sales().EditAmount(code, quantity, price, total, discount);
}

bool CSale::Delete()
{
    const LineTable &lines = LineTable::Sales();
    const int code = m_code;
    if (code < 1) {
        MsgWarn(lines.BadCodeText());
        return false;
    }
    // Everything the user is asked comes before the unit takes the lock;
    // nobody is asked about a line that is gone, or is no longer the one
    // the row deleting it shows.
    {
        WriteUnit unit(g_cnMain, u"자료를 삭제하는 중 오류가 발생했습니다."_s);
        unit.requireLine(lines.table(), lines.key(), code);
        if (!unit.finish())
            return false;
    }
    // The receipts the question is about: those linked to the line when it
    // is asked. A list that could not be read is no list of none (the read
    // has told why).
    const Settlement::Table &side = Settlement::Receipts();
    const QString linkedSql = u"SELECT "_s + side.key + u" FROM "_s + side.table + u" WHERE "_s + side.saleLine
                              + u" = ? ORDER BY "_s + side.key;
    QList<int> asked;
    if (!ReadAdoRows(g_cnMain, linkedSql, {code}, [&asked](const AdoRecordset &row) {
            asked << row.value(0).toInt();
            return true;
        }))
        return false;
    bool deleteReceipts = false;
    if (!asked.isEmpty())
        deleteReceipts = MsgYesNo(u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 삭제 하시겠습니까?"_s,
                                  QString(), true)
                         == vbYes;
    // Every receipt that carries the line when the unit holds the lock is
    // settled, so none is left pointing at a deleted line (files of older
    // releases may hold several). Only those the user was asked about go
    // with the answer; one another workstation has linked since the
    // question (money taken there) is only unlinked, and kept. Their own
    // units join the line's and tell their own failures.
    return lines.Delete(code, [code, deleteReceipts, asked, linkedSql](WriteUnit &unit) {
        QList<int> receipts;
        if (!unit.readRows(linkedSql, {code},
                           [&receipts](RowReader &row) { receipts << row.integer(Settlement::Receipts().key); }))
            return false;
        for (const int receiptCode : receipts) {
            CReceive linked;
            linked.setFldCode(receiptCode);
            const bool goes = deleteReceipts && asked.contains(receiptCode);
            if (!(goes ? linked.Delete() : linked.ClearSaleCode()))
                return false;
        }
        return true;
    });
}

bool CSale::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it
    // was. The stored values are taken as they are, past the setters' rules.
    CSale loaded(*this);
    const LineTable &lines = LineTable::Sales();
    const QString sql = u"SELECT * FROM "_s + lines.table() + u" WHERE "_s + lines.key() + u" = ?"_s;
    if (!RecordIO::LoadRow(sql, {m_code}, [&loaded](RowReader &row) {
            loaded.m_regDate = row.text(u"매출등록일자"_s);
            loaded.m_saleDay = row.text(u"매출일자"_s);
            loaded.m_saleTime = row.text(u"접수시간"_s);
            loaded.m_cCode = row.integer(u"고객코드"_s);
            loaded.m_pCode = row.integer(u"상품코드"_s);
            loaded.m_quantity = row.real(u"수량"_s);
            loaded.m_price = row.real(u"단가"_s);
            loaded.m_dc = row.money(u"할인금액"_s);
            loaded.m_total = row.money(u"합계금액"_s);
            loaded.m_saleType = row.integer(u"판매구분"_s);
            loaded.m_eCode = row.integer(u"담당자"_s);
            loaded.m_complete = row.boolean(u"판매완료"_s);
            loaded.m_point = row.integer(u"포인트"_s);
            loaded.m_memo = row.text(u"메모"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

QString CSale::GetMemo(int lSaleCode)
{
    const int code = lSaleCode == -1 ? m_code : lSaleCode;
    const LineTable &lines = LineTable::Sales();
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT 메모 FROM "_s + lines.table() + u" WHERE "_s + lines.key() + u" = ?"_s, {code},
                          adOpenForwardOnly, adLockReadOnly))
        return u"0"_s;
    const QVariant memo = rs->value(0);
    CloseAdoObject(rs);
    if (!memo.isValid() || memo.isNull())
        return u"0"_s;
    return memo.toString();
}
