#pragma once

// The real-display tests of the program's windows: the counter's fixture
// with the windows registered as the program registers them.

#include "counter/CounterWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "reports/ReportWindows.h"
#include "screenkit/SpreadGrid.h"
#include "tests/counter/CounterFixture.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/TransactionWindows.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QWidget>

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

    // The main window as after start-up: open, active, the cursor in the
    // entry row.
    void openMain()
    {
        open();
        ASSERT_TRUE(ShowAndActivate(main));
    }


    int jane = 0;
};
