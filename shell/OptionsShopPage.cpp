#include "shell/OptionsShopPage.h"

#include "platform/PlainText.h"
#include "records/modOption.h"
#include "records/modString.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modPostSearch.h"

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
    struct Row {
        QString caption;
        int y;
    };
    const Row rows[] = {{u"*상 호 명"_s, 8},  {u" 대 표 자"_s, 34}, {u"*사업자번호"_s, 60}, {u"우편번호"_s, 86},
                        {u"주    소"_s, 112},  {u"전화/팩스"_s, 164}, {u"업     태"_s, 190},  {u"종     목"_s, 216}};
    for (const Row &row : rows)
        panel(row.caption, this, QRect(8, row.y, 84, 22));

    const QRect boxes[10] = {
        QRect(96, 8, 280, 22),   QRect(96, 34, 160, 22),  QRect(96, 60, 120, 22),  QRect(96, 86, 70, 22),
        QRect(96, 112, 290, 22), QRect(96, 138, 290, 22), QRect(96, 164, 140, 22), QRect(242, 164, 144, 22),
        QRect(96, 190, 290, 22), QRect(96, 216, 290, 22),
    };
    for (int i = 0; i < 10; ++i) {
        m_txtInput[i] = new QLineEdit(this);
        m_txtInput[i]->setObjectName(u"txtInput"_s + QString::number(i));
        m_txtInput[i]->setFont(gulim(9.75));
        m_txtInput[i]->setGeometry(boxes[i]);
        m_txtInput[i]->setMaxLength(kShopLimits[i]);
        if (i == 3) {
            m_txtInput[i]->setAlignment(Qt::AlignCenter);
            // The button sits beside the postal-code box; Enter in the box
            // runs it, so it stays out of the Enter/Tab chain.
            m_btnPost = PlaceControl(new QPushButton(u"검색"_s, this), u"btnPost"_s, QRect(170, 86, 60, 22));
            m_btnPost->setFocusPolicy(Qt::NoFocus);
        }
    }
    connect(m_btnPost, &QPushButton::clicked, this, &OptionsShopPage::onPostSearch);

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
    if (!LoadShopInfo(values))
        return;
    for (int i = 0; i < 10 && i < values.size(); ++i) {
        if (!values[i].isEmpty())
            m_txtInput[i]->setText(values[i]);
    }
}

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

bool OptionsShopPage::isCheckedBox(const QObject *object) const
{
    return boxIndex(object) >= 0;
}

bool OptionsShopPage::enterPressed(QObject *box)
{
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
    if (trimmed != m_txtInput[i]->text())
        m_txtInput[i]->setText(trimmed);
    const int limit = kShopLimits[i];
    if (trimmed.isEmpty() || LenByAnsi(trimmed) <= limit)
        return true;
    MsgInfo(u"최대입력길이를 넘었습니다.\r\n최대입력길이는 "_s + QString::number(limit)
                + u"입니다.\r\n한글은 한 글자당 길이가 2입니다."_s,
            QString());
    return false;
}

bool OptionsShopPage::check()
{
    const std::pair<int, QString> required[] = {{0, u"상호명"_s}, {2, u"사업자번호"_s}};
    for (const auto &[index, caption] : required) {
        if (!ControlText(m_txtInput[index]).isEmpty())
            continue;
        bringToFront();
        CheckRequired(m_txtInput[index], caption, false);
        return false;
    }
    return true;
}

bool OptionsShopPage::SaveUserInfo()
{
    QStringList values;
    for (int i = 0; i < 10; ++i)
        values << m_txtInput[i]->text();
    // The shop row is one write unit; nothing is told while it holds the
    // write lock.
    return SaveShopInfo(values, failedText());
}

void OptionsShopPage::onPostKey()
{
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
