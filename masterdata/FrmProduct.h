/*
 * Declares the product list: it fills its grid through loadRows, opens the product edit dialog,
 * deletes by code, prints with orientation 1 and takes saved products back through
 * LinkUpdateProduct.
 */
#pragma once

#include "masterdata/MasterListWindow.h"

// "상품 관리": every product and service item but the built-in row 0.
class FrmProduct : public MasterListWindow, public IProductReceiver
{
    Q_OBJECT
public:
    explicit FrmProduct(QWidget *parent = nullptr);

    void LinkUpdateProduct(CProduct &record, bool bAdd) override;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::Product; }
    void prepareEditDialog(QDialog *dialog, int mode) override;
    bool deleteRecord(int code) override;
    int printOrientation() const override { return 1; }
};
