#pragma once

#include <QString>
#include <QStringList>

// The workstation's print service (CUPS), asked at the moment of each
// document: which printers there are, which is the system's default, what
// state a printer is in, and the submission of a finished PDF as a job.
namespace PrintQueue {

// Names of the installed printers, in the service's order; empty when there
// is none or the service does not answer.
QStringList printers();

// The system's default printer now; empty when none is set (or none is
// installed).
QString defaultPrinter();

// True when the print service (its scheduler) answers now. When it does
// not, nothing can be known of its printers: they may all be there.
bool serviceRunning();

struct PrinterState {
    bool service = false;     // the print service answered
    bool exists = false;
    bool accepting = false;   // takes new jobs (not rejecting them)
    bool stopped = false;     // holds its jobs (disabled)
    QString message;          // the service's own text on the state, if any
                              // (its language, often English: "Paused")
};
PrinterState state(const QString &printer);

struct Submission {
    int job = 0;              // the job's number; 0 when it was refused
    QString error;            // the service's reason when refused
};
// Sends a PDF file to a printer as one job titled title, in copies copies,
// on the paper media names (the printer's own paper name, or
// "Custom.WxHmm"; empty: the printer's default).
Submission submit(const QString &printer, const QString &pdfFile, const QString &title, int copies,
                  const QString &media);

} // namespace PrintQueue
