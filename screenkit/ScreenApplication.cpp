#include "screenkit/ScreenApplication.h"

#include "screenkit/keys/KeyPresses.h"
#include "screenkit/keys/KeysAhead.h"

ScreenApplication::ScreenApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    InstallKeysAhead();
}

bool ScreenApplication::notify(QObject *receiver, QEvent *event)
{
    const KeyAheadDelivery delivery(receiver, event);
    if (delivery.dropped() || TakeTypedForBlockedWindow(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}
