#pragma once

#include "platform/GridCellRoles.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class SpreadFormula;

// Cell types of the grid.
enum class SpreadCellType : quint8 {
    Edit = 0,     // free text
    Number,       // number with decimals and optional thousands separators
    Currency,     // amount: thousands separators, no symbol
    ComboBox,     // drop-down list; the value is the chosen item's text
    CheckBox,     // the value is "1" (ticked) or "0"
    Static,       // label text, never edited
    Date,         // "YYYY-MM-DD", checked when the user leaves the cell
};

// A cell type with its settings.
struct SpreadCellFormat {
    SpreadCellType type = SpreadCellType::Edit;
    int decimals = 0;
    bool separator = false;
    double min = -1e15;
    double max = 1e15;
    QStringList items;    // combo list
    bool operator==(const SpreadCellFormat &) const = default;
};

// Merging of equal neighbouring cells in a column.
enum class SpreadMerge : quint8 {
    None = 0,
    Always = 1,       // equal neighbours are shown as one cell
    Restricted = 2,   // only where the column just left is merged as well
};

// The data of a grid: every cell's raw value apart from the text it shows,
// its attributes at four levels (cell over row over column over sheet),
// formulas, and the column identifiers. Rows and columns count from 1; row
// 0 holds the column headers and column 0 the row headers. Attribute
// setters take -1 for "all": (col, -1) is a whole column, (-1, row) a whole
// row, (-1, -1) the sheet; setting a range replaces that attribute of the
// cells inside it.
//
// Storage is one vector of rows, each a vector of compact cells (the value
// plus an index into a shared table of attribute sets), so a sheet of
// 10,000 x 20 cells costs a few megabytes and no QObject per cell. A number
// cell keeps a whole number as the number; texts are made when read.
class SpreadModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        TypeRole = Qt::UserRole + 1,   // int(SpreadCellType)
        // GridCellRole::Merge (GridCellRoles.h) answers the merge bits; a
        // check cell's state is Qt::CheckStateRole.
        LockedRole = GridCellRole::Merge + 1,   // bool
    };

    explicit SpreadModel(QObject *parent = nullptr);
    ~SpreadModel() override;

    // QAbstractTableModel: view row i is grid row i + 1, view column j grid column j + 1.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- size ---------------------------------------------------------------
    int maxRows() const { return int(m_rows.size()) - 1; }
    int maxCols() const { return int(m_cols.size()) - 1; }
    void setMaxRows(int rows);
    void setMaxCols(int cols);
    // The last row that holds data (a text or a formula of its own); 0 when none.
    int dataRowCount() const;
    // Inserts blank rows before row; MaxRows stays, so rows pushed past it
    // are dropped (grow MaxRows first).
    void insertRows(int row, int count);
    // Deletes rows and moves the rows below up; MaxRows stays, blank rows
    // come in at the end.
    void deleteRows(int row, int count);

    // --- values -------------------------------------------------------------
    // The raw value: the text as set, numbers in plain form ("1234.5"),
    // checks "1"/"0", combos the item text, formulas their result.
    QString text(int col, int row) const;
    // The text as the cell shows it (thousands separators, decimals).
    QString displayText(int col, int row) const;
    // Sets the value; a number cell reads "1,234.5" as 1234.5, a combo cell
    // takes an item text or an item position, a check cell "1"/"True"/"-1".
    // col or row -1 sets every cell of the column, row or sheet.
    void setText(int col, int row, const QString &text);
    // The value as a number (0 for an empty or non-numeric cell).
    double number(int col, int row) const;

    // Formulas: (col, -1) gives the whole column one formula, also for rows
    // added later; "" removes a formula, the cells keeping the value it had.
    // False when the text is not a formula.
    bool setFormula(int col, int row, const QString &formula);
    QString formula(int col, int row) const;
    // Reports, through formulaValueChanged, every formula of a single cell
    // whose value changed since it was last reported. Runs by itself after
    // changes once control returns to the event loop.
    void recalc();

    // --- combo and check ----------------------------------------------------
    int comboIndex(int col, int row) const;                // -1 when nothing is chosen
    void setComboIndex(int col, int row, int index);
    bool isChecked(int col, int row) const;

    // --- attributes -----------------------------------------------------------
    void setCellFormat(int col, int row, const SpreadCellFormat &format);
    SpreadCellFormat cellFormat(int col, int row) const;
    SpreadCellType cellType(int col, int row) const;
    void setBackColor(int col, int row, const QColor &color);
    void setBackColorBlock(int col, int row, int col2, int row2, const QColor &color);
    QColor backColor(int col, int row) const;
    void setForeColor(int col, int row, const QColor &color);
    QColor foreColor(int col, int row) const;
    void setLocked(int col, int row, bool locked);
    bool isLocked(int col, int row) const;
    void setBold(int col, int row, bool bold);
    bool isBold(int col, int row) const;
    // 0 removes the setting (the grid's own font applies).
    void setFontSize(int col, int row, double points);
    double fontSize(int col, int row) const;           // 0 when not set
    void setHAlign(int col, int row, Qt::Alignment align);
    void setVAlign(int col, int row, Qt::Alignment align);
    Qt::Alignment alignment(int col, int row) const;
    // Alternating colours of odd and even data rows, under every other colour.
    void setOddEvenColors(const QColor &oddBack, const QColor &oddFore, const QColor &evenBack,
                          const QColor &evenFore);

    // --- columns --------------------------------------------------------------
    void setColID(int col, const QString &id);
    QString colID(int col) const;
    void setColMerge(int col, SpreadMerge merge);
    SpreadMerge colMerge(int col) const;
    // Merge state of a cell (MergeBits).
    int mergeState(int col, int row) const;
    // Whether a row is a total or subtotal row: one of its cells holds
    // "[합 계]" or "[소 계]" (GridCellRole::TotalRow), however it was made.
    bool isTotalRow(int row) const;

    // --- row heights (kept with the rows, so they move with them) -------------
    void setRowHeightUnits(int row, double units);     // 0: the default
    double rowHeightUnits(int row) const;
    QList<int> rowsWithOwnHeight() const;

    // --- whole-sheet operations ----------------------------------------------
    // Suspends every view update until the matching endBatch (nests).
    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_batch > 0; }
    // Sorts rows first..last by a column, stable; numbers by value, texts by
    // character code (Hangul syllables come in dictionary order); empty
    // cells last.
    void sortRows(int col, int firstRow, int lastRow, bool ascending);
    // First row after afterRow, up to lastRow (<= 0: MaxRows), whose value or
    // shown text equals the text (partial: contains it); letter case is
    // ignored unless caseSensitive. -1 when none.
    int searchCol(int col, int afterRow, int lastRow, const QString &text, bool partial,
                  bool caseSensitive = false) const;
    // Fills a block in one step: rows[i][j] goes to (firstCol + j, firstRow + i);
    // MaxRows and MaxCols grow as needed.
    void setBlock(int firstCol, int firstRow, const QList<QStringList> &rows);

    // A fill of many rows in one step: beginAppend, then for each row
    // appendRow and its values, then endAppend. A value goes in as setText
    // would put it (a number as its plain form) into the row just appended;
    // views see the rows once, at endAppend. Cell types, formulas and
    // attributes stay as they are until endAppend.
    void beginAppend(int expectedRows);
    int appendRow();                              // the new row's number
    void appendText(int col, const QString &text);
    void appendNumber(int col, double value);
    void endAppend();
    // Inserts a blank row before each of the rows given (rows of the sheet
    // as it is, ascending; MaxRows + 1 appends) in one pass; MaxRows grows
    // by their number. Returns the new rows' numbers.
    QList<int> insertRowsBefore(const QList<int> &rows);
    // Deletes the rows given (ascending) in one pass; MaxRows shrinks by
    // their number.
    void removeRows(const QList<int> &rows);

    // What a row stays while rows move around it (sorted, inserted or
    // removed above it): a number no other row of any grid has. rowWithId
    // finds the row again; 0 when it is gone.
    quint64 rowId(int row) const;
    int rowWithId(quint64 id) const;

    // --- the journal of an action -------------------------------------------
    // While a journal is open the model keeps what each row held before its
    // first change (cells, attributes, formulas, height) and the order of
    // the rows, whoever changes them: undoJournal() then puts back every row
    // as it was when the journal opened - rows added go, rows removed come
    // back in their places, every cell shows what it showed - and
    // closeJournal() keeps the changes. The column settings (types,
    // widths, column formulas) are not kept. One journal at a time.
    // undoJournal() is true when rows came back or went (the views were
    // reset), false when only what they hold changed back.
    void openJournal();
    void closeJournal();
    bool undoJournal();
    bool journalOpen() const { return m_journal.open; }

    // A cell's number as formulas read it.
    double cellNumber(int col, int row) const;
    // A number in the plain form the grid keeps ("1234.5", "-3", no exponent).
    static QString plainNumber(double value);

Q_SIGNALS:
    // A formula of a single cell now gives another value (see recalc()).
    void formulaValueChanged(int col, int row);

private:
    struct Attr {
        quint16 mask = 0;
        quint8 locked = 0;
        quint8 bold = 0;
        quint8 hAlign = 0;
        quint8 vAlign = 0;
        quint16 format = 0;
        QRgb back = 0;
        QRgb fore = 0;
        float fontSize = 0;
        bool operator==(const Attr &) const = default;
    };
    struct AttrHash {
        size_t operator()(const Attr &a) const;
    };
    enum AttrField : quint16 {
        FBack = 1, FFore = 2, FLocked = 4, FBold = 8, FFontSize = 16, FFormat = 32, FHAlign = 64, FVAlign = 128,
    };
    enum CellFlag : quint32 {
        OwnValue = 1,       // the column formula does not apply here
        WholeValue = 2,     // the value is the whole number in `number`, not a text
    };
    // A number cell keeps a whole number as the number itself: no text is
    // made for it until it is read, and its plain form reads back exactly.
    struct Cell {
        QString text;
        double number = 0;
        quint32 attr = 0;
        quint32 flags = 0;
        bool isWhole() const { return flags & WholeValue; }
        bool hasValue() const { return isWhole() || !text.isEmpty(); }
        QString value() const;
        void setValue(const QString &value)
        {
            text = value;
            flags &= ~quint32(WholeValue);
        }
        void setWhole(double value)
        {
            text = QString();
            number = value + 0.0;   // no -0
            flags |= WholeValue;
        }
    };
    struct CellFormula {
        int col;
        std::shared_ptr<SpreadFormula> formula;
    };
    struct Row {
        std::vector<Cell> cells;           // index = column; may be shorter than MaxCols + 1
        std::vector<CellFormula> formulas; // formulas of single cells
        quint32 attr = 0;
        float height = 0;
        quint64 id = newRowId();           // moves with the row; never given twice
    };
    static quint64 newRowId();
    struct Col {
        quint32 attr = 0;
        std::shared_ptr<SpreadFormula> formula;
        QString id;
        SpreadMerge merge = SpreadMerge::None;
    };

    class ValueSource;
    friend class ValueSource;

    bool validCell(int col, int row) const;
    Cell &cellRef(int col, int row);
    QString storedText(int col, int row) const;
    const Cell *cellAt(int col, int row) const;
    const Attr *resolve(int col, int row, quint16 field) const;
    quint32 intern(const Attr &attr);
    quint32 withField(quint32 index, quint16 field, const std::function<void(Attr &)> &set);
    quint32 withoutField(quint32 index, quint16 field);
    void setAttribute(int col, int row, quint16 field, const std::function<void(Attr &)> &set);
    quint16 internFormat(const SpreadCellFormat &format);
    const SpreadCellFormat &formatOf(int col, int row) const;
    QString coerce(const SpreadCellFormat &format, const QString &text) const;
    void storeText(int col, int row, const QString &text);
    SpreadFormula *ownFormula(int col, int row) const;
    bool columnFormulaApplies(int col, int row) const;
    double formulaValue(int col, int row) const;
    bool hasAnyFormula(int col, int row) const;
    void removeOwnFormula(int col, int row, bool keepValue);
    void touched(int col, int row, int col2, int row2);
    void changed();
    void scheduleCheck();
    // The formulas of single cells, every row's.
    std::vector<SpreadFormula *> cellFormulas();
    void adjustFormulasForInsert(int row, int count);
    void adjustFormulasForDelete(int row, int count);
    bool mergedAbove(int col, int row) const;
    QColor defaultFore() const { return QColor(0, 0, 0); }

    std::vector<Row> m_rows;       // index = grid row; [0] is the header row
    std::vector<Col> m_cols;       // index = grid column; [0] is the row-header column
    std::vector<Attr> m_attrs;     // [0] is the empty set
    std::unordered_map<Attr, quint32, AttrHash> m_attrIndex;
    std::vector<SpreadCellFormat> m_formats;   // [0] is the text cell
    quint32 m_sheetAttr = 0;
    bool m_oddEven = false;
    QRgb m_oddBack = 0, m_oddFore = 0, m_evenBack = 0, m_evenFore = 0;

    // Per column while appending: the cell type new rows take, and whether
    // a column formula gives way to the values put in.
    struct AppendColumn {
        quint16 format = 0;
        bool numeric = false;
        bool formula = false;
    };
    std::vector<AppendColumn> m_append;
    void readAppendColumns();

    // What the open journal keeps (see openJournal()).
    struct Journal {
        bool open = false;
        quint64 firstNewId = 0;                  // rows with this id or a later one came after it opened
        std::vector<quint64> order;              // the rows 1 to MaxRows when it opened
        std::unordered_map<quint64, Row> kept;   // a row before its first change, by its id
    };
    // The row is about to change or go: the journal keeps it first.
    void keepRow(int row);
    void keepRows(int first, int last);
    void keepRowsWithFormulas();
    static Row copyOfRow(const Row &row);
    Journal m_journal;

    quint64 m_generation = 1;
    mutable int m_depth = 0;
    int m_batch = 0;
    bool m_checkPending = false;
};
