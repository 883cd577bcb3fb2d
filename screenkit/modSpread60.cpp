/*
 * Design and editing helpers for SpreadGrid sheets: a common look for list and entry grids, a
 * one-cell date box, a total bar that follows a list's widths and scrolling, total and subtotal
 * rows, column formats and locks, and cell reads that resolve kActiveCell. The font size and row
 * height are kept in globals and applied by ApplyGridFont. Most routines return quietly on a null
 * grid.
 */
#include "screenkit/modSpread60.h"

#include "platform/Clock.h"
#include "records/Money.h"
#include "screenkit/SpreadDelegate.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modFloatMsg.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/GridDefaults.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const ErrInfo kNoGrid = kErrNoObject;

// kActiveCell stands for the grid's active column or row at call time; every other value, 0 and -1
// included, passes through unchanged.
int resolveCol(SpreadGrid *grid, int col)
{
    return col == kActiveCell ? grid->ActiveCol() : col;
}

int resolveRow(SpreadGrid *grid, int row)
{
    return row == kActiveCell ? grid->ActiveRow() : row;
}

} // namespace

QColor GetLockedColor()
{
    return QColor(225, 225, 225);
}

QColor GetOddRowColor()
{
    return QColor(255, 255, 255);
}

QColor GetEvenRowColor()
{
    return QColor(245, 245, 245);
}

QColor GetSelectionColor()
{
    return QColor(254, 254, 186);
}

QColor GetTotalRowColor()
{
    return QColor(224, 240, 224);
}

QColor GetSubTotalRowColor()
{
    return QColor(224, 255, 224);
}

QColor GetDateBoxTextColor()
{
    return QColor(0, 0, 255);
}

void CommonSpreadDesign(SpreadGrid *grid, bool readOnly, bool clearRows, bool sortByHeader, bool rowMode,
                        bool oddEvenColors)
{
    if (!grid) {
        ShowUnexpectedError(kNoGrid, u"CommonSpreadDesign"_s, u"MduSpread"_s);
        return;
    }
    // Read-only: every cell is locked (-1, -1 covers all) and permanent edit mode is off; rowMode
    // applies only here.
    if (readOnly) {
        if (rowMode)
            grid->SetOperationMode(SpreadGrid::OperationMode::RowMode);
        grid->viewport()->setCursor(Qt::ArrowCursor);
        grid->SetEditModePermanent(false);
        grid->Lock(-1, -1, true);
    } else {
        // Editable: the grid stays in edit mode and typing replaces the cell's text.
        grid->SetEditModePermanent(true);
        grid->SetEditModeReplace(true);
        // Entry grids move on with Enter, as their cell logic expects.
        grid->SetEditEnterAction(SpreadGrid::EnterAction::Next);
    }
    if (sortByHeader)
        grid->SetUserColActionSort(true);
    ApplyGridFont(grid);
    grid->SetSelBackColor(GetSelectionColor());
    if (clearRows)
        grid->SetMaxRows(0);
    if (oddEvenColors)
        grid->SetOddEvenRowColor(GetOddRowColor(), QColor(0, 0, 0), GetEvenRowColor(), QColor(0, 0, 0));
    if (grid->RowHeadersShow())
        grid->SetText(0, 0, kCornerHeader);
}

void ApplyGridFont(SpreadGrid *grid)
{
    // Zero in either global leaves the grid's own font and heights; both must be set for either to
    // apply.
    if (!grid || g_dGridRowHeight == 0 || g_iGridFontSize == 0)
        return;
    SetSheetFontSize(grid, g_iGridFontSize);
    SetSheetRowHeight(grid, g_dGridRowHeight);
}

void SetSheetFontSize(SpreadGrid *grid, double size)
{
    if (!grid)
        return;
    grid->SetFontSize(-1, -1, size);
    // Row 0 holds the titles: after every cell takes the size, the titles go back to 10 points.
    grid->SetFontSize(-1, 0, 10);
}

void SetSheetRowHeight(SpreadGrid *grid, double height)
{
    if (!grid)
        return;
    grid->SetRowHeight(-1, height);
    // The title row is 2 higher than the data rows.
    grid->SetRowHeight(0, height + 2);
}

void SetGridRowHeight(double height)
{
    g_dGridRowHeight = height;
}

void SetGridFontSize(short size)
{
    g_iGridFontSize = size;
}

// Turns the grid into a one-cell date box: no headers or scroll bars, the cell filling the inside
// of the frame, in permanent edit mode, holding today or the first of this month.
void InitDateSpread(SpreadGrid *grid, bool firstOfMonth)
{
    if (!grid)
        return;
    grid->SetMaxCols(1);
    grid->SetMaxRows(1);
    grid->SetColHeadersShow(false);
    grid->SetRowHeadersShow(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * grid->frameWidth();
    // The box shows the whole date in its font, whatever the fonts of the
    // screen: a design width too narrow for it grows.
    QFont dateFont = grid->font();
    dateFont.setPointSize(10);
    dateFont.setBold(true);
    const QFontMetrics metrics(dateFont);
    int dateWidth = 0;
    // The widest of several samples wins, since digits differ in width; say a 1-pixel frame, an
    // 80-pixel sample and a margin of 3: needed = 2 + 80 + 6 + 1 = 89.
    for (const QString &sample : {u"0000-00-00"_s, u"2888-88-88"_s, u"2000-11-11"_s})
        dateWidth = std::max(dateWidth, metrics.horizontalAdvance(sample));
    const int needed = frame + dateWidth + 2 * kCellTextMargin + 1;
    if (grid->width() < needed) {
        // A fixed-size box (minimum equal to maximum) is widened through setFixedWidth, since
        // resize cannot go past the maximum width.
        if (grid->minimumWidth() == grid->maximumWidth())
            grid->setFixedWidth(needed);
        else
            grid->resize(needed, grid->height());
    }
    grid->SetColWidthPixels(1, std::max(1, grid->width() - frame));
    // Row height is given in points, so the inner pixel height is converted: 20 pixels at 96 dpi
    // gives 20 × 72 / 96 = 15.
    grid->SetRowHeight(1, std::max(1, grid->height() - frame) * 72.0 / grid->logicalDpiY());
    grid->SetDateCell(1, 1);
    grid->SetEditModePermanent(true);
    grid->SetEditModeReplace(true);
    QDate day = Clock::today();
    if (firstOfMonth)
        day = QDate(day.year(), day.month(), 1);
    grid->SetText(1, 1, day.toString(u"yyyy-MM-dd"_s));
    grid->SetFontSize(1, 1, 10);
    grid->SetBold(1, 1, true);
    grid->SetForeColor(1, 1, GetDateBoxTextColor());
    grid->SetHAlign(1, 1, Qt::AlignLeft);
    grid->SetVAlign(1, 1, Qt::AlignVCenter);
    grid->SetActiveCell(1, 1);
}

void InitTotalSpread(SpreadGrid *totalGrid, SpreadGrid *listGrid, int labelCol)
{
    if (!totalGrid || !listGrid)
        return;
    // The bar copies the list's column count and widths, keeping hidden columns hidden, before the
    // common read-only design is applied.
    totalGrid->SetMaxCols(listGrid->MaxCols());
    for (int c = 1; c <= listGrid->MaxCols(); ++c) {
        if (listGrid->IsColHidden(c))
            totalGrid->SetColHidden(c, true);
        else
            totalGrid->SetColWidthPixels(c, listGrid->ColWidthPixels(c));
    }
    CommonSpreadDesign(totalGrid, true, false, true, true, true);
    // The common design put the bar in row mode; it goes back to normal mode while staying locked.
    totalGrid->SetOperationMode(SpreadGrid::OperationMode::Normal);
    if (totalGrid->MaxRows() < 1)
        totalGrid->SetMaxRows(1);
    totalGrid->SetText(labelCol, 1, kTotalLabel);
    totalGrid->SetActiveCell(0, 0);
    totalGrid->SetBackColor(-1, totalGrid->MaxRows(), GetTotalRowColor());
    totalGrid->SetGrayAreaBackColor(GetTotalRowColor());
    if (listGrid->RowHeadersShow()) {
        totalGrid->SetRowHeadersShow(true);
        totalGrid->SetColWidthPixels(0, listGrid->ColWidthPixels(0));
        totalGrid->SetStaticCell(0, 1);
        totalGrid->SetText(0, 1, u" "_s);
        // The list's row numbers may grow a digit: the bar's sums stay
        // under their columns.
        QObject::connect(listGrid, &SpreadGrid::RowHeadersResized, totalGrid,
                         [totalGrid](int pixels) { totalGrid->SetColWidthPixels(0, pixels); });
    }
    // One row in a bar as high as a row: titles or a scroll bar would take
    // its place.
    totalGrid->SetColHeadersShow(false);
    totalGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's own scroll bar is hidden but still set from the list's, so the bar scrolls
    // sideways with it.
    QObject::connect(listGrid->horizontalScrollBar(), &QScrollBar::valueChanged, totalGrid,
                     [totalGrid](int value) { totalGrid->horizontalScrollBar()->setValue(value); });
}

// Widens a column to show its whole title, and for time, date and telephone columns a sample
// value; a column is never narrowed.
void KeepColumnTextsWhole(SpreadGrid *grid, int col)
{
    // A hidden column, or one without width by design, stays so.
    if (!grid || col < 1 || col > grid->MaxCols() || grid->IsColHidden(col) || grid->ColWidth(col) <= 0)
        return;
    int needed = 0;
    const QString title = grid->GetText(col, 0);
    if (!title.isEmpty()) {
        QFont font = grid->horizontalHeader()->font();
        // Model columns start at 0 where grid columns start at 1; a font set on the title wins
        // over the header's.
        const QVariant titleFont = grid->model()->headerData(col - 1, Qt::Horizontal, Qt::FontRole);
        if (titleFont.isValid())
            font = titleFont.value<QFont>();
        const int margin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
        needed = QFontMetrics(font).horizontalAdvance(title) + 2 * margin;
    }
    const QString id = grid->ColID(col);
    QString sample;
    // The sample is chosen by words in the column ID (time, then date, then telephone, which is
    // also matched in the title).
    if (id.contains(u"시간"_s))
        sample = u"00:00"_s;
    else if (id.contains(u"일자"_s) || id.contains(u"날짜"_s))
        sample = u"0000-00-00"_s;
    else if (id.contains(u"전화"_s) || title.contains(u"전화"_s))
        sample = QString::fromUtf16(kLongestTelText);
    if (!sample.isEmpty()) {
        QFont font = grid->font();
        // The larger of row 1's size and the global one is used: 9 and 11 give 11; a global 0
        // leaves row 1's size.
        font.setPointSizeF(std::max<double>(grid->FontSize(col, 1), g_iGridFontSize));
        needed = std::max(needed, QFontMetrics(font).horizontalAdvance(sample) + 2 * kCellTextMargin + 2);
    }
    if (grid->ColWidthPixels(col) < needed)
        grid->SetColWidthPixels(col, needed);
}

int TotalBarHeight(const SpreadGrid *totalGrid, int designHeight)
{
    if (!totalGrid)
        return designHeight;
    // A frame on each side plus one row, plus the titles when shown, never below the design
    // height: frame 1 and row 22 give 24.
    int needed = 2 * totalGrid->frameWidth() + (totalGrid->MaxRows() >= 1 ? totalGrid->rowHeight(0) : 0);
    if (totalGrid->ColHeadersShow())
        needed += totalGrid->horizontalHeader()->height();
    return std::max(designHeight, needed);
}

void AddTotalRow(SpreadGrid *grid, int labelCol, bool bold)
{
    if (!grid)
        return;
    // The new last row gets the total label and colour and is locked; SetSumFormula can then fill
    // its sums.
    grid->SetMaxRows(grid->MaxRows() + 1);
    const int row = grid->MaxRows();
    grid->SetText(labelCol, row, kTotalLabel);
    grid->SetBackColor(-1, row, GetTotalRowColor());
    grid->Lock(-1, row, true);
    if (bold)
        grid->SetBold(-1, row, true);
}

void SetSumFormula(SpreadGrid *grid, int col)
{
    if (!grid || grid->MaxRows() < 1)
        return;
    // Sums row 1 through the row above the last: with 11 rows and col 5, row 11 gets
    // SUM(R1C5:R10C5).
    const int last = grid->MaxRows() - 1;
    const QString n = QString::number(col);
    grid->SetFormula(col, grid->MaxRows(),
                     u"SUM(R1C"_s + n + u":R"_s + QString::number(last) + u"C"_s + n + u")"_s);
}

// Inserts a subtotal row after each run of two or more consecutive rows sharing a key (the key
// column, prefixed by the column to its left when twoKeys), with the listed columns summed in
// Money.
void InsertSubTotal(SpreadGrid *grid, int keyCol, const QList<int> &sumCols, short lastIndex, int labelCol,
                    int carryCol1, int startRow, bool hasTotalRow, int endRow, bool twoKeys, int carryCol2,
                    bool writeKey, int keyCarryCol, bool bold)
{
    if (!grid) {
        ShowUnexpectedError(kNoGrid, u"InsertSubTotal"_s, u"modMain"_s);
        return;
    }
    // Under three data rows nothing is added.
    if (grid->DataRowCnt() < 3)
        return;

    int used = lastIndex;
    if (used >= sumCols.size()) {
        // A sum-column list shorter than its last index: the missing entries
        // are reported once and left out.
        ShowUnexpectedError({9, u"첨자 사용이 잘못되었습니다."_s}, u"InsertSubTotal"_s, u"modMain"_s);
        // lastIndex is the index of the last sum column used; a list too short for it is cut to
        // its own last index.
        used = int(sumCols.size()) - 1;
    }
    // Summed in fixed point: the subtotal of a column of amounts is exact.
    std::vector<Money> sums(size_t(std::max(used + 1, 0)));

    // Every formula of the last row is cleared before rows move; nothing here writes it back.
    if (hasTotalRow)
        grid->SetFormula(-1, grid->MaxRows(), QString());

    auto keyOf = [&](int row) {
        QString key = GetCellText(grid, keyCol, row);
        if (twoKeys)
            key = GetCellText(grid, keyCol - 1, row) + key;
        return key;
    };

    // One pass finds every subtotal row; they then go in together, so the
    // rows below are moved once rather than once per subtotal.
    struct SubTotal {
        int before;             // the row it goes before, as the sheet is now
        QString key;
        std::vector<Money> sums;
    };
    std::vector<SubTotal> found;
    int row = startRow;
    QString current = keyOf(startRow);
    int groups = 0;
    int count = 0;
    // endRow is the first row not read; 0 makes it MaxRows.
    if (endRow == 0)
        endRow = grid->MaxRows();

    for (;;) {
        QString key;
        bool last = false;
        if (row < endRow) {
            key = keyOf(row);
        } else {
            // A key that cannot match closes the last run, unless that run has under two rows or a
            // total row exists and the key never changed.
            if ((hasTotalRow && groups == 0) || count < 2)
                break;
            key = current + QChar(0xFFFF);   // differs, so the last group closes
            last = true;
        }
        if (key != current) {
            // E.g. keys A, A, B, C, C in rows 1 to 5, endRow 6: subtotals go before rows 3 and 6;
            // the lone B gets none.
            if (count >= 2)
                found.push_back({row, current, sums});
            std::fill(sums.begin(), sums.end(), Money());
            ++groups;
            current = key;
            count = 0;
        }
        if (last || row >= endRow)
            break;
        for (int i = 0; i <= used; ++i)
            sums[size_t(i)] += Money::parse(GetCellText(grid, sumCols.at(i), row)).value_or(Money());
        ++count;
        ++row;
    }
    if (found.empty())
        return;

    // The texts copied from each group's last row, read before the rows move.
    auto textAbove = [grid](int col, int before) { return col > 0 ? GetCellText(grid, col, before - 1) : QString(); };
    struct Copied {
        QString keyCarry, carry1, carry2;
    };
    std::vector<Copied> copied;
    QList<int> positions;
    copied.reserve(found.size());
    for (const SubTotal &s : found) {
        copied.push_back({writeKey ? textAbove(keyCarryCol, s.before) : QString(), textAbove(carryCol1, s.before),
                          textAbove(carryCol2, s.before)});
        positions << s.before;
    }
    // Drawing is held off while all rows go in, then returns to the state it had.
    const bool wasOn = grid->ReDraw();
    grid->SetReDraw(false);
    const QList<int> placed = grid->spreadModel()->insertRowsBefore(positions);
    for (size_t n = 0; n < found.size(); ++n) {
        // placed gives where each subtotal row landed once earlier ones pushed rows down:
        // positions 3 and 6 give rows 3 and 7.
        const int at = placed[qsizetype(n)];
        LockRow(grid, at);
        if (bold)
            grid->SetBold(-1, at, true);
        if (writeKey) {
            grid->SetText(keyCol, at, found[n].key);
            if (keyCarryCol != 0)
                grid->SetText(keyCarryCol, at, copied[n].keyCarry);
        }
        grid->SetText(labelCol, at, kSubTotalLabel);
        grid->SetBackColor(-1, at, GetSubTotalRowColor());
        for (int i = 0; i <= used; ++i)
            grid->SetText(sumCols.at(i), at, found[n].sums[size_t(i)].toString());
        if (carryCol1 > 0)
            grid->SetText(carryCol1, at, copied[n].carry1);
        if (carryCol2 > 0)
            grid->SetText(carryCol2, at, copied[n].carry2);
    }
    grid->SetReDraw(wasOn);
}

void SetCurrencyCol(SpreadGrid *grid, int col, bool centreVertically)
{
    if (!grid)
        return;
    // Every row of the column (-1) becomes a currency cell bounded at ±999,999,999,999.
    grid->SetCurrencyCell(col, -1, 0, -999999999999.0, 999999999999.0);
    if (centreVertically)
        grid->SetVAlign(col, -1, Qt::AlignVCenter);
}

void SetNumberCol(SpreadGrid *grid, int col, bool centreVertically)
{
    if (!grid)
        return;
    grid->SetNumberCell(col, -1, 0, false);
    if (centreVertically)
        grid->SetVAlign(col, -1, Qt::AlignVCenter);
}

void LockCol(SpreadGrid *grid, int col, bool lockedColor)
{
    if (!grid)
        return;
    grid->Lock(col, -1, true);
    if (lockedColor)
        grid->SetBackColor(col, -1, GetLockedColor());
}

void LockRow(SpreadGrid *grid, int row)
{
    if (!grid)
        return;
    grid->Lock(-1, row, true);
}

void SetBlockBackColor(SpreadGrid *grid, int col, int row, int col2, int row2, const QColor &color)
{
    if (!grid)
        return;
    grid->SetBlockBackColor(col, row, col2, row2, color);
}

QString GetCellText(SpreadGrid *grid, int col, int row)
{
    if (!grid)
        return QString();
    // kActiveCell is resolved first and a null grid gives an empty string; GetCellTextAt reads
    // through CellText instead of GetText.
    return grid->GetText(resolveCol(grid, col), resolveRow(grid, row));
}

QString GetCellTextAt(SpreadGrid *grid, int col, int row)
{
    if (!grid)
        return QString();
    return grid->CellText(resolveCol(grid, col), resolveRow(grid, row));
}

void DeleteSpreadRow(SpreadGrid *grid, int row, bool showMessage, bool shrink)
{
    if (!grid)
        return;
    row = resolveRow(grid, row);
    // Row 0 and rows past the end are ignored, so the title row is never deleted.
    if (row < 1 || row > grid->MaxRows())
        return;
    grid->DeleteRows(row, 1);
    if (shrink)
        grid->SetMaxRows(grid->DataRowCnt());
    grid->viewport()->update();
    if (showMessage)
        ShowFloatMsg(u"자료를 삭제하였습니다."_s, 500, 1, 0x00FFFF00);
}
