#pragma once

// The real-display tests of the program's windows: the counter's fixture
// with the windows registered as the program registers them.

#include "counter/CounterWindows.h"
#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/MsgBoxRouting.h"
#include "reports/ReportWindows.h"
#include "screenkit/SpreadGrid.h"
#include "tests/counter/CounterFixture.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"
#include "transactions/TransactionWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

#include <functional>

// Counts the dialogs (message boxes among them) that come on the screen
// while it lives; not the self-closing notice that tells a line was
// deleted.
class DialogsShown : public QObject
{
public:
    DialogsShown() { qApp->installEventFilter(this); }
    int count = 0;
    QStringList titles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow()
            && dialog->objectName() != QStringLiteral("frmFloatMsg")) {
            ++count;
            titles << dialog->windowTitle();
        }
        return false;
    }
};

// The three windows lines are typed into: the main window's sales grid,
// and 예약관리 and 매입, which the user opens from the main window's menu.
enum class EntryWindow { Sales, Reservations, Purchases };

// An entry window on the screen, its list grid `spList`, and what the tests
// read and do on its lines.
struct EntryScreen {
    EntryWindow which = EntryWindow::Sales;
    QPointer<QWidget> window;
    SpreadGrid *grid = nullptr;

    // What the tests know of each entry window: the main window's menu item
    // that opens it (none for the sales grid), its object name, the table
    // its lines are stored in, and the grid's columns of the line's code,
    // its party's name and its memo.
    struct Parts {
        const char *menuItem;
        const char *name;
        const char *table;
        int codeCol;
        int partyCol;
        int memoCol;
    };
    static const Parts &partsOf(EntryWindow which)
    {
        static const Parts parts[] = {
            {nullptr, "FrmMain", "매출", SalesCol::SaleCode, SalesCol::ClientName, SalesCol::Memo},
            {"mnuBasic_Reserve", "frmReserve", "예약", ResCol::Code, ResCol::ClientName, ResCol::Memo},
            {"mnuBasic_Purchase", "frmPurchase", "매입", PurchaseCol::Code, PurchaseCol::ClientName, PurchaseCol::Memo},
        };
        return parts[int(which)];
    }

    QString table() const { return QString::fromUtf8(partsOf(which).table); }
    // The field of the line's code.
    QString codeField() const { return table() + QStringLiteral("코드"); }
    int codeCol() const { return partsOf(which).codeCol; }
    int partyCol() const { return partsOf(which).partyCol; }
    int memoCol() const { return partsOf(which).memoCol; }

    // The grid or its cell editor has the keyboard.
    bool hasKeys() const
    {
        QWidget *focus = QApplication::focusWidget();
        return grid && focus && (focus == grid || grid->isAncestorOf(focus));
    }

    // The row that shows the stored line of that code; 0 when none does.
    int rowOfLine(int code) const
    {
        for (int row = 1; row <= grid->MaxRows(); ++row) {
            if (grid->GetText(codeCol(), row).toInt() == code)
                return row;
        }
        return 0;
    }

    // The line of that code as stored, every column ("field=value"); empty
    // when there is none.
    QStringList storedLine(int code) const
    {
        QSqlQuery q(g_cnMain);
        q.prepare(QStringLiteral("SELECT * FROM ") + table() + QStringLiteral(" WHERE ") + codeField()
                  + QStringLiteral(" = ?"));
        q.addBindValue(code);
        QStringList values;
        if (!q.exec() || !q.next())
            return values;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            values << record.fieldName(i) + u'=' + q.value(i).toString();
        return values;
    }
};

class ScreenTest : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterCounterWindows();
        RegisterMasterDataWindows();
        RegisterReportWindows();
        RegisterTransactionWindows();
    }

    // The shown top-level window of that name (the last when several are);
    // null when there is none.
    static QWidget *shownWindow(const QString &name)
    {
        QWidget *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                found = w;
        }
        return found;
    }

    // A click through the X server on the centre of a grid's cell,
    // scrolled into view first.
    static bool clickCellOf(SpreadGrid *grid, int col, int row)
    {
        grid->ShowCell(col, row, -1);
        QApplication::processEvents();
        return RealMouse::click(grid->viewport(), grid->visualRect(grid->model()->index(row - 1, col - 1)).center());
    }

    // The main window as after start-up: open, active, the cursor in the
    // entry row.
    void openMain()
    {
        open();
        ASSERT_TRUE(ShowAndActivate(main));
    }

    // The entry window opened as the user opens it: the main window as after
    // start-up (when it is not on the screen yet), then (but for the sales
    // grid, the main window's own) the window from the main window's menu,
    // or as `userOpens` opens it (a button, the menu's keys); shown, exposed
    // and active, its grid listing at least `rows` rows and holding the keys.
    void openEntryWindow(EntryWindow which, EntryScreen &screen, int rows = 1,
                         const std::function<void()> &userOpens = {})
    {
        screen = EntryScreen{which, nullptr, nullptr};
        if (!main || !main->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(openMain());
        }
        const EntryScreen::Parts &parts = EntryScreen::partsOf(which);
        if (which == EntryWindow::Sales) {
            screen.window = main.data();
        } else {
            if (userOpens) {
                ASSERT_NO_FATAL_FAILURE(userOpens());
            } else {
                QAction *action = main->menuItem(QString::fromLatin1(parts.menuItem));
                ASSERT_NE(action, nullptr);
                action->trigger();
            }
            const QString name = QString::fromLatin1(parts.name);
            ASSERT_TRUE(WaitFor([&] { return (screen.window = shownWindow(name)) != nullptr; }))
                << name.toStdString() << " did not open";
        }
        ASSERT_TRUE(WaitExposedAndActive(screen.window));
        screen.grid = screen.window->findChild<SpreadGrid *>(QStringLiteral("spList"));
        ASSERT_NE(screen.grid, nullptr);
        ASSERT_TRUE(WaitFor([&] { return screen.grid->MaxRows() >= rows && screen.hasKeys(); }))
            << screen.grid->MaxRows() << " rows";
        SettleEvents();
    }

    // The cell clicked (its editor opens, its text selected), then Esc: the
    // cell framed, as the user leaves it, the grid holding the keys.
    static void frameCell(const EntryScreen &screen, int col, int row)
    {
        SpreadGrid *grid = screen.grid;
        ASSERT_TRUE(clickCellOf(grid, col, row));
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == col && grid->ActiveRow() == row && grid->IsEditing(); }))
            << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([grid] { return !grid->IsEditing(); }));
        SettleEvents();
        ASSERT_FALSE(grid->IsEditing()) << "Esc framed the cell";
        ASSERT_TRUE(screen.hasKeys());
    }

    // A stored reservation for 2026-03-20 at that time, one of the product
    // at 20,000 won; its code (0 when it was not stored).
    static int storedReservation(int client, int product = 3, const QString &time = QStringLiteral("18:00"))
    {
        if (!recordtest::exec(QStringLiteral("INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 수량, 단가, "
                                             "판매구분, 최종수정일) VALUES ('2026-03-20', ?, ?, ?, 1, 20000, 0, "
                                             "'2026-03-15 10:00:00')"),
                              {time, client, product}))
            return 0;
        return recordtest::scalar(QStringLiteral("SELECT MAX(예약코드) FROM 예약")).toInt();
    }

    // Closes every shown top-level window the test left open but keep.
    static void closeWindowsBut(const QWidget *keep)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != keep && w->isVisible() && !w->parent())
                delete w;
        }
    }
};

// The counter on the real display with a customer and a stock-managed
// product whose names a US keyboard types; what a test leaves open is
// closed after it.
class CounterScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        jane = recordtest::insertParty(QStringLiteral("Jane"));
        ASSERT_TRUE(recordtest::insertProduct(3, QStringLiteral("Shampoo"), true, 0, 0));
    }

    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    int jane = 0;
};

// The counter on the real display, the test itself an entry window's screen
// (opened with openEntryWindow(which, *this)), the program's own boxes on
// the screen and answered there with keys and clicks.
class EntryWindowTest : public CounterScreenTest, public EntryScreen
{
protected:
    void SetUp() override
    {
        CounterScreenTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetMsgBoxResponder({});
    }
};
