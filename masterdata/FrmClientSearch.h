#pragma once

#include "masterdata/MasterPickerWindow.h"

// "고객 검색": resolves a typed name, code, telephone ending or barcode to
// one customer (CFilter 0) or supplier (CFilter 1).
class FrmClientSearch : public MasterPickerWindow, public IFilteredPicker, public IClientReceiver
{
    Q_OBJECT
public:
    explicit FrmClientSearch(QWidget *parent = nullptr);

    void setCFilter(short filter) override;
    short CFilter() const { return m_filter; }
    void LinkUpdateClient(CClient &record, bool bAdd) override;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::Client; }
    void prepareEditDialog(QDialog *dialog, int mode) override;
    bool deleteRecord(int code) override;

private:
    short m_filter = 0;
};
