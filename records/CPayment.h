#pragma once

#include "records/Money.h"

#include <QString>

// One row of 지불: a payment to a supplier in cash (0) or by card (1). Its
// sum (amount + discount) lowers the supplier's 현재미수금 (what the shop
// owes). Save and Delete post through CClient in one write unit with the
// row.
class CPayment
{
public:
    Money fldDC() const { return m_dc; }
    void setFldDC(Money v) { m_dc = v; }
    Money fldAmount() const { return m_amount; }
    void setFldAmount(Money v) { m_amount = v; }
    int fldCardCode() const { return m_cardCode; }
    void setFldCardCode(int v) { m_cardCode = v; }
    int fldType() const { return m_type; }
    void setFldType(int v) { m_type = v; }
    int fldClientCode() const { return m_clientCode; }
    void setFldClientCode(int v) { m_clientCode = v; }
    QString fldPaymentDate() const { return m_paymentDate; }
    void setFldPaymentDate(const QString &v) { m_paymentDate = v; }
    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }

    void ClearField();
    // Inserts (bNew; fldCode then holds the new key) or rewrites the row
    // fldCode, posting the difference against the row as stored now.
    bool Save(bool bNew);
    // Gives the stored row's sum back to its supplier and deletes it.
    bool Delete();
    // Loads the row fldCode; false without a message when there is none.
    bool Find();

private:
    Money m_dc;
    Money m_amount;
    int m_cardCode = 0;
    int m_type = 0;
    int m_clientCode = 0;
    QString m_paymentDate;
    int m_code = 0;
    QString m_memo;
};
