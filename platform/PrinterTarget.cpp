#include "platform/PrinterTarget.h"

#include "platform/Clock.h"
#include "platform/MsgBoxRouting.h"
#include "platform/PdfTextLayer.h"
#include "platform/PrintQueue.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/ShopPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The side margins of roll paper: an 80 mm roll prints 72 mm.
constexpr double kRollSideMarginMm = 4;
constexpr double kPointsPerInch = 72;

// The printer's own name for a page, when it offers that paper; empty
// otherwise (the printer then goes by the document's page).
QString mediaName(const QString &printer, const QPageSize &page)
{
    if (printer.isEmpty())
        return QString();
    for (const QPageSize &offered : QPrinterInfo::printerInfo(printer).supportedPageSizes()) {
        if (offered.isEquivalentTo(page) || (page.id() != QPageSize::Custom && offered.id() == page.id()))
            return offered.key();
    }
    return QString();
}

QPageLayout rollLayout(const QPageSize &page)
{
    return QPageLayout(page, QPageLayout::Portrait, QMarginsF(kRollSideMarginMm, 0, kRollSideMarginMm, 0),
                       QPageLayout::Millimeter);
}

bool within(QSizeF size, QSizeF least, QSizeF most)
{
    constexpr double kSlackMm = 0.5;
    return size.width() >= least.width() - kSlackMm && size.height() >= least.height() - kSlackMm
        && size.width() <= most.width() + kSlackMm && size.height() <= most.height() + kSlackMm;
}

// The paper of a roll document on a printer, and its name for the print
// service (empty: the document's own page, no paper named).
struct RollPaper {
    QPageLayout layout;
    QString media;
};

RollPaper rollPaper(const QString &printer, QSizeF roll)
{
    const QPageSize exact(roll, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (printer.isEmpty())
        return {rollLayout(exact), QString()};
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // Sent without a paper size, a page the printer does not offer is
    // fitted onto its default paper by the print service: named, it comes
    // out at its own size.
    if (info.supportsCustomPageSizes()
        && within(roll, info.minimumPhysicalPageSize().size(QPageSize::Millimeter),
                  info.maximumPhysicalPageSize().size(QPageSize::Millimeter))) {
        const QString media = u"Custom.%1x%2mm"_s.arg(QString::number(roll.width(), 'g', 6),
                                                       QString::number(roll.height(), 'g', 6));
        return {rollLayout(exact), media};
    }
    QPageSize shortest, longest;
    for (const QPageSize &offered : info.supportedPageSizes()) {
        const QSizeF mm = offered.size(QPageSize::Millimeter);
        if (std::abs(mm.width() - roll.width()) > 1.0)
            continue;
        if (mm.height() >= roll.height()
            && (!shortest.isValid() || mm.height() < shortest.size(QPageSize::Millimeter).height()))
            shortest = offered;
        if (!longest.isValid() || mm.height() > longest.size(QPageSize::Millimeter).height())
            longest = offered;
    }
    const QPageSize page = shortest.isValid() ? shortest : longest;
    if (page.isValid())
        return {rollLayout(page), page.key()};
    // No paper of the roll's width: pages of the roll's width on its own
    // paper, no longer than that paper, so that they go on it as they are.
    const QSizeF own = info.defaultPageSize().size(QPageSize::Millimeter);
    if (own.isValid() && own.height() < roll.height())
        roll.setHeight(own.height());
    return {rollLayout(QPageSize(roll, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)), QString()};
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

QString quoted(const QString &printer)
{
    return u'"' + printer + u'"';
}

const QString kStartService =
    u"인쇄 서비스를 시작한 뒤 다시 인쇄하세요. 시작하는 명령:\r\nsudo systemctl start cups"_s;

// What the print service itself says of a printer, on a line of its own
// after ours; nothing when it says nothing.
QString serviceWords(const QString &text)
{
    return text.isEmpty() ? QString() : u"\r\n인쇄 서비스(CUPS)의 설명: "_s + text;
}

}

QString NewReportPdfPath(const QString &documentName)
{
    const QString folder = ProgramPath(u"RPT"_s);
    QDir().mkpath(folder);
    const QString base = folder + u'/' + safeFileName(documentName) + u'_'
        + Clock::now().toString(u"yyMMdd_HHmmss"_s);
    QString file = base + u".pdf"_s;
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = base + u'-' + QString::number(n) + u".pdf"_s;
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

double PrinterTarget::measureText(const QString &text, const QFont &font) const
{
    return QFontMetricsF(font, m_printer).horizontalAdvance(text) / m_printer->logicalDpiX();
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
    const QString title = m_docName.isEmpty() ? u"누리빗"_s : m_docName;
    // The way of this document, from the print service as it is now.
    // A printer named for this target, else the shop's printer for this
    // kind of document, else the system's default.
    m_destination = m_printerName;
    if (m_destination.isEmpty())
        m_destination = ShopPrinter(m_roll.isValid() ? PrinterUse::Roll : PrinterUse::A4);
    if (m_destination.isEmpty())
        m_destination = PrintQueue::defaultPrinter();
    m_file = NewReportPdfPath(title);
    m_copies = std::max(1, m_printer->copyCount());
    // The copies are the job's; the PDF holds one.
    m_printer->setCopyCount(1);
    m_printer->setDocName(title);
    m_printer->setCreator(u"누리빗"_s);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_file);
    m_media.clear();
    m_pageSpan = 0;
    if (m_roll.isValid()) {
        m_savedPage = m_printer->pageLayout();
        const RollPaper paper = rollPaper(m_destination, m_roll);
        m_printer->setPageLayout(paper.layout);
        m_media = paper.media;
        // A roll longer than its paper goes on over further pages, each
        // holding whole rows. (A page of the roll's own length may come
        // out a fraction of a point shorter, as PDF pages are whole points.)
        const double pageInches = paper.layout.paintRect(QPageLayout::Inch).height();
        if (m_roll.height() / PrintTarget::kMmPerInch > pageInches + 1.0 / kPointsPerInch) {
            m_pageSpan = m_rollRow > 0 ? std::max(1.0, std::floor(pageInches / m_rollRow + 1e-6)) * m_rollRow
                                       : pageInches;
        }
    } else if (m_documentPage) {
        m_savedPage = m_printer->pageLayout();
        m_printer->setPageLayout(*m_documentPage);
        m_media = mediaName(m_destination, m_documentPage->pageSize());
    } else {
        m_media = mediaName(m_destination, m_printer->pageLayout().pageSize());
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
    if (m_pageSpan <= 0) {
        PrintTarget::paint(*m_painter, op, dpi, dpi);
        return;
    }
    // A roll over several pages: the operation goes on the page of its
    // row, moved up by the pages before it. The layout draws from the top
    // down, so a page once left is never needed again.
    const double top = op.kind == PrintOp::Line ? std::min(op.from.y(), op.to.y()) : op.rect.normalized().top();
    const int page = std::max(0, int(std::floor(top / m_pageSpan + 1e-6)));
    while (m_pageIndex < page) {
        m_printer->newPage();
        ++m_pageIndex;
    }
    const QPointF shift(0, -page * m_pageSpan);
    PrintOp moved = op;
    moved.rect.translate(shift);
    moved.from += shift;
    moved.to += shift;
    PrintTarget::paint(*m_painter, moved, dpi, dpi);
}

void PrinterTarget::setRollPaper(double widthMm, double lengthMm, double rowInches)
{
    m_roll = QSizeF(widthMm, std::ceil(lengthMm * 10 - 1e-6) / 10);
    m_rollRow = rowInches;
}

bool PrinterTarget::endDoc()
{
    const bool failed = m_failed;
    m_failed = false;
    m_roll = QSizeF();
    m_rollRow = 0;
    m_documentPage.reset();
    m_pageSpan = 0;
    m_pageIndex = 0;
    setCurrentPage(1);
    resetState();
    m_outputFile.clear();
    m_lastJob = 0;
    m_lastPrinter.clear();
    if (!isActive()) {
        m_painter.reset();
        m_outcome = failed ? Outcome::Failed : Outcome::None;
        if (failed)
            MsgWarn(u"인쇄할 문서를 만들 수 없습니다.\r\n"_s + QDir::toNativeSeparators(m_file));
        return false;
    }
    // The text layer named with blanks where the writer named them by
    // control characters: what is read back from the file (a search, a copy)
    // is what was printed.
    const bool written = m_painter->end() && !failed && MendPdfTextLayerOfFile(m_file);
    m_painter.reset();
    if (m_savedPage) {
        m_printer->setPageLayout(*m_savedPage);
        m_savedPage.reset();
    }
    m_printer->setCopyCount(m_copies);
    if (!written) {
        m_outcome = Outcome::Failed;
        QFile::remove(m_file);
        MsgWarn(u"인쇄할 문서를 만들 수 없습니다.\r\n"_s + QDir::toNativeSeparators(m_file));
        return false;
    }
    deliver();
    return m_outcome == Outcome::Printed || m_outcome == Outcome::Waiting || m_outcome == Outcome::NoPrinter;
}

// Sends the finished PDF to the document's printer; tells the user when it
// waits there, or where the PDF is and why when it did not go. Each reason
// is said in our words; what the print service itself says about a printer
// (its own text, often English) follows on a line of its own.
void PrinterTarget::deliver()
{
    const QString path = QDir::toNativeSeparators(m_file);
    m_lastPrinter = m_destination;
    const auto keep = [&](Outcome outcome, const QString &text, bool warn) {
        m_outcome = outcome;
        m_outputFile = m_file;
        if (warn)
            MsgWarn(text + u"\r\n"_s + path);
        else
            MsgInfo(text + u"\r\n"_s + path);
        // The message above names the place whatever the viewer does: one
        // that takes the file may still show nothing.
        if (!m_openPdf)
            return;
        const ShownFile shown = ShowFile(m_file);
        if (!shown.opened)
            MsgWarn(shown.told(QString(), u"PDF 파일을 여는 프로그램이 없어 파일을 열지 못했습니다.\r\n파일은 이곳에 있습니다:"_s));
    };
    const auto serviceDown = [&] {
        keep(Outcome::Refused,
             u"인쇄 서비스(CUPS)가 실행되고 있지 않아 프린터 "_s + quoted(m_destination)
                 + u"에 인쇄하지 못했습니다.\r\n"_s + kStartService + u"\r\n문서는 PDF 파일로 저장했습니다."_s,
             true);
    };
    const auto gone = [&] {
        keep(Outcome::Refused,
             u"프린터 "_s + quoted(m_destination) + u"을(를) 찾을 수 없어 인쇄하지 못했습니다.\r\n"
             "프린터가 삭제되었거나 이름이 바뀌었습니다.\r\n문서는 PDF 파일로 저장했습니다."_s,
             true);
    };

    if (m_destination.isEmpty()) {
        if (!PrintQueue::serviceRunning()) {
            // Whether there are printers cannot be known: say why none was found.
            keep(Outcome::NoPrinter,
                 u"인쇄 서비스(CUPS)가 실행되고 있지 않아 인쇄할 프린터가 없어 PDF 파일로 저장했습니다.\r\n"
                 "프린터가 있다면 "_s + kStartService,
                 false);
        } else if (PrintQueue::printers().isEmpty()) {
            keep(Outcome::NoPrinter, u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s, false);
        } else {
            // Printers there are, but none for this document: not printed.
            keep(Outcome::Refused,
                 u"시스템의 기본 프린터가 정해져 있지 않아 PDF 파일로 저장했습니다.\r\n"
                 "옵션의 \"프린터\"에서 쓸 프린터를 고르거나 기본 프린터를 정하세요."_s,
                 true);
        }
        return;
    }
    const PrintQueue::PrinterState before = PrintQueue::state(m_destination);
    if (!before.service) {
        serviceDown();
        return;
    }
    if (!before.exists) {
        gone();
        return;
    }
    const QString title = m_docName.isEmpty() ? u"누리빗"_s : m_docName;
    const PrintQueue::Submission job = PrintQueue::submit(m_destination, m_file, title, m_copies, m_media);
    if (job.job == 0) {
        const PrintQueue::PrinterState now = PrintQueue::state(m_destination);
        if (!now.service) {
            serviceDown();
            return;
        }
        if (!now.exists) {
            gone();
            return;
        }
        const QString why = now.accepting ? u"인쇄 서비스가 작업을 받지 않았습니다."_s
                                          : u"프린터가 인쇄 작업을 받지 않는 상태입니다."_s;
        keep(Outcome::Refused,
             u"프린터 "_s + quoted(m_destination) + u"이(가) 인쇄를 거부했습니다.\r\n사유: "_s + why
                 + serviceWords(!now.message.isEmpty() ? now.message : job.error)
                 + u"\r\n문서는 PDF 파일로 저장했습니다."_s,
             true);
        return;
    }
    m_lastJob = job.job;
    // The job is the print service's now: the file is no longer needed.
    QFile::remove(m_file);
    const PrintQueue::PrinterState after = PrintQueue::state(m_destination);
    if (after.stopped) {
        m_outcome = Outcome::Waiting;
        MsgInfo(u"프린터 "_s + quoted(m_destination)
                + u"이(가) 멈춰 있어 인쇄 작업이 그 프린터에서 기다리고 있습니다.\r\n상태: 멈춤"_s
                + serviceWords(after.message) + u"\r\n프린터를 다시 시작하면 인쇄됩니다."_s);
        return;
    }
    m_outcome = Outcome::Printed;
}
