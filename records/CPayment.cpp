/*
 * Stores supplier payments in the table that Settlement::Payments() names, and leaves the row
 * write and the balance posting to Settlement::save and Settlement::remove. Save hands over three
 * callbacks: the values to post, a hook that is given the stored row's type, and the column
 * values. Find reads the same table by its key column into a copy, so a failed read leaves the
 * object unchanged.
 */
#include "records/CPayment.h"

#include "records/RowReader.h"
#include "records/Settlement.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kCard = 1;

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
    // Code -1 names no row; the type and card code go back to 0, a cash payment with no card.
    m_memo.clear();
}

bool CPayment::Save(bool bNew)
{
    return Settlement::save(
        Settlement::Payments(), bNew, m_code,
        [this] { return Settlement::Values{m_clientCode, m_type, m_amount, m_dc, 0}; },
        [this](int storedType) {
            // A payment that stops being a card payment loses its card.
            if (storedType == kCard)
                m_cardCode = 0;
        },
        [this] {
            // Listed in the order Find reads them: 지불일자, 고객코드, 지불구분, 지불액, 할인금액, 카드코드, 메모. Money
            // goes through toVariant.
            return QVariantList{RecordIO::NotNull(m_paymentDate), m_clientCode, m_type, m_amount.toVariant(),
                                m_dc.toVariant(), m_cardCode, RecordIO::NotNull(m_memo)};
        });
}

bool CPayment::Delete()
{
    return Settlement::remove(Settlement::Payments(), m_code);
}

bool CPayment::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it was.
    CPayment loaded(*this);
    const Settlement::Table &payments = Settlement::Payments();
    // The table and key names come from the same Table that save and remove use, so all three work
    // on one table.
    const QString sql = u"SELECT * FROM "_s + payments.table + u" WHERE "_s + payments.key + u" = ?"_s;
    if (!RecordIO::LoadRow(sql, {m_code}, [&loaded](RowReader &row) {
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
