/*
 * Every event passes through notify before any filter sees it. A key that KeyAheadDelivery drops,
 * or that TakeTypedForBlockedWindow takes, stops here and counts as handled.
 */
#include "screenkit/ScreenApplication.h"

#include "screenkit/keys/KeyPresses.h"
#include "screenkit/keys/KeysAhead.h"

#include <QKeyEvent>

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
    // The copy WithoutAltText gives is the event delivered, and its accepted state goes back onto
    // the original for the sender.
    if (const std::unique_ptr<QKeyEvent> plain = WithoutAltText(event)) {
        const bool done = QApplication::notify(receiver, plain.get());
        event->setAccepted(plain->isAccepted());
        return done;
    }
    return QApplication::notify(receiver, event);
}
