/*
 * Sets the caller-ID flag, enables each non-null menu item, and ticks the automatic caller-ID item
 * only when Registration/RingvuUse is "1".
 */
#include "shell/modRingvu.h"

#include "shell/Globals.h"
#include "shell/modOptions.h"

#include <QAction>

using namespace Qt::StringLiterals;

void SetRingvuMenus(const QList<QAction *> &menuItems, QAction *autoCallerId)
{
    g_bRingvuEnabled = true;
    for (QAction *item : menuItems) {
        if (item)
            item->setEnabled(true);
    }
    if (autoCallerId) {
        autoCallerId->setCheckable(true);
        autoCallerId->setChecked(GetAppSetting(u"RingvuUse"_s, QString(), u"Registration"_s) == u"1"_s);
    }
}
