#include "screenkit/ScreenApplication.h"

#include "screenkit/KeyPresses.h"

ScreenApplication::ScreenApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ScreenApplication::notify(QObject *receiver, QEvent *event)
{
    if (TakeTypedForBlockedWindow(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}
