#pragma once

#include "platform/PrintTarget.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

// Pages drawn on a printer. The document starts with the first operation
// and ends with endDoc(). Which printer takes it is decided when the document
// starts, from the print service as it is at that moment: the printer named
// for it, else the shop's printer for its kind (the roll printer for a roll
// document, the A4 printer for the others, ShopPrinters.h), else the
// system's default. The pages are drawn into a PDF in the
// program's RPT folder (its text reading back as printed, blanks included:
// PdfTextLayer.h) and, at endDoc(), sent to that printer as one job; the
// file is removed once the printer took the job. When there is no printer,
// or the printer is gone or refuses the job, the PDF stays and the user is
// told where it is and why (and it is opened): a document is never lost.
// Nothing of one document's way carries over to the next.
class PrinterTarget : public PrintTarget
{
public:
    explicit PrinterTarget(QPrinter *printer);
    ~PrinterTarget() override;

    QSizeF pageSize() const override;
    void newPage() override;
    bool isPrinter() const override { return true; }
    // In the printer's own metrics, at its resolution.
    double measureText(const QString &text, const QFont &font) const override;

    // Name of the next document: the print job's title, and the PDF file's
    // name.
    void setDocumentName(const QString &name) { m_docName = name; }
    // The printer of the next documents; empty: the shop's printer for the
    // document's kind, or the system's default, at the time each starts.
    void setPrinterName(const QString &name) { m_printerName = name; }
    QString printerName() const { return m_printerName; }
    QPrinter *printer() const { return m_printer; }

    // How the last document ended.
    enum class Outcome {
        None,        // nothing was drawn
        Printed,     // the printer took the job
        Waiting,     // the printer took the job but is stopped: it waits there
        NoPrinter,   // no printer at all: kept as a PDF
        Refused,     // the printer is gone or refuses the job, or there are
                     // printers but no default: kept as a PDF
        Failed,      // not even the PDF could be written
    };

    // Ends the document. True when it reached a printer, or, with no printer
    // at all, a PDF; false when nothing was drawn, or when the printer could
    // not take it (the user was told, the PDF kept).
    bool endDoc();
    bool isActive() const;
    Outcome lastOutcome() const { return m_outcome; }
    // Whether the last document reached a printer: taken by it, or held at
    // it while it is stopped. One kept as a PDF in place of paper did not,
    // whatever the reason (no printer, a printer gone or refusing, a print
    // service that cannot be asked); a window printing from a preview stays
    // open for it, to print again.
    bool reachedPrinter() const { return m_outcome == Outcome::Printed || m_outcome == Outcome::Waiting; }
    // The PDF kept by the last document in place of paper; empty when it
    // went to a printer.
    QString outputFile() const { return m_outputFile; }
    // The printer the last document was meant for; its job number when taken.
    QString lastPrinter() const { return m_lastPrinter; }
    int lastJob() const { return m_lastJob; }
    // When false, endDoc() leaves a PDF written in place of paper unopened.
    void setOpenPdf(bool open) { m_openPdf = open; }

    // The next document goes on roll paper widthMm wide, lengthMm long (the
    // layout's length, taken up to a tenth of a millimetre). On a printer
    // that takes paper of any size: a page of exactly that size, sent as
    // such ("Custom.WxLmm"), so that the print service never fits it onto
    // its default paper. On one that does not: a paper of that width it
    // offers (the shortest long enough, else the longest), else pages of
    // that width no longer than its default paper; a document longer than
    // its pages goes on over further pages at its own size, each page ending on a multiple of rowInches
    // from the top (a whole row of text; 0: anywhere), never scaled. With no printer (a
    // PDF kept in place of paper): a page of exactly that size. The side
    // margins leave the roll's printable width in the middle. The printer's
    // own page comes back when the document ends.
    void setRollPaper(double widthMm, double lengthMm, double rowInches = 0);
    bool isRollDocument() const { return m_roll.isValid(); }
    // The next document goes on this page (paper and margins), whatever
    // page the printer had, so that a layout that breaks its own pages
    // knows them before it draws. The printer's own page comes back when
    // the document ends.
    void setDocumentPage(const QPageLayout &page) { m_documentPage = page; }

protected:
    void output(const PrintOp &op) override;

private:
    bool begin();
    void deliver();

    QPrinter *m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_docName;
    QString m_printerName;
    QString m_destination;                  // the printer of the current document; empty: none
    QString m_file;                         // the current document's PDF
    QString m_media;                        // its paper, as the printer names it
    int m_copies = 1;
    QString m_outputFile;
    QString m_lastPrinter;
    int m_lastJob = 0;
    Outcome m_outcome = Outcome::None;
    QSizeF m_roll;                          // mm; not valid: the printer's page
    double m_rollRow = 0;                   // inches: where a roll's pages may end
    double m_pageSpan = 0;                  // inches of the document on each page; 0: one page
    int m_pageIndex = 0;                    // 0-based page a paged roll is on
    std::optional<QPageLayout> m_documentPage; // the next document's page; none: the printer's own
    std::optional<QPageLayout> m_savedPage; // the printer's page during a roll document or one of its own page
    bool m_failed = false;
    bool m_openPdf = true;
};

// A new file name <program folder>/RPT/<documentName>_yyMMdd_HHmmss.pdf (with
// -2, -3, ... when taken); the folder is made.
QString NewReportPdfPath(const QString &documentName);
