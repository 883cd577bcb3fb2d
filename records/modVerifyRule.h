#pragma once

#include <QString>

// Writes a typed telephone number with hyphens: area code, exchange and the
// last four digits ("0212345678" gives "02-1234-5678"). When the number is
// split, localPart receives it without the area code ("1234-5678"; the whole
// result when there is no area code); otherwise localPart is not touched.
// The customer search passes one variable for both arguments to search for
// the local part, so the input is read before localPart is written.
QString FormatTelNo(const QString &tel, QString &localPart);
