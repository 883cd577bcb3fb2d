#pragma once

class QTranslator;

// Installs Qt's own Korean translations (the standard buttons and dialogs:
// "&Yes", the file and folder pickers) on the running application. The
// program speaks Korean whatever the desktop's language. Returns the
// installed translator (owned by the application), or nullptr when Qt's
// translation files are not installed; the program then runs with Qt's
// English texts.
QTranslator *InstallQtTranslations();
