#pragma once

#include <QDate>
#include <QDateTime>

// The one place the program reads the date and time, so that tests can fix it
// and every stamp the program writes is known in advance.
namespace Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime &when);
void clearFixed();
}
