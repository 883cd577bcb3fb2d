/*
 * Declares the customer/supplier list: a MasterListWindow that supplies its rows, edit dialog,
 * delete and print subtitle through overrides, and an IClientReceiver that receives saved
 * customers in LinkUpdateClient.
 */
#pragma once

#include "masterdata/MasterListWindow.h"

#include <array>

class QRadioButton;

// "고객/매입처 관리": the customers or the suppliers of 고객, by level.
class FrmClient : public MasterListWindow, public IClientReceiver
{
    Q_OBJECT
public:
    explicit FrmClient(QWidget *parent = nullptr);

    void LinkUpdateClient(CClient &record, bool bAdd) override;

    QComboBox *cmbCLevel() const { return m_cmbCLevel; }
    // The tool menu's "고객등급 관리".
    void OpenLevelAdmin();

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::Client; }
    void prepareEditDialog(QDialog *dialog, int mode) override;
    bool deleteRecord(int code) override;
    QString printSubTitle() const override;

private:
    void onKindClicked(int kind);
    void fillLevels();
    int kind() const;

    QComboBox *m_cmbCLevel = nullptr;
    // Index 0 is 판매고객 and index 1 is 매입처; kind() reports which one is checked.
    std::array<QRadioButton *, 2> m_optGubun{};
    QAction *m_mnuLevel = nullptr;
};
