#pragma once

#include "shell/modPasswords.h"

#include <QString>

class QWidget;

// The administrator password and the access rights of the windows.

// The one access check of the program. The window (or the restore) named
// is registered in 보안설정 on its first opening, with description and
// defaultRight, or its description brought up to date; the administrator
// password is asked when its right is not 0, or when the list window that
// guards it (FormCatalogue.h) has a right that is not 0 and the window is not
// opened from inside that list. True when it may open; false when refused or
// the rights could not be read or written (the user has been told).
bool CheckFormAccess(const QString &name, const QString &description, int defaultRight, const QWidget *opener);

// Makes CheckFormAccess the check of every window the window registry
// makes (WindowRegistry.h), with the catalogue's description (a window's own
// caption first) and default right. Run at start.
void InstallAccessCheck();

// The restore of a backup, through the same check. It only reads the rights
// (the restore is the way out of a damaged database, whose writes are
// blocked), and rights that cannot be read count as guarded.
bool RestoreAccessGranted();

// Shows a window that has passed the check: its form type set (not -1),
// modal or modeless (a minimised one comes back to normal).
void ShowForm(QWidget *window, bool modal, short formType);

// Opens a window made outside the registry through the access check: the
// check, then ShowForm. A refused window is closed. An empty description
// takes the window's caption.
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
