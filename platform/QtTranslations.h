#pragma once

class QTranslator;

// Installs Qt's own Korean translations (the standard buttons and dialogs:
// "&Yes", the file and folder pickers) on the running application. The
// program speaks Korean whatever the desktop's language. Returns the
// installed translator (owned by the application), or nullptr when Qt's
// translation files are not installed; the program then runs with Qt's
// English texts.
QTranslator *InstallQtTranslations();

// The program speaks Korean whatever the desktop's language: Korean (South
// Korea) becomes the default locale, so the dates, month and day names of
// Qt's own windows (the folder and file pickers, the calendar) are Korean,
// and Qt's Korean translations are installed (InstallQtTranslations).
// Both programs call it first thing.
QTranslator *InstallKoreanLocale();
