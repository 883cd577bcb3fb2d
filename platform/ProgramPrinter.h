#pragma once

#include "platform/PrinterTarget.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

// The program's printer: the page settings and copies of the text prints.
// Which printer takes a document is decided when it starts (PrinterTarget):
// the system's default at that moment, until another installed printer is
// chosen, for the rest of the run.
QPrinter &ProgramPrinter();
// The program's printer as a print target.
PrinterTarget &ProgramPrinterTarget();

// Device names of the installed printers, in the platform's order.
QStringList InstalledPrinters();
// Makes the first installed printer whose device name equals deviceName
// exactly the program's printer. False (and no change) when none matches.
bool SelectProgramPrinter(const QString &deviceName);
// Device name of the program's printer; empty when there is none.
QString ProgramPrinterName();

// Test seam: replaces the list of installed printers (an empty function
// restores the platform's).
void SetInstalledPrintersProvider(std::function<QStringList()> provider);
