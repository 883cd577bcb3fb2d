#pragma once

#include "frames/AddressBoxes.h"
#include "frames/MasterEditDialog.h"
#include "records/CEmploye.h"

#include <array>

class HCText;
class QCheckBox;
class QLineEdit;

// "직원등록 및 수정": adds or edits one staff member; after a save it calls
// LinkUpdateEmploye of its CallForm. Adding one after another keeps the
// joining and leaving dates.
class FrmEmployeSub : public MasterEditDialog, public IDefaultNameDialog
{
    Q_OBJECT
public:
    explicit FrmEmployeSub(QWidget *parent = nullptr);

    int CCode() const override { return m_employe.fldCode(); }
    void setDefaultName(const QString &sName) override;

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
    bool isDateBox(QObject *watched) const;

    CEmploye m_employe;
    HCText *m_txtName = nullptr;
    std::array<HCText *, 2> m_txtTel{};
    HCText *m_txtPost = nullptr;
    std::array<HCText *, 2> m_txtAddr{};
    AddressBoxes m_address;
    QLineEdit *m_mbBirthDay = nullptr;
    QLineEdit *m_mbMemoDay = nullptr;
    QLineEdit *m_mbJoinDay = nullptr;
    QLineEdit *m_mbLeaveDay = nullptr;
    HCText *m_txtMemo = nullptr;
    QCheckBox *m_chkDeliver = nullptr;
};
