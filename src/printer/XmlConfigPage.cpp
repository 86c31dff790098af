#include "printer/XmlConfigPage.h"

#include "comm/clsCommuncation.h"
#include "graphics/clsToolSlip.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "printer/LeadingNumber.h"
#include "printer/XmlStatusReader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const QByteArray kCrLf = "\r\n";
const QByteArray N0("\x1B\x4E\x00", 3);
const QByteArray N1("\x1B\x4E\x01", 3);
const QByteArray N2("\x1B\x4E\x02", 3);
const QByteArray B1("\x1B\x42\x01", 3);
const QByteArray B0("\x1B\x42\x00", 3);
const QByteArray I1("\x1B\x69\x01", 3);
const QByteArray I0("\x1B\x69\x00", 3);
const QByteArray H1("\x1B\x68\x01", 3);
const QByteArray H0("\x1B\x68\x00", 3);
constexpr uint8_t kMinWidth = 54;
constexpr uint8_t kMaxWidth = 80;
constexpr int32_t kXMLLevel = 20;
constexpr int32_t kParameterGroup = 5;

QString NotInXMLMode()
{
    return QStringLiteral("The printer is not currently in XML mode. The use of the configuration page on this model "
                          "of printer requires that the reporting mode be set to XML. Please change this setting and "
                          "retry.");
}
QString CommunicationFailure()
{
    return QStringLiteral("Quorvel had a communication failure while trying to retrieve information about the "
                          "printer. The configuration slip has been aborted.");
}

// A value of the printer's document as page bytes.
QByteArray Bytes(const char* utf8) { return platform::ToCp1252(QString::fromUtf8(utf8)); }
QByteArray Text(const pugi::xml_node& node) { return Bytes(node.text().get()); }
QByteArray Attribute(const pugi::xml_node& node, const char* name) { return Bytes(node.attribute(name).value()); }
bool Is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// A number the printer wrote; none for a text that is not one.
std::optional<double> Number(const pugi::xml_node& node)
{
    const QString text = QString::fromUtf8(node.text().get());
    return printer::IsWholeNumber(text) ? printer::LeadingNumber(text) : std::nullopt;
}

void VersionBlock(QByteArray& page, const pugi::xml_node& version)
{
    const QByteArray module = Attribute(version, "module");
    page += B1 + "Module:" + module + B0 + kCrLf;
    if (!version.first_child())
        page += "There is no " + module + " installed." + kCrLf;
    static const std::pair<const char*, const char*> labels[] = {
        {"svnrevision", "SVN Revision:"},  {"version_number", "Version:"},    {"configuration", "Build Type:"},
        {"compile_date", "Compile Date:"}, {"compile_time", "Compile Time:"}, {"compiler_version", "Compiler Version:"},
    };
    for (const pugi::xml_node& child : version.children()) {
        if (Is(child, "sandbox")) {
            page += N0 + "Version is not SVN committed." + kCrLf;
            continue;
        }
        for (const auto& [name, label] : labels)
            if (Is(child, name))
                page += N0 + label + N2 + Text(child) + kCrLf;
    }
    page += kCrLf;
}

void ParameterBlock(QByteArray& page, const pugi::xml_node& parameters, int32_t& counter)
{
    QByteArray tray;
    if (const pugi::xml_attribute attribute = parameters.attribute("tray")) {
        const QString text = QString::fromUtf8(attribute.value());
        tray = printer::LeadingValue(text) == 0 ? QByteArray(" (Default Tray)")
                                                : " (Tray " + platform::ToCp1252(text) + ")";
    }
    page += B1 + "Parameters" + tray + ":" + B0 + kCrLf;
    page += I1 + "No. Name" + N2 + "Value" + I0 + kCrLf;
    for (const pugi::xml_node& parameter : parameters.children("parameter")) {
        QByteArray name;
        QByteArray value = "N/A";
        if (const pugi::xml_attribute id = parameter.attribute("id"))
            page += Bytes(id.value()).rightJustified(3, ' ') + ": ";
        if (const pugi::xml_attribute current = parameter.attribute("current"))
            value = Bytes(current.value());
        for (const pugi::xml_node& child : parameter.children()) {
            if (Is(child, "name"))
                name = Text(child);
            else if (Is(child, "stored") && Text(child) != value)
                value += '*';
        }
        page += name + N2 + value + kCrLf;
        if (++counter % kParameterGroup == 0)
            page += kCrLf;
    }
    page += kCrLf;
}

} // namespace

void XmlConfigPage::Heading(QByteArray& page, const pugi::xml_node& model)
{
    page += N1 + H1 + B1 + Text(model) + " Kiosk Printer" + H0 + B0 + kCrLf + kCrLf + N1 +
            QByteArray("\x1B\x4C\x00", 3) + kCrLf + kCrLf + N0 + "Manufacturer: NORVALE" + kCrLf + N1 +
            "www.norvale.com" + kCrLf + kCrLf;
}

void XmlConfigPage::VersionPart(QByteArray& page, const pugi::xml_node& root)
{
    const pugi::xml_node model = root.child("model");
    if (!model)
        return;
    XmlConfigPage::Heading(page, model);
    page += N0 + "Current Mode: " + N2 + Attribute(model, "module");
    if (root.child("servicemode"))
        page += " in Service Mode";
    page += kCrLf;
    if (const pugi::xml_node serial = root.child("serial_number")) {
        const QByteArray number = Text(serial);
        page +=
            number.isEmpty() ? N1 + "Unit has no serial number." + kCrLf : N0 + "Serial Number: " + N2 + number + kCrLf;
    }
    page += kCrLf;
    // The tick length and the count, each with whether it was seen since the last uptime line.
    int32_t tick = 0;
    double uptime = 0;
    bool tickSeen = false;
    bool uptimeSeen = false;
    for (const pugi::xml_node& child : root.child("identity").children()) {
        if (Is(child, "version")) {
            VersionBlock(page, child);
        } else if (Is(child, "id")) {
            page += N0 + "CPU ID:" + N2 + Text(child) + kCrLf;
        } else if (Is(child, "tick")) {
            // A tick that is no 32-bit number gives no uptime line.
            const double value = Number(child).value_or(std::numeric_limits<double>::infinity());
            tickSeen = std::abs(value) <= std::numeric_limits<int32_t>::max();
            tick = tickSeen ? int32_t(std::nearbyint(value)) : 0;
        } else if (Is(child, "uptime")) {
            const std::optional<double> value = Number(child);
            uptimeSeen = value.has_value();
            uptime = value.value_or(0);
        }
        if (tickSeen && uptimeSeen) {
            page += N0 + "Uptime:" + N2 + platform::ToCp1252(XmlConfigPage::FormatUptime(tick, uptime)) + kCrLf + kCrLf;
            tickSeen = false;
            uptimeSeen = false;
        }
    }
}

void XmlConfigPage::ParameterPart(QByteArray& page, const pugi::xml_node& root)
{
    if (!root.child("model"))
        return;
    int32_t counter = 0;
    for (const pugi::xml_node& parameters : root.children("parameters"))
        ParameterBlock(page, parameters, counter);
}

QString XmlConfigPage::FormatUptime(int32_t TickMicroseconds, double Count)
{
    const double exact = std::nearbyint(double(TickMicroseconds) * Count / 1000000.0);
    // A reading beyond what any clock counts (or no number at all) shows as none.
    constexpr double kLargestSeconds = 9.0e18;
    int64_t seconds = std::abs(exact) < kLargestSeconds ? int64_t(exact) : 0;
    const int64_t minutes = seconds / 60 % 60;
    const int64_t hours = seconds / 3600 % 24;
    const int64_t days = seconds / 86400 % 7;
    const int64_t weeks = seconds / 604800;
    seconds %= 60;
    QString text;
    for (const auto& [value, unit] : {std::pair{weeks, "w "}, {days, "d "}, {hours, "h "}, {minutes, "m "}})
        if (value != 0)
            text += QString::number(value) + QLatin1String(unit);
    return text + QString::number(seconds) + u's';
}

std::optional<int32_t> XmlStatusReader::PaperWidthParameter(uint8_t Id)
{
    const int32_t result = GetXMLData(RequestParameter, Id, kXMLLevel, false);
    if (result == ResultNotInXMLMode && Id == 48) {
        platform::MsgBox(NotInXMLMode());
        return std::nullopt;
    }
    const QByteArray path =
        "norvale-calvenna-personality/parameters/parameter[@id = \"" + QByteArray::number(Id) + "\"]";
    const pugi::xml_node parameter =
        result == ResultDone ? m_document.select_node(path.constData()).node() : pugi::xml_node();
    const QString current = QString::fromUtf8(parameter.attribute("current").value());
    const double width = printer::IsWholeNumber(current) ? printer::LeadingValue(current) : -1;
    if (width < 0 || width > 255 || width != std::floor(width)) {
        platform::MsgBox(QStringLiteral("Quorvel could not establish bi-directional XML communication with the "
                                        "printer because Quorvel could not read the printer's paper width via XML."));
        return std::nullopt;
    }
    return int32_t(width);
}

QByteArray XmlStatusReader::DoXMLConfigPage(bool bolNoVersionInfo, bool bolReturnTheData, bool bolNoCommObject,
                                            const QString& strENQC, const QString& strENQQ, uint8_t bytWidthOverride)
{
    const bool live = !bolNoCommObject && objCommObject;
    if (live)
        objCommObject->PortCleanup(false);
    int32_t width = bytWidthOverride;
    if (width == 0) {
        width = kMaxWidth;
        if (!bolNoCommObject) {
            std::optional<int32_t> asked = PaperWidthParameter(48);
            if (asked && *asked == 0)
                asked = PaperWidthParameter(69);
            if (!asked)
                return QByteArray();
            width = *asked;
        }
    }
    width = std::clamp<int32_t>(width, kMinWidth, kMaxWidth);

    clsToolSlip slip;
    if (live)
        slip.CommunicationsObject = objCommObject;
    [[maybe_unused]] const bool started = slip.Startup();
    slip.SetBufferWidth(width);
    slip.SetHeadToCutter(0);
    slip.SetCutterToPresenter(0);
    slip.SetCompressionMode(2);
    QByteArray page = QByteArray("\x1B&P0") + char(width - 6);

    QString reply = strENQC;
    if (!bolNoVersionInfo) {
        if (live && !Ask(EnquiryBytes(RequestConfiguration, 0), reply)) {
            platform::MsgBox(QStringLiteral("There was a communication error while trying to retrieve information "
                                            "about the printer. The configuration page has been aborted."));
            return QByteArray();
        }
        if (LoadXMLData(reply))
            XmlConfigPage::VersionPart(page, Root());
    }

    reply = strENQQ;
    if (live) {
        objCommObject->PortCleanup(false);
        if (!Ask(EnquiryBytes(RequestParameter, 0x42), reply)) {
            platform::MsgBox(CommunicationFailure());
            return QByteArray();
        }
        if (!LoadXMLData(reply)) {
            platform::MsgBox(reply.isEmpty() ? QStringLiteral("Quorvel could not establish bi-directional "
                                                              "communication with the printer.")
                                             : NotInXMLMode());
            return QByteArray();
        }
        if (!Ask(EnquiryBytes(RequestTray, 0), reply)) {
            platform::MsgBox(CommunicationFailure());
            return QByteArray();
        }
    }
    if (!LoadXMLData(reply)) {
        pugi::xml_document failed;
        const QByteArray bytes = platform::ToCp1252(reply);
        const pugi::xml_parse_result parse =
            failed.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_latin1);
        const QString reason = parse ? QStringLiteral("No document element") : QString::fromUtf8(parse.description());
        platform::MsgBox(QStringLiteral("The XML data did not parse correctly. The error was ") + reason +
                         QStringLiteral(" on the text ") + reply.mid(qsizetype(parse.offset), 40) +
                         QStringLiteral("."));
        return QByteArray();
    }
    const pugi::xml_node root = Root();
    const pugi::xml_node model = root.child("model");
    if (bolNoVersionInfo) {
        XmlConfigPage::Heading(page, model);
        page += N0 + "Current Mode: " + N2 + Attribute(model, "module") + kCrLf + kCrLf;
    }
    XmlConfigPage::ParameterPart(page, root);
    page +=
        N1 + "Pixel Test Block" + kCrLf + QByteArray("\x1B\x72\x00\x00\x00\x00\x04\x00\x00\x78\x00\x1B\x4A\x08", 14);
    page += N1 + "Configuration Page Complete" + kCrLf + '\x1E';
    slip.AutoCut = true;
    if (bolReturnTheData)
        return slip.PrintBytesAndReturnResult(page, page.size());
    slip.PrintBytes(page, page.size());
    return QByteArray();
}
