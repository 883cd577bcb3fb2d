#pragma once

#include <QString>

class QWidget;

// The folder and file pickers of both programs: Qt's own dialog, with its
// dates in the program's language (the default locale, Korean) and not in
// the desktop's, and its date column as wide as its dates.

// A folder; empty when the user cancelled.
QString ChooseFolder(QWidget *parent, const QString &title, const QString &start = QString());
// An existing file of the filter; empty when the user cancelled.
QString ChooseFile(QWidget *parent, const QString &title, const QString &start, const QString &filter);
