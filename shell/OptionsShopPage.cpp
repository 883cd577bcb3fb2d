/*
 * Builds the options page for the shop's particulars: ten line edits, one for each stored value,
 * laid out in captioned rows, with a postal-code search button beside box 3. The constructor
 * registers one save group whose saver writes all ten texts together through SaveShopInfo, and
 * every edit marks that group and reports its box through boxEdited. load fills the boxes from
 * LoadShopInfo. boxAccepted trims a box being left and checks its byte length against kShopLimits,
 * check insists on the two starred boxes, and Enter in the postal-code box either starts the
 * search or moves on to the phone box.
 */
#include "shell/OptionsShopPage.h"

#include "platform/PlainText.h"
#include "records/modOption.h"
#include "records/modString.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modPostSearch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Each box's limit in CP949 bytes, in the order of the boxes txtInput(0)
// to (9) (the order of ShopInfoColumns).
const int kShopLimits[10] = {30, 20, 12, 7, 50, 20, 13, 13, 40, 40};

}

OptionsShopPage::OptionsShopPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    // The box widths of the design; a width of 0 reaches the right edge.
    const int widths[10] = {280, 160, 120, 70, 0, 0, 140, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        m_txtInput[i] = new QLineEdit(this);
        m_txtInput[i]->setObjectName(u"txtInput"_s + QString::number(i));
        m_txtInput[i]->setFont(gulim(9.75));
        m_txtInput[i]->setFixedHeight(kLineHeight);
        if (widths[i] > 0)
            m_txtInput[i]->setFixedWidth(widths[i]);
        // setMaxLength counts characters, not the CP949 bytes of the limit, so a box holding
        // Hangul can take more bytes than allowed; boxAccepted checks the bytes when the box is
        // left.
        m_txtInput[i]->setMaxLength(kShopLimits[i]);
    }
    m_txtInput[3]->setAlignment(Qt::AlignCenter);
    // The button sits beside the postal-code box; Enter in the box runs it,
    // so it stays out of the Enter/Tab chain.
    m_btnPost = new QPushButton(u"검색"_s, this);
    m_btnPost->setObjectName(u"btnPost"_s);
    m_btnPost->setFixedSize(60, kLineHeight);
    m_btnPost->setFocusPolicy(Qt::NoFocus);

    // One line a caption; the address takes two lines under one caption.
    struct Line {
        QString caption;
        QList<QWidget *> boxes;
    };
    const Line lines[] = {
        {u"*상 호 명"_s, {m_txtInput[0]}},
        {u" 대 표 자"_s, {m_txtInput[1]}},
        {u"*사업자번호"_s, {m_txtInput[2]}},
        {u"우편번호"_s, {m_txtInput[3], m_btnPost}},
        {u"주    소"_s, {m_txtInput[4]}},
        {QString(), {m_txtInput[5]}},
        {u"전화/팩스"_s, {m_txtInput[6], m_txtInput[7]}},
        {u"업     태"_s, {m_txtInput[8]}},
        {u"종     목"_s, {m_txtInput[9]}},
    };
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 10, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int row = 0;
    // A line with an empty caption (the second address box) gets no label, so its box sits in
    // column 1 under the address caption of the line above.
    for (const Line &line : lines) {
        if (!line.caption.isEmpty()) {
            grid->addWidget(panel(line.caption, this, 84), row, 0);
        }
        auto *boxes = new QHBoxLayout;
        boxes->setSpacing(6);
        for (QWidget *box : line.boxes)
            boxes->addWidget(box);
        // A row whose last widget has a fixed width gets a trailing stretch so it stays at the
        // left. For example, the postal-code row ends with the 60-pixel button, so it gets a
        // stretch, while the address box has no fixed width and fills the row.
        if (line.boxes.last()->maximumWidth() < QWIDGETSIZE_MAX)
            boxes->addStretch();
        grid->addLayout(boxes, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    // The empty row after the last one takes all spare height, keeping the rows packed at the top.
    grid->setRowStretch(row, 1);
    connect(m_btnPost, &QPushButton::clicked, this, &OptionsShopPage::onPostSearch);

    // The page's only group: its saver writes all ten boxes as one unit.
    defineGroup(grpShopInfo, [this] { return SaveUserInfo(); });

    for (int i = 0; i < 10; ++i) {
        connect(m_txtInput[i], &QLineEdit::textChanged, this, [this, i] {
            emit boxEdited(m_txtInput[i]);
            // A new postal code no longer belongs to the address shown.
            if (i == 3)
                m_txtInput[4]->clear();
            mark(grpShopInfo);
        });
    }
}

void OptionsShopPage::load()
{
    LoadUserInfo();
}

void OptionsShopPage::LoadUserInfo()
{
    QStringList values;
    // If loading fails, the boxes keep whatever they hold.
    if (!LoadShopInfo(values))
        return;
    // Bounded by both counts: a list shorter than ten fills only the first boxes, and extra values
    // are ignored.
    for (int i = 0; i < 10 && i < values.size(); ++i) {
        if (!values[i].isEmpty())
            m_txtInput[i]->setText(values[i]);
    }
}

// Returns -1 for nullptr and for any object that is not one of the ten boxes.
int OptionsShopPage::boxIndex(const QObject *object) const
{
    for (int i = 0; i < 10; ++i) {
        if (object && object == m_txtInput[i])
            return i;
    }
    return -1;
}

bool OptionsShopPage::isPlainBox(const QObject *object) const
{
    return boxIndex(object) >= 0;
}

// The same ten boxes are both plain and checked boxes, so each one gets the Enter and arrow
// handling and the check on leaving.
bool OptionsShopPage::isCheckedBox(const QObject *object) const
{
    return boxIndex(object) >= 0;
}

bool OptionsShopPage::enterPressed(QObject *box)
{
    // Only the postal-code box consumes Enter; false leaves the key to the caller for the usual
    // move.
    if (box != m_txtInput[3])
        return false;
    onPostKey();
    return true;
}

bool OptionsShopPage::boxAccepted(QWidget *box)
{
    const int i = boxIndex(box);
    if (i < 0)
        return true;
    const QString trimmed = TrimBlanks(m_txtInput[i]->text());
    // The text is written back only when trimming changed it, so an untouched box does not emit
    // textChanged and mark the group.
    if (trimmed != m_txtInput[i]->text())
        m_txtInput[i]->setText(trimmed);
    const int limit = kShopLimits[i];
    // An empty box passes here, because check() handles required boxes. With box 0 (limit 30), 16
    // letters counted at 2 each, as the message says, give 32 > 30, so the message is shown.
    if (trimmed.isEmpty() || LenByAnsi(trimmed) <= limit)
        return true;
    MsgInfo(u"최대입력길이를 넘었습니다.\r\n최대입력길이는 "_s + QString::number(limit)
                + u"입니다.\r\n한글은 한 글자당 길이가 2입니다."_s,
            QString());
    // false tells the caller the box was refused.
    return false;
}

bool OptionsShopPage::check()
{
    // Boxes 0 and 2 are the ones whose captions carry a star.
    const std::pair<int, QString> required[] = {{0, u"상호명"_s}, {2, u"사업자번호"_s}};
    for (const auto &[index, caption] : required) {
        if (!ControlText(m_txtInput[index]).isEmpty())
            continue;
        // Stops at the first empty required box, so only that one is reported, with its page
        // brought to the front.
        bringToFront();
        CheckRequired(m_txtInput[index], caption, false);
        return false;
    }
    return true;
}

bool OptionsShopPage::SaveUserInfo()
{
    QStringList values;
    // The texts are saved as they stand; only boxes that went through boxAccepted have been
    // trimmed.
    for (int i = 0; i < 10; ++i)
        values << m_txtInput[i]->text();
    // The shop row is one write unit; nothing is told while it holds the
    // write lock.
    return SaveShopInfo(values, failedText());
}

void OptionsShopPage::onPostKey()
{
    // The search runs only when a postal code is typed and the address is still empty. Otherwise
    // Enter jumps to the phone box, past both address lines.
    if (m_txtInput[4]->text().isEmpty() && !m_txtInput[3]->text().isEmpty())
        onPostSearch();
    else
        m_txtInput[6]->setFocus(Qt::OtherFocusReason);
}

void OptionsShopPage::onPostSearch()
{
    // After nothing found the postal-code box has the cursor already.
    if (RunPostSearch(window(), m_txtInput[3], m_txtInput[4]) != PostSearchOutcome::NotFound)
        m_txtInput[5]->setFocus(Qt::OtherFocusReason);
}
