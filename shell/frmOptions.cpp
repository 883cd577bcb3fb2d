#include "shell/frmOptions.h"

#include "screenkit/modFloatMsg.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "shell/OptionsOtherPage.h"
#include "shell/OptionsPasswordsPage.h"
#include "shell/OptionsPointsPage.h"
#include "shell/OptionsPrintersPage.h"
#include "shell/OptionsSaleEntryPage.h"
#include "shell/OptionsShopPage.h"
#include "shell/modAuthority.h"
#include "shell/modOptions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One group in the order Apply saves the groups: its page, its number on
// the page, and whether its failure stops Apply (nothing after it saved).
struct ApplyStep {
    frmOptions::Page page;
    int group;
    bool stopsOnFailure;
};

const ApplyStep kApplyOrder[] = {
    {frmOptions::pageShop, OptionsShopPage::grpShopInfo, true},
    {frmOptions::pagePoints, OptionsPointsPage::grpPointAccrual, false},
    {frmOptions::pagePoints, OptionsPointsPage::grpPointUse, false},
    {frmOptions::pagePasswords, OptionsPasswordsPage::grpLoginPassword, false},
    {frmOptions::pagePasswords, OptionsPasswordsPage::grpAdminPassword, false},
    {frmOptions::pageOther, OptionsOtherPage::grpDiscountInput, false},
    {frmOptions::pageOther, OptionsOtherPage::grpDecimalPlaces, false},
    {frmOptions::pageSaleEntry, OptionsSaleEntryPage::grpDefaultSaleType, false},
    {frmOptions::pageSaleEntry, OptionsSaleEntryPage::grpCursorAfterProduct, false},
    {frmOptions::pageSaleEntry, OptionsSaleEntryPage::grpAutoShowCharge, false},
    {frmOptions::pageOther, OptionsOtherPage::grpGridRowHeight, false},
    {frmOptions::pageOther, OptionsOtherPage::grpGridFontSize, false},
    {frmOptions::pageSaleEntry, OptionsSaleEntryPage::grpBarcodeInput, false},
    {frmOptions::pagePrinters, OptionsPrintersPage::grpRollPrinter, false},
    {frmOptions::pagePrinters, OptionsPrintersPage::grpA4Printer, false},
};

}

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"frmOptions"_s);
    setWindowTitle(u"옵션"_s);
    setFixedSize(410, 328);

    m_tbsOptions = new QTabWidget(this);
    m_tbsOptions->setObjectName(u"tbsOptions"_s);
    // Every page change goes through changePage (input check, password).
    m_tbsOptions->tabBar()->setFocusPolicy(Qt::NoFocus);
    // The tab bar centres its captions itself: no padding blanks, so that
    // every tab fits in the bar at once.
    const QString captions[pageCount] = {u"사용자 등록"_s, u"포인트"_s, u"암호설정"_s, u"전표관련"_s, u"기타"_s,
                                         u"프린터"_s};
    std::array<QWidget *, pageCount> tabs{};
    for (int i = 0; i < pageCount; ++i) {
        tabs[size_t(i)] = new QWidget;
        m_tbsOptions->addTab(tabs[size_t(i)], captions[i]);
    }
    m_pages[pageShop] = m_shop = new OptionsShopPage(pageShop, tabs[pageShop]);
    m_pages[pagePoints] = m_points = new OptionsPointsPage(pagePoints, tabs[pagePoints]);
    m_pages[pagePasswords] = m_passwords = new OptionsPasswordsPage(pagePasswords, tabs[pagePasswords]);
    m_pages[pageSaleEntry] = m_saleEntry = new OptionsSaleEntryPage(pageSaleEntry, tabs[pageSaleEntry]);
    m_pages[pageOther] = m_other = new OptionsOtherPage(pageOther, tabs[pageOther]);
    m_pages[pagePrinters] = m_printers = new OptionsPrintersPage(pagePrinters, tabs[pagePrinters]);
    for (OptionsPage *page : m_pages) {
        auto *fill = new QVBoxLayout(page->parentWidget());
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(page);
        connect(page, &OptionsPage::marked, this, &frmOptions::onMarked);
        connect(page, &OptionsPage::frontRequested, this, &frmOptions::showPage);
        connect(page, &OptionsPage::boxEdited, this, [this](QWidget *box) {
            if (m_invalidBox == box)
                m_invalidBox = nullptr;
        });
    }
    connect(m_other, &OptionsOtherPage::gridRowHeightChanged, this, &frmOptions::gridRowHeightChanged);
    connect(m_other, &OptionsOtherPage::gridFontSizeChanged, this, &frmOptions::gridFontSizeChanged);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    auto addButton = [this, buttons](const QString &caption, const QString &name) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFixedSize(76, 28);
        buttons->addWidget(button);
        return button;
    };
    m_cmdOK = addButton(u"확인(&O)"_s, u"cmdOK"_s);
    m_cmdCancel = addButton(u"취소(&C)"_s, u"cmdCancel"_s);
    m_cmdApply = addButton(u"적용(&A)"_s, u"cmdApply"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 6, 6);
    column->setSpacing(6);
    column->addWidget(m_tbsOptions);
    column->addLayout(buttons);
    // Every tab in sight without scrolling the bar: where the desktop's font
    // makes the captions wider than the dialog, the dialog widens to them.
    m_tbsOptions->setUsesScrollButtons(false);
    const QMargins margins = column->contentsMargins();
    const int tabsWidth = m_tbsOptions->tabBar()->sizeHint().width() + margins.left() + margins.right() + 4;
    if (tabsWidth > width())
        setFixedSize(tabsWidth, height());
    // Enter belongs to the inputs (a move to the next one), never to a button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmOptions::onOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmOptions::reject);
    connect(m_cmdApply, &QPushButton::clicked, this, &frmOptions::onApply);
    connect(m_tbsOptions, &QTabWidget::currentChanged, this, &frmOptions::onTabChanged);

    // Keys are seen by the window before its controls.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Loading.
    CenterForm(this, true);
    m_confirmed = false;
    m_shop->loadValues();
    // What the database holds now, changes of other workstations included.
    ReadOptions();
    for (OptionsPage *page : m_pages) {
        if (page != m_shop)
            page->loadValues();
    }
    for (int i = 0; i < pageCount; ++i)
        setPageEnabled(i, i == pageShop);
    m_tbsOptions->setCurrentIndex(pageShop);
    m_currentPage = pageShop;
    m_cmdApply->setEnabled(false);
    m_loading = false;
}

frmOptions::~frmOptions() = default;

void frmOptions::onMarked()
{
    m_cmdApply->setEnabled(true);
}

// --- pages --------------------------------------------------------------------

void frmOptions::changePage(int page)
{
    if (page == m_currentPage || page < 0 || page >= m_tbsOptions->count())
        return;
    // Leaving the page leaves its box: the box's check comes first.
    QWidget *focus = QApplication::focusWidget();
    if (isCheckedBox(focus) && !leaveCheck(focus))
        return;
    const bool askNow = page == pagePasswords && !m_confirmed;
    if (askNow) {
        if (!AdminPWDConfirm())
            return;
        m_confirmed = true;
    }
    showPage(page);
    if (askNow)
        m_passwords->enter();
}

void frmOptions::showPage(int page)
{
    if (page == m_currentPage)
        return;
    // Only the page in front takes input. The new page is enabled before it
    // comes to the front, so the focus can move into it.
    m_pageChanging = true;
    setPageEnabled(page, true);
    m_tbsOptions->setCurrentIndex(page);
    setPageEnabled(m_currentPage, false);
    m_currentPage = page;
    m_pageChanging = false;
}

void frmOptions::onTabChanged(int index)
{
    if (m_pageChanging || m_loading)
        return;
    // A change that did not come through changePage is taken back and made
    // again through it.
    m_pageChanging = true;
    m_tbsOptions->setCurrentIndex(m_currentPage);
    m_pageChanging = false;
    changePage(index);
}

void frmOptions::setPageEnabled(int page, bool enabled)
{
    if (page >= 0 && page < int(m_pages.size()))
        m_pages[size_t(page)]->setEnabled(enabled);
}

// --- input checks -------------------------------------------------------------

bool frmOptions::isCheckedBox(const QObject *object) const
{
    return object && std::any_of(m_pages.begin(), m_pages.end(),
                                 [object](const OptionsPage *page) { return page->isCheckedBox(object); });
}

bool frmOptions::isPlainBox(const QObject *object) const
{
    return object && std::any_of(m_pages.begin(), m_pages.end(),
                                 [object](const OptionsPage *page) { return page->isPlainBox(object); });
}

bool frmOptions::leaveCheck(QWidget *box)
{
    for (OptionsPage *page : m_pages) {
        if (!page->isCheckedBox(box))
            continue;
        if (!page->boxAccepted(box)) {
            m_invalidBox = box;
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
        m_invalidBox = nullptr;
        return true;
    }
    return true;
}

bool frmOptions::inputAccepted()
{
    QWidget *focus = QApplication::focusWidget();
    if (isCheckedBox(focus)) {
        // A box whose check has just failed (the click that left it) and
        // that has not changed since: it has been told already.
        if (focus == m_invalidBox)
            return false;
        return leaveCheck(focus);
    }
    return m_invalidBox == nullptr;
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (m_loading)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Tab (Ctrl alone) is the next page, after the last the first.
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier)
                changePage((m_currentPage + 1) % m_tbsOptions->count());
            return true;
        }
        if (!isPlainBox(watched))
            break;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (std::none_of(m_pages.begin(), m_pages.end(),
                             [watched](OptionsPage *page) { return page->enterPressed(watched); }))
                MoveFocusByKey(key->key());
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            MoveFocusByKey(key->key());
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *box = qobject_cast<QLineEdit *>(watched);
        const bool plainBox = box && isPlainBox(box);
        // The box that has the cursor when the window opens counts as
        // entered; coming back from another window does not.
        const bool entered = reason == Qt::ActiveWindowFocusReason ? m_firstFocus : reason != Qt::PopupFocusReason;
        if (isAncestorOf(static_cast<QWidget *>(watched)))
            m_firstFocus = false;
        if (plainBox && entered) {
            // After the box's own handling of the click or key that brought it.
            QMetaObject::invokeMethod(
                box,
                [box] {
                    if (box->hasFocus())
                        box->selectAll();
                },
                Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::FocusOut: {
        if (!isCheckedBox(watched) || m_closing || m_pageChanging || !isVisible())
            break;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        auto *box = static_cast<QWidget *>(watched);
        if (!box->isVisible() || !box->isEnabled())
            break;
        // Cancel does not check the box being left.
        if (QApplication::focusWidget() == m_cmdCancel)
            break;
        if (!leaveCheck(box))
            return true; // the box has the focus again
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_tbsOptions->tabBar()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
                const int index = m_tbsOptions->tabBar()->tabAt(mouse->position().toPoint());
                if (index >= 0)
                    changePage(index);
            }
            return true;
        }
        break;
    case QEvent::Wheel:
        if (watched == m_tbsOptions->tabBar())
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// --- saving -------------------------------------------------------------------

void frmOptions::reject()
{
    // Closing checks nothing and saves nothing.
    m_closing = true;
    QDialog::reject();
}

void frmOptions::onApply()
{
    if (!inputAccepted())
        return;
    Apply();
}

void frmOptions::onOK()
{
    if (!inputAccepted())
        return;
    Apply();
    if (!m_cmdApply->isEnabled()) {
        m_closing = true;
        accept();
    }
}

void frmOptions::Apply()
{
    if (!m_cmdApply->isEnabled())
        return;

    // Each group is saved only when marked; its mark is cleared only when
    // all of its writes landed, so a failed group is saved again next time.
    // A page's check comes before the first of its groups that is saved.
    bool failed = false;
    std::array<bool, pageCount> checked{};
    for (const ApplyStep &step : kApplyOrder) {
        OptionsPage *page = m_pages[size_t(step.page)];
        if (!page->isMarked(step.group))
            continue;
        if (!checked[size_t(step.page)]) {
            if (!page->check())
                return;
            checked[size_t(step.page)] = true;
        }
        if (page->save(step.group)) {
            page->clearMark(step.group);
            continue;
        }
        if (step.stopsOnFailure)
            return;
        failed = true;
    }

    if (failed)
        return; // the user has been told; what failed stays marked
    ShowFloatMsg(u"자료가 저장되었습니다."_s, 500, 1, 0x00FFFF00);
    m_cmdApply->setEnabled(false);
}

void ShowOptionsFirstRun()
{
    frmOptions dialog;
    dialog.exec();
}
