#include "platform/ProgramPrinter.h"

#include "platform/Clock.h"
#include "platform/PrinterTarget.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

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

bool displayless()
{
    return QGuiApplication::platformName() == u"offscreen"_s
        || QGuiApplication::platformName() == u"minimal"_s;
}

QString safeFileName(QString name)
{
    static const QString bad = u"/\\:*?\"<>|"_s;
    for (QChar &c : name) {
        if (bad.contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    name = name.trimmed();
    return name.isEmpty() ? u"Print"_s : name;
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
    return QPrinterInfo::availablePrinterNames();
}

bool SelectProgramPrinter(const QString &deviceName)
{
    const QStringList names = InstalledPrinters();
    for (const QString &name : names) {
        if (name == deviceName) {
            s_selected = name;
            s_selectedSet = true;
            QPrinter &printer = ProgramPrinter();
            if (!printer.isValid() || QPrinterInfo::printerInfo(name).isNull())
                return true;   // known only to the seam; nothing to switch
            printer.setPrinterName(name);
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
    return QPrinterInfo::defaultPrinterName();
}

bool HasSystemPrinter()
{
    if (displayless())
        return false;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString PreparePrinterOutput(QPrinter &printer, const QString &documentName)
{
    if (HasSystemPrinter() && printer.outputFormat() == QPrinter::NativeFormat && printer.isValid())
        return QString();
    const QString folder = ProgramPath(u"RPT"_s);
    QDir().mkpath(folder);
    const QString base = folder + u'/' + safeFileName(documentName) + u'_'
        + Clock::now().toString(u"yyMMdd_HHmmss"_s);
    QString file = base + u".pdf"_s;
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = base + u'-' + QString::number(n) + u".pdf"_s;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return file;
}

void SetInstalledPrintersProvider(std::function<QStringList()> provider)
{
    s_provider = std::move(provider);
    s_selected.clear();
    s_selectedSet = false;
}
