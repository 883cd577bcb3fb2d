#pragma once

#include "records/CReceive.h"
#include "transactions/SettlementDialog.h"

// "입금등록": money received from a customer in cash, by card (with the
// card company's fee) or in points, optionally linked to one sale line.
class FrmRcvSub : public SettlementDialog, public ISaleLinkedDialog
{
    Q_OBJECT
public:
    explicit FrmRcvSub(QWidget *parent = nullptr);

    int CCode() const override { return m_receive.fldCode(); }
    // Links the receipt to the sale line: the receipt already linked to it
    // is edited, otherwise a new one is linked by the save.
    void setSaleCode(int code) override;
    int saleCode() const { return m_saleCode; }

    HCText *detailBox() const { return m_txtDetail; }
    HCText *pointBox() const { return m_txtPoint; }

protected:
    QString modeCaption(int mode) const override;
    bool loadRecord(int code) override;
    void copyToRecord() override;
    bool saveRecord(bool bNew) override;
    void notifyCaller(QWidget *callForm, bool bAdd) override;

    void onKindShown(int kind) override;
    void afterAmountChanged() override;
    void afterCardSet() override { CalcCardCharge(); }
    bool detailIsZero() const override;
    bool checkOwnInputs() override;
    void showPartyPoints(std::optional<int> points) override;
    void clearOwnInputs() override;
    void editLayout() override;

private:
    void CalcCardCharge();
    void CalcUsePoint();
    // Points used as typed: whole, halves to even.
    int detailPoints() const;

    CReceive m_receive;
    QLabel *m_pnlDetail = nullptr;
    HCText *m_txtDetail = nullptr;
    HCText *m_txtPoint = nullptr;
    int m_saleCode = 0;
    int m_loadedPoints = 0;
};
