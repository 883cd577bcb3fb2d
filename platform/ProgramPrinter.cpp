/*
 * Lazily creates one process-wide QPrinter and one PrinterTarget that wraps it. A post routine
 * registered when the printer is first created deletes both.
 */
#include "platform/ProgramPrinter.h"

#include "platform/PrinterTarget.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {

QPrinter *s_printer = nullptr;
PrinterTarget *s_target = nullptr;

void release()
{
    // The target goes first because it holds a pointer to the printer.
    delete s_target;
    s_target = nullptr;
    delete s_printer;
    s_printer = nullptr;
}

}

QPrinter &ProgramPrinter()
{
    if (!s_printer) {
        s_printer = new QPrinter(QPrinter::HighResolution);
        // Printers must go before the application object does.
        qAddPostRoutine(release);
    }
    return *s_printer;
}

PrinterTarget &ProgramPrinterTarget()
{
    // Asking for the target first still creates the printer through ProgramPrinter, and so still
    // registers the cleanup.
    if (!s_target)
        s_target = new PrinterTarget(&ProgramPrinter());
    return *s_target;
}
