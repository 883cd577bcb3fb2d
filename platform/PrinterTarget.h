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
// and ends with endDoc(). When the workstation has no printer (or runs
// without a display), the pages go to a PDF file in the program's RPT
// folder instead: endDoc() then tells the user where it is and opens it.
class PrinterTarget : public PrintTarget
{
public:
    explicit PrinterTarget(QPrinter *printer);
    ~PrinterTarget() override;

    QSizeF pageSize() const override;
    void newPage() override;
    bool isPrinter() const override { return true; }

    // Name of the next document (print job, and the PDF file's name).
    void setDocumentName(const QString &name) { m_docName = name; }
    QPrinter *printer() const { return m_printer; }

    // Ends the document. True when it went to the printer or file; false
    // when nothing was drawn or the printer could not start.
    bool endDoc();
    bool isActive() const;
    // The PDF written by the last document when there was no printer.
    QString outputFile() const { return m_outputFile; }
    // When false, endDoc() leaves a PDF written in place of paper unopened.
    void setOpenPdf(bool open) { m_openPdf = open; }

    // The next document goes on roll paper widthMm wide, lengthMm long (the
    // layout's length): on a printer whose driver offers a paper of that
    // width (and long enough), that paper; otherwise, and always in a PDF,
    // a page of exactly that size. The side margins leave the roll's
    // printable width in the middle. The printer's own page comes back when
    // the document ends.
    void setRollPaper(double widthMm, double lengthMm);

protected:
    void output(const PrintOp &op) override;

private:
    bool begin();

    QPrinter *m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_docName;
    QString m_outputFile;
    QSizeF m_roll;                          // mm; not valid: the printer's page
    std::optional<QPageLayout> m_savedPage; // the printer's page during a roll document
    bool m_failed = false;
    bool m_openPdf = true;
};

// Whether printing reaches a real printer: false without a display
// (offscreen) or without any installed printer.
bool HasSystemPrinter();

// Before a document starts on printer: when there is no real printer, points
// it at a new PDF file <program folder>/RPT/<documentName>_yyMMdd_HHmmss.pdf
// and returns that path; otherwise returns an empty text.
QString PreparePrinterOutput(QPrinter &printer, const QString &documentName);
