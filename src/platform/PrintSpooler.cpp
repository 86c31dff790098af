#include "PrintSpooler.h"


#include <cups/cups.h>

namespace platform {
namespace {

SpoolerResult LastResult(bool ok)
{
    if (ok)
        return {true, {}};
    const char* text = cupsLastErrorString();
    return {false, QString::fromUtf8(text && *text ? text : "The print spooler did not answer.")};
}

// The IPP "printer-state" of a stopped queue.
constexpr int kPrinterStopped = 5;

} // namespace

QList<SpoolerPrinter> SpoolerPrinters()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<SpoolerPrinter> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        // Saved option sets of a queue are no queues of their own.
        if (dest.instance)
            continue;
        SpoolerPrinter printer;
        printer.name = QString::fromUtf8(dest.name);
        printer.deviceUri = QString::fromUtf8(cupsGetOption("device-uri", dest.num_options, dest.options));
        const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
        printer.offline = state && QByteArray(state).toInt() == kPrinterStopped;
        printers.append(printer);
    }
    cupsFreeDests(count, dests);
    return printers;
}

SpoolerResult SpoolRawJob(const QString& printer, const QString& title, const QByteArray& data)
{
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0)
        return LastResult(false);
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        const SpoolerResult failed = LastResult(false);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return failed;
    }
    const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) ==
                         HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    return LastResult(written && finished);
}

SpoolerResult SetSpoolerDeviceUri(const QString& printer, const QString& deviceUri)
{
    char printerUri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, printerUri, sizeof printerUri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.toUtf8().constData());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    return LastResult(cupsLastError() <= IPP_STATUS_OK_CONFLICTING);
}

} // namespace platform
