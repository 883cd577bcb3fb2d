#pragma once

#include "frames/EntryWindowFrame.h"
#include "frames/EntryWindowOpener.h"
#include "screenkit/WindowContracts.h"

#include <QString>
#include <QWidget>

class CClient;
class CProduct;
class QComboBox;
class ReserveCellEntry;
class QFrame;
class QLineEdit;
class QPushButton;
class SpreadGrid;
struct ReserveListFilter;

// The reservation book: the reservations of a date range (optionally a time
// window, a customer and a sale category) in an editable grid with a blank
// entry row at its end (its cell entry: ReserveCellEntry), printing of the
// list, and the delete of a reservation - turning it into a sale line of
// today when the user asks. A modeless window beside the main window.
class frmReserve : public QWidget,
                   public IListWindow,
                   public EntryWindowOpener,
                   public IPlacementBaseline
{
    Q_OBJECT
public:
    explicit frmReserve(QWidget *parent = nullptr);
    ~frmReserve() override;

    void placementSettled() override { m_frame.placementSettled(); }

    // Reloads the list with the filter bar's conditions.
    void RefreshSheet() override;
    // The filter the list uses now.
    ReserveListFilter CurrentFilter() const;

    // Not offered by this window (its grid takes new reservations).
    void ActionAdd() override {}
    void ActionEdit() override {}
    // F4: deletes the reservation of the active row after asking whether
    // it becomes a sale line of today first.
    void ActionDelete() override;

    SpreadGrid *spList() const { return m_spList; }
    ReserveCellEntry *cellEntry() const { return m_cellEntry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    QComboBox *partyBox() const override { return m_cmbClient; }

private:
    void buildFilterBar();
    void InitSheet();
    void InitControls();
    void AddBlankRow();
    void showStoredLine(int row, bool gone);
    bool checkTimeBox(QLineEdit *box);
    bool searchCombo(QComboBox *combo, bool browse);
    void onPrint();
    bool keyDown(QObject *watched, int key);

    QFrame *m_pnlListSetup = nullptr;
    SpreadGrid *m_spDate[2] = {nullptr, nullptr};
    QComboBox *m_cmbClient = nullptr;
    QPushButton *m_btnFindClient = nullptr;
    QPushButton *m_btnView = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLineEdit *m_txtTime[2] = {nullptr, nullptr};
    QComboBox *m_cmbReserveType = nullptr;
    QComboBox *m_cmbProduct = nullptr;
    QPushButton *m_btnFindProduct = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnDelete = nullptr;
    SpreadGrid *m_spList = nullptr;
    ReserveCellEntry *m_cellEntry = nullptr;

    QString m_defaultDate;
    QString m_defaultTime;
    EntryWindowFrame m_frame{this};
    bool m_searching = false;
};
