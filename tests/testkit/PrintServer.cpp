/*
 * Drives a private CUPS server for tests and reads back what it printed. The server's socket and
 * output root come from a key=value state file named by an environment variable, read once and
 * cached; running() holds only when both are present. Server actions go through a helper script
 * given the state file's folder, and queue administration goes through system CUPS programs; both
 * go through run(), which turns a failed command into a test failure. Printed jobs are read from
 * per-queue folders of PDFs with .job side files, and PDFs are examined with pdftotext and
 * pdfinfo, with word boxes turned from points to millimetres and rejoined into texts by findRuns.
 */
#include "tests/testkit/PrintServer.h"

#include "tests/testkit/OutsidePrograms.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// socket is the value for CUPS_SERVER, out the folder under which each queue prints into its own
// subfolder, folder the state file's directory, handed to the server script.
struct State {
    QString socket;
    QString out;
    QString folder;
};

// Gives an all-empty State when the variable is unset or the file cannot be opened. Each line
// splits at its first '=', so "a=b=c" yields key "a" and value "b=c"; lines without '=' or
// starting with it are skipped, unknown keys ignored, and a repeated key keeps its last value.
State readState()
{
    State s;
    const QString file = qEnvironmentVariable("NURIBIT_TEST_CUPS_STATE");
    if (file.isEmpty())
        return s;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return s;
    // Set only once the file opened, so a missing file leaves all three fields empty.
    s.folder = QFileInfo(file).absolutePath();
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == u"CUPS_SERVER"_s)
            s.socket = value;
        else if (key == u"NB_CUPS_OUT"_s)
            s.out = value;
    }
    return s;
}

// Read on the first call only; later changes to the environment or to the file are not seen.
const State &state()
{
    static const State s = readState();
    return s;
}

// Merges stdout and stderr so a failure message carries both. Waits up to 60 s, then kills and
// waits up to 10 s more. Success needs a normal exit with code 0; anything else adds a failure
// naming the command line. A program that never starts also makes waitForFinished return false, so
// it is reported as "did not end".
bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool finished = p.waitForFinished(60000);
    if (!finished) {
        p.kill();
        p.waitForFinished(10000);
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    ADD_FAILURE() << program.toStdString() << ' ' << arguments.join(u' ').toStdString() << ": "
                  << (finished ? out.toStdString() : std::string("did not end"));
    return false;
}

// Adds a failure instead of running when there is no server. Passes the action word and the state
// folder to the script whose path is built in as NB_CUPS_TEST_SERVER.
bool serverScript(const QString &action)
{
    if (!PrintServer::running()) {
        ADD_FAILURE() << "NURIBIT_TEST_CUPS_STATE names no print server (run the paper tests through ctest)";
        return false;
    }
    return run(QString::fromUtf8(NB_CUPS_TEST_SERVER), {action, state().folder});
}

} // namespace

namespace PrintServer {

// Either way CUPS_SERVER is replaced, so the machine's own print service is never reached. The
// static temporary folder lives until the process ends, so the socket path stays inside an
// existing folder; no file is ever made at it.
void aimPrintService()
{
    if (running()) {
        qputenv("CUPS_SERVER", state().socket.toLocal8Bit());
        return;
    }
    // No printer at all: a socket in a folder of this process that nobody
    // listens on.
    static QTemporaryDir none;
    qputenv("CUPS_SERVER", (none.path() + u"/no-print-server.sock"_s).toLocal8Bit());
}

bool running()
{
    // Both are needed: without out, printed jobs could not be found.
    return !state().socket.isEmpty() && !state().out.isEmpty();
}

// These four each pass one action word to the server script; what the server then holds is the
// script's doing.
bool reset()
{
    return serverScript(u"reset"_s);
}

bool removeAll()
{
    return serverScript(u"none"_s);
}

bool stopScheduler()
{
    return serverScript(u"halt"_s);
}

bool startScheduler()
{
    return serverScript(u"resume"_s);
}

// When SystemProgram finds nothing, this returns false without calling run, so no failure is added
// here.
bool admin(const QString &program, const QStringList &arguments)
{
    const QString path = SystemProgram(program);
    return !path.isEmpty() && run(path, arguments);
}

// The queue's device is the kit's PDF backend aimed at <out>/<queue>, and its PPD is taken from
// the folder holding the server script. -E enables the queue and lets it accept jobs.
bool addQueue(const QString &queue, const QString &ppdFile)
{
    if (!PrintServer::running()) {
        ADD_FAILURE() << "no print server for this run";
        return false;
    }
    const QString kit = QFileInfo(QString::fromUtf8(NB_CUPS_TEST_SERVER)).absolutePath();
    const QString out = state().out + u'/' + queue;
    // The folder is made before the queue exists; a failed mkpath is not checked and lpadmin still
    // runs.
    QDir().mkpath(out);
    return admin(u"lpadmin"_s, {u"-p"_s, queue, u"-E"_s, u"-v"_s, u"nuribit-test-pdf:"_s + out, u"-P"_s,
                                kit + u'/' + ppdFile});
}

// A queue with no folder gives an empty list. The id is the PDF's base name as a number, 0 when it
// is not one; "12.pdf" beside a "12.job" holding "title=Receipt" gives id 12, title "Receipt". A
// missing .job leaves the title empty, and a later title= line overrides an earlier one. Sorting
// by id makes the order independent of the directory listing.
QList<Job> printed(const QString &queue)
{
    QList<Job> jobs;
    const QDir dir(state().out + u'/' + queue);
    for (const QFileInfo &pdf : dir.entryInfoList({u"*.pdf"_s}, QDir::Files)) {
        Job job;
        job.id = pdf.completeBaseName().toInt();
        job.pdf = pdf.absoluteFilePath();
        QFile info(dir.filePath(pdf.completeBaseName() + u".job"_s));
        if (info.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QString &line : QString::fromUtf8(info.readAll()).split(u'\n')) {
                if (line.startsWith(u"title="_s))
                    job.title = line.mid(6);
            }
        }
        jobs.append(job);
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return jobs;
}

// Polls every 20 ms for up to 30 s. At the deadline it returns whatever is there, possibly fewer
// than count, and it may return more than count; callers check the size.
QList<Job> waitForPrinted(const QString &queue, int count)
{
    QDeadlineTimer deadline(30000);
    QList<Job> jobs = printed(queue);
    while (jobs.size() < count && !deadline.hasExpired()) {
        QThread::msleep(20);
        jobs = printed(queue);
    }
    return jobs;
}

// -1 when lpstat is not installed; otherwise the number of non-empty output lines of lpstat -o for
// the queue, one line per job.
int waitingJobs(const QString &queue)
{
    const QString lpstat = SystemProgram(u"lpstat"_s);
    if (lpstat.isEmpty())
        return -1;
    const QString out = RunForOutput(lpstat, {u"-o"_s, queue});
    return int(out.split(u'\n', Qt::SkipEmptyParts).size());
}

// Empty when pdftotext is not installed; "-" sends the text to standard output.
QString pdfText(const QString &pdf)
{
    const QString pdftotext = SystemProgram(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return {};
    return RunForOutput(pdftotext, {u"-layout"_s, pdf, u"-"_s});
}

namespace {

QString pdfInfo(const QString &pdf)
{
    const QString pdfinfo = SystemProgram(u"pdfinfo"_s);
    return pdfinfo.isEmpty() ? QString() : RunForOutput(pdfinfo, {pdf});
}

}

// Reads the first "Page size: W x H pts" line. Points are 1/72 inch: A4's 595.28 x 841.89 pts
// become about 210.0 x 297.0 mm. No match, including a missing pdfinfo, gives an empty QSizeF.
QSizeF pdfPageSizeMm(const QString &pdf)
{
    static const QRegularExpression size(u"Page size:\\s*([0-9.]+)\\s*x\\s*([0-9.]+)\\s*pts"_s);
    const auto m = size.match(pdfInfo(pdf));
    if (!m.hasMatch())
        return {};
    constexpr double kMmPerPoint = 25.4 / 72;
    return QSizeF(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint);
}

QList<Word> pdfWords(const QString &pdf)
{
    const QString pdftotext = SystemProgram(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return {};
    const QString html = RunForOutput(pdftotext, {u"-bbox"_s, pdf, u"-"_s});
    // The first alternative matches each page tag and captures nothing; the second captures one
    // word's box and text.
    static const QRegularExpression item(
        u"<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"_s);
    constexpr double kMmPerPoint = 25.4 / 72;
    QList<Word> words;
    // Starts at 0 and is raised at each page tag, so words of the first page get page 1.
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        Word w;
        w.page = page;
        w.left = m.captured(1).toDouble() * kMmPerPoint;
        w.top = m.captured(2).toDouble() * kMmPerPoint;
        w.right = m.captured(3).toDouble() * kMmPerPoint;
        w.bottom = m.captured(4).toDouble() * kMmPerPoint;
        w.text = m.captured(5);
        // Undoes the four HTML entities &amp;, &lt;, &gt; and &quot; in the word's text.
        w.text.replace(u"&amp;"_s, u"&"_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s)
            .replace(u"&quot;"_s, u"\""_s);
        words.append(w);
    }
    return words;
}

namespace {

bool onOneLine(const Word &a, const Word &b)
{
    // Words share a line when on the same page and both their tops and their bottoms differ by
    // under 0.2 mm.
    constexpr double kSlackMm = 0.2;
    return a.page == b.page && std::abs(a.top - b.top) < kSlackMm && std::abs(a.bottom - b.bottom) < kSlackMm;
}

// The word right after a word on its line, the blanks between them no
// wider than half the letters' height each; -1 when none.
qsizetype nextOnLine(const QList<Word> &words, qsizetype at, int blanks)
{
    const Word &word = words[at];
    // The allowed gap is half the letter height per blank plus 0.05 mm: a 4 mm high word with one
    // blank allows 2.05 mm, with two blanks 4.05 mm.
    const double room = blanks * (word.bottom - word.top) / 2 + 0.05;
    qsizetype next = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word &w = words[i];
        // Candidates may start up to 0.05 mm left of this word's right edge. The nearest by left
        // edge is picked first and only then checked against the gap, so a farther word is never
        // taken instead.
        if (i == at || !onOneLine(word, w) || w.left < word.right - 0.05)
            continue;
        if (next < 0 || w.left < words[next].left)
            next = i;
    }
    if (next < 0 || words[next].left - word.right > room)
        return -1;
    return next;
}

// Splits the text at single spaces and counts the blanks before each word: "Total  due" with two
// spaces gives parts "Total", "due" and blanks 1, 2. Trailing blanks are dropped and blanks[0] is
// never used. An empty or all-blank text finds nothing. Every word matching the first part starts
// a try, so each run is reported once per first word matched.
QList<Word> findRuns(const QList<Word> &words, const QString &text, bool starting)
{
    // The text's words and the blanks before each.
    QStringList parts;
    QList<int> blanks;
    int run = 0;
    for (const QString &part : text.split(u' ')) {
        if (part.isEmpty()) {
            ++run;
            continue;
        }
        parts << part;
        blanks << run + 1;
        run = 0;
    }
    QList<Word> found;
    if (parts.isEmpty())
        return found;
    // Only in starting mode, and only for the last part, is a prefix enough; every other part must
    // equal its word.
    const auto matches = [&](const QString &word, qsizetype part) {
        return starting && part == parts.size() - 1 ? word.startsWith(parts[part]) : word == parts[part];
    };
    for (qsizetype first = 0; first < words.size(); ++first) {
        if (!matches(words[first].text, 0))
            continue;
        Word whole = words[first];
        qsizetype at = first;
        bool ok = true;
        for (qsizetype part = 1; part < parts.size() && ok; ++part) {
            // Each next word must follow on the same line within this part's blank count.
            at = nextOnLine(words, at, blanks[part]);
            ok = at >= 0 && matches(words[at].text, part);
            if (ok) {
                // The joined text repeats the text's own blank count; the box keeps the first
                // word's top and bottom.
                whole.text += QString(blanks[part], u' ') + words[at].text;
                whole.right = words[at].right;
            }
        }
        if (!ok)
            continue;
        // A text only begun takes the rest of its run.
        for (qsizetype next = starting ? nextOnLine(words, at, 1) : -1; next >= 0; next = nextOnLine(words, next, 1)) {
            whole.text += u' ' + words[next].text;
            whole.right = words[next].right;
        }
        found << whole;
    }
    return found;
}

}

QList<Word> findTexts(const QList<Word> &words, const QString &text)
{
    return findRuns(words, text, false);
}

QList<Word> findTextsStarting(const QList<Word> &words, const QString &text)
{
    return findRuns(words, text, true);
}

int pdfPages(const QString &pdf)
{
    static const QRegularExpression pages(u"Pages:\\s*([0-9]+)"_s);
    const auto m = pages.match(pdfInfo(pdf));
    // 0 when pdfinfo is not installed or prints no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace PrintServer
