#pragma once

#include <QString>

// The printers of this workstation, chosen by the shop in the options: one
// for receipts on the roll, one for A4 (receipts on A4, reports, screen
// prints). Each is "the system's default" (an empty name) until chosen. The
// choice is read at every document, so a new one holds from the next print;
// a chosen printer that is gone is told then, never silently replaced.
enum class PrinterUse { A4, Roll };

QString ShopPrinter(PrinterUse use);
// False when the setting could not be written.
bool SetShopPrinter(PrinterUse use, const QString &deviceName);
