/*
 * Declares the staff list window. It supplies the MasterListWindow hooks and LinkUpdateEmploye,
 * through which FrmEmployeSub writes a saved staff member back into the grid.
 */
#pragma once

#include "masterdata/MasterListWindow.h"

// "직원 관리": every staff member but the built-in row 0.
class FrmEmploye : public MasterListWindow, public IEmployeReceiver
{
    Q_OBJECT
public:
    explicit FrmEmploye(QWidget *parent = nullptr);

    void LinkUpdateEmploye(CEmploye &record, bool bAdd) override;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::Employe; }
    void prepareEditDialog(QDialog *dialog, int mode) override;
    bool deleteRecord(int code) override;
};
