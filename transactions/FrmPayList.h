/*
 * Declares the payment list window, which inherits the shared settlement list behaviour and, as an
 * IPaymentReceiver, takes rows back from the payment dialog; m_payment is the record it deletes
 * through.
 */
#pragma once

#include "records/CPayment.h"
#include "transactions/SettlementListWindow.h"

// "출금 현황": the payments of a period.
class FrmPayList : public SettlementListWindow, public IPaymentReceiver
{
    Q_OBJECT
public:
    explicit FrmPayList(QWidget *parent = nullptr);

    void LinkUpdatePayment(CPayment &record, const QString &clientName, const QString &cardName,
                           bool bAdd) override;

protected:
    SettlementDialog *makeDialog() override;
    QString dialogName() const override { return QStringLiteral("FrmPaySub"); }
    bool deleteRecord(int code) override;

private:
    CPayment m_payment;
};
