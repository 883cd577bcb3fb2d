#pragma once

// The print server half of the test kit. CTest starts one private CUPS
// server per run (tests/testkit/cups-test-server, a fixture) with two queues,
// "Nuribit-A4" (A4, the default) and "Nuribit-Roll" (80 mm roll paper), and
// runs the paper tests (suites named Paper*, under the prefix "paper.") one
// at a time with NURIBIT_TEST_CUPS_STATE naming its state file; every other
// test program sees a print service with no printer at all (CUPS_SERVER
// aimed at a socket nobody listens on), never the machine's own.
// Each job a queue takes lands as <out>/<queue>/<job>.pdf, with its title.

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PrintServer {

inline const QString kA4 = QStringLiteral("Nuribit-A4");
inline const QString kRoll = QStringLiteral("Nuribit-Roll");

// Points the program's print service at the run's server (when this run
// prints on paper) or at none; called by the test mains before anything
// prints.
void aimPrintService();

// True when this run's tests print through the private server.
bool running();

// The queues as at start (both accepting and enabled, A4 the default), no
// other queue, no job, no output. Adds a failure and returns false when the
// server did not do it.
bool reset();
// No queue at all.
bool removeAll();
// The print service not running: the scheduler stopped, its queues kept.
bool stopScheduler();
// The stopped scheduler started again, with its queues as they were.
bool startScheduler();
// Stops the scheduler for a scope and starts it again at the scope's end,
// whatever the test did in between.
class StoppedScheduler
{
public:
    StoppedScheduler() { m_stopped = stopScheduler(); }
    ~StoppedScheduler() { startScheduler(); }
    StoppedScheduler(const StoppedScheduler &) = delete;
    StoppedScheduler &operator=(const StoppedScheduler &) = delete;
    bool stopped() const { return m_stopped; }

private:
    bool m_stopped = false;
};
// Runs one of CUPS's administration programs (lpadmin, cupsreject,
// cupsdisable, ...) on the server; false with a failure when it failed.
bool admin(const QString &program, const QStringList &arguments);

// Adds a queue driven by one of the kit's PPD files (a file name in
// tests/testkit), printing into the server's output like the two others;
// reset() removes it again.
bool addQueue(const QString &queue, const QString &ppdFile);

struct Job {
    int id = 0;
    QString title;
    QString pdf;
};
// The jobs a queue has printed so far, in job order.
QList<Job> printed(const QString &queue);
// Waits (up to 30 s) until a queue has printed count jobs; returns them.
QList<Job> waitForPrinted(const QString &queue, int count);
// Jobs a queue holds without printing them (a stopped queue).
int waitingJobs(const QString &queue);

// What a PDF holds: its text (pdftotext, layout kept) and its first page's
// size in millimetres (pdfinfo).
QString pdfText(const QString &pdf);
QSizeF pdfPageSizeMm(const QString &pdf);
int pdfPages(const QString &pdf);

// Every word of a PDF with its box in millimetres from its page's top-left
// corner (pdftotext -bbox), page by page. A reader splits a text at its
// blanks: "합 계:" is two words.
struct Word {
    QString text;
    int page = 1;
    double left = 0, top = 0, right = 0, bottom = 0;
};
QList<Word> pdfWords(const QString &pdf);

// Where a text stands among a PDF's words: each run of words on one line of
// a page (same top and bottom), one after the other from left to right,
// that are the text's words, each blank between them no wider than half the
// letters are high; as one word with the box of the run. A text of one word
// is found as that word.
QList<Word> findTexts(const QList<Word> &words, const QString &text);
// The same, the text's last word only begun: "*발행일시:" finds
// "*발행일시: 2026.03.15" (the rest of its line's run given back too).
QList<Word> findTextsStarting(const QList<Word> &words, const QString &text);

} // namespace PrintServer
