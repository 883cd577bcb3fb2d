#pragma once

#include "masterdata/MasterPickerWindow.h"

// "담당자 검색": resolves a typed code or name to one staff member. An empty
// search lists every row, the built-in "no staff member" 0 included.
class FrmEmployeSearch : public MasterPickerWindow, public IEmployeReceiver
{
    Q_OBJECT
public:
    explicit FrmEmployeSearch(QWidget *parent = nullptr);

    void LinkUpdateEmploye(CEmploye &record, bool bAdd) override;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::Employe; }
    bool deleteRecord(int code) override;
};
