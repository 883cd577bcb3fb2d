#pragma once

#include "platform/PrinterTarget.h"

class QPrinter;

// The program's printer: the page settings and copies of the text prints.
// Which printer takes each document is decided when the document starts,
// by the one rule of PrinterTarget: the printer named for the document, else
// the shop's printer for its kind, else the system's default at that moment.
QPrinter &ProgramPrinter();
// The program's printer as a print target.
PrinterTarget &ProgramPrinterTarget();
