#pragma once

#include "frames/EntryWindowFrame.h"
#include "frames/EntryWindowOpener.h"
#include "frames/SumShowing.h"
#include "records/CProduct.h"
#include "screenkit/WindowContracts.h"

#include <QMainWindow>
#include <QString>
#include <QVariant>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class PurchaseCellEntry;
class SpreadGrid;
struct PurchaseListFilter;

// The purchase window "매입등록": the purchase lines of a date range,
// optionally of one supplier, in an editable grid that writes every
// accepted cell at once (there is no save button), with a blank entry row
// at its end that becomes a line as soon as it has a supplier. The total
// bar below shows the sums and the balance of the active line's supplier.
// A modeless window beside the main window.
class frmPurchase : public QMainWindow, public EntryWindowOpener, public IPlacementBaseline
{
    Q_OBJECT
public:
    void placementSettled() override { m_frame.placementSettled(); }
    explicit frmPurchase(QWidget *parent = nullptr);
    ~frmPurchase() override;

    // Reloads the list with the filter bar's conditions: the lines, then a
    // new entry row with the default date, the cursor in its supplier cell.
    void RefreshSheet();
    // The filter the list uses now.
    PurchaseListFilter CurrentFilter() const;

    // Writes one column of a line with its postings (see CPurchase::EditCol).
    bool RecordEditCol(int code, const QString &sColName, QVariant &vNewValue);

    SpreadGrid *spList() const { return m_spList; }
    SpreadGrid *spTotal() const { return m_spTotal; }
    PurchaseCellEntry *cellEntry() const { return m_entry; }
    QString defaultDate() const { return m_defaultDate; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    QComboBox *partyBox() const override { return m_cmbClient; }

private:
    void buildFilterBar();
    void buildMenu();
    void InitSheet();
    void InitControls();
    void ArrangeControls();
    void AddBlankRow();
    void SetSumFormulas();
    void FormatSumColumns();
    void ShowSums();
    void setColumnTypes();
    void copyColWidths(int col1, int col2);
    void ActionDelete();
    void showStoredLine(int row, bool gone);
    void onPay();
    void onPrint();
    void onExport();
    void onShowTotal();
    void DispClientBalance(int code);
    // After a write the row's supplier may not stand for: the supplier of the
    // active row, else `written` (whose balance the write moved), else the
    // supplier the bar shows, read again.
    void RefreshClientBalance(int written);
    int GetRowClientCode(int row) const;
    int GetRowPurchaseCode(int row) const;
    bool searchSupplier();
    bool keyDown(QObject *watched, int key);

    QFrame *m_pnlListSetup = nullptr;
    SpreadGrid *m_spDate[2] = {nullptr, nullptr};
    QComboBox *m_cmbClient = nullptr;
    QPushButton *m_btnView = nullptr;
    QCheckBox *m_chkShowTotal = nullptr;
    QPushButton *m_btnDelete = nullptr;
    QPushButton *m_btnPay = nullptr;
    QPushButton *m_btnClose = nullptr;
    SpreadGrid *m_spList = nullptr;
    SpreadGrid *m_spTotal = nullptr;
    QAction *m_mnuExcel = nullptr;
    QAction *m_mnuPrint = nullptr;
    PurchaseCellEntry *m_entry = nullptr;
    SumWatch m_sumWatch;   // the bar's sums, shown again at every change
    bool m_sumsToTell = false;

    CProduct m_product;
    QString m_defaultDate;
    EntryWindowFrame m_frame{this};
    bool m_searching = false;
    int m_balanceCode = 0;   // the supplier whose balance the bar shows
};
