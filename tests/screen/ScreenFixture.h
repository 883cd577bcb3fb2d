#pragma once

// The real-display tests of the program's windows: the counter's fixture
// with the windows registered as the program registers them.

#include "counter/CounterWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "reports/ReportWindows.h"
#include "tests/counter/CounterFixture.h"
#include "transactions/TransactionWindows.h"

#include <QApplication>
#include <QWidget>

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

    // Closes every shown top-level window the test left open but keep.
    static void closeWindowsBut(const QWidget *keep)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != keep && w->isVisible() && !w->parent())
                delete w;
        }
    }
};
