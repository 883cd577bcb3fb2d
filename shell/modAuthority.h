#pragma once

#include "shell/modPasswords.h"

#include <QString>

class QWidget;

// The administrator password and the access rights of the windows.

// Opens a window through the access check: registers it in 보안설정 on its
// first opening (with defaultRight), asks for the administrator password
// when its right is not 0, sets its form type (not -1) and shows it modal or
// modeless. A refused window is closed. An empty description takes the
// window's caption.
void ShowFormChecked(QWidget *window, bool modal, const QString &description, int defaultRight,
                     short formType);

// True when no administrator password is set or the right one was typed.
bool AdminPWDConfirm();

// Stores the password of the option key (the administrator's, the login's)
// as its password record (modPasswords.h); the empty password clears it.
bool StorePassword(const QString &key, const QString &password);
bool ConvertClearPasswords();

inline const QString kAdminPasswordKey = QStringLiteral("관리자암호");
inline const QString kLoginPasswordKey = QStringLiteral("로그인암호");
