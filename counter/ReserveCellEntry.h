#pragma once

#include "records/CProduct.h"
#include "records/CReserve.h"
#include "screenkit/EntryGridController.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class SpreadGrid;

// What the reservation grid's cell entry needs of its window.
struct ReserveEntryHost {
    QWidget *window = nullptr;          // the caller of pickers and quick adds (an IOpener)
    SpreadGrid *list = nullptr;
    QString *defaultDate = nullptr;     // the entry row's date and time, set by every accepted entry
    QString *defaultTime = nullptr;
    std::function<void()> addBlankRow;  // appends the next entry row
    // The row shows its reservation as stored now, or goes (see
    // IEntryGridColumns).
    std::function<void(int row, bool gone)> showStoredLine;
};

// Everything typed into the reservation book's grid: dates and times
// completed, customers and products looked up (or registered on the spot),
// the entry row that becomes a reservation as soon as it has a customer, the
// column writes of stored reservations (a product bringing quantity 1 and
// its sale price), and the cursor rules.
class ReserveCellEntry : public QObject, public IEntryGridColumns
{
    Q_OBJECT
public:
    explicit ReserveCellEntry(const ReserveEntryHost &host);

    EntryGridController &controller() { return m_ctl; }

    // The reservation number and the customer of a row (-2: the active
    // row); 0 when the grid has no rows or the row holds none.
    int GetRowReserveCode(int row) const;
    int GetRowClientCode(int row) const;
    // What the row holds for the sale line it can become.
    ReserveLine LineOfRow(int row) const;

    // IEntryGridColumns
    bool IsSearchColumn(int col) const override;
    bool IsFreeText(int col) const override;
    CellVerdict CellLeft(int col, int row, const QString &text) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;
    int PartyColumn() const override;
    QString PartyFirstText() const override;
    bool TakenBeforeParty(int col, int row) const override;
    std::optional<ShownLine> LineShown(int row) const override;
    TypedCell FigureTyped(int col, int row) const override;
    void ShowStoredLine(int row, bool gone) override;

private:
    bool checkColumn(int col, int row, QString &text);
    bool lookUp(PickerKind picker, const QString &kind, QString &text, int row, int codeCol, int nameCol);
    CellVerdict entryRow(int col, int row);
    CellVerdict storedRow(int col, int row);
    QString text(int col, int row) const;
    double number(int col, int row) const;
    int entryRowNumber() const;
    int rowCode(int col, int row) const;

    ReserveEntryHost m_host;
    EntryGridController m_ctl;
    CProduct m_product;
};
