#pragma once

#include "frames/AddressBoxes.h"
#include "frames/MasterEditDialog.h"
#include "records/CClient.h"

#include <array>

class HCText;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

// The customer and supplier dialog: adds or edits one row of 고객. Opened by
// the customer list and picker, and on the spot by the quick add of the
// entry windows; after a save it calls LinkUpdateClient of its CallForm.
class FrmClientSub : public MasterEditDialog,
                     public IDefaultNameDialog,
                     public IPartyKindDialog,
                     public IPartyKindLock
{
    Q_OBJECT
public:
    explicit FrmClientSub(QWidget *parent = nullptr);

    int CCode() const override { return m_client.fldCode(); }
    // The name (and short name) from a caller's search text; a number of
    // five or more digits also becomes telephone 1 while caller ID is on.
    void setDefaultName(const QString &sName) override;
    // 0 customer, 1 supplier: the kind option and its labels.
    void setPartyKind(int kind) override;
    void setPartyKindLocked(bool locked) override;

    // The button "사업자(&B)": shows or hides the business panel.
    void ToggleDetail();
    // The postal search of the button beside the postal-code box.
    void PostSearch() { m_address.PostSearch(); }

protected:
    bool loadRecord(int code) override;
    bool checkRequiredInputs() override;
    void copyToRecord() override;
    bool saveRecord(bool bNew) override;
    void notifyCaller(QWidget *callForm, bool bAdd) override;
    void clearInput() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    bool afterLeave(QObject *watched) override;

private:
    void applyKind(int kind);

    CClient m_client;
    std::array<QRadioButton *, 2> m_optType{};
    std::array<HCText *, 2> m_txtName{};
    HCText *m_txtBcode = nullptr;
    std::array<HCText *, 6> m_txtTel{};
    HCText *m_txtPost = nullptr;
    std::array<HCText *, 2> m_txtAddr{};
    AddressBoxes m_address;
    QLineEdit *m_mbBirthDay = nullptr;
    QLineEdit *m_mbMemoDay = nullptr;
    class QCheckBox *m_chkMDay = nullptr;
    HCText *m_txtMoneyLeft = nullptr;
    HCText *m_txtPoint = nullptr;
    HCText *m_txtMemo = nullptr;
    QComboBox *m_cmbLevel = nullptr;
    QFrame *m_pnlDetail = nullptr;
    HCText *m_txtCEOName = nullptr;
    HCText *m_txtSerialNum = nullptr;
    HCText *m_txtStatus = nullptr;
    HCText *m_txtItem = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblMoneyLeft = nullptr;
    QLabel *m_lblPoint = nullptr;
};
