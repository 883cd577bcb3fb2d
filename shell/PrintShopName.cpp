/*
 * Holds the print shop name in one file-level string, returned by value.
 */
#include "shell/PrintShopName.h"

namespace {
QString s_printShopName;
}

QString GetPrintShopName()
{
    return s_printShopName;
}

void SetPrintShopName(const QString &name)
{
    s_printShopName = name;
}
