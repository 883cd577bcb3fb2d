// The grid's entry state machine: how keys, clicks and focus changes become
// moves and edits, and the order of the events that report them (see
// "ORDER", "ENTRY GRIDS" and "RE-ENTRANCY" in SpreadGrid.h). The grid's
// public face is in SpreadGrid.cpp.

#include "screenkit/SpreadEntry.h"

#include "platform/RuntimeErrors.h"
#include "records/modRecordBasics.h"
#include "screenkit/SpreadComboEditor.h"
#include "screenkit/SpreadHost.h"
#include "screenkit/SpreadModel.h"
#include "screenkit/keys/KeysAhead.h"
#include "screenkit/modMsgBox.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>

#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool isNumeric(SpreadCellType type)
{
    return type == SpreadCellType::Number || type == SpreadCellType::Currency;
}

// Why a figure typed into a number cell cannot go in: not a number at all
// (a lone sign or separator), or past the range the cell holds; nothing
// when it can.
std::optional<ErrInfo> numberRefusal(QString typed, const SpreadCellFormat &format)
{
    typed.remove(u',');
    bool ok = false;
    const double v = typed.trimmed().toDouble(&ok);
    if (!ok)
        return RecordIO::TypeMismatch();
    if (!(v >= format.min && v <= format.max))
        return kErrOverflow;
    return std::nullopt;
}

// A typed date in the forms a date cell takes ("2026-03-15", "20260315",
// "2026/3/15"); an invalid text gives a null date.
QDate readDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &form : {u"yyyy-MM-dd"_s, u"yyyyMMdd"_s, u"yyyy/M/d"_s, u"yyyy-M-d"_s, u"yyyy.M.d"_s}) {
        const QDate d = QDate::fromString(t, form);
        if (d.isValid())
            return d;
    }
    return QDate();
}

// The cell editor of text and number cells: with its input-method flag off
// (a number cell) it tells the input method so, which a line edit does not.
class CellLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled && !testAttribute(Qt::WA_InputMethodEnabled))
            return false;
        return QLineEdit::inputMethodQuery(query);
    }
};

} // namespace

SpreadEntry::SpreadEntry(SpreadHost &grid) : m_grid(grid), m_view(grid.gridView()), m_model(grid.spreadModel())
{
    m_lineEditor = new CellLineEdit(m_view.viewport());
    m_lineEditor->setFrame(false);
    m_lineEditor->hide();
    m_lineEditor->installEventFilter(this);
    connect(m_lineEditor, &QLineEdit::textEdited, this, [this] { m_caretByUser = true; });
    m_comboEditor = new SpreadComboEditor(m_view.viewport());
    m_comboEditor->hide();
    m_comboEditor->installEventFilter(this);
    connect(m_comboEditor, &QComboBox::activated, this, &SpreadEntry::onComboActivated);
    connect(m_comboEditor, &SpreadComboEditor::popupClosed, this, &SpreadEntry::onComboClosed);
}

SpreadEntry::~SpreadEntry() = default;

// --- the running sequence -----------------------------------------------------------------------

SpreadEntry::Busy::Busy(SpreadEntry &entry) : m_entry(&entry)
{
    entry.sequenceStarts();
}

SpreadEntry::Busy::~Busy()
{
    if (m_entry)
        m_entry->sequenceEnds();
}

void SpreadEntry::sequenceStarts()
{
    if (m_busy++ == 0) {
        m_focusAtStart = m_grid.hasFocusWithin();
        m_keysWait = std::make_unique<KeysWaitForWindow>(m_view.window());
    }
}

void SpreadEntry::sequenceEnds()
{
    if (--m_busy != 0)
        return;
    m_keysWait.reset();
    // A modal window opened by a handler took the focus and, closing,
    // left it nowhere: it comes back here, as it does on the desktop.
    if (m_focusAtStart && !QApplication::focusWidget() && m_view.isVisible()) {
        m_view.window()->activateWindow();
        m_view.setFocus(Qt::ActiveWindowFocusReason);
        // What is typed ahead waits for the focus (see replayTyped).
        m_awaitFocus = !m_grid.hasFocusWithin();
    }
    if (!m_pendingTyped.empty())
        QTimer::singleShot(0, this, [e = QPointer<SpreadEntry>(this)] {
            if (e)
                e->replayTyped();
        });
}

// --- keys -----------------------------------------------------------------------------------

bool SpreadEntry::keyPress(QKeyEvent *event)
{
    if (handleKey(event)) {
        event->accept();
        return true;
    }
    if (isEditing() && m_editor) {
        // A key sent to the grid while a cell is edited is typing.
        passToEditor(m_editor, event);
        return true;
    }
    return false;
}

void SpreadEntry::passToEditor(QObject *editor, QKeyEvent *event)
{
    event->accept();
    if (editor == m_lineEditor) {
        // A key that moved the caret or the selection (an arrow inside the
        // text, Home, End) makes the caret the user's (see clickKeepsWholeText).
        const auto caret = [this] {
            return std::tuple(m_lineEditor->cursorPosition(), m_lineEditor->selectionStart(),
                              m_lineEditor->selectionLength());
        };
        const auto before = caret();
        editor->event(event);
        if (caret() != before)
            m_caretByUser = true;
    } else {
        editor->event(event);
    }
    if (!event->isAccepted() && m_view.parentWidget()) {
        // Keys the editor has no use for go on to the window, past the grid.
        QCoreApplication::sendEvent(m_view.parentWidget(), event);
    }
}

void SpreadEntry::deferKey(QKeyEvent *event)
{
    m_pendingTyped.push_back(std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(),
                                                         event->text(), event->isAutoRepeat(),
                                                         ushort(event->count())));
}

// An input method's text, in its place among the keys: the cell it goes to
// is the one active when it is read again.
void SpreadEntry::deferComposition(QInputMethodEvent *event)
{
    m_pendingTyped.emplace_back(event->clone());
}

void SpreadEntry::replayTyped()
{
    if (m_busy)
        return;
    if (m_awaitFocus) {
        // The window is being activated again after a modal window: the
        // keys go on once the focus is back (or after a while without it).
        QTimer::singleShot(300, this, [this] {
            if (m_awaitFocus) {
                m_awaitFocus = false;
                replayTyped();
            }
        });
        return;
    }
    auto typed = std::move(m_pendingTyped);
    m_pendingTyped.clear();
    for (auto &event : typed)
        QCoreApplication::postEvent(&m_view, event.release());
}

int SpreadEntry::stepCol(int col, int direction) const
{
    for (int c = col + direction; c >= 1 && c <= m_model->maxCols(); c += direction) {
        if (!m_grid.IsColHidden(c))
            return c;
    }
    return 0;
}

int SpreadEntry::firstVisibleCol() const
{
    return stepCol(0, 1);
}

int SpreadEntry::lastVisibleCol() const
{
    return stepCol(m_model->maxCols() + 1, -1);
}

int SpreadEntry::pageRows() const
{
    const int h = std::max(1, m_view.verticalHeader()->defaultSectionSize());
    return std::max(1, m_view.viewport()->height() / h - 1);
}

// Returns true when the key was used here (the editor must not see it).
bool SpreadEntry::handleKey(QKeyEvent *event)
{
    if (m_busy) {
        deferKey(event);
        return true;
    }
    QPointer<SpreadEntry> self(this);
    const quint64 placements = m_placements;
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    {
        Busy busy(*this);
        m_grid.reportKeyDown(key, mods);
    }
    if (!self)
        return true;
    if (key == 0 || m_placements != placements)
        return true;

    QString text = event->text();
    int ascii = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ascii = 13;
    else if (key == Qt::Key_Escape)
        ascii = 27;
    else if (key == Qt::Key_Backspace)
        ascii = 8;
    else if (!text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        ascii = text.at(0).unicode();
    if (ascii) {
        const int original = ascii;
        {
            Busy busy(*this);
            m_grid.reportKeyPress(ascii);
        }
        if (!self)
            return true;
        if (ascii == 0 || m_placements != placements)
            return true;
        if (ascii != original && original >= 32) {
            text = QString(QChar(ascii));
            if (isEditing() && m_editor == m_lineEditor) {
                m_lineEditor->insert(text);
                return true;
            }
        }
    }

    const bool lineEditing = isEditing() && m_editor == m_lineEditor;
    const int col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!m_grid.validCell(col, row))
            return true;
        const int dir = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier) ? 1 : -1;
        int c = stepCol(col, dir), r = row;
        if (c == 0 && dir > 0 && row < m_model->maxRows()) {
            c = firstVisibleCol();
            r = row + 1;
        } else if (c == 0 && dir < 0 && row > 1) {
            c = lastVisibleCol();
            r = row - 1;
        }
        if (c != 0)
            navigateTo(c, r);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (mods & Qt::AltModifier) {
            // Alt+Down opens a combo cell's list.
            if (key == Qt::Key_Down && m_grid.editableCell(col, row)
                && m_model->cellType(col, row) == SpreadCellType::ComboBox) {
                if (isEditing() && m_editor == m_comboEditor)
                    m_comboEditor->showPopup();
                else
                    openComboList();
                return true;
            }
            return false;
        }
        if (!m_grid.validCell(col, row))
            return true;
        const int step = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1
                         : key == Qt::Key_PageUp ? -pageRows() : pageRows();
        const int r = std::clamp(row + step, 1, m_model->maxRows());
        if (r != row)
            navigateTo(col, r);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (lineEditing) {
            // Inside the text the caret moves; at its edge the cursor does.
            const int pos = m_lineEditor->cursorPosition();
            const bool atEdge = !m_lineEditor->hasSelectedText()
                                && (key == Qt::Key_Left ? pos == 0 : pos == m_lineEditor->text().size());
            if (!atEdge)
                return false;
        }
        if (!m_grid.validCell(col, row))
            return true;
        const int c = stepCol(col, key == Qt::Key_Left ? -1 : 1);
        if (c != 0)
            navigateTo(c, row);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (lineEditing && !(mods & Qt::ControlModifier))
            return false;
        if (!m_grid.validCell(col, row))
            return true;
        const bool home = key == Qt::Key_Home;
        const int c = home ? firstVisibleCol() : lastVisibleCol();
        const int r = (mods & Qt::ControlModifier) ? (home ? 1 : m_model->maxRows()) : row;
        if (c != 0 && (c != col || r != row))
            navigateTo(c, r);
        return true;
    }
    case Qt::Key_Escape:
        if (isEditing()) {
            // The cell gets its text back and the edit ends; typing, F2 or
            // a click opens it again.
            revertEdit();
            Busy busy(*this);
            endEdit(false);
            return true;
        }
        return false;
    case Qt::Key_F2:
        if (!isEditing() && m_grid.editableCell(col, row)) {
            beginEdit(EditStart::KeepText);
            return true;
        }
        return false;
    case Qt::Key_F4:
        if (m_grid.editableCell(col, row) && m_model->cellType(col, row) == SpreadCellType::ComboBox) {
            openComboList();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (m_grid.editableCell(col, row) && m_model->cellType(col, row) == SpreadCellType::CheckBox) {
            toggleCheck();
            return true;
        }
        break;
    default:
        break;
    }
    // A character typed into a cell that is not being edited starts the edit.
    if (!isEditing() && !text.isEmpty() && text.at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier)) && m_grid.editableCell(col, row)) {
        const SpreadCellType type = m_model->cellType(col, row);
        if (type == SpreadCellType::ComboBox) {
            openComboList();
            return true;
        }
        if (type != SpreadCellType::CheckBox) {
            beginEdit(m_grid.EditModeReplace() ? EditStart::WithText : EditStart::KeepText, text);
            if (!m_grid.EditModeReplace() && isEditing() && m_editor == m_lineEditor)
                m_lineEditor->insert(text);
            return true;
        }
    }
    return false;
}

void SpreadEntry::enterPressed()
{
    const int col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
    if (!m_grid.validCell(col, row))
        return;
    int c = col, r = row;
    switch (m_grid.EditEnterAction()) {
    case SpreadHost::EnterAction::None:
        break;
    case SpreadHost::EnterAction::Up:
        r = std::max(1, row - 1);
        break;
    case SpreadHost::EnterAction::Down:
        r = std::min(m_model->maxRows(), row + 1);
        break;
    case SpreadHost::EnterAction::Left:
        c = stepCol(col, -1);
        break;
    case SpreadHost::EnterAction::Right:
        c = stepCol(col, 1);
        break;
    case SpreadHost::EnterAction::Next:
        c = stepCol(col, 1);
        if (c == 0 && row < m_model->maxRows()) {
            c = firstVisibleCol();
            r = row + 1;
        }
        break;
    case SpreadHost::EnterAction::Previous:
        c = stepCol(col, -1);
        if (c == 0 && row > 1) {
            c = lastVisibleCol();
            r = row - 1;
        }
        break;
    case SpreadHost::EnterAction::NextRow:
        if (row < m_model->maxRows()) {
            c = firstVisibleCol();
            r = row + 1;
        }
        break;
    }
    if (c == 0)
        c = col;
    if (c != col || r != row) {
        navigateTo(c, r);
        return;
    }
    // Nowhere to go: the edit still ends, and an entry grid starts it again.
    if (endOpenEdit())
        settle();
}

// The one way the user moves the cursor: the edit ends, LeaveCell may
// cancel, then the move, then an entry grid starts editing the new cell.
void SpreadEntry::navigateTo(int col, int row)
{
    if (m_busy)
        return;
    QPointer<SpreadEntry> self(this);
    const quint64 placements = m_placements;
    const quint64 rests = m_rests;
    const int oldCol = m_grid.ActiveCol(), oldRow = m_grid.ActiveRow();
    {
        Busy busy(*this);
        if (isEditing()) {
            endEdit(true);
            if (!self)
                return;
        }
        if (m_placements == placements && m_grid.validCell(col, row) && (col != oldCol || row != oldRow)) {
            bool cancel = false;
            m_grid.reportLeaveCell(oldCol, oldRow, col, row, cancel);
            if (!self)
                return;
            if (!cancel && m_placements == placements && m_grid.validCell(col, row))
                m_grid.setActiveInternal(col, row);
        }
    }
    if (!self)
        return;
    // A cell the user moves to opens as usual, also after a rest; not one
    // the code placed and asked to rest while the move ran (the line the
    // edit was on gone, the cursor on a line the user did not choose).
    if (m_rests == rests && (m_grid.ActiveCol() != oldCol || m_grid.ActiveRow() != oldRow))
        cellLeftByUser();
    settle();
}

// --- editing ---------------------------------------------------------------------------------

bool SpreadEntry::beginEdit(EditStart start, const QString &typed)
{
    const int col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
    if (isEditing() || !m_grid.editableCell(col, row))
        return false;
    QPointer<SpreadEntry> self(this);
    cellOpened();
    m_editCol = col;
    m_editRow = row;
    m_editOrig = m_model->text(col, row);
    m_comboChosen = false;
    {
        Busy busy(*this);
        m_grid.reportEditMode(col, row, 1, false);
    }
    if (!self)
        return false;
    if (!isEditing() || m_editCol != col || m_editRow != row)
        return false;   // the handler ended it (it moved the cursor or reloaded)
    if (!m_grid.validCell(col, row)) {
        cellClosed();
        Busy busy(*this);
        m_grid.reportEditMode(col, row, 0, false);
        return false;
    }
    m_editOrig = m_model->text(col, row);
    openEditor(start, typed);
    return true;
}

void SpreadEntry::openEditor(EditStart start, const QString &typed)
{
    const int col = m_editCol, row = m_editRow;
    const SpreadCellFormat format = m_model->cellFormat(col, row);
    QFont f = m_view.font();
    if (m_model->fontSize(col, row) > 0)
        f.setPointSizeF(m_model->fontSize(col, row));
    f.setBold(m_model->isBold(col, row));
    switch (format.type) {
    case SpreadCellType::CheckBox:
    case SpreadCellType::Static:
        m_editor = nullptr;
        return;
    case SpreadCellType::ComboBox:
        m_comboEditor->blockSignals(true);
        m_comboEditor->clear();
        m_comboEditor->addItems(format.items);
        m_comboEditor->setCurrentIndex(m_model->comboIndex(col, row));
        m_comboEditor->blockSignals(false);
        m_comboEditor->setFont(f);
        m_editor = m_comboEditor;
        break;
    default: {
        m_lineEditor->setValidator(nullptr);
        // A number cell takes digits only: no composed text either.
        m_lineEditor->setAttribute(Qt::WA_InputMethodEnabled, !isNumeric(format.type));
        if (isNumeric(format.type)) {
            const QString pattern = format.decimals > 0 ? uR"(^-?[0-9,]*(\.[0-9]{0,%1})?$)"_s.arg(format.decimals)
                                                        : uR"(^-?[0-9,]*$)"_s;
            m_lineEditor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_lineEditor));
        }
        m_lineEditor->setFont(f);
        m_lineEditor->setAlignment(m_model->alignment(col, row) & Qt::AlignHorizontal_Mask);
        if (start == EditStart::WithText)
            m_lineEditor->setText(typed);
        else
            m_lineEditor->setText(m_editOrig);
        if (start == EditStart::Select && m_grid.EditModeReplace())
            m_lineEditor->selectAll();
        else
            m_lineEditor->end(false);
        // Opened with what was typed, or with F2 to edit the text in place:
        // the caret is the user's from the start.
        m_caretByUser = start != EditStart::Select;
        m_editor = m_lineEditor;
        break;
    }
    }
    positionEditor();
    m_editor->show();
    if (m_composingInGrid)
        return;   // the grid keeps the keyboard (see inputMethod)
    m_internalFocus = true;
    const bool focusHere = m_grid.hasFocusWithin() || start == EditStart::WithText;
    // Focus given to the grid goes straight to the editor (a bounce through
    // the grid would cost the editor its selection).
    m_view.setFocusProxy(m_editor);
    if (focusHere)
        m_editor->setFocus(Qt::OtherFocusReason);
    m_internalFocus = false;
}

void SpreadEntry::positionEditor()
{
    if (!m_editor || !isEditing())
        return;
    if (!m_grid.validCell(m_editCol, m_editRow))
        return;
    const QRect r = m_view.visualRect(m_grid.indexOf(m_editCol, m_editRow));
    m_editor->setGeometry(r.adjusted(1, 1, -1, -1));
}

void SpreadEntry::closeEditor()
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    m_editor = nullptr;
    m_editPreedit.clear();
    m_internalFocus = true;
    m_view.setFocusProxy(nullptr);
    // Also when another window (a modal list) has the focus now: the editor
    // is still the one its window gives the focus back to, and a hidden one
    // would pass it on to the next control (the totals row under the grid).
    if (editor->hasFocus() || m_view.window()->focusWidget() == editor)
        m_view.setFocus(Qt::OtherFocusReason);
    editor->hide();
    m_internalFocus = false;
}

// Ends the edit: the typed value goes into the cell, then EditMode mode 0.
bool SpreadEntry::endEdit(bool commit)
{
    if (!isEditing())
        return false;
    const int col = m_editCol, row = m_editRow;
    QWidget *editor = m_editor;
    const QString typed = editor == m_lineEditor ? m_lineEditor->text() : QString();
    if (m_comboEditor->view()->isVisible())
        m_comboEditor->hidePopup();
    closeEditor();
    cellClosed();

    bool changed = false;
    std::optional<ErrInfo> refusal;
    if (!m_grid.validCell(col, row)) {
        commit = false;
    } else if (editor == m_lineEditor && commit) {
        const SpreadCellFormat format = m_model->cellFormat(col, row);
        QString value = typed;
        bool accepted = true;
        if (isNumeric(format.type) && value.trimmed().isEmpty()) {
            // An emptied number cell is no number: it keeps the one it had.
            accepted = m_editOrig.trimmed().isEmpty();
        } else if (isNumeric(format.type)) {
            refusal = numberRefusal(value, format);
            accepted = !refusal;
        } else if (format.type == SpreadCellType::Date && !value.trimmed().isEmpty()) {
            const QDate d = readDate(value);
            accepted = d.isValid();
            if (accepted)
                value = d.toString(u"yyyy-MM-dd"_s);
        }
        if (accepted) {
            m_model->setText(col, row, value);
            changed = m_model->text(col, row) != m_editOrig;
            if (!changed)
                m_model->setText(col, row, m_editOrig);   // keep the exact old form
        }
    } else if (editor != m_lineEditor) {
        // Ticked or chosen already; a check cell compares ticked with ticked.
        if (m_model->cellType(col, row) == SpreadCellType::CheckBox)
            changed = m_model->isChecked(col, row) != (m_editOrig == u"1"_s);
        else
            changed = m_model->text(col, row) != m_editOrig;
    }
    QPointer<SpreadEntry> self(this);
    if (changed && editor == m_lineEditor) {
        Busy busy(*this);
        m_grid.reportChange(col, row);
        if (!self)
            return changed;
        m_model->recalc();
    }
    if (!self)
        return changed;
    if (refusal) {
        // The cell keeps the figure it had; the user learns why the one
        // typed did not go in, as a write the records refuse is told.
        Busy busy(*this);
        MsgError(u"자료를 수정하는 중 오류가 발생했습니다."_s, *refusal);
        if (!self)
            return changed;
    }
    Busy busy(*this);
    m_grid.reportEditMode(col, row, 0, changed);
    return changed;
}

void SpreadEntry::rowsMoved(int row)
{
    // Rows from `row` down have moved: the cell being edited now holds
    // another row's value (or none), so the typed text has nowhere to go.
    if (!isEditing() || row < 1 || m_editRow < row)
        return;
    dropEdit();
}

void SpreadEntry::rowsCutAfter(int lastRow)
{
    // The row being edited is gone: whatever row takes its number later (a
    // reload fills the grid anew) must not receive the text typed into it.
    if (isEditing() && m_editRow > lastRow)
        rowsMoved(m_editRow);
}

void SpreadEntry::cellsChanged()
{
    if (!isEditing() || m_grid.validCell(m_editCol, m_editRow))
        return;
    // The cell being edited is gone; its edit ends without a value.
    const int col = m_editCol, row = m_editRow;
    dropEdit();
    Busy busy(*this);
    m_grid.reportEditMode(col, row, 0, false);
}

// Closes the editor without a value and without events.
void SpreadEntry::dropEdit()
{
    closeEditor();
    cellDropped();
}

void SpreadEntry::cellWritten(int col, int row)
{
    if (!isEditing() || col != m_editCol || row != m_editRow)
        return;
    // Written by the program, not typed: the edit starts again from it.
    m_editOrig = m_model->text(col, row);
    if (m_editor == m_lineEditor) {
        m_lineEditor->setText(m_editOrig);
        m_caretByUser = false;
        // As when the cell opened: what is typed next replaces it.
        if (m_grid.EditModeReplace())
            m_lineEditor->selectAll();
    } else if (m_editor == m_comboEditor)
        m_comboEditor->setCurrentIndex(m_model->comboIndex(col, row));
}

void SpreadEntry::cellsWritten()
{
    if (isEditing() && m_grid.validCell(m_editCol, m_editRow))
        cellWritten(m_editCol, m_editRow);
}

void SpreadEntry::setEditorFont(const QFont &font)
{
    if (m_editor)
        m_editor->setFont(font);
}

void SpreadEntry::setLineEditorBase(const QColor &color)
{
    QPalette editors = m_lineEditor->palette();
    editors.setColor(QPalette::Base, color);
    m_lineEditor->setPalette(editors);
}

void SpreadEntry::revertEdit()
{
    if (!isEditing())
        return;
    if (m_editor == m_lineEditor) {
        m_lineEditor->setText(m_editOrig);
        m_lineEditor->selectAll();
        m_caretByUser = false;
    } else if (m_editor == m_comboEditor || !m_editor) {
        m_model->setText(m_editCol, m_editRow, m_editOrig);
        if (m_editor == m_comboEditor)
            m_comboEditor->setCurrentIndex(m_model->comboIndex(m_editCol, m_editRow));
    }
}

void SpreadEntry::toggleCheck()
{
    const int col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
    if (!m_grid.editableCell(col, row) || m_model->cellType(col, row) != SpreadCellType::CheckBox)
        return;
    QPointer<SpreadEntry> self(this);
    if (!isEditing() && !beginEdit(EditStart::KeepText))
        return;
    if (!self || !isEditing() || m_editCol != col || m_editRow != row)
        return;
    const bool ticked = !m_model->isChecked(col, row);
    m_model->setText(col, row, ticked ? u"1"_s : u"0"_s);
    Busy busy(*this);
    m_grid.reportChange(col, row);
    if (!self)
        return;
    m_model->recalc();
    if (!self)
        return;
    // A tick is the whole of a check cell's edit: nothing more is typed
    // into it, so its edit ends with it and the cell is left as ticked (an
    // entry grid stores it now, not once the cursor leaves the cell). What
    // the tick sets off then finds it as left: stored, or refused and
    // unticked again.
    if (isEditing() && m_editCol == col && m_editRow == row) {
        endEdit(true);
        if (!self)
            return;
    }
    m_grid.reportButtonClicked(col, row, ticked ? 1 : 0);
}

void SpreadEntry::openComboList()
{
    const int col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
    if (!m_grid.editableCell(col, row) || m_model->cellType(col, row) != SpreadCellType::ComboBox)
        return;
    QPointer<SpreadEntry> self(this);
    if (!isEditing() && !beginEdit(EditStart::KeepText))
        return;
    if (!self || m_editor != m_comboEditor)
        return;
    m_comboEditor->showPopup();
}

void SpreadEntry::onComboActivated(int index)
{
    if (!isEditing() || m_editor != m_comboEditor || index < 0)
        return;
    const int col = m_editCol, row = m_editRow;
    const QString before = m_model->text(col, row);
    m_model->setComboIndex(col, row, index);
    if (m_model->text(col, row) == before)
        return;
    m_comboChosen = true;
    QPointer<SpreadEntry> self(this);
    Busy busy(*this);
    m_grid.reportChange(col, row);
    if (!self)
        return;
    m_grid.reportComboSelChange(col, row);
}

void SpreadEntry::onComboClosed()
{
    if (!isEditing() || m_editor != m_comboEditor)
        return;
    const int col = m_editCol, row = m_editRow;
    QTimer::singleShot(0, this, [this, col, row] {
        // Reported after the list has gone (and after the choice, which the
        // list reports after closing), so a handler may open a dialog.
        const bool chosen = m_comboChosen;
        m_comboChosen = false;
        Busy busy(*this);
        m_grid.reportComboCloseUp(col, row, chosen);
    });
}

// Starts editing the active cell of an entry grid that has the focus; a
// handler that moves the cursor in EditMode mode 1 sends it round again.
void SpreadEntry::settle()
{
    if (m_busy || m_settleDepth > 0)
        return;
    ++m_settleDepth;
    QPointer<SpreadEntry> self(this);
    for (int round = 0; round < 8 && self; ++round) {
        if (!m_grid.EditModePermanent() || isEditing() || cellResting() || !m_grid.hasFocusWithin() || !m_grid.editableCell(m_grid.ActiveCol(), m_grid.ActiveRow()))
            break;
        const quint64 placements = m_placements;
        const SpreadCellType type = m_model->cellType(m_grid.ActiveCol(), m_grid.ActiveRow());
        if (type == SpreadCellType::ComboBox || type == SpreadCellType::CheckBox) {
            beginEdit(EditStart::KeepText);
        } else {
            beginEdit(EditStart::Select);
        }
        if (!self || m_placements == placements)
            break;
    }
    if (self)
        --m_settleDepth;
}

void SpreadEntry::settleLater()
{
    if (m_settlePending)
        return;
    m_settlePending = true;
    QTimer::singleShot(0, this, [this] {
        m_settlePending = false;
        settle();
    });
}

// --- what the window and the code ask for -----------------------------------------------------

bool SpreadEntry::endEditNow()
{
    if (!isEditing() || m_busy)
        return false;
    if (endOpenEdit())
        settle();
    return true;
}

bool SpreadEntry::endOpenEdit()
{
    if (!isEditing())
        return true;
    QPointer<SpreadEntry> self(this);
    {
        Busy busy(*this);
        endEdit(true);
    }
    return !self.isNull();
}

void SpreadEntry::endEditForKey()
{
    m_keyRow = m_grid.ActiveRow();
    endEditNow();
}

int SpreadEntry::rowBeforeKey() const
{
    return m_keyRow > 0 ? m_keyRow : m_grid.ActiveRow();
}

void SpreadEntry::rest()
{
    ++m_rests;
    // Also from the handler of a key typed in the editor: the edit ends
    // before a window the caller opens takes the focus.
    if (!endOpenEdit())
        return;
    // An editor is open again here in one way only. The handlers of that end
    // ran inside the Busy, where nothing opens one (every way to beginEdit
    // waits for m_busy to fall to 0); but when the Busy was the outermost and
    // a window a handler opened left the focus nowhere, its end gives the
    // focus back to the grid, and a grid still waiting for it after an
    // earlier modal window (m_awaitFocus) settles at once. That edit stays
    // open; the rest holds once it ends (CellState::EditingToFrame).
    cellRested();
}

// --- the cell's state ----------------------------------------------------------------------------

// An editor opens (beginEdit, which no open edit reaches): a rest or a drop
// before it is over.
void SpreadEntry::cellOpened()
{
    m_cell = CellState::Editing;
}

// The edit ends, with its value or without: the cell opens again when the
// grid settles, unless a rest was asked for meanwhile.
void SpreadEntry::cellClosed()
{
    switch (m_cell) {
    case CellState::Editing:
        m_cell = CellState::Open;
        break;
    case CellState::EditingToFrame:
        m_cell = CellState::Framed;
        break;
    case CellState::Open:
    case CellState::Framed:
    case CellState::Dropped:
    case CellState::FramedAfterDrop:
        break;   // no edit to end
    }
}

// The edit is dropped without a value as its rows went (only an open one
// is): the next placement must not take the cell for one the user framed.
void SpreadEntry::cellDropped()
{
    switch (m_cell) {
    case CellState::Open:
    case CellState::Editing:
        m_cell = CellState::Dropped;
        break;
    case CellState::Framed:
    case CellState::EditingToFrame:
        m_cell = CellState::FramedAfterDrop;
        break;
    case CellState::Dropped:
    case CellState::FramedAfterDrop:
        break;
    }
}

// The code asks for a rest (rest()), or the keys go to another window from
// a framed cell (focusChanged): no editor opens by itself until the user
// asks. A drop before it is still known to the next placement.
void SpreadEntry::cellRested()
{
    switch (m_cell) {
    case CellState::Open:
        m_cell = CellState::Framed;
        break;
    case CellState::Dropped:
        m_cell = CellState::FramedAfterDrop;
        break;
    case CellState::Editing:
        m_cell = CellState::EditingToFrame;   // see rest()
        break;
    case CellState::Framed:
    case CellState::FramedAfterDrop:
    case CellState::EditingToFrame:
        break;
    }
}

// The code places the cursor (cursorPlaced). withKeys: the grid has the keys
// and no handler of it runs, so the cell placed is framed when the user left
// the cell before framed, open otherwise; without them the grid comes back
// as it went. A drop is forgotten either way: it spoke of the cell before.
void SpreadEntry::cellPlacedByCode(bool withKeys)
{
    switch (m_cell) {
    case CellState::Open:
    case CellState::Framed:
        if (withKeys)
            m_cell = cellFramed() ? CellState::Framed : CellState::Open;
        break;
    case CellState::Dropped:
        m_cell = CellState::Open;
        break;
    case CellState::FramedAfterDrop:
        // The cell was open when its edit went, not framed by the user.
        m_cell = withKeys ? CellState::Open : CellState::Framed;
        break;
    case CellState::Editing:
        break;   // the edit ends in cursorPlaced when the cell placed is another
    case CellState::EditingToFrame:
        if (withKeys)
            m_cell = CellState::Editing;   // an open cell, not a framed one
        break;
    }
}

// The user moved the cursor to another cell (navigateTo): it opens as usual,
// also after a rest.
void SpreadEntry::cellLeftByUser()
{
    switch (m_cell) {
    case CellState::Framed:
        m_cell = CellState::Open;
        break;
    case CellState::FramedAfterDrop:
        m_cell = CellState::Dropped;
        break;
    case CellState::EditingToFrame:
        m_cell = CellState::Editing;
        break;
    case CellState::Open:
    case CellState::Editing:
    case CellState::Dropped:
        break;
    }
}

bool SpreadEntry::cellResting() const
{
    return m_cell == CellState::Framed || m_cell == CellState::FramedAfterDrop || m_cell == CellState::EditingToFrame;
}

// A FRAMED CELL (SpreadGrid.h) is opened by the user only. Anything else
// that would open one is seen at one of two moments: the program places the
// cursor, or the keys go to another window (a dialog, a question, a
// preview) and come back from it. At either moment a cell the user left
// framed keeps the grid at rest, so that neither the cell placed nor the
// grid getting the keys back opens an editor; the user's typing, F2, click
// or move ends the rest.
bool SpreadEntry::cellFramed() const
{
    // A cell with no editor open. Not inside a handler of the grid: its cell
    // logic has just ended an edit the user was typing, and the cell it
    // places opens as ever. Nor an edit the grid dropped as its rows went (a
    // list loaded again): that cell was open, not framed.
    return (m_cell == CellState::Open || m_cell == CellState::Framed) && !m_busy && !m_settlePending
           && m_grid.EditModePermanent() && m_grid.editableCell(m_grid.ActiveCol(), m_grid.ActiveRow());
}

void SpreadEntry::cursorPlaced(int col, int row)
{
    ++m_placements;
    // Placed while the grid has the keys: after a framed cell the cell placed
    // is framed too, else it opens as ever. Placed while another window has
    // them, the grid comes back as it went.
    cellPlacedByCode(!m_busy && m_grid.hasFocusWithin());
    if (isEditing() && (col != m_editCol || row != m_editRow)) {
        Busy busy(*this);
        endEdit(true);
    }
}

// --- focus --------------------------------------------------------------------------------------

void SpreadEntry::focusIn()
{
    if (isEditing() && m_editor && !m_internalFocus) {
        m_internalFocus = true;
        m_editor->setFocus(Qt::OtherFocusReason);
        m_internalFocus = false;
    }
}

void SpreadEntry::focusChanged(QWidget *old, QWidget *now)
{
    if (m_internalFocus)
        return;
    const bool wasIn = old && (old == &m_view || m_view.isAncestorOf(old));
    const bool isIn = now && (now == &m_view || m_view.isAncestorOf(now));
    if (wasIn && !isIn) {
        m_view.viewport()->update();
        // The keys go to another window, or to the window's menus (Alt with
        // a menu's letter puts the focus into its menu bar).
        if ((!now || now->window() != m_view.window() || qobject_cast<QMenuBar *>(now)) && cellFramed())
            cellRested();   // see cellFramed
        if (!now || QApplication::activePopupWidget() || m_busy || !isEditing())
            return;
        if (m_comboEditor->view()->isVisible())
            return;
        Busy busy(*this);
        endEdit(true);
    } else if (!wasIn && isIn) {
        if (m_awaitFocus) {
            // Back from a modal window: edit again, then the keys typed ahead.
            m_awaitFocus = false;
            settle();
            if (!m_pendingTyped.empty())
                QTimer::singleShot(0, this, &SpreadEntry::replayTyped);
            return;
        }
        // After the event that brought the focus (a click goes to its cell first).
        settleLater();
    }
}

// --- mouse ----------------------------------------------------------------------------------------

void SpreadEntry::mousePress(QMouseEvent *event)
{
    m_pressButton = Qt::NoButton;
    if (m_busy)
        return;
    const QModelIndex index = m_view.indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    m_pressCol = col;
    m_pressRow = row;
    m_pressButton = event->button();
    if (event->button() != Qt::LeftButton)
        return;
    QPointer<SpreadEntry> self(this);
    if (!m_grid.hasFocusWithin()) {
        m_internalFocus = true;
        m_view.setFocus(Qt::MouseFocusReason);
        m_internalFocus = false;
    }
    const bool same = col == m_grid.ActiveCol() && row == m_grid.ActiveRow();
    if (!same) {
        m_mouseMove = true;
        navigateTo(col, row);
        m_mouseMove = false;
    }
    if (!self || m_grid.ActiveCol() != col || m_grid.ActiveRow() != row)
        return;
    if (!m_grid.editableCell(col, row)) {
        settle();
        return;
    }
    const SpreadCellType type = m_model->cellType(col, row);
    if (type == SpreadCellType::CheckBox)
        toggleCheck();
    else if (type == SpreadCellType::ComboBox && (same || m_grid.EditModePermanent()))
        openComboList();
    else if (same && !isEditing())
        beginEdit(EditStart::Select);   // see clickKeepsWholeText
    else
        settle();
}

void SpreadEntry::mouseRelease(QMouseEvent *event)
{
    const QModelIndex index = m_view.indexAt(event->position().toPoint());
    const Qt::MouseButton pressed = m_pressButton;
    m_pressButton = Qt::NoButton;
    if (!index.isValid() || m_busy || pressed != event->button())
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    Busy busy(*this);
    if (event->button() == Qt::LeftButton && col == m_pressCol && row == m_pressRow)
        m_grid.reportClick(col, row);
    else if (event->button() == Qt::RightButton)
        m_grid.reportRightClick(col, row);
}

void SpreadEntry::mouseDoubleClick(QMouseEvent *event)
{
    if (m_busy)
        return;
    const QModelIndex index = m_view.indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    QPointer<SpreadEntry> self(this);
    if (col != m_grid.ActiveCol() || row != m_grid.ActiveRow()) {
        // The second press of a quick double click on a cell the cursor is
        // not on (it moved since the first): a click on that cell first.
        mousePress(event);
        if (!self || m_grid.ActiveCol() != col || m_grid.ActiveRow() != row)
            return;
    }
    m_pressCol = col;
    m_pressRow = row;
    m_pressButton = Qt::LeftButton;
    {
        Busy busy(*this);
        m_grid.reportDblClick(col, row);
    }
    if (!self)
        return;
    const SpreadCellType type = m_model->cellType(col, row);
    if (col == m_grid.ActiveCol() && row == m_grid.ActiveRow() && !isEditing() && m_grid.editableCell(col, row)
        && type != SpreadCellType::CheckBox && type != SpreadCellType::ComboBox)
        beginEdit(EditStart::Select);   // see clickKeepsWholeText
}

bool SpreadEntry::takesComposition() const
{
    const int col = m_grid.ActiveCol(), row = m_grid.ActiveRow();
    if (!m_grid.editableCell(col, row))
        return false;
    const SpreadCellType type = m_model->cellType(col, row);
    return type == SpreadCellType::Edit || type == SpreadCellType::Date;
}

void SpreadEntry::inputMethod(QInputMethodEvent *event)
{
    // Never the item view's own handling: its keyboard search would move
    // the cursor to a row that begins with the text. Composed while a
    // sequence runs (the cell to come not placed yet), it waits for its end
    // as a key typed then does.
    if (m_busy) {
        deferComposition(event);
        return;
    }
    if (!takesComposition())
        return;
    // Only text starts an edit: an input method that merely clears its
    // composition (after Esc ended the edit) opens nothing.
    const bool typing = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    if (!isEditing() && typing) {
        // The first key on a cell with no editor open went to the input
        // method, which composes in the grid. The editor opens with that
        // composition, and the grid keeps the keyboard until the edit ends:
        // the focus moving now would make the input method drop (commit
        // half-made) the syllable it is composing, and the next key would
        // start a new one.
        m_composingInGrid = true;
        beginEdit(m_grid.EditModeReplace() ? EditStart::WithText : EditStart::KeepText, QString());
        m_composingInGrid = false;
    }
    if (isEditing() && m_editor == m_lineEditor)
        QCoreApplication::sendEvent(m_lineEditor, event);
}

QVariant SpreadEntry::composingQuery(Qt::InputMethodQuery query) const
{
    // An editor that is open while the grid holds the keyboard answers for
    // the grid: its text, caret and place are where the composition goes.
    if (!isEditing() || m_editor != m_lineEditor || !m_lineEditor->isVisible() || m_lineEditor->hasFocus())
        return QVariant();
    QVariant value = m_lineEditor->inputMethodQuery(query);
    const QPointF offset = m_lineEditor->mapTo(&m_view, QPoint(0, 0));
    switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
    case Qt::ImInputItemClipRectangle:
        return value.toRectF().translated(offset);
    default:
        return value;
    }
}

// --- events of the editors ---------------------------------------------------------------------

QString SpreadEntry::editText(int col, int row) const
{
    if (isEditing() && m_editor == m_lineEditor && col == m_editCol && row == m_editRow)
        return m_lineEditor->text() + m_editPreedit;
    return m_model->text(col, row);
}

// A CLICK ON A CELL'S TEXT. Typing into a cell of an entry grid replaces
// its text (EditModeReplace), however its editor was opened. Every editor a
// click opens - on the cell the cursor frames (after Esc, a dialog, a
// refused edit), on another cell, by a double click - opens as the program
// opens one, its text selected whole (mousePress, mouseDoubleClick); and a
// click on an open editor selects its text whole again, for as long as the
// caret is not the user's. Qt's own editor would put the caret where the
// click fell, and the digits typed next would go before or after the
// figure (12,000 and `0` making 120,000, a 0 and `-2000` making "02000").
// The caret is the user's once he has typed there, or moved the caret with
// a key, or opened the cell with F2 to edit its text in place
// (m_caretByUser): from then on a click places the caret as usual.
bool SpreadEntry::clickKeepsWholeText(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_clickKeptWhole = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_caretByUser
                           && m_grid.EditModeReplace();
        if (m_clickKeptWhole)
            m_lineEditor->selectAll();
        return m_clickKeptWhole;
    case QEvent::MouseMove:
        // Nor does the hand's slight move while the button is down select
        // a part of it.
        return m_clickKeptWhole;
    case QEvent::MouseButtonRelease:
        return std::exchange(m_clickKeptWhole, false);
    default:
        return false;
    }
}

bool SpreadEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEditor && clickKeepsWholeText(event))
        return true;
    if (watched == m_lineEditor && event->type() == QEvent::InputMethod)
        m_editPreedit = static_cast<QInputMethodEvent *>(event)->preeditString();
    if (watched == m_lineEditor || watched == m_comboEditor) {
        if (event->type() == QEvent::KeyPress) {
            // The grid sees the key first; then the editor gets it here, so
            // that a key the editor ignores never reaches the grid twice.
            auto *key = static_cast<QKeyEvent *>(event);
            if (!handleKey(key) && isEditing() && m_editor)
                passToEditor(m_editor, key);
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}
