#include "counter/SalesClientPanel.h"

#include "counter/SalesTotals.h"
#include "records/CClient.h"
#include "records/writeunit/FailedReads.h"
#include "engine/ServerOutage.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

QString PanelAmount(double value)
{
    return FormatWholeAmount(Money::fromDouble(value).value_or(Money())) + u' ';
}

SalesClientPanel::SalesClientPanel(QFrame *panel, QLineEdit *txtClientID)
    : QObject(panel)
    , m_panel(panel)
    , m_txtClientID(txtClientID)
{
    // While the server is away no figure here can be read again: none is
    // shown, nor the name of a customer without them. Once it is back the
    // next refresh reads him (the news of its return comes after the
    // action that opened the connection again, which may have shown one).
    connect(&ServerOutage::instance(), &ServerOutage::awayChanged, this, [this](bool away) {
        if (away)
            showNothing();
    });
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    auto label = [&](const QString &caption, int row, int col) {
        auto *l = new QLabel(caption, m_panel);
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
        grid->addWidget(l, row, col);
    };
    label(u"고  객   명"_s, 0, 0);
    label(u"약  칭   명"_s, 1, 0);
    label(u"현 미수금"_s, 2, 0);
    label(u"현 포인트"_s, 3, 0);
    m_name[0] = field(u"pnlName0"_s);
    m_name[1] = field(u"pnlName1"_s);
    m_balance = field(u"pnlBalance"_s);
    m_point = field(u"pnlPoint"_s);
    m_balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_point->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_name[0], 0, 1);
    grid->addWidget(m_name[1], 1, 1);
    grid->addWidget(m_balance, 2, 1);
    grid->addWidget(m_point, 3, 1);
    label(u"전화번호"_s, 0, 2);
    for (int i = 0; i < 6; ++i) {
        m_tel[i] = field(u"pnlTel"_s + QString::number(i));
        grid->addWidget(m_tel[i], 1 + i / 2, 2 + i % 2);
    }
    label(u"우편번호"_s, 0, 4);
    label(u"주      소"_s, 1, 4);
    label(u"메      모"_s, 2, 4);
    label(u"생      일"_s, 3, 4);
    label(u"기념일"_s, 3, 6);
    m_post = field(u"pnlPost"_s);
    m_addr = field(u"pnlAddr"_s);
    m_memo = field(u"pnlClientMemo"_s);
    m_birthDay = field(u"pnlBirthDay"_s);
    m_memoDay = field(u"pnlMemoDay"_s);
    grid->addWidget(m_post, 0, 5);
    grid->addWidget(m_addr, 1, 5, 1, 3);
    grid->addWidget(m_memo, 2, 5, 1, 3);
    grid->addWidget(m_birthDay, 3, 5);
    grid->addWidget(m_memoDay, 3, 7);
    // The panel's caption at its left edge, then the fields.
    auto *caption = new QLabel(u"고객    정보"_s, m_panel);
    caption->setObjectName(u"pnlClientCaption"_s);
    caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption->setAlignment(Qt::AlignCenter);
    // Never narrower than its caption, whatever room the fields take.
    caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(caption->text())
                             + 2 * caption->frameWidth() + 8);
    if (auto *box = qobject_cast<QBoxLayout *>(m_panel->layout())) {
        box->insertWidget(0, caption);
        box->insertLayout(1, grid);
    }
    ClearClientInfo();
}

QLabel *SalesClientPanel::field(const QString &name)
{
    auto *l = new QLabel(m_panel);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}

void SalesClientPanel::showNothing()
{
    for (QLabel *l : {m_name[0], m_name[1], m_post, m_addr, m_memo, m_birthDay, m_memoDay})
        l->clear();
    for (QLabel *l : m_tel)
        l->clear();
    // No figure without a customer: nobody has a balance of 0, nor has one
    // who could not be read, nor anyone while the server is away.
    m_balance->clear();
    m_point->clear();
}

void SalesClientPanel::ClearClientInfo()
{
    m_txtClientID->clear();
    showNothing();
}

bool SalesClientPanel::DispClientInfo(int code, RowCopy *copy)
{
    if (code <= 0)
        return false;
    if (copy)
        *copy = {};
    CClient client;
    client.setFldCode(code);
    const FailedReads failed;
    if (!client.Find()) {
        // Not read: the customer is known, only not shown; the next refresh
        // reads him again. Gone: no customer.
        if (failed.any())
            m_txtClientID->setText(QString::number(code));
        else
            m_txtClientID->clear();
        showNothing();
        return true;
    }
    // Everything below comes from this one read.
    m_txtClientID->setText(QString::number(code));
    m_name[0]->setText(client.fldName());
    m_name[1]->setText(client.fldShortName());
    m_balance->setText(FormatWholeAmount(client.fldMoneyLeftCurrent()) + u' ');
    m_point->setText(PanelAmount(client.fldPointCurrent()));
    const QString tels[6] = {client.fldTel1(), client.fldTel2(), client.fldTel3(),
                             client.fldTel4(), client.fldTel5(), client.fldTel6()};
    for (int i = 0; i < 6; ++i)
        m_tel[i]->setText(tels[i]);
    m_post->setText(client.fldZipCode());
    m_addr->setText(client.fldAddr1() + u' ' + client.fldAddr2());
    m_memo->setText(client.fldMemo());
    m_birthDay->setText(client.fldBirthDay());
    m_memoDay->setText(client.fldMemoDay());
    if (copy)
        *copy = {m_addr->text(), tels[0], tels[1]};
    return true;
}

void SalesClientPanel::DispClientInfo_Dynamic(int code)
{
    DispClientInfo(code);
}

int SalesClientPanel::ShownClient() const
{
    return m_txtClientID->text().toInt();
}
