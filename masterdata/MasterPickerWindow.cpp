#include "masterdata/MasterPickerWindow.h"

#include "screenkit/SpreadGrid.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"

#include <QHBoxLayout>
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
    if (m_spList->MaxRows() > 0 && m_spList->isVisible())
        m_spList->setFocus(Qt::OtherFocusReason);
}

void MasterPickerWindow::showEvent(QShowEvent *event)
{
    MasterWindowBase::showEvent(event);
    // A picker opens at its left, the records' codes and names in sight,
    // wherever its current cell lies (the product picker's, in its memo
    // column past the grid's right edge, scrolled its grid to the end
    // while the grid was still small).
    if (!event->spontaneous()) {
        QScrollBar *across = m_spList->horizontalScrollBar();
        across->setValue(across->minimum());
    }
    if (m_spList->MaxRows() > 0)
        m_spList->setFocus(Qt::OtherFocusReason);
}

void MasterPickerWindow::onRowChosen()
{
    ChooseRow();
}

void MasterPickerWindow::onFindEnter()
{
    RefreshSheet();
}
