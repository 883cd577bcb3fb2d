#pragma once

#include "masterdata/MasterListWindow.h"

// "신용카드 수수료 관리": every card company but the built-in row 0, with its
// fee rate. No search panel, tool menu or settings file.
class FrmCreditCard : public MasterListWindow, public ICreditCardReceiver
{
    Q_OBJECT
public:
    explicit FrmCreditCard(QWidget *parent = nullptr);

    void LinkUpdateCreditCard(CCreditCard &record, bool bAdd) override;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::CreditCard; }
    void prepareEditDialog(QDialog *dialog, int mode) override;
    bool deleteRecord(int code) override;
    QString deleteQuestion(const QString &name) const override;
};
