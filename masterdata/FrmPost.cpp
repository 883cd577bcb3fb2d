/*
 * Runs the postal-code lookup dialog. InitForm opens the postal database, and when it is given
 * text it fills the grid through RefreshSheet and takes a single hit straight away through
 * SelectPost. RefreshSheet is the only place that fills the grid; InitForm, FindClicked and Enter
 * in the input box all reach it. SelectPost copies one row into m_post and m_addr, and Post and
 * Addr return these after SelectClicked accepts. The event filter decides what Enter does from
 * which widget it was pressed in.
 */
#include "masterdata/FrmPost.h"

#include "records/PostQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmPost::FrmPost(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FrmPost"_s);
    setWindowTitle(u"우편번호 검색"_s);
    setWindowFlags(kFixedDialogFlags);
    setFixedSize(560, 400);

    auto *label = new QLabel(u"검색단어"_s, this);
    label->setObjectName(u"lblInput"_s);
    m_txtInput = new QLineEdit(this);
    m_txtInput->setObjectName(u"txtInput"_s);
    auto *find = new QPushButton(u"검색(&F)"_s, this);
    find->setObjectName(u"btnFind"_s);
    auto *select = new QPushButton(u"선택(&S)"_s, this);
    select->setObjectName(u"btnSelect"_s);
    auto *close = new QPushButton(u"닫기(&C)"_s, this);
    close->setObjectName(u"btnClose"_s);
    // With auto-default off, no button becomes the default one, so Enter is left to eventFilter
    // instead of also pressing a button.
    for (QPushButton *b : {find, select, close})
        b->setAutoDefault(false);
    auto *help = new QLabel(u"읍/면/동으로 검색하세요. [전체검색 : 빈칸]"_s, this);
    help->setObjectName(u"pnlHelp"_s);
    m_spList = new SpreadGrid(this);
    m_spList->setObjectName(u"spList"_s);
    CommonSpreadDesign(m_spList, true, true, false, true, true);
    m_spList->SetMaxCols(5);
    const QStringList headers = {u"우편번호"_s, u"시/도"_s, u"구/군"_s, u"동/면"_s, u"번지"_s};
    // Headers go in row 0, and the grid counts columns from 1. Data rows therefore start at row 1,
    // which every row check below relies on.
    for (int c = 0; c < headers.size(); ++c)
        m_spList->SetText(c + 1, 0, headers[c]);
    m_spList->SetColWidth(1, 8);
    m_spList->SetColWidth(4, 14);
    m_spList->SetColWidth(5, 14);

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_txtInput, 1);
    top->addWidget(find);
    top->addWidget(select);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(help);
    layout->addWidget(m_spList, 1);

    connect(find, &QPushButton::clicked, this, &FrmPost::FindClicked);
    connect(select, &QPushButton::clicked, this, &FrmPost::SelectClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_spList, &SpreadGrid::DblClick, this, [this](int, int row) {
        // Row 0 is the header, so a double-click there selects nothing.
        if (row > 0)
            SelectClicked();
    });
    m_txtInput->installEventFilter(this);
    m_spList->installEventFilter(this);
    CenterForm(this, true);
}

FrmPost::~FrmPost() = default;

int FrmPost::InitForm(const QString &sData)
{
    // Clearing first means every early return leaves Post and Addr empty rather than holding a
    // previous selection.
    m_post.clear();
    m_addr.clear();
    const QString path = PostDatabaseFile();
    // With no file the dialog warns, rejects itself and returns 0, so the caller shows nothing.
    if (!QFile::exists(path)) {
        MsgWarn(u"우편번호파일이 없어졌거나 옮겨졌습니다.\r\n우편번호파일을 확인하세요.\r\n"_s + path, u"파일 오류"_s);
        reject();
        return 0;
    }
    if (!m_postDb.open(path))
        return 0;
    // Empty text searches nothing and returns 2, so the caller shows the dialog with an empty grid
    // for the user to type into.
    if (sData.isEmpty())
        return 2;

    m_txtInput->setText(sData);
    RefreshSheet();
    const int rows = m_spList->MaxRows();
    // Exactly one hit is taken without showing the dialog: it returns 1 with Post and Addr filled.
    // If that row's code cell is empty, the user sees a message and gets 0. No rows gives 0 and
    // two or more give 2.
    if (rows == 1) {
        if (SelectPost(1))
            return 1;
        MsgInfo(u"데이터에 문제가 있어 우편번호를 찾을 수 없습니다."_s);
        return 0;
    }
    return rows == 0 ? 0 : 2;
}

void FrmPost::RefreshSheet()
{
    WaitCursor wait;
    // Emptying the grid first means a failed search (nullopt) or an empty result leaves no stale
    // rows behind.
    m_spList->SetMaxRows(0);
    const std::optional<QList<QStringList>> rows = m_postDb.search(m_txtInput->text());
    if (rows && !rows->isEmpty()) {
        // The rows are written from column 1, row 1 onward, and MaxRows is then set to their
        // count.
        m_spList->SetBlock(1, 1, *rows);
        m_spList->SetMaxRows(int(rows->size()));
        m_spList->SetActiveCell(1, 1);
    }
}

void FrmPost::FindClicked()
{
    const QString text = m_txtInput->text();
    // An empty search word means a full search, which goes ahead only when the user answers yes.
    if (text.isEmpty()
        && MsgYesNo(u"우편번호 전체 검색을 하시겠습니까?\r\n※시스템에 따라 시간이 다소 걸릴 수도 있습니다."_s,
                    u"우편번호 검색"_s, false) != vbYes)
        return;
    RefreshSheet();
    // After a hit, focus goes to the grid so that Enter selects. After a miss, it returns to the
    // input box.
    if (m_spList->MaxRows() > 0) {
        m_spList->setFocus(Qt::OtherFocusReason);
    } else {
        MsgInfo(u"'"_s + text + u"' 를 찾을 수 없습니다."_s);
        m_txtInput->setFocus(Qt::OtherFocusReason);
    }
}

bool FrmPost::SelectPost(int row)
{
    // ActiveRow can be 0 or past the last row when nothing is current; both are rejected here.
    if (row < 1 || row > m_spList->MaxRows())
        return false;
    const QString code = GetCellText(m_spList, 1, row);
    if (code.isEmpty())
        return false;
    m_post = FormatZipCode(code);
    // Addr joins columns 2 to 4 with single spaces, for example "A B C"; column 5 is left out.
    m_addr = GetCellText(m_spList, 2, row) + u' ' + GetCellText(m_spList, 3, row) + u' '
             + GetCellText(m_spList, 4, row);
    return true;
}

void FrmPost::SelectClicked()
{
    // The dialog closes only on a valid row; otherwise it stays open and shows a hint.
    if (SelectPost(m_spList->ActiveRow()))
        accept();
    else
        MsgInfo(u"리스트에서 선택하세요."_s);
}

void FrmPost::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // When rows are already loaded (InitForm returned 2 after a search), the grid gets focus.
    // Otherwise the input text is selected so that typing replaces it.
    if (m_spList->MaxRows() > 0) {
        m_spList->setFocus(Qt::OtherFocusReason);
    } else {
        m_txtInput->setFocus(Qt::OtherFocusReason);
        m_txtInput->selectAll();
    }
}

bool FrmPost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter searches from the input box and selects from the grid only when the grid has an
        // active row. Every other case goes to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_txtInput) {
                FindClicked();
                return true;
            }
            if (watched == m_spList && m_spList->ActiveRow() > 0) {
                SelectClicked();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
