#pragma once

#include "screenkit/ScreenApplication.h"

class QObject;

// The application of the test programs (TestMain): the program's own, and
// before the program sees an event, the watches a test has put up see it,
// so that what the program's first rules drop (a key handed by an input
// method to a window that a modal window blocks) has still been seen
// reaching the program.
class KitApplication : public ScreenApplication
{
    Q_OBJECT
public:
    using ScreenApplication::ScreenApplication;

    bool notify(QObject *receiver, QEvent *event) override;

    // The watch's eventFilter sees every event delivered from now on, first
    // (its answer is not asked), until it is taken down or deleted.
    static void watchFirst(QObject *watch);
    static void stopWatching(QObject *watch);
};
