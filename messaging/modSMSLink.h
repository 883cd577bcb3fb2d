#pragma once

#include "records/SmsSelection.h"   // IsMobileNo

#include <QList>
#include <QString>
#include <QStringList>

// Hands ticked customers to the sibling messaging programs: the phone-list
// file "ExternTelNo.txt" (CP949, CR LF, one "name,number" line per number)
// in the program's folder, and the program started with the file's path.
// Kind 0 is the text-message program, any other kind the fax/voice program.

// One row of the caller's grid: its check cell ("1" when ticked), the
// customer's name and the phone cell (numbers separated by commas).
struct PhoneListRow {
    QString check;
    QString name;
    QString phones;
};

// The numbers of a phone cell, in order, each trimmed of blanks.
QStringList SplitPhoneNumbers(const QString &phones);

// The folder of the kind's program, or an empty text after telling the user.
QString GetLinkProgramPath(int kind);

// Writes the phone-list file from the ticked rows; false (after the error
// box) when it could not be written.
bool CreateTelListFile(const QList<PhoneListRow> &rows, const QString &path);

// Writes the list and starts the kind's program; true when it was started.
bool TransFromRows(const QList<PhoneListRow> &rows, int kind);

inline const QString kTelListFileName = QStringLiteral("ExternTelNo.txt");
