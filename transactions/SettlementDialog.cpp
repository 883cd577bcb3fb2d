/*
 * Builds the shared entry form for money taken from or paid to a party, and works out the balance
 * left after it. Picking or typing a party reads its record, shows its stored balance and points,
 * and then the amount and discount boxes recompute the balance after them whenever one of them is
 * left. Choosing kind 1 shows the card widgets and opens the card picker. A card, party or balance
 * whose read fails leaves what was shown before, or a blank, rather than a zero. Subclasses hook
 * in through the virtual methods for fees, points and their own checks, while checkRequiredInputs
 * decides whether a save may go ahead.
 */
#include "transactions/SettlementDialog.h"

#include "frames/EditBoxes.h"
#include "records/CClient.h"
#include "records/CCreditCard.h"
#include "records/writeunit/FailedReads.h"
#include "records/modDate.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modRecordSearch.h"
#include "screenkit/modSpread60.h"
#include "shell/modAuthority.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grey background that marks the two balance boxes as computed figures, not inputs.
const QColor kReadOnlyBack(224, 224, 224);

QToolButton *smallButton(QWidget *parent, const QString &name, const QString &text, QSize size)
{
    // Every small button refuses focus, so clicking it leaves the focus chain of the boxes as it
    // was.
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setFixedSize(size);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

HCText *readOnlyBox(QWidget *parent, const QString &name)
{
    // A number box the user can neither edit nor tab into; only code writes its figure.
    HCText *box = MakeNumberBox(parent, name);
    box->setLocked(true);
    box->setBackColor(kReadOnlyBack);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}

SettlementDialog::SettlementDialog(QWidget *parent, const Texts &texts)
    : MasterEditDialog(parent, texts.name, texts.continueCaption)
    , m_texts(texts)
{
    setWindowTitle(texts.caption);
    setWindowFlags(kFixedDialogFlags);

    auto *panel = new QWidget(this);
    m_grid = new QGridLayout(panel);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The continue-adding check box comes from the base dialog and is moved onto this panel so the
    // grid can place it.
    m_chkContinueAdd->setParent(panel);
    m_grid->addWidget(m_chkContinueAdd, 0, 1, 1, 2);

    // Row 1: the date box with its up-down and calendar buttons, the list button.
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    m_spDate = new SpreadGrid(panel);
    m_spDate->setObjectName(u"spDate"_s);
    m_spDate->setFixedSize(100, 23);
    auto *ud = new QWidget(panel);
    ud->setObjectName(u"udDateCng"_s);
    auto *udLayout = new QVBoxLayout(ud);
    udLayout->setContentsMargins(0, 0, 0, 0);
    udLayout->setSpacing(0);
    QToolButton *up = smallButton(ud, u"up"_s, u"▲"_s, QSize(16, 11));
    QToolButton *down = smallButton(ud, u"down"_s, u"▼"_s, QSize(16, 11));
    udLayout->addWidget(up);
    udLayout->addWidget(down);
    QToolButton *calendar = smallButton(panel, u"btnMonthView"_s, u"…"_s, QSize(23, 23));
    dateRow->addWidget(m_spDate);
    dateRow->addWidget(ud);
    dateRow->addWidget(calendar);
    dateRow->addStretch(1);
    m_btnList = new QPushButton(texts.listCaption, panel);
    m_btnList->setObjectName(u"btnList"_s);
    m_btnList->setAutoDefault(false);
    m_btnList->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until showListButton is called.
    m_btnList->setVisible(false);
    m_grid->addWidget(MakeLabel(panel, 0, texts.dateLabel), 1, 0);
    m_grid->addLayout(dateRow, 1, 1);
    m_grid->addWidget(m_btnList, 1, 2);

    // Row 2: the party.
    m_cmbClient = new QComboBox(panel);
    m_cmbClient->setObjectName(u"cmbClient"_s);
    m_cmbClient->setEditable(true);
    m_cmbClient->setInsertPolicy(QComboBox::NoInsert);
    // No completer: typed text stays as typed until resolveParty looks it up as a search word.
    m_cmbClient->setCompleter(nullptr);
    m_btnFindClient = smallButton(panel, u"btnFindClient"_s, u"…"_s, QSize(23, 23));
    m_grid->addWidget(MakeLabel(panel, 1, texts.partyLabel), 2, 0);
    m_grid->addWidget(m_cmbClient, 2, 1);
    m_grid->addWidget(m_btnFindClient, 2, 2, Qt::AlignLeft);

    // Row 3: the kind, with the card company to its right.
    m_cmbType = new QComboBox(panel);
    m_cmbType->setObjectName(u"cmbType"_s);
    m_cmbType->addItems(texts.kinds);
    auto *card = new QWidget(panel);
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(2);
    m_pnlCardName = new QLabel(card);
    m_pnlCardName->setObjectName(u"pnlCardName"_s);
    m_pnlCardName->setFrameShape(QFrame::Panel);
    m_pnlCardName->setFrameShadow(QFrame::Sunken);
    m_pnlCardName->setMinimumWidth(80);
    m_btnFindCard = smallButton(card, u"btnFindCard"_s, u"…"_s, QSize(23, 23));
    cardLayout->addWidget(m_pnlCardName, 1);
    cardLayout->addWidget(m_btnFindCard);
    // The card name and its finder are shown only while kind 1 is chosen (see onKindChanged).
    m_pnlCardName->setVisible(false);
    m_btnFindCard->setVisible(false);
    m_grid->addWidget(MakeLabel(panel, 2, texts.typeLabel), 3, 0);
    m_grid->addWidget(m_cmbType, 3, 1);
    m_grid->addWidget(card, 3, 2);

    // Rows 4 to 8: the amounts and the memo.
    m_lblPrev = MakeLabel(panel, 3, texts.prevLabel);
    m_txtBalancePrev = readOnlyBox(panel, u"HCTxtBalancePrev"_s);
    // The balance before the payment is drawn in red.
    m_txtBalancePrev->setForeColor(QColor(234, 35, 13));
    m_txtAmount = MakeNumberBox(panel, texts.amountBox);
    m_txtDC = MakeNumberBox(panel, u"HCTxtDC"_s);
    m_lblNow = MakeLabel(panel, 6, u"잔    액"_s);
    m_txtBalanceNow = readOnlyBox(panel, u"HCTxtBalanceNow"_s);
    m_txtMemo = MakeTextBox(panel, u"HCTxtMemo"_s, 50, true);
    m_grid->addWidget(m_lblPrev, 4, 0);
    m_grid->addWidget(m_txtBalancePrev, 4, 1);
    m_grid->addWidget(MakeLabel(panel, 4, texts.amountLabel), 5, 0);
    m_grid->addWidget(m_txtAmount, 5, 1);
    m_grid->addWidget(MakeLabel(panel, 5, u"D/C"_s), 6, 0);
    m_grid->addWidget(m_txtDC, 6, 1);
    m_grid->addWidget(m_lblNow, 7, 0);
    m_grid->addWidget(m_txtBalanceNow, 7, 1);
    m_grid->addWidget(MakeLabel(panel, 7, u"메    모"_s), 8, 0);
    m_grid->addWidget(m_txtMemo, 8, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pnlHelp, 1);
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    connect(up, &QToolButton::clicked, this, [this] { stepDate(-1); });
    connect(down, &QToolButton::clicked, this, [this] { stepDate(1); });
    connect(calendar, &QToolButton::clicked, this, &SettlementDialog::pickDate);
    // Key 13 from the date grid is cleared to 0 so the grid does not act on it, and the focus
    // moves on as Return would move it.
    connect(m_spDate, &SpreadGrid::KeyPress, this, [](int &key) {
        if (key == 13) {
            key = 0;
            MoveFocusByKey(Qt::Key_Return);
        }
    });
    connect(m_btnFindClient, &QToolButton::clicked, this, &SettlementDialog::findClient);
    connect(m_btnFindCard, &QToolButton::clicked, this, &SettlementDialog::findCard);
    connect(m_btnList, &QPushButton::clicked, this, &SettlementDialog::openList);
    // Choosing a listed party shows its balance only when the item carries a positive code, then
    // moves on.
    connect(m_cmbClient, &QComboBox::activated, this, [this] {
        const int code = GetClientCode();
        if (code > 0)
            DispBalance(code);
        MoveFocusByKey(Qt::Key_Return);
    });
    connect(m_cmbType, &QComboBox::currentIndexChanged, this, &SettlementDialog::onKindChanged);
    // Showing a party prefills the amount with its whole balance.
    connect(m_txtBalancePrev, &HCText::Change, this, [this] { m_txtAmount->setText(m_txtBalancePrev->Text()); });

    CenterForm(this, true);
    InitDateSpread(m_spDate, false);
    // The party list is filled for the dialog's party kind and then left with no party chosen and
    // an empty edit text.
    FillClient(m_cmbClient, texts.partyKind, false);
    m_cmbClient->setCurrentIndex(-1);
    m_cmbClient->setEditText(QString());
}

SettlementDialog::~SettlementDialog() = default;

void SettlementDialog::showListButton()
{
    m_btnList->setVisible(true);
}

int SettlementDialog::GetClientCode() const
{
    // Negative codes from the combo helper are clamped to 0, so callers need only test for a value
    // above 0.
    return std::max(0, GetCmbCode(m_cmbClient));
}

void SettlementDialog::setClientID(int code)
{
    if (code <= 0)
        return;
    CClient client;
    client.setFldCode(code);
    // failed is created before Find, so failed.any() reports a read failure that happened during
    // the lookup.
    const FailedReads failed;
    const bool found = client.Find();
    // A party that could not be read keeps the box as it was: the code
    // alone would name nobody.
    if (failed.any()) {
        showPartyUnread();
        // Opened for a party nobody could read: not opened at all.
        if (!isVisible())
            refuseOpening();
        return;
    }
    // A party that is read fine but not found still gets its code with an empty name. An exact
    // match in the list selects that item; otherwise the text is put straight into the edit field.
    const QString text = CodeNameText(code, found ? client.fldName() : QString());
    const int index = m_cmbClient->findText(text, Qt::MatchExactly);
    if (index >= 0)
        m_cmbClient->setCurrentIndex(index);
    else
        m_cmbClient->setEditText(text);
    DispBalance(code);
}

QString SettlementDialog::dateText() const
{
    return DateBoxText(m_spDate);
}

QString SettlementDialog::partyName() const
{
    return GetCmbName(m_cmbClient);
}

QString SettlementDialog::cardName() const
{
    return m_pnlCardName->text();
}

Money SettlementDialog::boxMoney(const HCText *box)
{
    // Text that does not parse as money gives a default Money instead of an error.
    return Money::parse(box->Text()).value_or(Money());
}

void SettlementDialog::setBoxMoney(HCText *box, Money value)
{
    box->setText(value.toString());
}

Money SettlementDialog::amount() const
{
    return boxMoney(m_txtAmount);
}

Money SettlementDialog::discount() const
{
    return boxMoney(m_txtDC);
}

void SettlementDialog::DispBalance(int code)
{
    // Points and balance are reset to 0 first, so an unknown or missing party shows zeros. Only a
    // failed read blanks them, through showPartyUnread.
    showPartyPoints(0);
    m_txtBalancePrev->setText(u"0"_s);
    if (code <= 0)
        return;
    CClient client;
    client.setFldCode(code);
    const FailedReads failed;
    if (!client.Find()) {
        if (failed.any())
            showPartyUnread();
        return;
    }
    setBoxMoney(m_txtBalancePrev, client.fldMoneyLeftCurrent());
    showPartyPoints(client.fldPointCurrent());
    // The balance after is reset only when a party was read; CalcBalanceNow fills it in once the
    // amount or discount is left.
    m_txtBalanceNow->setText(u"0"_s);
}

void SettlementDialog::showPartyUnread()
{
    // No figure rather than a balance of 0 that nobody read.
    m_txtBalancePrev->setText(QString());
    m_txtBalanceNow->setText(QString());
    showPartyPoints(std::nullopt);
}

void SettlementDialog::CalcBalanceNow()
{
    // An empty balance before means the party could not be read, so there is nothing to subtract
    // from.
    if (m_txtBalancePrev->Text().isEmpty()) {
        m_txtBalanceNow->setText(QString());
        return;
    }
    // plus and minus give no value when the result cannot be formed, and the box then shows a
    // default Money. For example, a balance of 50000 with an amount of 30000 and a discount of
    // 2000 shows 18000.
    const auto paid = amount().plus(discount());
    const auto after = paid ? boxMoney(m_txtBalancePrev).minus(*paid) : std::nullopt;
    setBoxMoney(m_txtBalanceNow, after.value_or(Money()));
}

void SettlementDialog::SetCard(int code, bool recalc)
{
    CCreditCard card;
    card.setFldCode(code);
    const FailedReads failed;
    // A code of 0 or less clears the card without reading anything.
    const bool found = code > 0 && card.Find();
    // A card that could not be read is not taken for one without a fee:
    // the card set before stays.
    if (failed.any())
        return;
    m_cardCode = code;
    if (found) {
        m_pnlCardName->setText(card.fldName());
        // The card's charge is kept as the rate that subclasses use for the fee.
        m_cardRate = card.fldCharge();
    } else {
        m_pnlCardName->clear();
        m_cardRate = 0;
    }
    if (recalc)
        afterCardSet();
}

void SettlementDialog::findCard()
{
    int count = 0;
    int code = -1;
    QString name;
    // An empty search word lists every card, and a count of 0 means there are none to choose from.
    // The focus goes to the amount box whether or not a card was chosen.
    if (SearchDataForm(QString(), PickerKind::CreditCard, count, code, name, -1, this))
        SetCard(code, true);
    else if (count == 0)
        MsgInfo(u"등록된 신용카드가 없습니다.\r\n카드관리에서 신용카드를 등록하세요."_s);
    m_txtAmount->setFocus(Qt::OtherFocusReason);
}

void SettlementDialog::onKindChanged(int kind)
{
    const bool onScreen = isVisible();
    // The card is reset and the picker opened only while the dialog is on screen. Setting the kind
    // while loading a record, before it is shown, keeps the stored card.
    if (onScreen)
        SetCard(0, true);
    const bool card = kind == 1;
    m_pnlCardName->setVisible(card);
    m_btnFindCard->setVisible(card);
    onKindShown(kind);
    if (card && onScreen)
        findCard();
}

void SettlementDialog::loadCommon(const QString &date, int client, int kind, int card, const QString &memo,
                                  Money amountValue, Money dc)
{
    // Kind is set before the card: if the kind change reset the card, the stored card would be
    // lost. SetCard runs without recalc so a loaded fee is not recomputed.
    SetDateBoxText(m_spDate, date);
    setClientID(client);
    m_cmbType->setCurrentIndex(kind);
    SetCard(card, false);
    setBoxMoney(m_txtAmount, amountValue);
    setBoxMoney(m_txtDC, dc);
    m_txtMemo->setText(memo);
}

void SettlementDialog::editLayout()
{
    // Hides the balance-before and balance-after rows, labels included.
    for (QWidget *w : {static_cast<QWidget *>(m_lblPrev), static_cast<QWidget *>(m_txtBalancePrev),
                       static_cast<QWidget *>(m_lblNow), static_cast<QWidget *>(m_txtBalanceNow)})
        w->setVisible(false);
}

bool SettlementDialog::checkRequiredInputs()
{
    // A true from CheckRequired stops the save; the party and the kind are checked in that order.
    if (CheckRequired(m_cmbClient, u"고객명"_s, false) || CheckRequired(m_cmbType, m_texts.typeRequired, false))
        return false;
    // A name typed but never resolved names no party: nothing may be posted
    // against nobody.
    CClient client;
    client.setFldCode(GetClientCode());
    const FailedReads failed;
    // Code 0 means the typed text never resolved to a party, and Find is not called for it.
    if (client.fldCode() < 1 || !client.Find()) {
        // Not read is not "not registered": the failure has been told, and
        // the dialog keeps what was typed for the next F2.
        if (failed.any())
            return false;
        MsgInfo(u"["_s + m_cmbClient->currentText() + u"]"_s + u"고객은 등록되어 있지 않습니다."_s
                + u"\r\n목록에서 선택하세요."_s);
        m_cmbClient->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A balance that could not be read before is read now that it can.
    if (m_txtBalancePrev->Text().isEmpty()) {
        DispBalance(client.fldCode());
        CalcBalanceNow();
    }
    QString date = dateText();
    // CheckDateInput receives the text by reference; the possibly normalized date is written back
    // into the box only once it has passed.
    if (!CheckDateInput(date)) {
        m_spDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    SetDateBoxText(m_spDate, date);
    // An amount past the range is refused, never taken for 0.
    if (!NumberBoxFits(m_txtAmount) || !NumberBoxFits(m_txtDC))
        return false;
    // A save needs some figure: the amount, the discount, or a detail reported by the subclass
    // through detailIsZero.
    if (amount().isZero() && discount().isZero() && detailIsZero()) {
        MsgInfo(u"수금액이 입력되지 않았습니다."_s);
        m_txtAmount->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return checkOwnInputs();
}

void SettlementDialog::clearInput()
{
    // Party and date are kept for the next entry. Resetting the kind to 0 runs onKindChanged when
    // the index actually changes, which also resets the card while the dialog is visible.
    m_txtBalancePrev->setText(u"0"_s);
    m_txtAmount->setText(u"0"_s);
    m_txtDC->setText(u"0"_s);
    m_cmbType->setCurrentIndex(0);
    m_txtMemo->setText(QString());
    m_pnlCardName->clear();
    m_cardCode = 0;
    m_cardRate = 0;
    clearOwnInputs();
    m_cmbClient->setFocus(Qt::OtherFocusReason);
}

bool SettlementDialog::afterLeave(QObject *watched)
{
    // The party's picker taking the focus is no leave.
    if (m_resolving)
        return true;
    if (watched == m_txtAmount && m_txtAmount->bChanged()) {
        CalcBalanceNow();
        // Only an amount change reaches the subclass hook; a discount change only recomputes the
        // balance.
        afterAmountChanged();
    } else if (watched == m_txtDC && m_txtDC->bChanged()) {
        CalcBalanceNow();
    } else if (watched == m_cmbClient && !resolveParty()) {
        m_cmbClient->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool SettlementDialog::previewKey(QObject *watched, QKeyEvent *event)
{
    // The editable combo's line edit receives the keys, so either object counts as the party box.
    const bool party = watched == m_cmbClient || watched == m_cmbClient->lineEdit();
    const bool kind = watched == m_cmbType;
    if (!party && !kind)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return in the party box first resolves a typed search word; if that fails the key is
        // swallowed and the focus stays.
        if (party && !resolveParty())
            return true;
        MoveFocusByKey(event->key());
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // With Alt held, Up and Down are left to the combo box itself; without it they move the
        // focus like Return.
        if (event->modifiers() & Qt::AltModifier)
            return false;
        MoveFocusByKey(event->key());
        return true;
    default:
        return false;
    }
}

bool SettlementDialog::resolveParty()
{
    const QString text = m_cmbClient->currentText();
    // Text that is not a search word, or a lookup already running, passes without a search.
    if (!IsSearchWord(text) || m_resolving)
        return true;
    int count = 0;
    int code = -1;
    QString name;
    m_resolving = true;
    const bool chosen = SearchDataForm(text, PickerKind::Client, count, code, name, m_texts.partyKind, this);
    m_resolving = false;
    if (chosen) {
        setClientID(code);
        return true;
    }
    // kSearchFailed means the read failed, so the party is reported neither missing nor found.
    if (count == kSearchFailed)
        return false;   // not read: the party is not known to be missing
    if (count == 0) {
        MsgBox(u"["_s + text + u"]"_s + u"고객은 등록되어 있지 않습니다."_s, vbOKOnly);
        m_cmbClient->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Matches existed but the picker was closed without a choice: the text stays and the leave is
    // allowed.
    return true;
}

void SettlementDialog::findClient()
{
    const QString text = m_cmbClient->currentText();
    int count = 0;
    int code = -1;
    QString name;
    m_resolving = true;
    bool chosen = SearchDataForm(text, PickerKind::Client, count, code, name, m_texts.partyKind, this);
    // When the typed text matched nothing, the picker is opened again with an empty word so the
    // user can choose from every party. The message below then depends on the count from that
    // second search.
    if (!chosen && !text.isEmpty() && count == 0)
        chosen = SearchDataForm(QString(), PickerKind::Client, count, code, name, m_texts.partyKind, this);
    m_resolving = false;
    if (chosen)
        setClientID(code);
    else if (count == 0)
        MsgInfo(u"등록된 고객이 없습니다.\r\n고객관리에서 고객을 등록하세요."_s);
    m_txtAmount->setFocus(Qt::OtherFocusReason);
}

void SettlementDialog::stepDate(int days)
{
    const QDate day = QDate::fromString(dateText(), u"yyyy-MM-dd"_s);
    // The up button steps back one day and the down button forward one day; a date that does not
    // parse leaves the box unchanged.
    if (day.isValid())
        SetDateBoxText(m_spDate, day.addDays(days).toString(u"yyyy-MM-dd"_s));
}

void SettlementDialog::pickDate()
{
    const QString picked = ShowCalendar(dateText(), m_spDate);
    // An empty result from the calendar keeps the current date.
    if (!picked.isEmpty())
        SetDateBoxText(m_spDate, picked);
    m_cmbClient->setFocus(Qt::OtherFocusReason);
}

void SettlementDialog::openList()
{
    // The list replaces the dialog, which closes without saving when it does.
    hide();
    // The list is created under the dialog's parent and deletes itself on close. The dialog is
    // rejected whether or not the list window could be created.
    if (QWidget *list = CreateRegisteredWindow(m_texts.listWindow, parentWidget())) {
        list->setAttribute(Qt::WA_DeleteOnClose);
        ShowForm(list, true, -1);
    }
    reject();
}

void SettlementDialog::showEvent(QShowEvent *event)
{
    MasterEditDialog::showEvent(event);
    // Only the first show places the focus: the party box when no party is set, the amount box
    // when one was set before showing.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_cmbClient->currentText().isEmpty())
        m_cmbClient->setFocus(Qt::OtherFocusReason);
    else
        m_txtAmount->setFocus(Qt::OtherFocusReason);
}
