#include "platform/PrinterTarget.h"

#include "platform/Clock.h"
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool displayless()
{
    return QGuiApplication::platformName() == u"offscreen"_s
        || QGuiApplication::platformName() == u"minimal"_s;
}

// The side margins of roll paper: an 80 mm roll prints 72 mm.
constexpr double kRollSideMarginMm = 4;

// The page of a roll document: a paper of the roll's width that the
// printer's driver offers (the shortest that is long enough), else exactly
// the roll's width and the document's length.
QPageLayout rollPage(const QPrinter &printer, QSizeF roll, bool onPrinter)
{
    QPageSize page;
    if (onPrinter) {
        double shortest = 0;
        for (const QPageSize &offered : QPrinterInfo(printer).supportedPageSizes()) {
            const QSizeF mm = offered.size(QPageSize::Millimeter);
            const bool fits = std::abs(mm.width() - roll.width()) <= 1.0 && mm.height() >= roll.height();
            if (fits && (!page.isValid() || mm.height() < shortest)) {
                page = offered;
                shortest = mm.height();
            }
        }
    }
    if (!page.isValid())
        page = QPageSize(roll, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(page, QPageLayout::Portrait, QMarginsF(kRollSideMarginMm, 0, kRollSideMarginMm, 0),
                       QPageLayout::Millimeter);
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
    if (m_roll.isValid()) {
        m_savedPage = m_printer->pageLayout();
        m_printer->setPageLayout(rollPage(*m_printer, m_roll, m_outputFile.isEmpty()));
    }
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

void PrinterTarget::setRollPaper(double widthMm, double lengthMm)
{
    m_roll = QSizeF(widthMm, lengthMm);
}

bool PrinterTarget::endDoc()
{
    const bool failed = m_failed;
    m_failed = false;
    m_roll = QSizeF();
    setCurrentPage(1);
    resetState();
    if (!isActive()) {
        m_painter.reset();
        return false;
    }
    const bool ok = m_painter->end() && !failed;
    m_painter.reset();
    if (m_savedPage) {
        m_printer->setPageLayout(*m_savedPage);
        m_savedPage.reset();
    }
    const QString pdf = m_outputFile;
    if (ok && !pdf.isEmpty()) {
        // Without a printer nothing comes out of one: say where the pages went.
        MsgInfo(u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다.\r\n"_s + QDir::toNativeSeparators(pdf));
        if (m_openPdf)
            ShellOpen(pdf);
    }
    return ok;
}
