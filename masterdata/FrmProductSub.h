#pragma once

#include "frames/MasterEditDialog.h"
#include "records/CProduct.h"

#include <array>

class HCText;
class QCheckBox;

// "상품등록 및 수정": adds or edits one product. The unit and the non-stock
// state are remembered per user for the next product; after a save it
// calls LinkUpdateProduct of its CallForm.
class FrmProductSub : public MasterEditDialog, public IDefaultNameDialog
{
    Q_OBJECT
public:
    explicit FrmProductSub(QWidget *parent = nullptr);

    int CCode() const override { return m_product.fldCode(); }
    void setDefaultName(const QString &sName) override;

    QCheckBox *chkNotManage() const { return m_chkNotManage; }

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
    void onNotManageChanged(bool ticked);
    static void setInTabOrder(QWidget *box, bool enabled);

    CProduct m_product;
    HCText *m_txtName = nullptr;
    HCText *m_txtBcode = nullptr;
    std::array<HCText *, 2> m_txtPrice{};
    HCText *m_txtUnitName = nullptr;
    HCText *m_txtQuantity = nullptr;
    HCText *m_txtPoint = nullptr;
    HCText *m_txtMemo = nullptr;
    QCheckBox *m_chkNotManage = nullptr;
};
