#pragma once

#include "masterdata/MasterPickerWindow.h"

// "신용카드 검색": resolves the text a payment or receipt dialog typed to one
// card company. Only FindRecords fills it; the find box stays hidden.
class FrmCreditCardSearch : public MasterPickerWindow, public ICreditCardReceiver
{
    Q_OBJECT
public:
    explicit FrmCreditCardSearch(QWidget *parent = nullptr);

    void LinkUpdateCreditCard(CCreditCard &record, bool bAdd) override;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::CreditCard; }
    bool deleteRecord(int code) override;
};
