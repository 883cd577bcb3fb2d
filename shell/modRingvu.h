#pragma once

#include <QList>

class QAction;

// Makes the caller-ID features available while the main window loads:
// enables their menu items and ticks "자동 발신번호 사용" when the user
// switched it on.
void SetRingvuMenus(const QList<QAction *> &menuItems, QAction *autoCallerId);
