/*
 * Audits a window's layout and returns one line per fault. It reports a frame outside the screen's
 * free area and text cut in buttons, labels, line edits and combo boxes. In grids it reports cut
 * figures and titles, no whole row in sight, and a figure column cut at the edge while the window
 * could still grow. It also reports shown sibling widgets that overlap. AuditWindowLayout checks
 * the frame, and walk recurses through shown widgets. Widgets Qt lays out internally are checked
 * as a whole and not entered, and child windows are skipped. WidgetPath names each widget in a
 * message.
 */
#include "tests/testkit/LayoutAudit.h"

#include "screenkit/ButtonCheckBox.h"
#include "screenkit/modFormKeys.h"
#include "tests/testkit/RealDisplay.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRubberBand>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString rectText(const QRect &r)
{
    // Width by height, then position, e.g. 200x30+10+5.
    return u"%1x%2+%3+%4"_s.arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The text as it is drawn: without the mnemonic marks.
QString shownText(QString text)
{
    // A doubled ampersand is a literal one, so it is parked in a placeholder while single marks
    // are dropped. "Save && &Quit" becomes "Save \x1 Quit", then "Save & Quit".
    text.replace(u"&&"_s, u"\x1"_s);
    text.remove(u'&');
    text.replace(u'\x1', u'&');
    return text;
}

bool shown(const QWidget *w)
{
    // Hidden or zero-sized widgets are skipped, and walk does not descend into them.
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// Widgets whose parts Qt lays out itself: checked as a whole, not inside.
bool isComposite(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QCalendarWidget *>(w)
        || qobject_cast<const QTabBar *>(w) || qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenuBar *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QProgressBar *>(w);
}

// Helpers of Qt's own that lie over other widgets by design.
bool isOverlay(const QWidget *w)
{
    return w->isWindow() || qobject_cast<const QFocusFrame *>(w) || qobject_cast<const QRubberBand *>(w)
        || qobject_cast<const QSizeGrip *>(w) || qobject_cast<const QMenu *>(w);
}

int textWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    // Multi-line text needs the width of its widest line.
    for (const QString &line : text.split(u'\n'))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

void checkButton(QAbstractButton *b, QStringList &faults)
{
    const QString text = shownText(b->text());
    if (text.isEmpty())
        return;
    // The button's style rectangle for its contents is the room the text is measured against.
    QStyle::SubElement element;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    // A check box drawn as a push button shows its text as a push button does.
    if (dynamic_cast<ButtonCheckBox *>(b))
        element = QStyle::SE_PushButtonContents;
    else if (qobject_cast<QCheckBox *>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(b))
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QPushButton *>(b))
        element = QStyle::SE_PushButtonContents;
    else
        return;  // tool buttons: icon buttons of their own
    const QRect contents = b->style()->subElementRect(element, &opt, b);
    int needed = textWidth(b->fontMetrics(), text);
    // An icon takes its own width plus 4 px beside the text.
    if (!b->icon().isNull())
        needed += b->iconSize().width() + 4;
    // The box's own text margin (Fusion draws a check box's text 2 px in).
    if (element != QStyle::SE_PushButtonContents)
        needed += 1;
    if (needed > contents.width())
        faults << u"%1 cuts its text \"%2\" (%3 px in %4 px)"_s.arg(WidgetPath(b), text).arg(needed).arg(contents.width());
    // The font may stand up to 2 px taller than the contents rectangle before the height counts as
    // cut.
    if (b->fontMetrics().height() > contents.height() + 2)
        faults << u"%1 cuts its text \"%2\" in height (%3 px in %4 px)"_s.arg(WidgetPath(b), text)
                      .arg(b->fontMetrics().height()).arg(contents.height());
}

void checkLabel(QLabel *label, QStringList &faults)
{
    // Empty labels and labels that show a pixmap have no text to cut.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    const int margin = label->margin();
    const QRect cr = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // Wrapped or rich text can only run out of height. heightForWidth at the current width gives
    // what it needs, e.g. 40 px needed in a 36 px label is a fault, 38 px is not.
    if (label->wordWrap() || rich) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 2)
            faults << u"%1 cuts its wrapped text \"%2\" (%3 px high in %4 px)"_s.arg(WidgetPath(label),
                                                                                       label->text().left(40))
                          .arg(needed).arg(label->height());
        return;
    }
    const QString text = label->textFormat() == Qt::PlainText ? label->text() : shownText(label->text());
    const QFontMetrics fm = label->fontMetrics();
    int indent = label->indent();
    // Mirrors the effective indent QLabel uses when none is set and it has a frame: half the width
    // of an 'x'.
    if (indent < 0 && label->frameWidth() > 0)
        indent = fm.horizontalAdvance(u'x') / 2;
    const int needed = textWidth(fm, text) + qMax(0, indent);
    if (needed > cr.width())
        faults << u"%1 cuts its text \"%2\" (%3 px in %4 px)"_s.arg(WidgetPath(label), text).arg(needed).arg(cr.width());
    // Plain text grows one font height for each line.
    const int lines = int(text.count(u'\n')) + 1;
    const int high = fm.height() * lines;
    if (high > cr.height() + 2)
        faults << u"%1 cuts its text \"%2\" in height (%3 px in %4 px)"_s.arg(WidgetPath(label), text).arg(high).arg(
            cr.height());
}

void checkLineEdit(QLineEdit *edit, QStringList &faults)
{
    // displayText is what is actually drawn, including masked input.
    const QString text = edit->displayText();
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->contentsRect();
    // The frame width is given only when the edit has a frame, so the contents rectangle is shrunk
    // by the frame just then.
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect inner = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    inner = inner.marginsRemoved(m);
    // QLineEdit keeps 2 px either side of the text.
    const int room = inner.width() - 4;
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    if (needed > room)
        faults << u"%1 cuts its text \"%2\" (%3 px in %4 px)"_s.arg(WidgetPath(edit), text).arg(needed).arg(room);
}

void checkCombo(QComboBox *combo, QStringList &faults)
{
    // An editable combo box is judged through its line edit, which holds the shown text.
    if (combo->isEditable()) {
        if (combo->lineEdit())
            checkLineEdit(combo->lineEdit(), faults);
        return;
    }
    const QString text = combo->currentText();
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = false;
    opt.currentText = text;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const int needed = combo->fontMetrics().horizontalAdvance(text);
    if (needed > field.width())
        faults << u"%1 cuts its text \"%2\" (%3 px in %4 px)"_s.arg(WidgetPath(combo), text).arg(needed).arg(field.width());
}

// Numbers, dates and times: a cut one reads as another value.
bool isFigure(const QString &text)
{
    // Accepts an optional leading sign or parenthesis, a digit, then digits, commas, dots, colons,
    // slashes, hyphens or spaces, and an optional closing parenthesis or percent sign. "1,250",
    // "(300)", "12:30" and "45%" match; "abc1" does not.
    static const QRegularExpression figure(u"^[-+(]?[\\d][\\d,.:/\\- ]*[)%]?$"_s);
    return figure.match(text.trimmed()).hasMatch();
}

void checkGrid(QTableView *grid, QStringList &faults)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    QWidget *viewport = grid->viewport();
    QHeaderView *header = grid->horizontalHeader();

    // One whole row in sight.
    int firstRow = -1;
    // The first row not hidden is measured; with no such row the whole-row check is skipped.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!grid->isRowHidden(r)) {
            firstRow = r;
            break;
        }
    }
    if (firstRow >= 0) {
        const int rowHeight = grid->rowHeight(firstRow);
        // A hidden viewport is reported as having 0 px to show the row in.
        if (rowHeight > viewport->height() || !viewport->isVisible())
            faults << u"%1 shows no whole row (a row of %2 px, %3 px to show it in)"_s.arg(WidgetPath(grid))
                          .arg(rowHeight).arg(viewport->isVisible() ? viewport->height() : 0);
    }

    // Labels of the grid's own (the "No" of the top-left corner).
    for (QLabel *label : grid->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (shown(label))
            checkLabel(label, faults);
    }

    // Cell text gets the focus frame's margin plus one pixel on each side.
    const int textMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int headerMargin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
            continue;
        const int left = header->sectionViewportPosition(c);
        const int width = grid->columnWidth(c);
        // The column starts inside the viewport but ends past its right edge. With a 500 px
        // viewport, left 450 and width 80, 30 px are out of sight.
        if (left >= 0 && left < viewport->width() && left + width > viewport->width()) {
            // A column of figures cut at the grid's edge reads as other
            // figures ("25,0"): a window that can grow takes the screen's
            // room first.
            const int hidden = left + width - viewport->width();
            QWidget *window = grid->window();
            const QScreen *screen = window->screen();
            const bool canGrow = window->minimumWidth() != window->maximumWidth();
            bool figures = false;
            // Only rows in sight are sampled, and the first figure found stops the search.
            for (int r = 0; r < model->rowCount() && !figures; ++r) {
                const int top = grid->rowViewportPosition(r);
                if (grid->isRowHidden(r) || top < 0 || top >= viewport->height())
                    continue;
                figures = isFigure(model->index(r, c).data(Qt::DisplayRole).toString());
            }
            // The room a window takes on the screen: the program allows for
            // the widest frame a desktop draws around it.
            if (figures && screen && canGrow
                && window->width() + hidden <= screen->availableGeometry().width() - kWindowFrameAllowance)
                faults << u"%1 cuts column %2 at its edge (%3 px out of sight) with room on the screen"_s
                              .arg(WidgetPath(grid)).arg(c + 1).arg(hidden);
        }
        // A column partly or wholly out of sight gets no title or cell checks.
        if (left < 0 || left + width > viewport->width())
            continue;  // scrolled out of sight: the user scrolls to it
        if (header->isVisible()) {
            const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // A font given by the model for the header wins over the header's own font.
            const QFont font = model->headerData(c, Qt::Horizontal, Qt::FontRole).isValid()
                ? model->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>()
                : header->font();
            const int needed = textWidth(QFontMetrics(font), title) + 2 * headerMargin;
            if (!title.isEmpty() && needed > width)
                faults << u"%1 cuts the title \"%2\" of column %3 (%4 px in %5 px)"_s.arg(WidgetPath(grid), title)
                              .arg(c + 1).arg(needed).arg(width);
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            if (grid->isRowHidden(r))
                continue;
            const int top = grid->rowViewportPosition(r);
            if (top < 0)
                continue;
            // The first row found below the viewport ends the scan of this column.
            if (top >= viewport->height())
                break;
            // A spanning cell is wider than this one column, so its text is not measured against
            // it.
            if (grid->columnSpan(r, c) > 1)
                continue;
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Only figures are checked; cut words are not reported.
            if (text.isEmpty() || !isFigure(text))
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : grid->font();
            const int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * textMargin;
            if (needed > width)
                faults << u"%1 cuts \"%2\" in row %3, column %4 (%5 px in %6 px)"_s.arg(WidgetPath(grid), text)
                              .arg(r + 1).arg(c + 1).arg(needed).arg(width);
        }
    }
}

void checkOverlaps(QWidget *parent, QStringList &faults)
{
    QList<QWidget *> kids;
    // Only direct children that are shown and are not overlays are compared. Each overlapping pair
    // is reported once, since j always runs past i.
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && shown(w) && !isOverlay(w))
            kids << w;
    }
    for (qsizetype i = 0; i < kids.size(); ++i) {
        for (qsizetype j = i + 1; j < kids.size(); ++j) {
            const QRect common = kids[i]->geometry().intersected(kids[j]->geometry());
            if (!common.isEmpty())
                faults << u"%1 (%2) and %3 (%4) overlap"_s.arg(WidgetPath(kids[i]), rectText(kids[i]->geometry()),
                                                               WidgetPath(kids[j]), rectText(kids[j]->geometry()));
        }
    }
}

void walk(QWidget *w, QStringList &faults)
{
    if (!shown(w))
        return;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        checkButton(b, faults);
    else if (auto *label = qobject_cast<QLabel *>(w))
        checkLabel(label, faults);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        checkLineEdit(edit, faults);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        checkCombo(combo, faults);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        if (auto *inner = spin->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
            checkLineEdit(inner, faults);
    } else if (auto *grid = qobject_cast<QTableView *>(w))
        checkGrid(grid, faults);

    // A composite widget is checked itself above, but neither its inside nor its children's
    // overlaps are examined.
    if (isComposite(w))
        return;
    checkOverlaps(w, faults);
    for (QObject *o : w->children()) {
        auto *child = qobject_cast<QWidget *>(o);
        // A child that is a window of its own is not part of this layout.
        if (child && !child->isWindow())
            walk(child, faults);
    }
}

} // namespace

QString WidgetPath(const QWidget *widget)
{
    QStringList parts;
    // The climb stops at the widget's window, so the path starts there, e.g.
    // MainForm/QGroupBox/saveButton; an unnamed widget shows its class name.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return parts.join(u'/');
}

QStringList AuditWindowLayout(QWidget *window)
{
    QStringList faults;
    QScreen *screen = window->screen();
    // Without a screen there is nothing to measure against, so this single fault is returned and
    // nothing is walked.
    if (!screen)
        return {u"%1 is on no screen"_s.arg(WidgetPath(window))};
    const QRect available = screen->availableGeometry();
    const QRect frame = FrameOnScreen(window);
    // The whole frame must lie inside the screen's available area, not merely the window's client
    // area.
    if (!available.contains(frame))
        faults << u"%1 lies outside the screen: its frame %2, the screen's free area %3"_s.arg(
            WidgetPath(window), rectText(frame), rectText(available));
    walk(window, faults);
    return faults;
}
