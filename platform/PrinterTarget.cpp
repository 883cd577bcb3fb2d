#include "platform/PrinterTarget.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace {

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

PrinterTarget::PrinterTarget(QPrinter *printer)
    : m_printer(printer)
{
}

PrinterTarget::~PrinterTarget()
{
    if (isActive())
        m_painter->end();
}

QSizeF PrinterTarget::pageSize() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Inch).size();
}

bool PrinterTarget::isActive() const
{
    return m_painter && m_painter->isActive();
}

bool PrinterTarget::begin()
{
    if (isActive())
        return true;
    if (m_failed)
        return false;
    m_printer->setDocName(m_docName.isEmpty() ? u"누리빗"_s : m_docName);
    m_outputFile = PreparePrinterOutput(*m_printer, m_docName.isEmpty() ? u"Print"_s : m_docName);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        m_failed = true;
        return false;
    }
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
    return true;
}

void PrinterTarget::newPage()
{
    if (!begin())
        return;
    m_printer->newPage();
    setCurrentPage(currentPage() + 1);
}

void PrinterTarget::output(const PrintOp &op)
{
    if (!begin())
        return;
    const int dpi = m_printer->resolution();
    PrintTarget::paint(*m_painter, op, dpi, dpi);
}

bool PrinterTarget::endDoc()
{
    const bool failed = m_failed;
    m_failed = false;
    setCurrentPage(1);
    resetState();
    if (!isActive()) {
        m_painter.reset();
        return false;
    }
    const bool ok = m_painter->end() && !failed;
    m_painter.reset();
    const QString pdf = m_outputFile;
    if (ok && !pdf.isEmpty() && m_openPdf)
        ShellOpen(pdf);
    return ok;
}
