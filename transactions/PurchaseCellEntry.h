#pragma once

#include "screenkit/EntryGridController.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class CProduct;
class QWidget;
class SpreadGrid;

// What the purchase grid's cell entry needs of its window.
struct PurchaseEntryHost {
    QWidget *window = nullptr;             // the caller of pickers and quick adds (an IOpener)
    SpreadGrid *list = nullptr;
    CProduct *product = nullptr;           // the purchase-price look-up
    QString *defaultDate = nullptr;        // the date of new entry rows
    std::function<void()> addBlankRow;     // a new entry row with the sums renewed
    std::function<void(int)> dispClientBalance;
    // The row shows its line as stored now, or goes (see IEntryGridColumns).
    std::function<void(int row, bool gone)> showStoredLine;
};

// Everything typed into the purchase grid: the date check, the supplier and
// product look-ups with registration on the spot, the entry row that becomes
// a line as soon as it has a supplier, and the column saves of stored lines
// with what follows them (a product brings quantity 1 and its purchase price,
// and every change of product, quantity, price or discount the new total).
// One cell is one write unit: the line's writes and their postings land
// together, or none does and every cell shows what it showed before.
class PurchaseCellEntry : public QObject, public IEntryGridColumns
{
    Q_OBJECT
public:
    explicit PurchaseCellEntry(const PurchaseEntryHost &host);

    EntryGridController &controller() { return m_ctl; }

    // The entry row's number (the grid's last row).
    int EntryRow() const;

    // IEntryGridColumns
    bool IsSearchColumn(int col) const override;
    bool IsFreeText(int col) const override;
    CellVerdict CellLeft(int col, int row, const QString &text) override;
    void CellRestored(int col, int row) override;
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel) override;
    void KeyDown(int &key, Qt::KeyboardModifiers modifiers) override;
    int PartyColumn() const override;
    QString PartyFirstText() const override;
    bool TakenBeforeParty(int col, int row) const override;
    std::optional<ShownLine> LineShown(int row) const override;
    TypedCell FigureTyped(int col, int row) const override;
    void ShowStoredLine(int row, bool gone) override;

private:
    enum class Outcome { Saved, Failed };

    bool checkColumn(int col, int row, QString &text);
    Outcome entryRow(int row);
    Outcome storedLine(int col, int row);
    bool save(int code, int col, const QVariant &value);
    bool saveAmount(int code, int row);
    QString text(int col, int row) const;
    double number(int col, int row) const;

    PurchaseEntryHost m_host;
    EntryGridController m_ctl;
    bool m_upInEntryRow = false;
};
