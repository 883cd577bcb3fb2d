// Every window a user can open, on the real display at each screen size,
// through one shared check (LayoutAudit): inside the screen, no cut text, no
// overlapping siblings, grids showing a whole row, and the keyboard focus in
// the window's first input (or where the window puts it) once it is open.
// Each window is then moved, closed and opened again: its frame lies inside
// the screen again, and a window that keeps its place opens where it was
// moved to.
// A picture of each window goes to build/tests/screens/<size>/ for a person
// to look at.

#include "tests/screen/ScreenFixture.h"

#include "counter/FrmPreviewRcv.h"
#include "counter/MainMenuTable.h"
#include "counter/CounterWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "messaging/FrmRingvuList.h"
#include "messaging/FrmRingvuStanbyList.h"
#include "messaging/MessagingWindows.h"
#include "messaging/RingvuQueue.h"
#include "reports/ReportWindows.h"
#include "screenkit/FrmCalendar.h"
#include "screenkit/FrmProgress.h"
#include "shell/FrmInitMsg.h"
#include "shell/FrmLogin.h"

#include "shell/FrmVerifyReport.h"
#include "shell/frmAuthority.h"
#include "shell/frmOptions.h"
#include "shell/frmMsgBackUp.h"
#include "shell/frmPWDInput.h"
#include "transactions/TransactionWindows.h"
#include "tests/testkit/LayoutAudit.h"
#include "tests/testkit/RealDisplay.h"
#include "screenkit/modFormIni.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class LayoutAuditTest;

// How a case opens its window: through the main window's menu item, or by
// its own steps (which call inspectModal or inspectShown).
struct WindowCase {
    const char *id;
    const char *menuItem = nullptr;
    std::function<void(LayoutAuditTest &)> open = {};
    // objectName of the control that holds the focus once the window is
    // open; "" the window's first input; "-" not checked here (a focus fault
    // the focus tests of the real display own).
    const char *focus = "";
    // Run the report's query (F5) before looking, so its grid holds rows.
    bool view = false;
};

// Names the case in test output.
void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.id;
}

// The first control of the tab order that takes typed input; in a window of
// buttons only, its first button.
QWidget *firstInput(QWidget *window)
{
    QWidget *firstButton = nullptr;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) {
            if (!firstButton)
                firstButton = w;
            continue;
        }
        return w;
    }
    return firstButton;
}

class LayoutAuditTest : public ScreenTest, public ::testing::WithParamInterface<WindowCase>
{
public:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterMessagingWindows();
        // A day at the counter: lines in the grid, its totals, the reports.
        line(u"2026-03-15"_s, u"09:05"_s, kim, 15000);
        line(u"2026-03-15"_s, u"10:10"_s, lee, 1234567, 2, 1000, 120, 2);
        line(u"2026-03-15"_s, u"15:15"_s, park, 88000);
        line(u"2026-03-14"_s, u"18:45"_s, kim, 30000);
        supplier = recordtest::insertParty(u"미용재료(주)"_s, 1);
        ASSERT_TRUE(recordtest::insertPurchase(supplier, 1, 3));
    }

    static constexpr int kStep = 40;
    QPoint m_movedTo;

    int customer() const { return kim; }
    int supplierCode() const { return supplier; }
    int supplier = 0;

    // The main window, open and active as after start-up.
    FrmMain *mainWindow()
    {
        if (!main) {
            open();
            EXPECT_TRUE(WaitExposedAndActive(main));
        }
        return main;
    }

    // Looks at a window the program has just opened; opened again (after
    // it was moved and closed), also where it opens.
    void inspect(QWidget *window, bool again = false)
    {
        const WindowCase &c = GetParam();
        SCOPED_TRACE(window->objectName().toStdString() + (again ? " opened again" : ""));
        EXPECT_TRUE(WaitExposedAndActive(window)) << "the window did not become the active window";
        SettleEvents();
        // Where the window lies once the window manager has carried out
        // what was asked of it, the program's own fitting included.
        EXPECT_TRUE(WaitPlacementSettled(window)) << "the window's place did not settle";
        if (again)
            checkPlaceAgain(window);
        checkFocus(window);
        if (c.view) {
            if (auto *view = window->findChild<QPushButton *>(u"btnView"_s))
                view->click();
            SettleEvents();
        }
        EXPECT_TRUE(WaitPlacementSettled(window)) << "the window's place did not settle";
        SaveScreenPicture(window, QString::fromLatin1(GetParam().id));

        const QStringList faults = AuditWindowLayout(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    // Moves the window aside, as a user drags it by its title bar, to a
    // place inside the screen's free area, and notes where its frame went.
    void moveAside(QWidget *window)
    {
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = FrameOnScreen(window);
        const int dx = frame.right() + kStep <= area.right() ? kStep : -std::min(kStep, frame.left() - area.left());
        const int dy = frame.bottom() + kStep <= area.bottom() ? kStep : -std::min(kStep, frame.top() - area.top());
        const QPoint target = frame.topLeft() + QPoint(dx, dy);
        // As the window manager moves a frame a user drags: the inside goes
        // with it by the frame's margins as they are now.
        window->setGeometry(window->geometry().translated(target - frame.topLeft()));
        EXPECT_TRUE(WaitPlacementSettled(window)) << "the moved window's place did not settle";
        m_movedTo = FrameOnScreen(window).topLeft();
    }

    // A window opened again lies inside the screen's free area, title bar
    // included; one that keeps its place opens where it was moved to, not a
    // frame's height or width beside it.
    void checkPlaceAgain(QWidget *window)
    {
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = FrameOnScreen(window);
        EXPECT_TRUE(area.contains(frame))
            << "opened again with its frame " << rectText(frame) << " outside the free area " << rectText(area);
        bool left = false, top = false;
        ReadFormIni(window->objectName(), u"FormPosition"_s, u"Left"_s, QString()).toDouble(&left);
        ReadFormIni(window->objectName(), u"FormPosition"_s, u"Top"_s, QString()).toDouble(&top);
        if (left && top) {
            EXPECT_EQ(frame.topLeft(), m_movedTo) << "the stored place drifted";
        }
    }

    static std::string rectText(const QRect &r)
    {
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
    }

    // The keyboard focus once the window is open: in its first input, or
    // where the window puts it.
    void checkFocus(QWidget *window)
    {
        const WindowCase &c = GetParam();
        if (QByteArrayView(c.focus) != "-") {
            QWidget *expected = *c.focus ? window->findChild<QWidget *>(QString::fromUtf8(c.focus)) : firstInput(window);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(expected, nullptr) << "no control to hold the focus";
            EXPECT_TRUE(focus && (focus == expected || expected->isAncestorOf(focus)))
                << "the focus is in " << (focus ? WidgetPath(focus).toStdString() : std::string("nothing"))
                << ", not in " << WidgetPath(expected).toStdString();
        }
    }

    // Runs trigger, which opens a modal window, and looks at that window;
    // then moves it, closes it and opens it again the same way.
    void inspectModal(const std::function<void()> &trigger)
    {
        for (const bool again : {false, true}) {
            bool seen = false;
            OnNextModal([this, &seen, again](QWidget *w) {
                seen = true;
                inspect(w, again);
                if (!again)
                    moveAside(w);
                if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
                if (w->isVisible())
                    w->close();
            });
            trigger();
            EXPECT_TRUE(seen) << (again ? "no window opened again" : "no window opened");
            if (!seen)
                return;
        }
    }

    // Looks at a window that is open beside the main window, moves it,
    // closes it, shows it again and looks again; then deletes it.
    void inspectShown(QWidget *window)
    {
        ASSERT_NE(window, nullptr) << "no window opened";
        QPointer<QWidget> shown(window);
        inspect(window);
        moveAside(window);
        window->close();
        SettleEvents();
        ASSERT_FALSE(shown.isNull()) << "the window went with its closing";
        window->show();
        inspect(window, true);
        delete window;
    }

    // The menu item's window, as the user opens it.
    void openMenuItem(const QString &item)
    {
        const MainMenuEntry *entry = FindMainMenuEntry(item);
        ASSERT_NE(entry, nullptr) << item.toStdString();
        QAction *action = mainWindow()->menuItem(item);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        if (entry->modal) {
            inspectModal([action] { action->trigger(); });
            return;
        }
        auto openWindow = [action, entry]() -> QWidget * {
            action->trigger();
            SettleEvents();
            QWidget *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == entry->window && w->isVisible())
                    window = w;
            }
            return window;
        };
        // Opened, moved and closed as the user does, then opened again from
        // the menu (the same window shown again or a new one).
        QPointer<QWidget> window = openWindow();
        ASSERT_NE(window, nullptr) << "no window opened";
        inspect(window);
        moveAside(window);
        window->close();
        SettleEvents();
        window = openWindow();
        ASSERT_NE(window, nullptr) << "no window opened again";
        inspect(window, true);
        delete window.data();
    }

};

// Opens a window of its own making modally, as its caller does.
template<class Window, class... Args>
std::function<void(LayoutAuditTest &)> execOwn(Args... args)
{
    return [args...](LayoutAuditTest &t) {
        QWidget *parent = t.mainWindow();
        t.inspectModal([parent, args...] {
            Window window(args..., parent);
            window.exec();
        });
    };
}

std::function<void(LayoutAuditTest &)> execCreated(std::function<QDialog *(QWidget *)> create)
{
    return [create](LayoutAuditTest &t) {
        QWidget *parent = t.mainWindow();
        t.inspectModal([parent, create] {
            std::unique_ptr<QDialog> dialog(create(parent));
            ASSERT_NE(dialog, nullptr);
            dialog->exec();
        });
    };
}

// The options dialog with one of its pages in front, brought there as a
// page change of the dialog's own.
std::function<void(LayoutAuditTest &)> optionsPage(frmOptions::Page page)
{
    return [page](LayoutAuditTest &t) {
        QWidget *parent = t.mainWindow();
        t.inspectModal([parent, page] {
            frmOptions dialog(parent);
            dialog.findChild<QTabWidget *>(u"tbsOptions"_s)->setCurrentIndex(page);
            dialog.exec();
        });
    };
}

const WindowCase kCases[] = {
    // The main window and what its menus and short-cut buttons open.
    {"MainWindow", nullptr, [](LayoutAuditTest &t) { t.inspect(t.mainWindow()); }, "spList"},
    {"Verify", "mnuFile_Verify"},
    {"NetworkSetup", "mnuFile_NetWork"},
    {"Purchase", "mnuBasic_Purchase", {}, "spList"},
    {"Clients", "mnuBasic_Client"},
    {"Products", "mnuBasic_Product"},
    {"Staff", "mnuBasic_Employe"},
    {"CardCompanies", "mnuBasic_CreditCard"},
    {"Reservations", "mnuBasic_Reserve", {}, "spList"},
    {"Options", "mnuBasic_Option"},
    {"OptionsPoints", nullptr, optionsPage(frmOptions::pagePoints), "-"},
    {"OptionsPasswords", nullptr, optionsPage(frmOptions::pagePasswords), "-"},
    {"OptionsSaleEntry", nullptr, optionsPage(frmOptions::pageSaleEntry), "-"},
    {"OptionsOther", nullptr, optionsPage(frmOptions::pageOther), "-"},
    {"SalesByDate", "mnuList_SalebyDate", {}, "", true},
    {"Receipts", "mnuList_ReceiveList", {}, "", true},
    {"CustomerLedger", "mnuList_SaleReceive", {}, "", true},
    {"CustomerBalances", "mnuList_Balance", {}, "", true},
    {"Points", "mnuList_Point", {}, "", true},
    {"SalesTotals", "mnuList_SaleSum", {}, "", true},
    {"ReceiptTotals", "mnuList_ReceiveSum", {}, "", true},
    {"SalesChart", "mnuList_AnalyGraph"},
    {"Profit", "mnuList_SaleAnalysis", {}, "", true},
    {"DailyClosing", "mnuList_Settle", {}, "", true},
    {"PurchasesByDate", "mnuList_BuybyDate", {}, "", true},
    {"Payments", "mnuList_PayList", {}, "", true},
    {"SupplierLedger", "mnuList_BuyPay", {}, "", true},
    {"SupplierBalances", "mnuList_BalancePay", {}, "", true},
    {"PurchaseTotals", "mnuList_BuySum", {}, "", true},
    {"PaymentTotals", "mnuList_PaySum", {}, "", true},
    {"PurchaseChart", "mnuList_AnalyGraphBuy"},
    {"StockByPeriod", "mnuStock_List", {}, "", true},
    {"StockLedger", "mnuStock_SuBul"},
    {"Anniversaries", "mnuETC_ClientBirthDay"},
    {"Sms", "mnuETC_SMS"},
    {"CallerIdPort", "mnu_RingvuComPort"},
    {"About", "mnuHelp_About"},
    // Pickers, edit dialogs and the tables behind them.
    {"ClientPicker", nullptr, execCreated([](QWidget *p) { return CreatePicker(PickerKind::Client, p); })},
    {"ProductPicker", nullptr, execCreated([](QWidget *p) { return CreatePicker(PickerKind::Product, p); })},
    {"StaffPicker", nullptr, execCreated([](QWidget *p) { return CreatePicker(PickerKind::Employe, p); })},
    {"CardPicker", nullptr, execCreated([](QWidget *p) { return CreatePicker(PickerKind::CreditCard, p); })},
    {"ClientEdit", nullptr, execCreated([](QWidget *p) { return CreateEditDialog(EditDialogKind::Client, p); }),
     "HCTxtName0"},
    {"ProductEdit", nullptr, execCreated([](QWidget *p) { return CreateEditDialog(EditDialogKind::Product, p); }), "-"},
    {"StaffEdit", nullptr, execCreated([](QWidget *p) { return CreateEditDialog(EditDialogKind::Employe, p); }),
     "HCTxtName"},
    {"PostSearch", nullptr, execCreated([](QWidget *p) { return CreatePostSearch(p); })},
    {"SaleTypes", nullptr, execCreated([](QWidget *p) { return CreateSaleTypeAdmin(p); })},
    {"ClientLevels", nullptr, execCreated([](QWidget *p) {
         return qobject_cast<QDialog *>(CreateRegisteredWindow(u"FrmCLevelAdmin"_s, p));
     })},
    // Receipt and payment dialogs, the receipt preview.
    {"ReceiptDialog", nullptr,
     [](LayoutAuditTest &t) {
         QWidget *parent = t.mainWindow();
         const int client = t.customer();
         t.inspectModal([parent, client] { ExecPartyDialog(u"FrmRcvSub"_s, parent, client, {}); });
     },
     "HCTxtReceive"},
    {"PaymentDialog", nullptr,
     [](LayoutAuditTest &t) {
         QWidget *parent = t.mainWindow();
         const int client = t.supplierCode();
         t.inspectModal([parent, client] { ExecPartyDialog(u"FrmPaySub"_s, parent, client, {}); });
     },
     "HCTxtPayment"},
    {"ReceiptPreview", nullptr,
     [](LayoutAuditTest &t) {
         FrmMain *main = t.mainWindow();
         SpreadGrid *list = main->findChild<SpreadGrid *>(u"spList"_s);
         list->SetActiveCell(1, 1);
         t.inspectModal([list, main] {
             list->SetOperationMode(SpreadGrid::OperationMode::RowMode);
             FrmPreviewRcv preview(list, main);
             preview.exec();
             list->SetOperationMode(SpreadGrid::OperationMode::Normal);
         });
     }},
    // Set-up, administration and the windows of start-up and shutdown.
    {"Login", nullptr, execOwn<FrmLogin>()},
    {"Rights", nullptr, execOwn<frmAuthority>()},
    {"AdminPassword", nullptr, execOwn<frmPWDInput>()},
    {"BackUpQuestion", nullptr, execOwn<frmMsgBackUp>()},
    {"FirstStartNotice", nullptr, execOwn<FrmInitMsg>()},
    {"VerifyReport", nullptr, execOwn<FrmVerifyReport>()},
    {"Calendar", nullptr, execOwn<FrmCalendar>()},
    {"CallerIdLog", nullptr,
     [](LayoutAuditTest &t) {
         RingvuQueue queue;
         auto *window = new FrmRingvuList(&queue, t.mainWindow());
         window->show();
         t.inspectShown(window);
     }},
    {"CallerIdStandby", nullptr,
     [](LayoutAuditTest &t) {
         RingvuQueue queue;
         auto *window = new FrmRingvuStanbyList(&queue, t.mainWindow());
         window->show();
         t.inspectShown(window);
     }},
};

} // namespace

TEST_P(LayoutAuditTest, WindowFitsTheScreenAndShowsItsTexts)
{
    const WindowCase &c = GetParam();
    if (c.menuItem)
        openMenuItem(QString::fromLatin1(c.menuItem));
    else
        c.open(*this);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutAuditTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.id); });
