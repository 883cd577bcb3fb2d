#pragma once

// Reading an option-button group (the buttons of one array, in index order).

#include <QList>
#include <QString>

class QAbstractButton;

// Index of the first ticked button; 0 when none is ticked.
int GetSelOptionIdx(const QList<QAbstractButton *> &options);
// Caption of the first ticked button; "" when none is ticked.
QString GetSelOptionCaption(const QList<QAbstractButton *> &options);
