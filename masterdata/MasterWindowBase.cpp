/*
 * Holds what list and picker windows share: the grid m_spList, the find box m_txtFind and the
 * key-help label, all created here and laid out by the subclass. RefreshSheet fills the grid from
 * the subclass's loadRows and then calls afterRefresh. Add, edit and delete act on the code in
 * column 1 of the active row and open the registry's dialog for editDialogKind. rowForUpdate and
 * finishRowUpdate choose, and then show, the grid row to write after a save. Key handling is a
 * filter that watchKeys installs, which routes function keys and Enter to the subclass hooks.
 */
#include "masterdata/MasterWindowBase.h"

#include "screenkit/EntryBoxKeys.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

MasterWindowBase::MasterWindowBase(QWidget *parent, const QString &name, const QString &noun, int formKind)
    : QDialog(parent), m_noun(noun), m_formKind(formKind)
{
    setObjectName(name);
    m_spList = new SpreadGrid(this);
    m_spList->setObjectName(u"spList"_s);
    m_txtFind = new QLineEdit(this);
    m_txtFind->setObjectName(u"TxtFind"_s);
    m_txtFind->setToolTip(u"검색할 단어를 입력하세요."_s);
    InstallSelectOnFocus(m_txtFind);
    m_pnlHelp = new QLabel(this);
    m_pnlHelp->setObjectName(u"pnlHelp"_s);
    SetKeyHelp(m_pnlHelp, formKind, false);
    CommonSpreadDesign(m_spList, true, true, true, true, true);

    // Row 0 is the header row, so a double-click there chooses nothing.
    connect(m_spList, &SpreadGrid::DblClick, this, [this](int, int row) {
        if (row > 0)
            onRowChosen();
    });
}

// List entry i becomes grid column i+1, with its header written into row 0; three entries give
// MaxCols 3 and headers in columns 1 to 3. GetSelCode reads column 1 as the record code, and
// ActionDelete reads column 2 as the name.
void MasterWindowBase::defineColumns(const QList<MasterColumn> &columns)
{
    m_spList->SetMaxCols(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const int col = i + 1;
        m_spList->SetText(col, 0, columns[i].header);
        SetSpreadColType(m_spList, col, columns[i].field, columns[i].type);
        KeepColumnTextsWhole(m_spList, col);
    }
}

QWidget *MasterWindowBase::TxtFind() const
{
    return m_txtFind;
}

// Returns -1 for an empty grid, a cursor outside the data rows, or a column-1 text that is not a
// number. ActionEdit and ActionDelete test for that -1.
int MasterWindowBase::GetSelCode() const
{
    const int row = m_spList->ActiveRow();
    if (m_spList->MaxRows() < 1 || row < 1 || row > m_spList->MaxRows())
        return -1;
    bool ok = false;
    const int code = GetCellText(m_spList, 1, row).toInt(&ok);
    return ok ? code : -1;
}

void MasterWindowBase::RefreshSheet()
{
    {
        // The inner block ends the wait cursor before afterRefresh runs. Clearing the rows first
        // means a failed or empty read leaves an empty grid. A failed read (no optional) sets
        // m_readFailed, while an empty list counts as a success with zero rows. For 40 rows,
        // MaxRows becomes 40 and the cursor lands on cell 1,1.
        WaitCursor wait;
        m_spList->SetMaxRows(0);
        const std::optional<QList<QStringList>> rows = loadRows();
        m_readFailed = !rows;
        if (rows && !rows->isEmpty()) {
            m_spList->SetReDraw(false);
            m_spList->SetBlock(1, 1, *rows);
            m_spList->SetMaxRows(int(rows->size()));
            m_spList->SetReDraw(true);
            m_spList->SetActiveCell(1, 1);
        }
    }
    afterRefresh();
}

void MasterWindowBase::ActionAdd()
{
    // Mode 1 adds a record and mode 2 edits one; -1 stands for no code.
    openEditDialog(1, -1);
}

void MasterWindowBase::ActionEdit()
{
    const int code = GetSelCode();
    if (code == -1)
        MsgInfo(u"수정할 "_s + m_noun + u"을 선택하세요."_s);
    else
        openEditDialog(2, code);
    focusGrid();
}

void MasterWindowBase::ActionDelete()
{
    const int code = GetSelCode();
    if (code == -1) {
        MsgInfo(u"삭제할 "_s + m_noun + u"을 선택하세요."_s);
    } else if (AccessGranted(EditDialogName(editDialogKind()), QString(), this)) {
        const QString name = GetCellText(m_spList, 2, m_spList->ActiveRow());
        if (MsgYesNo(deleteQuestion(name), m_noun + u"삭제"_s, true) == vbYes && deleteRecord(code))
            DeleteSpreadRow(m_spList, kActiveCell, true, true);
    }
    focusGrid();
}

QString MasterWindowBase::deleteQuestion(const QString &name) const
{
    return u"["_s + name + u"] "_s + m_noun + u"을 정말로 삭제 하시겠습니까?"_s;
}

void MasterWindowBase::openEditDialog(int mode, int code)
{
    // Made through the access check: refused, there is none.
    QPointer<QDialog> dialog(CreateEditDialog(editDialogKind(), this));
    if (dialog) {
        // The dialog is this task's alone, whatever its own close setting.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // From here on, the dialog is deleted when the method returns.
        std::unique_ptr<QDialog> owned(dialog.data());
        if (auto *edit = dynamic_cast<IEditDialog *>(dialog.data())) {
            edit->setMode(mode);
            if (mode == 2)
                edit->setCCode(code);
            // The mode and code are set before the subclass hook sees the dialog, and the call
            // form is set last.
            prepareEditDialog(dialog, mode);
            edit->setCallForm(this);
        }
        dialog->exec();
        // If the dialog was destroyed while it ran, the QPointer reads null and the unique_ptr
        // lets go of it instead of deleting it a second time.
        if (!dialog)
            (void)owned.release();
    }
    focusGrid();
}

void MasterWindowBase::focusGrid()
{
    if (m_spList->isVisible())
        m_spList->setFocus(Qt::OtherFocusReason);
}

int MasterWindowBase::rowForUpdate(bool bAdd)
{
    // An edit rewrites the active row. An add grows the grid by one and returns the new last row,
    // for example 13 when there were 12.
    if (!bAdd)
        return m_spList->ActiveRow();
    const int row = m_spList->MaxRows() + 1;
    m_spList->SetMaxRows(row);
    return row;
}

void MasterWindowBase::finishRowUpdate(int row)
{
    if (row < 1)
        return;
    // Keeps the cursor's column when it has one, and uses column 1 otherwise.
    const int col = m_spList->ActiveCol() > 0 ? m_spList->ActiveCol() : 1;
    m_spList->SetActiveCell(col, row);
    m_spList->ShowCell(col, row, 9);
}

void MasterWindowBase::watchKeys()
{
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool MasterWindowBase::inGrid(QObject *watched) const
{
    // Walks up from watched and returns true for the grid or any widget inside it, stopping at
    // this window.
    for (QObject *o = watched; o; o = o->parent()) {
        if (o == m_spList)
            return true;
        if (o == this)
            break;
    }
    return false;
}

bool MasterWindowBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // A key the window handles stops here; any other travels on to the
    // control's parents, which pass it on the same way.
    auto *widget = qobject_cast<QWidget *>(watched);
    // A child dialog is its own window, so its keys pass through untouched even if it carries this
    // filter.
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);

    // Function keys are checked first, then previewKey, then Enter in the find box, then Enter on
    // a grid data row where enterChoosesRow allows it. An earlier step that takes the key ends the
    // chain.
    if (DoFormFuncKey(this, key->key(), m_formKind, m_hasFindBox))
        return true;
    if (previewKey(watched, key))
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && watched == m_txtFind) {
        onFindEnter();
        return true;
    }
    if (enter && inGrid(watched) && m_spList->ActiveRow() > 0 && enterChoosesRow()) {
        onRowChosen();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
