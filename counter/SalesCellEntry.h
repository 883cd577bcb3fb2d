#pragma once

#include "records/CSale.h"
#include "screenkit/EntryGridController.h"

#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QWidget;
class SalesClientPanel;
class SalesSheet;
class SpreadGrid;
struct SalesWindowState;

// What the sales grid's cell entry needs of its window.
struct SalesEntryHost {
    QWidget *window = nullptr;            // the caller of pickers and quick adds (an IOpener)
    SpreadGrid *list = nullptr;
    SalesSheet *sheet = nullptr;
    SalesWindowState *state = nullptr;
    SalesClientPanel *panel = nullptr;
    QCheckBox *chkOnlyOne = nullptr;
    std::function<void(int)> refreshSheet;        // RefreshSheet(CCode)
    std::function<void()> clearReceiveAmount;
    std::function<void(int)> readSaleDetail;      // the receipt amount of a row
    std::function<void()> receive;                // the receipt button
    std::function<bool(const QString &)> insertCallerClient;   // caller ID: place a waiting number
};

// Everything typed into the sales grid: the checks and look-ups of each
// column, the entry row that becomes a line as soon as it has a customer,
// the column saves of stored lines with their follow-ups, and the cursor
// rules. Writes go through the window's one CSale; one user action is one
// write unit (SaleEditBatch).
class SalesCellEntry : public QObject, public IEntryGridColumns
{
    Q_OBJECT
public:
    explicit SalesCellEntry(const SalesEntryHost &host);

    EntryGridController &controller() { return m_ctl; }

    // A caller's number into the active row's empty customer cell, then the
    // cell logic for it, as for a typed entry. False when the active cell is
    // not an empty customer cell.
    bool EnterCallerNumber(const QString &number);

    // IEntryGridColumns
    bool IsSearchColumn(int col) const override;
    bool IsFreeText(int col) const override;
    void CellEntered(int col, int row) override;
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

    // Stores the entry row as a new line and appends the next entry row.
    bool AutoFillNewRow(int row, int productCode, int clientCode, const QString &clientName, int &saleCode,
                        const QString &saleTime);
    // The customer of the nearest row above with one: code 0 when none,
    // -1 for row 1 or above; name "-1" when none.
    void FindPrevClientCode(int row, int &code) const;
    QString FindPrevClientName(int row) const;

    // The customer a row stands for: a line's own; on the entry row the
    // one a line made there takes (EntryRowClient), unless a customer has
    // already been found in it. 0 for none.
    int RowClient(int row) const;
    // The customer a product typed into the entry row is sold to (its
    // name in name): the customer of the nearest line above; none (0) on
    // the first row, or while the row names a customer of its own (the
    // product waits for him, never goes to the line above).
    int EntryRowClient(int row, QString *name = nullptr) const;
    // The customer panel shows the customer row stands for (RowClient), or
    // nobody. False for a row that is neither a line nor the entry row (a
    // "[소 계]" row): the panel is left as it is.
    bool ShowRowClient(int row);
    // Takes the next pick off the queue; code -1 and an empty name when none.
    void PopQueuedProduct(int &code, QString &name);

private:
    enum class Outcome { Saved, Failed, NotStored, PartyFirst };

    bool checkColumn(int col, int row, QString &text);
    Outcome entryRow(int col, int row, int &saleCode, int &clientCode, QString &clientName);
    Outcome storedLine(int col, int row, int &saleCode, const CSale::ReceiptAnswer &receipts);
    bool saveCol(int saleCode, int col, int row, const QVariant &value);
    void amountAndPoints(int col, int row, int saleCode);
    bool saveTotal(int row, int saleCode);
    QVariant linePoints(int row, bool byQuantity) const;
    void productFollowUp(int editedRow, int clientCode, QString clientName, bool &cursorMay, int &workingRow);
    void timeFollowUp(int row);
    std::optional<ShownLine> timedLine(int row, const QString &time) const;
    void moveByDefaultCursor(int editedRow);
    void onButtonClicked(int col, int row, int buttonDown);
    QString text(int col, int row) const;
    double number(int col, int row) const;
    int lastLine() const;

    SalesEntryHost m_host;
    EntryGridController m_ctl;
    int m_lastPoints = 0;
    bool m_placingCaller = false;
};
