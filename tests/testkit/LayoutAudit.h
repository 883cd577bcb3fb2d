#pragma once

// What a user sees of a window on the real display, checked the same way for
// every window: the window lies inside the available screen; no visible
// button, label, tick box, radio button, combo box, line edit (date boxes
// included) cuts its text; no two visible sibling widgets overlap; every
// visible grid shows at least one whole row, and neither a header nor a
// number, date or time in its visible cells is cut.

#include <QStringList>

class QWidget;

// Each fault as one line naming the widget (its path of object names) and
// what is wrong; empty when the window is sound.
QStringList AuditWindowLayout(QWidget *window);

// The widget's path of object names (class names where there is none) from
// the window down, for messages.
QString WidgetPath(const QWidget *widget);
