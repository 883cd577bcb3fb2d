#include "tests/testkit/ScreenHelpers.h"

#include "platform/SpreadPrinter.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

void ResetScreenGlobals()
{
    g_oPrint.reset();
    SetSpreadPrinterFactory({});
    g_dGridRowHeight = 14;
    g_iGridFontSize = 10;
    g_bRingvuEnabled = false;
    g_bRefreshSale = false;
}

void SettleEvents(int passes)
{
    for (int i = 0; i < passes; ++i)
        QApplication::processEvents();
}

QWidget *FocusAfterQueue()
{
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

QStringList ColumnTexts(const SpreadGrid &grid, int col)
{
    QStringList out;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        out << grid.GetText(col, r);
    return out;
}

void TypeIntoCell(SpreadGrid *grid, int col, int row, const QString &text)
{
    grid->SetActiveCell(col, row);
    grid->setFocus();
    SettleEvents();
    if (!text.isEmpty()) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(FocusAfterQueue(), &commit);
    }
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Return);
    SettleEvents();
}
