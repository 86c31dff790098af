#include "PrintSpooler.h"

#include "LibraryFunctions.h"

#include <cups/cups.h>

namespace platform {
namespace {

// The spooler's client library, opened when a queue is first asked for: it
// brings its own cryptography, Kerberos and service-discovery libraries, which
// a session that never prints through the spooler does not need at its start.
struct CupsLibrary : LibraryFunctions {
    Function<decltype(&::cupsLastError)> cupsLastError{*this, "cupsLastError"};
    Function<decltype(&::cupsLastErrorString)> cupsLastErrorString{*this, "cupsLastErrorString"};
    Function<decltype(&::cupsUser)> cupsUser{*this, "cupsUser"};
    Function<decltype(&::cupsDoRequest)> cupsDoRequest{*this, "cupsDoRequest"};
    Function<decltype(&::cupsCreateJob)> cupsCreateJob{*this, "cupsCreateJob"};
    Function<decltype(&::cupsStartDocument)> cupsStartDocument{*this, "cupsStartDocument"};
    Function<decltype(&::cupsWriteRequestData)> cupsWriteRequestData{*this, "cupsWriteRequestData"};
    Function<decltype(&::cupsFinishDocument)> cupsFinishDocument{*this, "cupsFinishDocument"};
    Function<decltype(&::cupsCancelJob2)> cupsCancelJob2{*this, "cupsCancelJob2"};
    Function<decltype(&::httpAssembleURI)> httpAssembleURI{*this, "httpAssembleURI"};
    Function<decltype(&::ippNewRequest)> ippNewRequest{*this, "ippNewRequest"};
    Function<decltype(&::ippAddString)> ippAddString{*this, "ippAddString"};
    Function<decltype(&::ippAddStrings)> ippAddStrings{*this, "ippAddStrings"};
    Function<decltype(&::ippDelete)> ippDelete{*this, "ippDelete"};
    Function<decltype(&::ippFirstAttribute)> ippFirstAttribute{*this, "ippFirstAttribute"};
    Function<decltype(&::ippNextAttribute)> ippNextAttribute{*this, "ippNextAttribute"};
    Function<decltype(&::ippFindAttribute)> ippFindAttribute{*this, "ippFindAttribute"};
    Function<decltype(&::ippGetName)> ippGetName{*this, "ippGetName"};
    Function<decltype(&::ippGetValueTag)> ippGetValueTag{*this, "ippGetValueTag"};
    Function<decltype(&::ippGetString)> ippGetString{*this, "ippGetString"};
    Function<decltype(&::ippGetInteger)> ippGetInteger{*this, "ippGetInteger"};
    Function<decltype(&::ippAttributeString)> ippAttributeString{*this, "ippAttributeString"};

    CupsLibrary() : LibraryFunctions(QStringLiteral("cups"), 2) {}
};

const CupsLibrary& Cups()
{
    static const CupsLibrary library;
    return library;
}

const QString kNoLibrary = QStringLiteral("The print spooler's library could not be loaded.");

SpoolerResult LastResult(bool ok)
{
    if (ok)
        return {true, {}};
    const char* text = Cups().cupsLastErrorString();
    return {false, QString::fromUtf8(text && *text ? text : "The print spooler did not answer.")};
}

// The queue's address on the local server.
QByteArray PrinterUri(const QString& printer)
{
    char uri[HTTP_MAX_URI];
    const QByteArray resource = "/printers/" + printer.toUtf8();
    Cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, resource.constData());
    return QByteArray(uri);
}

} // namespace

QList<SpoolerPrinter> SpoolerPrinters()
{
    const CupsLibrary& cups = Cups();
    if (!cups.Loaded())
        return {};
    // Asked of the server itself, so that printers merely seen on the network are no queues here.
    ipp_t* request = cups.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAttributes[] = {"printer-name", "device-uri", "printer-state"};
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kAttributes);
    ipp_t* response = cups.cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QList<SpoolerPrinter> printers;
    SpoolerPrinter printer;
    for (ipp_attribute_t* attribute = cups.ippFirstAttribute(response); attribute;
         attribute = cups.ippNextAttribute(response)) {
        const char* name = cups.ippGetName(attribute);
        if (!name) {
            // Each printer's attributes end at a separator.
            if (!printer.name.isEmpty())
                printers.append(printer);
            printer = {};
            continue;
        }
        const QByteArray key(name);
        if (key == "printer-name" && cups.ippGetValueTag(attribute) == IPP_TAG_NAME)
            printer.name = QString::fromUtf8(cups.ippGetString(attribute, 0, nullptr));
        else if (key == "device-uri" && cups.ippGetValueTag(attribute) == IPP_TAG_URI)
            printer.deviceUri = QString::fromUtf8(cups.ippGetString(attribute, 0, nullptr));
        else if (key == "printer-state" && cups.ippGetValueTag(attribute) == IPP_TAG_ENUM)
            printer.offline = cups.ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    }
    if (!printer.name.isEmpty())
        printers.append(printer);
    cups.ippDelete(response);
    return printers;
}

std::future<QList<SpoolerPrinter>> SpoolerPrintersAhead() { return std::async(std::launch::async, &SpoolerPrinters); }

SpoolerResult SpoolRawJob(const QString& printer, const QString& title, const QByteArray& data)
{
    const CupsLibrary& cups = Cups();
    if (!cups.Loaded())
        return {false, kNoLibrary};
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cups.cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0)
        return LastResult(false);
    if (cups.cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        const SpoolerResult failed = LastResult(false);
        cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return failed;
    }
    const bool written =
        cups.cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    const bool finished = cups.cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    return LastResult(written && finished);
}

SpoolerValue SpoolerPrinterValue(const QString& printer, const QString& valueName)
{
    const CupsLibrary& cups = Cups();
    if (!cups.Loaded())
        return {};
    const QByteArray attribute =
        valueName == QLatin1String("DeviceID") ? QByteArray("printer-device-id") : valueName.toUtf8();
    ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer).constData());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      attribute.constData());
    ipp_t* response = cups.cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    SpoolerValue value;
    value.queueFound = response != nullptr && cups.cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    if (ipp_attribute_t* found =
            value.queueFound ? cups.ippFindAttribute(response, attribute.constData(), IPP_TAG_ZERO) : nullptr) {
        // The length the value needs, then the value itself.
        QByteArray text(qsizetype(cups.ippAttributeString(found, nullptr, 0)) + 1, '\0');
        cups.ippAttributeString(found, text.data(), size_t(text.size()));
        value.valueFound = true;
        value.text = QString::fromUtf8(text.constData());
    }
    cups.ippDelete(response);
    return value;
}

SpoolerResult SetSpoolerDeviceUri(const QString& printer, const QString& deviceUri)
{
    const CupsLibrary& cups = Cups();
    if (!cups.Loaded())
        return {false, kNoLibrary};
    const QByteArray printerUri = PrinterUri(printer);
    ipp_t* request = cups.ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.constData());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    cups.ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.toUtf8().constData());
    cups.ippDelete(cups.cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    return LastResult(cups.cupsLastError() <= IPP_STATUS_OK_CONFLICTING);
}

} // namespace platform
