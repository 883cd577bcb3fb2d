#pragma once

#include "frames/MasterEditDialog.h"
#include "records/CCreditCard.h"

class HCText;

// "신용카드등록 및 수정": adds or edits one card company. The fee is the
// number its text begins with; adding one after another keeps the fee.
class FrmCreditCardSub : public MasterEditDialog
{
    Q_OBJECT
public:
    explicit FrmCreditCardSub(QWidget *parent = nullptr);

    int CCode() const override { return m_card.fldCode(); }

    // The rate a fee text saves: its leading number, 0 when it has none.
    static double FeeOf(const QString &text);

protected:
    bool loadRecord(int code) override;
    bool checkRequiredInputs() override;
    void copyToRecord() override;
    bool saveRecord(bool bNew) override;
    void notifyCaller(QWidget *callForm, bool bAdd) override;
    void clearInput() override;

private:
    CCreditCard m_card;
    HCText *m_txtName = nullptr;
    HCText *m_txtCharge = nullptr;
    HCText *m_txtMemo = nullptr;
};
