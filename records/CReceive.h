#pragma once

#include "records/Money.h"

#include <QString>

#include <optional>

// One row of 수금: money received from a customer in cash (0), by card (1)
// or in points (2), optionally linked to one sale line. Its sum (amount +
// discount) lowers the customer's 현재미수금 and its points spent lower
// 현재포인트. Save and Delete post through CClient in one write unit with
// the row, so the row and its postings land together or not at all.
class CReceive
{
public:
    Money fldCharge() const { return m_charge; }
    void setFldCharge(Money v) { m_charge = v; }
    Money fldDC() const { return m_dc; }
    void setFldDC(Money v) { m_dc = v; }
    Money fldAmount() const { return m_amount; }
    void setFldAmount(Money v) { m_amount = v; }
    int fldSaleCode() const { return m_saleCode; }
    void setFldSaleCode(int v) { m_saleCode = v; }
    int fldCardCode() const { return m_cardCode; }
    void setFldCardCode(int v) { m_cardCode = v; }
    int fldType() const { return m_type; }
    void setFldType(int v) { m_type = v; }
    int fldClientCode() const { return m_clientCode; }
    void setFldClientCode(int v) { m_clientCode = v; }
    QString fldReceiveDate() const { return m_receiveDate; }
    void setFldReceiveDate(const QString &v) { m_receiveDate = v; }
    int fldUsePoint() const { return m_usePoint; }
    void setFldUsePoint(int v) { m_usePoint = v; }
    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }

    void ClearField();
    // Inserts (bNew; fldCode then holds the new key) or rewrites the row
    // fldCode, posting the difference against the row as stored now.
    bool Save(bool bNew);
    // Gives the stored row's sum and points back to its customer and
    // deletes it.
    bool Delete();
    // Loads the row fldCode; false without a message when there is none.
    bool Find();
    // 수금코드 of the receipt linked to a sale line; 0 when there is none.
    // No value when it could not be read (told): never taken for "none".
    std::optional<int> GetRevCodeBySaleCode(int saleCode);
    // Unlinks the row fldCode from its sale line; nothing is posted.
    bool ClearSaleCode();

private:
    Money m_charge;
    Money m_dc;
    Money m_amount;
    int m_saleCode = 0;
    int m_cardCode = 0;
    int m_type = 0;
    int m_clientCode = 0;
    QString m_receiveDate;
    int m_usePoint = 0;
    int m_code = 0;
    QString m_memo;
};
