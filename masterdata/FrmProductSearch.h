#pragma once

#include "masterdata/MasterPickerWindow.h"
#include "records/ProductPicks.h"

// "상품 검색": resolves a typed code, name or barcode to one product, or
// (CFilter 1, the sales grid's look-up) to several products, each with a
// quantity. A row counts as chosen when its quantity is not 0; ticking its
// check cell by hand gives it quantity 1.
class FrmProductSearch : public MasterPickerWindow, public IFilteredPicker, public IProductReceiver
{
    Q_OBJECT
public:
    explicit FrmProductSearch(QWidget *parent = nullptr);

    void setCFilter(short filter) override;
    short CFilter() const { return m_filter; }
    void LinkUpdateProduct(CProduct &record, bool bAdd) override;

    // The multi-select result as typed picks (empty in single-choice mode
    // and before a choice).
    QList<ProductPick> Picks() const;

protected:
    std::optional<QList<QStringList>> loadRows() override;
    void afterRefresh() override;
    EditDialogKind editDialogKind() const override { return EditDialogKind::Product; }
    bool deleteRecord(int code) override;
    void takeMatch(int row) override;
    void takeChoice(int row) override;
    void onRowChosen() override;
    bool enterChoosesRow() const override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;

private:
    bool multiSelect() const { return m_filter == 1; }
    ProductPick pickOf(int row) const;
    void onTicked(int col, int row, int ticked);
    void onQuantityLeft(int col, int row, int mode, bool changed);
    void colourRow(int row, bool ticked);

    short m_filter = 0;
};
