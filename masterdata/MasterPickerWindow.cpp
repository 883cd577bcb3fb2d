#include "masterdata/MasterPickerWindow.h"

#include "screenkit/SpreadGrid.h"
#include "screenkit/keys/KeysAhead.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MasterPickerWindow::MasterPickerWindow(QWidget *parent, const QString &name, const QString &caption,
                                       const QString &noun, int designWidth, int designHeight)
    : MasterWindowBase(parent, name, noun, formPicker)
{
    setWindowTitle(caption);
    setWindowFlags(kFixedDialogFlags);
    setFixedSize(designWidth / kTwipsPerPixel, designHeight / kTwipsPerPixel);

    auto *label = new QLabel(u"검색"_s, this);
    label->setObjectName(u"SSPnlLabel0"_s);
    m_findLabel = label;
    auto *select = new QPushButton(u"선택(&S)"_s, this);
    m_btnSelect = select;
    select->setObjectName(u"btnSelect"_s);
    auto *add = new QPushButton(u"추가(F2)"_s, this);
    add->setObjectName(u"btnAdd"_s);
    m_btnAdd = add;
    auto *close = new QPushButton(u"닫기(&C)"_s, this);
    close->setObjectName(u"btnClose"_s);
    for (QPushButton *b : {select, add, close})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_txtFind, 1);
    top->addWidget(select);
    top->addWidget(add);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_spList, 1);
    layout->addWidget(m_pnlHelp);

    // The records' codes and names stay in sight while the cursor goes
    // from row to row, wherever its column lies (see showFromLeft).
    m_spList->SetRowMovesKeepAcross(true);

    connect(select, &QPushButton::clicked, this, &MasterPickerWindow::ChooseRow);
    connect(add, &QPushButton::clicked, this, [this] { ActionAdd(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    CenterForm(this, true);
}

void MasterPickerWindow::finishLoading()
{
    watchKeys();
}

int MasterPickerWindow::FindRecords(const QString &sFindString)
{
    m_txtFind->setText(sFindString);
    RefreshSheet();
    if (readFailed())
        return kSearchFailed;
    const int count = m_spList->MaxRows();
    if (count == 1)
        takeMatch(1);
    return count;
}

void MasterPickerWindow::setResult(int code, const QString &name)
{
    m_resultCode = code;
    m_resultName = name;
}

void MasterPickerWindow::takeMatch(int row)
{
    setResult(GetCellText(m_spList, 1, row).toInt(), GetCellText(m_spList, 2, row));
}

void MasterPickerWindow::takeChoice(int row)
{
    takeMatch(row);
}

void MasterPickerWindow::hideFindBox()
{
    for (QWidget *w : {m_findLabel, static_cast<QWidget *>(m_txtFind), static_cast<QWidget *>(m_btnAdd)})
        w->setVisible(false);
    setHasFindBox(false);
    SetKeyHelp(m_pnlHelp, formPicker, true);
}

void MasterPickerWindow::ChooseRow()
{
    const int row = m_spList->ActiveRow();
    if (row < 1 || row > m_spList->MaxRows()) {
        MsgInfo(u"리스트에서 "_s + noun() + u"을 선택하세요."_s);
        return;
    }
    takeChoice(row);
    accept();
}

void MasterPickerWindow::afterRefresh()
{
    m_typedIntoFind = false;
    if (!m_spList->isVisible())
        return;
    if (m_spList->MaxRows() > 0)
        m_spList->setFocus(Qt::OtherFocusReason);
    showFromLeft();
}

// A picker shows its rows from their left, the records' codes and names in
// sight, wherever its current cell lies (the product picker's, in its memo
// column past the grid's right edge, scrolls the grid to its end): when it
// opens, and after every search in it; the cursor moved from row to row
// then leaves it there (SpreadGrid::SetRowMovesKeepAcross).
void MasterPickerWindow::showFromLeft()
{
    QScrollBar *across = m_spList->horizontalScrollBar();
    across->setValue(across->minimum());
}

void MasterPickerWindow::showEvent(QShowEvent *event)
{
    MasterWindowBase::showEvent(event);
    // Its rows were loaded while the grid was still small.
    if (!event->spontaneous())
        if (m_spList->MaxRows() > 0)
        m_spList->setFocus(Qt::OtherFocusReason);
    showFromLeft();
}

bool MasterPickerWindow::typingGoesToFind() const
{
    if (!m_txtFind->isVisible() || !m_txtFind->isEnabled())
        return false;
    const int col = m_spList->ActiveCol(), row = m_spList->ActiveRow();
    return row < 1 || row > m_spList->MaxRows() || col < 1 || m_spList->IsLocked(col, row);
}

void MasterPickerWindow::startTypingIntoFind()
{
    if (!m_typedIntoFind)
        m_txtFind->selectAll();
    m_typedIntoFind = true;
}

bool MasterPickerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_spList && typedOnGrid(event))
        return true;
    if (m_typedIntoFind && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && inGrid(watched))
        m_typedIntoFind = false;
    return MasterWindowBase::eventFilter(watched, event);
}

// What is typed on the grid, as the find box's: the input method is told
// the grid takes text where the box does (so a Hangul word is composed,
// not passed on as Latin letters), and its text goes to the box, the grid
// keeping the keyboard while a syllable may still be composed (moving the
// focus then would cut it); a key that types goes to the box with the
// keyboard.
bool MasterPickerWindow::typedOnGrid(QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethodQuery: {
        if (!typingGoesToFind())
            return false;
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        const QPoint boxAt = m_spList->mapFromGlobal(m_txtFind->mapToGlobal(QPoint(0, 0)));
        for (quint32 bit = 1; bit != 0 && bit <= quint32(query->queries()); bit <<= 1) {
            const auto one = Qt::InputMethodQuery(bit);
            if (!(query->queries() & one))
                continue;
            QVariant value = one == Qt::ImEnabled ? QVariant(true) : m_txtFind->inputMethodQuery(one);
            if (value.typeId() == QMetaType::QRect)
                value = value.toRect().translated(boxAt);
            else if (value.typeId() == QMetaType::QRectF)
                value = value.toRectF().translated(boxAt);
            query->setValue(one, value);
        }
        return true;
    }
    case QEvent::InputMethod: {
        auto *composed = static_cast<QInputMethodEvent *>(event);
        const bool text = !composed->commitString().isEmpty() || !composed->preeditString().isEmpty();
        if (!m_typedIntoFind && (!text || !typingGoesToFind()))
            return false;
        startTypingIntoFind();
        QCoreApplication::sendEvent(m_txtFind, event);
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (m_typedIntoFind && enter) {
            // Searches what was typed, as Enter in the box does.
            m_txtFind->setFocus(Qt::OtherFocusReason);
            onFindEnter();
            return true;
        }
        const bool types = KeyTypesText(*key);
        // The space bar ticks a row unless a word is being typed.
        const bool space = key->key() == Qt::Key_Space;
        const bool erases = key->key() == Qt::Key_Backspace && m_typedIntoFind;
        if (((types && !space) || (space && m_typedIntoFind) || erases) && typingGoesToFind()) {
            const bool first = !m_typedIntoFind;
            startTypingIntoFind();
            // Nothing is being composed now (an input method hands a key
            // back only once it has given its text): the box takes the
            // keyboard (its whole text selected, as the first key replaces
            // it), then the key, behind what was typed before it.
            m_txtFind->setFocus(Qt::OtherFocusReason);
            if (!first)
                m_txtFind->end(false);
            QCoreApplication::sendEvent(m_txtFind, event);
            return true;
        }
        if (!types && !erases && key->key() != Qt::Key_Shift)
            m_typedIntoFind = false;
        return false;
    }
    default:
        return false;
    }
}

void MasterPickerWindow::onRowChosen()
{
    ChooseRow();
}

void MasterPickerWindow::onFindEnter()
{
    RefreshSheet();
}
