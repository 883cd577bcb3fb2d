#pragma once

#include "records/CPayment.h"
#include "transactions/SettlementDialog.h"

// "출금등록": a payment to a supplier in cash or by card.
class FrmPaySub : public SettlementDialog
{
    Q_OBJECT
public:
    explicit FrmPaySub(QWidget *parent = nullptr);

    int CCode() const override { return m_payment.fldCode(); }

protected:
    QString modeCaption(int mode) const override;
    bool loadRecord(int code) override;
    void copyToRecord() override;
    bool saveRecord(bool bNew) override;
    void notifyCaller(QWidget *callForm, bool bAdd) override;

private:
    CPayment m_payment;
};
