#include "screenkit/modFormIni.h"

#include "platform/PlainText.h"
#include "platform/ProfileString.h"
#include "platform/ProgramFolder.h"
#include "records/modConvert.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowFrame.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QWidget>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kPositionSection = u"FormPosition"_s;
// The settings functions of old read into a 10-character buffer; values
// longer than 9 characters were never meant to be read whole.
constexpr int kReadLength = 9;

bool makeFormIniFolder()
{
    return QDir().mkpath(ProgramPath(u"FormIni"_s));
}

bool usableName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != u".."_s && name != u"."_s;
}

// A stored value as a number, when it reads as one.
std::optional<double> readNumber(const QString &file, const QString &section, const QString &key)
{
    const QString text = ReadProfileString(file, section, key, QString()).left(kReadLength).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString colsWidthSection(const QTableView *grid)
{
    return grid->objectName() + u"_ColsWidth"_s;
}

QString generalSection(const QTableView *grid)
{
    return grid->objectName() + u"_General"_s;
}

// --- the grid's layout, in the grid's own units ---------------------------
// The program's grids keep widths in character units and row heights in
// points; any other table view is taken in pixels and points.

int gridColumnCount(const QTableView *grid)
{
    if (auto *spread = qobject_cast<const SpreadGrid *>(grid))
        return spread->MaxCols();
    return grid->model() ? grid->model()->columnCount() : 0;
}

double gridColWidth(const QTableView *grid, int col)
{
    if (auto *spread = qobject_cast<const SpreadGrid *>(grid))
        return spread->ColWidth(col);
    return grid->horizontalHeader()->sectionSize(col - 1);
}

void setGridColWidth(QTableView *grid, int col, double width)
{
    if (width < 0)
        return;
    if (auto *spread = qobject_cast<SpreadGrid *>(grid)) {
        spread->SetColWidth(col, width);
        return;
    }
    grid->setColumnWidth(col - 1, int(std::lround(width)));
}

int pointsToPixels(const QWidget *w, double points)
{
    return int(std::lround(points * w->logicalDpiY() / 72.0));
}

// Every cell at the size, then the header row back at 10.
void setGridFontSize(QTableView *grid, double size)
{
    if (auto *spread = qobject_cast<SpreadGrid *>(grid)) {
        SetSheetFontSize(spread, size);
        return;
    }
    QFont cells = grid->font();
    cells.setPointSizeF(size);
    grid->setFont(cells);
    QFont header = grid->horizontalHeader()->font();
    header.setPointSizeF(10);
    grid->horizontalHeader()->setFont(header);
}

// Every row at the height, then the header row 2 higher.
void setGridRowHeight(QTableView *grid, double height)
{
    if (auto *spread = qobject_cast<SpreadGrid *>(grid)) {
        SetSheetRowHeight(spread, height);
        return;
    }
    QHeaderView *rows = grid->verticalHeader();
    const int px = pointsToPixels(grid, height);
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), px));
    rows->setDefaultSectionSize(px);
    for (int r = 0; r < rows->count(); ++r)
        rows->resizeSection(r, px);
    grid->horizontalHeader()->setFixedHeight(pointsToPixels(grid, height + 2));
}

// --- placement --------------------------------------------------------------

// The least size the window's layout lets its controls have at the present
// font and style (its own minimum when it has no layout).
QSize layoutNeeds(QWidget *form)
{
    QSize need = form->minimumSize();
    if (QLayout *layout = form->layout()) {
        form->ensurePolished();
        need = need.expandedTo(layout->totalMinimumSize());
    }
    return need;
}

bool onSomeScreen(const QRect &rect)
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableVirtualGeometry().intersects(rect))
            return true;
    }
    return screens.isEmpty();
}

}

QString FormIniPath(const QString &formName)
{
    return ProgramPath(u"FormIni/"_s + formName + u".ini"_s);
}

QString ReadFormIni(const QString &formName, const QString &section, const QString &key,
                    const QString &def)
{
    if (!usableName(formName))
        return def;
    return ReadProfileString(FormIniPath(formName), section, key, def);
}

bool WriteFormIni(const QString &formName, const QString &section, const QString &key,
                  const QString &value)
{
    if (!usableName(formName))
        return false;
    if (!makeFormIniFolder())
        return false;
    return WriteProfileString(FormIniPath(formName), section, key, value);
}

QString FormIniNumber(double value)
{
    if (!std::isfinite(value))
        return u"0"_s;
    return DecimalText(value, 6);
}

void LoadFormIni(QWidget *form, bool positionOnly)
{
    if (!form || !usableName(form->objectName()))
        return;
    const QString file = FormIniPath(form->objectName());
    if (!QFile::exists(file))
        return;

    const auto left = readNumber(file, kPositionSection, u"Left"_s);
    const auto top = readNumber(file, kPositionSection, u"Top"_s);
    QPoint pos = form->pos();
    if (left)
        pos.setX(int(std::lround(*left / kTwipsPerPixel)));
    if (top)
        pos.setY(int(std::lround(*top / kTwipsPerPixel)));

    QSize size = form->size();
    if (!positionOnly) {
        const auto width = readNumber(file, kPositionSection, u"Width"_s);
        const auto height = readNumber(file, kPositionSection, u"Height"_s);
        QSize saved = size;
        if (width && *width > 0)
            saved.setWidth(int(std::lround(*width / kTwipsPerPixel)));
        if (height && *height > 0)
            saved.setHeight(int(std::lround(*height / kTwipsPerPixel)));
        // A size saved at another font or scale (a smaller screen at 120 dpi)
        // can be less than what the window's controls need at the present
        // one: squeezed into it they would cut their texts. Such a size is
        // not used; the window keeps the size it made for itself.
        const QSize need = layoutNeeds(form);
        if (saved.width() >= need.width() && saved.height() >= need.height())
            size = saved;
    }
    // A placement saved on a screen that is no longer there would open the
    // window out of reach; it then keeps its default position.
    if ((left || top) && onSomeScreen(QRect(pos, size)))
        form->move(pos);
    if (size != form->size())
        form->resize(size);

    if (!positionOnly) {
        if (const auto state = readNumber(file, kPositionSection, u"WindowState"_s)) {
            const auto whole = ToWholeNumber<int>(*state);
            Qt::WindowStates states = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
            if (whole == 0)
                form->setWindowState(states);
            else if (whole == 1)
                form->setWindowState(states | Qt::WindowMinimized);
            else if (whole == 2)
                form->setWindowState(states | Qt::WindowMaximized);
        }
    }

    // One-cell date grids and other small grids keep their design layout.
    const auto grids = form->findChildren<QTableView *>();
    for (QTableView *grid : grids) {
        if (gridColumnCount(grid) > 2)
            LoadSpreadIni(grid, file);
    }
}

void LoadSpreadIni(QTableView *grid, const QString &iniFile)
{
    if (!grid || grid->objectName().isEmpty())
        return;
    const QString widths = colsWidthSection(grid);
    const int cols = gridColumnCount(grid);
    for (int col = 1; col <= cols; ++col) {
        if (const auto width = readNumber(iniFile, widths, QString::number(col)))
            setGridColWidth(grid, col, *width);
    }
    const QString general = generalSection(grid);
    if (const auto size = readNumber(iniFile, general, u"FontSize"_s); size && *size > 0)
        setGridFontSize(grid, *size);
    if (const auto height = readNumber(iniFile, general, u"RowHeight"_s); height && *height > 0)
        setGridRowHeight(grid, *height);
}

bool SaveFormIni(QWidget *form)
{
    if (!form || !form->isVisible() || form->isMinimized())
        return true;
    const QString name = form->objectName();
    if (!usableName(name))
        return false;
    const bool maximised = form->isMaximized();
    if (!WriteFormIni(name, kPositionSection, u"WindowState"_s, maximised ? u"2"_s : u"0"_s))
        return false;
    if (maximised)
        return true;   // the last normal placement stays in the file
    // Placement values are single-precision numbers in the file.
    const auto twips = [](int pixels) { return FormIniNumber(float(pixels) * kTwipsPerPixel); };
    const QPoint pos = WindowFrameGeometry(form).topLeft();
    return WriteFormIni(name, kPositionSection, u"Left"_s, twips(pos.x()))
        && WriteFormIni(name, kPositionSection, u"Top"_s, twips(pos.y()))
        && WriteFormIni(name, kPositionSection, u"Width"_s, twips(form->width()))
        && WriteFormIni(name, kPositionSection, u"Height"_s, twips(form->height()));
}

bool SaveSpreadColWidth(QWidget *form, QTableView *grid, int col)
{
    if (!form || !grid || !grid->isVisible())
        return true;
    if (col < 1 || col > gridColumnCount(grid) || grid->objectName().isEmpty())
        return true;
    return WriteFormIni(form->objectName(), colsWidthSection(grid), QString::number(col),
                        FormIniNumber(gridColWidth(grid, col)));
}

void SaveSpreadIni_Gn(QWidget *form, QTableView *grid, const QString &key, const QString &value)
{
    if (!form || !grid)
        return;
    if (!WriteFormIni(form->objectName(), generalSection(grid), key, value)) {
        ShowUnexpectedError(kErrFileAccess, u"SaveSpreadIni_Gn"_s, u"modFormIni"_s);
    }
}

void DelFormIni(const QString &formName)
{
    if (!usableName(formName))
        return;
    const QString file = FormIniPath(formName);
    if (QFile::exists(file) && !QFile::remove(file)) {
        ShowUnexpectedError(kErrFileAccess, u"DelFormIni"_s, u"modFormIni"_s);
    }
}
