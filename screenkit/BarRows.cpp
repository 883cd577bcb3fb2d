/*
 * Wraps a bar of controls: while a row is too wide, its trailing items move into a new row added
 * to rows. Each new row is then checked the same way, and the count of rows is returned.
 */
#include "screenkit/BarRows.h"

#include <QBoxLayout>

int WrapBarRows(QBoxLayout *rows, QHBoxLayout *first, int room, int outside)
{
    int count = 1;
    QHBoxLayout *row = first;
    // A row with a single item is never split, so one control wider than room stays in its row.
    while (row->minimumSize().width() + outside > room && row->count() > 1) {
        auto *next = new QHBoxLayout;
        next->setSpacing(row->spacing());
        rows->addLayout(next);
        ++count;
        // The last controls go down, in their order, until the row fits.
        while (row->minimumSize().width() + outside > room && row->count() > 1) {
            QLayoutItem *item = row->takeAt(row->count() - 1);
            next->insertItem(0, item);
            // Invalidating the row makes its next minimumSize reflect the item just taken out.
            row->invalidate();
        }
        row = next;
    }
    return count;
}
