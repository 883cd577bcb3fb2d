/*
 * Keeps one process-wide list of watch objects held by QPointer. notify hands every event to each
 * live watch's eventFilter, ignoring its answer, before normal delivery goes on.
 */
#include "tests/testkit/KitApplication.h"

#include <QList>
#include <QPointer>

namespace {

QList<QPointer<QObject>> &watches()
{
    static QList<QPointer<QObject>> all;
    return all;
}

} // namespace

bool KitApplication::notify(QObject *receiver, QEvent *event)
{
    // A watch taken down while the others look is skipped.
    const QList<QPointer<QObject>> now = watches();
    for (const QPointer<QObject> &watch : now) {
        if (watch && watches().contains(watch))
            watch->eventFilter(receiver, event);
    }
    return ScreenApplication::notify(receiver, event);
}

void KitApplication::watchFirst(QObject *watch)
{
    watches().append(watch);
}

void KitApplication::stopWatching(QObject *watch)
{
    watches().removeAll(watch);
    // Clears out entries whose watched object has since been deleted.
    watches().removeAll(nullptr);
}
