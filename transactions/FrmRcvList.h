/*
 * Declares the receipt list window, which inherits the shared settlement list behaviour and, as an
 * IReceiveReceiver, takes rows back from the receipt dialog; m_receive is the record it deletes
 * through.
 */
#pragma once

#include "records/CReceive.h"
#include "transactions/SettlementListWindow.h"

// "입금 현황": the receipts of a period.
class FrmRcvList : public SettlementListWindow, public IReceiveReceiver
{
    Q_OBJECT
public:
    explicit FrmRcvList(QWidget *parent = nullptr);

    void LinkUpdateReceive(CReceive &record, const QString &clientName, const QString &cardName,
                           bool bAdd) override;

protected:
    SettlementDialog *makeDialog() override;
    QString dialogName() const override { return QStringLiteral("FrmRcvSub"); }
    bool deleteRecord(int code) override;

private:
    CReceive m_receive;
};
