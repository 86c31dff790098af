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

// The queue's address on the local server.
QByteArray PrinterUri(const QString& printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.toUtf8().constData());
    return QByteArray(uri);
}

} // namespace

QList<SpoolerPrinter> SpoolerPrinters()
{
    // Asked of the server itself, so that printers merely seen on the network are no queues here.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAttributes[] = {"printer-name", "device-uri", "printer-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kAttributes);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QList<SpoolerPrinter> printers;
    SpoolerPrinter printer;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (!name) {
            // Each printer's attributes end at a separator.
            if (!printer.name.isEmpty())
                printers.append(printer);
            printer = {};
            continue;
        }
        const QByteArray key(name);
        if (key == "printer-name" && ippGetValueTag(attribute) == IPP_TAG_NAME)
            printer.name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        else if (key == "device-uri" && ippGetValueTag(attribute) == IPP_TAG_URI)
            printer.deviceUri = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        else if (key == "printer-state" && ippGetValueTag(attribute) == IPP_TAG_ENUM)
            printer.offline = ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    }
    if (!printer.name.isEmpty())
        printers.append(printer);
    ippDelete(response);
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
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    return LastResult(written && finished);
}

SpoolerValue SpoolerPrinterValue(const QString& printer, const QString& valueName)
{
    const QByteArray attribute =
        valueName == QLatin1String("DeviceID") ? QByteArray("printer-device-id") : valueName.toUtf8();
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute.constData());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    SpoolerValue value;
    value.queueFound = response != nullptr && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    if (ipp_attribute_t* found =
            value.queueFound ? ippFindAttribute(response, attribute.constData(), IPP_TAG_ZERO) : nullptr) {
        // The length the value needs, then the value itself.
        QByteArray text(qsizetype(ippAttributeString(found, nullptr, 0)) + 1, '\0');
        ippAttributeString(found, text.data(), size_t(text.size()));
        value.valueFound = true;
        value.text = QString::fromUtf8(text.constData());
    }
    ippDelete(response);
    return value;
}

SpoolerResult SetSpoolerDeviceUri(const QString& printer, const QString& deviceUri)
{
    const QByteArray printerUri = PrinterUri(printer);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.toUtf8().constData());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    return LastResult(cupsLastError() <= IPP_STATUS_OK_CONFLICTING);
}

} // namespace platform
