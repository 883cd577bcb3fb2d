#include "tests/testkit/ScreenHelpers.h"

#include "screenkit/SpreadGrid.h"

#include <QApplication>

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
