#include "platform/ProgramPrinter.h"

#include "platform/PrintQueue.h"
#include "platform/PrinterTarget.h"

#include <QCoreApplication>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

std::function<QStringList()> s_provider;
QPrinter *s_printer = nullptr;
PrinterTarget *s_target = nullptr;
QString s_selected;
bool s_selectedSet = false;

void release()
{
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
    if (!s_target)
        s_target = new PrinterTarget(&ProgramPrinter());
    return *s_target;
}

QStringList InstalledPrinters()
{
    if (s_provider)
        return s_provider();
    return PrintQueue::printers();
}

bool SelectProgramPrinter(const QString &deviceName)
{
    const QStringList names = InstalledPrinters();
    for (const QString &name : names) {
        if (name == deviceName) {
            s_selected = name;
            s_selectedSet = true;
            ProgramPrinterTarget().setPrinterName(name);
            return true;
        }
    }
    return false;
}

QString ProgramPrinterName()
{
    if (s_selectedSet)
        return s_selected;
    if (s_provider) {
        const QStringList names = s_provider();
        return names.isEmpty() ? QString() : names.first();
    }
    return PrintQueue::defaultPrinter();
}

void SetInstalledPrintersProvider(std::function<QStringList()> provider)
{
    s_provider = std::move(provider);
    s_selected.clear();
    s_selectedSet = false;
    if (s_target)
        s_target->setPrinterName(QString());
}
