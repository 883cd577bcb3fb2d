/*
 * Builds one dialog for either code table, sale categories or customer levels, choosing the table,
 * texts, notes, size and button layout by kind, then fills the list from the table. Each list item
 * holds its code in Qt::UserRole. Every button writes to m_table at once, and the list is changed
 * to match only after the table reports success: add appends an item, edit renames one, delete
 * removes one.
 */
#include "masterdata/CodeTableAdmin.h"

#include "records/DbErrors.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modFloatMsg.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Notes shown above the list. The customer-level window skips indexes 1 and 3, so only the
// sale-category window shows all five.
const QString kNotes[5] = {
    u"- 한번 정해진 순서는 바꿀수 없으므로 신중히 검토후 등록 하세요."_s,
    u"- 삭제는 제일 마지막줄부터 가능함을 유의 하세요."_s,
    u"- 사이에 삽입기능은 지원하지 않습니다. 등록순서에 유의 하세요."_s,
    u"- 전표등에서 보여질 순서또한 아래와 같습니다.(가나다순 정렬 지원안됨)"_s,
    u"※ 절대로 네트워크를 통해 동시에 처리하지 마세요."_s,
};

// The platform's standard input box; an empty text for Cancel.
QString askName(QWidget *parent, const QString &prompt, const QString &defaultText)
{
    QInputDialog box(parent);
    box.setWindowTitle(g_sAppTitle);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // Cancel and an accepted empty text both come back empty, so callers treat either one as no
    // input.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

}

CodeTableAdmin::CodeTableAdmin(Kind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_table(kind == Kind::SaleType ? SaleTypeTable() : ClientLevelTable())
{
    const bool saleType = kind == Kind::SaleType;
    setObjectName(saleType ? u"FrmSTypeAdmin"_s : u"FrmCLevelAdmin"_s);
    setWindowTitle(saleType ? u"판매구분 관리"_s : u"고객등급 관리"_s);
    setWindowFlags(kFixedDialogFlags);
    // noun goes into the add and edit prompts. inUse is shown when the table refuses a delete
    // because the code is still in use.
    m_texts = saleType ? Texts{u"구분명"_s, u"해당 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s}
                       : Texts{u"등급명"_s, u"해당 자료가 고객관리등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s};

    auto *notes = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        if (!saleType && (i == 1 || i == 3))
            continue;
        auto *label = new QLabel(kNotes[i], this);
        label->setObjectName(u"Label1_"_s + QString::number(i));
        notes->addWidget(label);
    }
    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    auto *add = new QPushButton(u"추가(&A)"_s, this);
    add->setObjectName(u"cmdAdd"_s);
    add->setDefault(true);
    auto *update = new QPushButton(u"수정(&E)"_s, this);
    update->setObjectName(u"cmdUpdate"_s);
    auto *del = new QPushButton(u"삭제(&D)"_s, this);
    del->setObjectName(u"cmdDel"_s);
    auto *close = new QPushButton(u"닫기(&C)"_s, this);
    close->setObjectName(u"cmdClose"_s);
    // Only add stays a default button, so Enter in the dialog adds an entry rather than pressing
    // whichever button has focus.
    for (QPushButton *b : {update, del, close})
        b->setAutoDefault(false);

    // Sale categories get a row of buttons under the list. Customer levels get a column of buttons
    // beside it.
    auto *buttons = new QBoxLayout(saleType ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QPushButton *b : {add, update, del, close})
        buttons->addWidget(b);
    if (saleType) {
        // The design sizes are in twips and become pixels by integer division, which drops any
        // remainder.
        setFixedSize(6090 / kTwipsPerPixel, 6780 / kTwipsPerPixel);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(notes);
        layout->addWidget(m_list, 1);
        layout->addLayout(buttons);
    } else {
        setFixedSize(5805 / kTwipsPerPixel, 3375 / kTwipsPerPixel);
        // The stretch at the end of the column pushes the level buttons to its top.
        buttons->addStretch(1);
        auto *body = new QHBoxLayout;
        body->addWidget(m_list, 1);
        body->addLayout(buttons);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(notes);
        layout->addLayout(body, 1);
    }

    connect(add, &QPushButton::clicked, this, &CodeTableAdmin::cmdAdd_Click);
    connect(update, &QPushButton::clicked, this, &CodeTableAdmin::cmdUpdate_Click);
    // Double-clicking an item does the same as the edit button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CodeTableAdmin::cmdUpdate_Click);
    connect(del, &QPushButton::clicked, this, &CodeTableAdmin::cmdDel_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    CenterForm(this, true);
    if (saleType)
        FillSaleType(m_list, 0);
    else
        FillClientLevel(m_list);
}

void CodeTableAdmin::cmdAdd_Click()
{
    const QString name = askName(this, u"추가할 "_s + m_texts.noun + u"을 입력하세요."_s, QString());
    if (name.isEmpty())
        return;
    // NewCode returns -1 when no code can be made, and nothing is inserted in that case.
    const int code = m_table.NewCode();
    if (code == -1) {
        MsgWarn(u"코드 생성 및 정의 오류입니다."_s);
        return;
    }
    ErrInfo err;
    const int rows = m_table.Insert(code, name, err);
    // A negative count is an error: it is shown with its details, and the warning below is shown
    // as well. For example, rows = -1 gives both messages, while rows = 0 gives only the warning.
    if (rows < 0)
        ShowUnexpectedError(err, u"cmdAdd_Click"_s, objectName(), u"Form"_s);
    if (rows < 1) {
        MsgWarn(u"자료를 추가 할 수 없습니다."_s);
        return;
    }
    ShowFloatMsg(u"자료를 추가하였습니다."_s);
    // The new entry goes at the end of the list, carrying its code for later edits and deletes.
    auto *item = new QListWidgetItem(name, m_list);
    item->setData(Qt::UserRole, code);
}

void CodeTableAdmin::cmdUpdate_Click()
{
    QListWidgetItem *item = m_list->currentItem();
    // An item can be current without being selected, so both are checked before acting.
    if (!item || !item->isSelected()) {
        MsgInfo(u"수정할 자료를 목록에서 선택하세요."_s);
        return;
    }
    const QString name = askName(this, u"수정할 "_s + m_texts.noun + u"을 입력하세요."_s, item->text());
    // An empty name (Cancel) or an unchanged name writes nothing.
    if (name.isEmpty() || name == item->text())
        return;
    ErrInfo err;
    const int rows = m_table.Rename(item->data(Qt::UserRole).toInt(), name, err);
    // Unlike add, an error here returns at once without the second warning.
    if (rows < 0) {
        ShowUnexpectedError(err, u"cmdUpdate_Click"_s, objectName(), u"Form"_s);
        return;
    }
    if (rows < 1) {
        MsgWarn(u"자료를 수정 할 수 없습니다."_s);
        return;
    }
    ShowFloatMsg(u"자료를 수정하였습니다."_s);
    item->setText(name);
}

void CodeTableAdmin::cmdDel_Click()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        MsgInfo(u"삭제할 자료를 목록에서 선택하세요."_s);
        return;
    }
    const int row = m_list->row(item);
    // Only sale categories must be deleted from the last row. Customer levels can be deleted from
    // any row.
    if (m_kind == Kind::SaleType && row != m_list->count() - 1) {
        MsgInfo(u"삭제는 제일 마지막 줄만 가능합니다."_s);
        return;
    }
    // This check comes after the last-row check, so a one-item sale list gets this message too.
    if (m_list->count() <= 1) {
        MsgInfo(u"최소 한개 이상은 남겨둬야 합니다."_s);
        return;
    }
    if (MsgYesNo(u"선택된 자료를 정말로 삭제하시겠습니까?"_s, QString(), false) != vbYes)
        return;
    ErrInfo err;
    // Only Deleted changes the list. Every other outcome leaves the item in place and shows the
    // reason.
    switch (m_table.Delete(item->data(Qt::UserRole).toInt(), err)) {
    case CodeTable::DeleteOutcome::Deleted:
        ShowFloatMsg(u"자료를 삭제하였습니다."_s);
        // takeItem hands the item over, and delete frees it. row is still valid because the list
        // has not changed since it was read.
        delete m_list->takeItem(row);
        break;
    case CodeTable::DeleteOutcome::NoRow:
        MsgWarn(u"자료를 삭제 할 수 없습니다."_s);
        break;
    case CodeTable::DeleteOutcome::InUse:
        MsgInfo(m_texts.inUse);
        break;
    case CodeTable::DeleteOutcome::DefaultSaleType:
        MsgInfo(u"환경설정의 기본판매구분으로 지정된 판매구분이어서 삭제할 수 없습니다. 기본판매구분을 다른 판매구분으로 "
                u"바꾼 뒤 삭제하세요."_s);
        break;
    case CodeTable::DeleteOutcome::Failed:
        TellDbError(u"자료를 삭제하는 중 오류가 발생했습니다."_s, err);
        break;
    }
}
