#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Completion of typed dates and times. The counter's staff type the least
// they can ("5" for the 5th of this month, "1425" for 14:25); these turn it
// into the texts the database stores and compares.

// Completes the typed date by its length (day of this month, MMDD of this
// year, YYMMDD in the 2000s, YYYYMMDD) and checks it. On success the text
// becomes "YYYY-MM-DD" and the result is true; otherwise an information box
// names the typed text, the text is left as typed and the result is false.
bool CheckDateInput(QString &date);

// Completes the typed time (hour, HHMM, or HH?MM with any separator) and
// checks it. On success the text becomes "HH:MM" and the result is true.
// A text of 0, 3, 6 or more characters gives false without a message (the
// caller decides whether an empty time may stand); any other invalid time
// shows an information box naming the completed text and leaves the typed
// text as it was.
bool CheckTimeInput(QString &time);

// Reads a full date text: year-month-day with '-', '/' or '.' (the same one
// twice), month and day with or without leading zeros, or "2004년 1월 1일".
// A four-digit year from 1000; nullopt for anything else or a day the month
// lacks.
std::optional<QDate> ReadDateText(const QString &text);
