/*
 * Uses the CUPS client library to list printers, find the default one, read one printer's state
 * and submit a PDF as a job. Each call fetches the destinations afresh with cupsGetDests2 and
 * frees them before returning, so no CUPS list outlives a call. state checks in stages: it stops
 * early when the name is empty or the service cannot be reached, and asks the printer for its
 * state message only when it refuses jobs or is stopped.
 */
#include "platform/PrintQueue.h"

#include <QByteArray>

#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace {

QString optionOf(const cups_dest_t *dest, const char *name)
{
    // cupsGetOption returns null for a missing option, which becomes an empty text.
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// printer-state-message is not among the attributes a destination carries:
// asked of the printer itself.
QString stateMessage(const QString &printer)
{
    const QByteArray name = printer.toUtf8();
    char uri[HTTP_MAX_URI];
    // The printer's URI on the local scheduler, with the name percent-encoded.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    // cupsDoRequest consumes the request; a null response leaves the message empty.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    if (response) {
        if (ipp_attribute_t *attr = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            message = QString::fromUtf8(ippGetString(attr, 0, nullptr)).simplified();
        ippDelete(response);
    }
    return message;
}

} // namespace

namespace PrintQueue {

bool serviceRunning()
{
    // Opens a connection to the configured server with a 5-second timeout and closes it at once,
    // only to learn whether the server answers.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

QStringList printers()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Named instances are skipped, so each queue appears once.
        if (!dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    }
    cupsFreeDests(count, dests);
    return names;
}

QString defaultPrinter()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    for (int i = 0; i < count; ++i) {
        if (dests[i].is_default) {
            name = QString::fromUtf8(dests[i].name);
            break;
        }
    }
    cupsFreeDests(count, dests);
    return name;
}

PrinterState state(const QString &printer)
{
    PrinterState s;
    if (printer.isEmpty())
        return s;
    s.service = serviceRunning();
    if (!s.service)
        return s;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const QByteArray name = printer.toUtf8();
    if (cups_dest_t *dest = cupsGetDest(name.constData(), nullptr, count, dests)) {
        s.exists = true;
        const QString accepting = optionOf(dest, "printer-is-accepting-jobs");
        // A destination that does not report the option counts as accepting.
        s.accepting = accepting.isEmpty() || accepting == u"true"_s || accepting == u"1"_s;
        // IPP printer-state 5 is the stopped state.
        s.stopped = optionOf(dest, "printer-state") == u"5"_s;
    }
    cupsFreeDests(count, dests);
    if (s.exists && (!s.accepting || s.stopped))
        s.message = stateMessage(printer);
    return s;
}

Submission submit(const QString &printer, const QString &pdfFile, const QString &title, int copies,
                  const QString &media)
{
    cups_option_t *options = nullptr;
    int count = 0;
    // Fewer than one copy is sent as one.
    const QByteArray copiesText = QByteArray::number(std::max(1, copies));
    count = cupsAddOption("copies", copiesText.constData(), count, &options);
    const QByteArray mediaText = media.toUtf8();
    if (!mediaText.isEmpty())
        count = cupsAddOption("media", mediaText.constData(), count, &options);
    const QByteArray name = printer.toUtf8();
    // The file path goes in the local 8-bit encoding the file system expects, while the printer
    // name and title go as UTF-8.
    const QByteArray file = pdfFile.toLocal8Bit();
    const QByteArray jobTitle = title.toUtf8();
    Submission result;
    result.job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), file.constData(), jobTitle.constData(),
                                count, options);
    // A failed submission reports job 0 together with CUPS's last error text, collapsed to one
    // line.
    if (result.job <= 0) {
        result.job = 0;
        result.error = QString::fromUtf8(cupsLastErrorString()).simplified();
    }
    cupsFreeOptions(count, options);
    return result;
}

} // namespace PrintQueue
