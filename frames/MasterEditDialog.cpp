#include "frames/MasterEditDialog.h"

#include "frames/EditBoxes.h"
#include "records/writeunit/FailedReads.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modFloatMsg.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MasterEditDialog::MasterEditDialog(QWidget *parent, const QString &name, const QString &continueCaption)
    : QDialog(parent)
{
    setObjectName(name);
    m_chkContinueAdd = new QCheckBox(continueCaption, this);
    m_chkContinueAdd->setObjectName(u"ChkContinueAdd"_s);
    m_btnSave = MakeButton(this, u"btnSave"_s, u"저장(F2)"_s);
    m_btnClose = MakeButton(this, u"btnClose"_s, u"닫기(&C)"_s);
    m_pnlHelp = new QLabel(this);
    m_pnlHelp->setObjectName(u"pnlHelp"_s);
    SetKeyHelp(m_pnlHelp, formEdit, false);
    connect(m_btnSave, &QPushButton::clicked, this, &MasterEditDialog::Save);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

MasterEditDialog::~MasterEditDialog()
{
    m_callForm.clear();
}

void MasterEditDialog::setMode(int mode)
{
    m_mode = mode;
    const QString caption = modeCaption(mode);
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

QString MasterEditDialog::modeCaption(int mode) const
{
    if (mode == 1)
        return m_addCaption;
    if (mode == 2)
        return m_editCaption;
    return QString();
}

void MasterEditDialog::setUpDialog(const QString &title, const QString &addCaption, const QString &editCaption)
{
    setWindowTitle(title);
    setWindowFlags(kFixedDialogFlags);
    m_addCaption = addCaption;
    m_editCaption = editCaption;
}

QGridLayout *MasterEditDialog::makeInputPanel(const QString &name, int columns)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    auto *grid = new QGridLayout(panel);
    m_chkContinueAdd->setParent(panel);
    grid->addWidget(m_chkContinueAdd, 0, 0, 1, columns);
    return grid;
}

QVBoxLayout *MasterEditDialog::layOut(QWidget *inputs, QWidget *leading)
{
    auto *buttons = new QHBoxLayout;
    if (leading)
        buttons->addWidget(leading);
    buttons->addWidget(m_pnlHelp, 1);
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(inputs);
    layout->addLayout(buttons);
    return layout;
}

QWidget *MasterEditDialog::firstInput() const
{
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() == this && !qobject_cast<QAbstractButton *>(w) && (w->focusPolicy() & Qt::TabFocus)
            && w->isEnabled() && w->isVisibleTo(this))
            return w;
    }
    return nullptr;
}

void MasterEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // What the opener made of a new record's form, before the user types.
    if (m_mode == 1 && !event->spontaneous())
        keepNewForm();
    // The continue-adding box is made before the inputs, so it leads the
    // tab order: the cursor goes past it into the first input, where the
    // user's first key belongs.
    QWidget *focus = focusWidget();
    if (!focus || qobject_cast<QAbstractButton *>(focus)) {
        if (QWidget *first = firstInput())
            first->setFocus(Qt::OtherFocusReason);
    }
}

void MasterEditDialog::setCCode(int code)
{
    hideContinueAdd();
    const FailedReads failed;
    loadRecord(code);
    if (failed.any())
        refuseOpening();
}

int MasterEditDialog::exec()
{
    if (m_unread)
        return QDialog::Rejected;
    // What the dialog was given (a name carried over from the grid that
    // opened it, its copy in the short name, a stored value) meets its
    // box's length rule before the dialog takes any input: told, then cut.
    // Left for the first leave of its box, the message would come under a
    // click into another box and take the keys typed after that click.
    fitTextsToTheirBoxes();
    return QDialog::exec();
}

void MasterEditDialog::setContinueAdd(bool on)
{
    m_chkContinueAdd->setChecked(on);
}

void MasterEditDialog::hideContinueAdd()
{
    m_chkContinueAdd->setVisible(false);
    m_chkContinueAdd->setChecked(false);
}

bool MasterEditDialog::leaveFocusedInput()
{
    QWidget *input = focusWidget();
    if (!input || input == this || input->window() != this)
        return true;
    if (auto *box = qobject_cast<HCText *>(input))
        box->RunLeaveRules();
    return afterLeave(input);
}

void MasterEditDialog::fitTextsToTheirBoxes()
{
    // A text the cursor never passed through (what the dialog was given,
    // or what it wrote itself, such as a postal search's address) meets
    // its box's length rule as a typed one does: told, then cut; never
    // stored cut without a word, nor refused by its column.
    for (HCText *box : findChildren<HCText *>()) {
        if (box->window() == this && box->isEnabled() && !box->Locked() && box->PastMaxLength())
            box->RunLeaveRules();
    }
}

void MasterEditDialog::Save()
{
    if (m_unread || !leaveFocusedInput())
        return;
    fitTextsToTheirBoxes();
    if (!checkRequiredInputs())
        return;
    copyToRecord();
    const bool bAdd = m_mode == 1;
    if (!saveRecord(bAdd))
        return;
    if (m_callForm)
        notifyCaller(m_callForm, bAdd);
    ShowFloatMsg(u"자료가 저장되었습니다."_s, 500, 1, 0x00FFFF00);
    if (m_chkContinueAdd->isChecked()) {
        // The next record starts from the form a new one shows, nothing of
        // the last one's kept (a unit, a tick, a date, a fee).
        restoreNewForm();
        clearInput();
    } else {
        accept();
    }
}

namespace {

// A control that is part of another input: a combo box's line edit, a
// grid's cell editor, a spin box's text.
bool partOfAnotherInput(const QWidget *w, const QWidget *dialog)
{
    for (const QWidget *p = w->parentWidget(); p && p != dialog; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractItemView *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    }
    return false;
}

} // namespace

void MasterEditDialog::keepNewForm()
{
    m_newForm.clear();
    // In the order the inputs were made, so that one whose change clears
    // another (a postal code its address) comes before it.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->window() != this || w == m_chkContinueAdd || partOfAnotherInput(w, this))
            continue;
        QVariant value;
        if (auto *box = qobject_cast<HCText *>(w)) {
            if (box->Locked())
                continue;
            value = box->Text();
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->isReadOnly())
                continue;
            value = edit->text();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->isCheckable())
                continue;
            value = button->isChecked();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            value = QVariantList{combo->currentIndex(), combo->currentText()};
        } else if (auto *grid = qobject_cast<SpreadGrid *>(w)) {
            QStringList cells;
            for (int row = 1; row <= grid->MaxRows(); ++row) {
                for (int col = 1; col <= grid->MaxCols(); ++col)
                    cells << grid->GetText(col, row);
            }
            value = cells;
        } else {
            continue;
        }
        m_newForm.append({w, value});
    }
}

void MasterEditDialog::restoreNewForm()
{
    for (const InputValue &kept : std::as_const(m_newForm)) {
        QWidget *w = kept.input;
        if (!w)
            continue;
        if (auto *box = qobject_cast<HCText *>(w)) {
            box->setText(kept.value.toString());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(kept.value.toString());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // An option of an exclusive set is given back by ticking the
            // one that was ticked.
            const bool exclusive = button->autoExclusive() || (button->group() && button->group()->exclusive());
            if (kept.value.toBool() || !exclusive)
                button->setChecked(kept.value.toBool());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const QVariantList state = kept.value.toList();
            combo->setCurrentIndex(state.value(0).toInt());
            if (combo->isEditable())
                combo->setEditText(state.value(1).toString());
        } else if (auto *grid = qobject_cast<SpreadGrid *>(w)) {
            const QStringList cells = kept.value.toStringList();
            qsizetype i = 0;
            for (int row = 1; row <= grid->MaxRows(); ++row) {
                for (int col = 1; col <= grid->MaxCols() && i < cells.size(); ++col)
                    grid->SetText(col, row, cells.at(i++));
            }
        }
    }
}

void MasterEditDialog::watchKeys()
{
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool MasterEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && widget != this) {
        // The control's own leave rules (trim, byte limit) first, then the
        // dialog's. Another window or a menu taking the focus is no leave.
        widget->removeEventFilter(this);
        QCoreApplication::sendEvent(widget, event);
        widget->installEventFilter(this);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            afterLeave(watched);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F2) {
        Save();
        return true;
    }
    if (previewKey(watched, key))
        return true;
    return QDialog::eventFilter(watched, event);
}
