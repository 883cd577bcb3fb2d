#include "platform/PrinterTarget.h"

#include "platform/ProgramPrinter.h"
#include "platform/Shell.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

using namespace Qt::StringLiterals;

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
