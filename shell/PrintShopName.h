#pragma once

#include <QString>

// The shop-name line of printed lists: the caption of the main window's
// shop-name panel. The main window sets it whenever it shows the name and
// clears it when it goes; any window may print with it.
QString GetPrintShopName();
void SetPrintShopName(const QString &name);
