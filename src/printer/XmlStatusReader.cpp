#include "XmlStatusReader.h"

#include "comm/clsCommuncation.h"
#include "platform/CodePage1252.h"
#include "printer/LeadingNumber.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const char* const kRoot = "norvale-calvenna-personality";
const QString kCrLf = QStringLiteral("\r\n");
constexpr int32_t kReplyDelayMs = 20;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

bool IsText(const pugi::xml_node& node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// The text of the node and of all its descendants, in document order. The walk
// keeps no stack of its own, so that no nesting depth a printer sends can
// exhaust the program's.
QString NodeText(const pugi::xml_node& node)
{
    if (IsText(node))
        return Utf8(node.value());
    QByteArray text;
    pugi::xml_node current = node.first_child();
    while (current) {
        if (IsText(current))
            text += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current == node)
            break;
        current = current.next_sibling();
    }
    return QString::fromUtf8(text);
}

QString Attribute(const pugi::xml_node& node, const char* name) { return Utf8(node.attribute(name).value()); }
QString ChildText(const pugi::xml_node& node, const char* name) { return NodeText(node.child(name)); }
bool Is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// A whole 32-bit number, or none for a text that is not one.
std::optional<int32_t> WholeNumber(const QString& text)
{
    if (!printer::IsWholeNumber(text))
        return std::nullopt;
    const double value = std::nearbyint(printer::LeadingValue(text));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

// Appends prefix and value when the value is present.
void AddWhen(QString& line, const QString& prefix, const QString& value)
{
    if (!value.isEmpty())
        line += prefix + value;
}

QString VersionLine(const pugi::xml_node& version)
{
    QString line = Attribute(version, "module");
    AddWhen(line, QStringLiteral(" Version:"), ChildText(version, "version_number"));
    AddWhen(line, QStringLiteral(" r"), ChildText(version, "svnrevision"));
    if (version.child("sandbox"))
        line += QStringLiteral(" Non-SVN Version");
    const QString configuration = ChildText(version, "configuration");
    if (!configuration.isEmpty())
        line += (configuration.startsWith(u'A') ? QStringLiteral(" as an ") : QStringLiteral(" as a ")) + configuration;
    else
        line += QStringLiteral(" is not installed.");
    AddWhen(line, QStringLiteral(" on "), ChildText(version, "compile_date"));
    AddWhen(line, QStringLiteral(" at "), ChildText(version, "compile_time"));
    AddWhen(line, QStringLiteral(" Compiler Version: "), ChildText(version, "compiler_version"));
    return line + kCrLf;
}

QString StatusLine(const pugi::xml_node& code, const QString& type)
{
    QString line = type == QLatin1String("active")      ? QStringLiteral("Active Status:")
                   : type == QLatin1String("keepalive") ? QStringLiteral("Keepalive Status:")
                                                        : QStringLiteral("Status:");
    AddWhen(line, QStringLiteral("Code "), Attribute(code, "id"));
    const QString name = ChildText(code, "name");
    if (!name.isEmpty())
        line += QStringLiteral(":\"") + name + u'"';
    const QString group = Attribute(code, "group");
    if (group == QLatin1String("1"))
        line += QStringLiteral(" (Error)");
    else if (group == QLatin1String("10"))
        line += QStringLiteral(" (Auto-clearing error)");
    else if (group == QLatin1String("30"))
        line += QStringLiteral(" (Warning)");
    else if (group == QLatin1String("100"))
        line += QStringLiteral(" (Informational)");
    else
        AddWhen(line, QStringLiteral(" group "), group);
    AddWhen(line, QStringLiteral(" at timestamp "), ChildText(code, "timestamp"));
    return line + u'.' + kCrLf;
}

QString MarkerLine(const pugi::xml_node& marker)
{
    QString line = Is(marker, "ack_marker") ? QStringLiteral("ACK Marker:") : QStringLiteral("NAK Marker:");
    AddWhen(line, QStringLiteral("Value "), Attribute(marker, "value"));
    AddWhen(line, QStringLiteral(" at timestamp "), ChildText(marker, "timestamp"));
    return line + u'.' + kCrLf;
}

QString ParameterLine(const pugi::xml_node& parameter)
{
    QString line = QStringLiteral("  Parameter ");
    AddWhen(line, QStringLiteral("ID "), Attribute(parameter, "id"));
    const QString name = ChildText(parameter, "name");
    const QString size = ChildText(parameter, "size");
    if (!name.isEmpty() || !size.isEmpty()) {
        line += u'(' + name;
        if (!name.isEmpty() && !size.isEmpty())
            line += QStringLiteral(", ");
        if (!size.isEmpty())
            line +=
                size + QStringLiteral(" byte") + (printer::LeadingValue(size) == 1.0 ? QString() : QStringLiteral("s"));
        line += u')';
    }
    line += u':';
    QString values;
    const auto addValue = [&values](const QString& label, const QString& value) {
        if (value.isEmpty())
            return;
        if (!values.isEmpty())
            values += QStringLiteral(", ");
        values += label + value;
    };
    addValue(QStringLiteral("Current "), Attribute(parameter, "current"));
    addValue(QStringLiteral("Stored "), ChildText(parameter, "stored"));
    addValue(QStringLiteral("Default "), ChildText(parameter, "default"));
    addValue(QStringLiteral("Range "), ChildText(parameter, "range"));
    return line + values + u'.' + kCrLf;
}

QString ParameterBlock(const pugi::xml_node& parameters)
{
    QString block = QStringLiteral("Parameters");
    const QString tray = Attribute(parameters, "tray");
    if (!tray.isEmpty())
        block += printer::LeadingValue(tray) == 0.0 ? QStringLiteral(" (Default Tray)")
                                                    : QStringLiteral(" (Tray ") + tray + u')';
    block += u':' + kCrLf;
    for (const pugi::xml_node& parameter : parameters.children("parameter"))
        block += ParameterLine(parameter);
    return block;
}

QString SensorLine(const pugi::xml_node& sensor)
{
    QString line = QStringLiteral("Sensor:");
    AddWhen(line, QStringLiteral(" Name:"), ChildText(sensor, "name"));
    AddWhen(line, QStringLiteral(" ID:"), Attribute(sensor, "id"));
    AddWhen(line, QStringLiteral(" Value:"), Attribute(sensor, "value"));
    const QString raw = ChildText(sensor, "raw");
    if (!raw.isEmpty()) {
        line += QStringLiteral(" Raw Value");
        const QString bits = Attribute(sensor, "bits");
        if (!bits.isEmpty())
            line += u'(' + bits + QStringLiteral(" bits)");
        line += u':' + raw;
    }
    AddWhen(line, QStringLiteral(" Range "), ChildText(sensor, "range"));
    AddWhen(line, QStringLiteral(" Min Thresh:"), ChildText(sensor, "thresh_min"));
    AddWhen(line, QStringLiteral(" Max Thresh:"), ChildText(sensor, "thresh_max"));
    return line + u'.' + kCrLf;
}

} // namespace

QByteArray XmlStatusReader::EnquiryBytes(int32_t enuRequestType, uint8_t bytParm)
{
    const QByteArray start("\x1B\x05", 2);
    switch (enuRequestType) {
    case RequestStatus:
        return start + '\x01';
    case RequestParameter:
        return start + 'P' + char(bytParm);
    case RequestTray:
        return start + 'Q' + char(bytParm);
    case RequestSensor:
        return start + '\x05' + char(bytParm);
    case RequestConfiguration:
        return start + 'c';
    default:
        return {};
    }
}

pugi::xml_node XmlStatusReader::Root() const { return m_document.child(kRoot); }

bool XmlStatusReader::Ask(const QByteArray& enquiry, QString& reply)
{
    int32_t received = 0;
    return objCommObject->WriteDataReply(clsCommuncation::StringFromBytArray(enquiry), reply, kReplyDelayMs, received,
                                         clsCommuncation::ReplyUntilQuiet) == 0;
}

int32_t XmlStatusReader::GetXMLData(int32_t enuRequestType, uint8_t bytParm, int32_t, bool bolNoXMLModeCheck)
{
    if (!objCommObject)
        return ResultFailed;
    QString reply;
    if (!bolNoXMLModeCheck) {
        objCommObject->ClosePorts(true);
        if (!Ask(EnquiryBytes(RequestParameter, 0x42), reply))
            return ResultFailed;
        if (reply.size() == 1)
            return reply.at(0) == QChar(0) ? ResultNotInXMLMode : ResultNotXML;
        if (reply.isEmpty()) {
            if (!Ask(EnquiryBytes(RequestStatus, 0), reply))
                return ResultFailed;
            const bool parsed = LoadXMLData(reply);
            if (reply.size() <= 2)
                return ResultNotInXMLMode;
            if (!parsed)
                return ResultFailed;
        }
        if (!LoadXMLData(reply))
            return ResultNotXML;
    }
    if (!Ask(EnquiryBytes(enuRequestType, bytParm), reply))
        return ResultFailed;
    return LoadXMLData(reply) ? ResultDone : ResultNotXML;
}

QString XmlStatusReader::XMLData() const { return NodeText(m_document); }

int32_t XmlStatusReader::GetApplMode() const
{
    const pugi::xml_node model = Root().child("model");
    if (!model)
        return ResultNoModel;
    const QString module = Attribute(model, "module");
    if (module == QLatin1String("Application"))
        return ResultApplication;
    if (module == QLatin1String("Boot"))
        return ResultBootCode;
    return ResultNotXML;
}

int32_t XmlStatusReader::GetFWVersion(QString& strVersion) const
{
    strVersion = QStringLiteral("Could not be dertermined.");
    const pugi::xml_node number = Root().child("identity").child("version").child("version_number");
    if (!number)
        return ResultFailed;
    strVersion = NodeText(number);
    return ResultDone;
}

void XmlStatusReader::Invalidate() { m_document.reset(); }

QList<int32_t> XmlStatusReader::GetCurrentStatus(int32_t& lngCount, int32_t& enuResult) const
{
    QList<int32_t> codes;
    enuResult = ResultNoStatusCode;
    for (const pugi::xml_node& status : Root().children("status"))
        for (const pugi::xml_node& code : status.children("code")) {
            const std::optional<int32_t> id = WholeNumber(Attribute(code, "id"));
            if (!id)
                continue;
            codes.append(*id);
            enuResult = ResultDone;
        }
    lngCount = int32_t(codes.size());
    return codes;
}

bool XmlStatusReader::LoadXMLData(const QString& strData)
{
    m_document.reset();
    if (strData.size() > MaxDocumentLength)
        return false;
    // One character stands for one byte of the reply. pugixml never reads a
    // document type's entities, so a reply cannot make the reader fetch anything.
    const QByteArray bytes = platform::ToCp1252(strData);
    const pugi::xml_parse_result result =
        m_document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_latin1);
    if (!result || !m_document.document_element()) {
        m_document.reset();
        return false;
    }
    return true;
}

int32_t XmlStatusReader::GetParmResult(int32_t lngRequestedParm, int32_t lngRequestedTray,
                                       double& dblVarPtrToReceiveParm) const
{
    const QString tray = QString::number(lngRequestedTray);
    const QString id = QString::number(lngRequestedParm);
    for (const pugi::xml_node& parameters : Root().children("parameters")) {
        if (Attribute(parameters, "tray") != tray)
            continue;
        for (const pugi::xml_node& parameter : parameters.children("parameter")) {
            if (Attribute(parameter, "id") != id)
                continue;
            const QString current = Attribute(parameter, "current");
            if (!parameter.attribute("current") || !printer::IsWholeNumber(current))
                return ResultParameterNotFound;
            dblVarPtrToReceiveParm = printer::LeadingValue(current);
            return ResultDone;
        }
    }
    return ResultParameterNotFound;
}

int32_t XmlStatusReader::GetFormattedStringFromXML(QString& strFormattedDataOut)
{
    strFormattedDataOut.clear();
    QString model, module, service, idText, serial, uptime, deviceLine;
    QString versions, statuses, markers, parameterBlocks, sensors;
    for (const pugi::xml_node& child : Root().children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (Is(child, "identity")) {
            for (const pugi::xml_node& item : child.children()) {
                if (Is(item, "device_id"))
                    deviceLine = QStringLiteral("Device ID:") + NodeText(item) + kCrLf;
                else if (Is(item, "version"))
                    versions += VersionLine(item);
            }
        } else if (Is(child, "status")) {
            const QString type = Attribute(child, "type");
            for (const pugi::xml_node& item : child.children()) {
                if (Is(item, "code"))
                    statuses += StatusLine(item, type);
                else if (Is(item, "ack_marker") || Is(item, "nak_marker"))
                    markers += MarkerLine(item);
            }
        } else if (Is(child, "parameters")) {
            parameterBlocks += ParameterBlock(child);
        } else if (Is(child, "sensors")) {
            for (const pugi::xml_node& sensor : child.children("sensor"))
                sensors += SensorLine(sensor);
        } else if (Is(child, "id")) {
            idText = QStringLiteral("ID:") + NodeText(child);
        } else if (Is(child, "servicemode")) {
            service = QStringLiteral(" in Service Mode");
        } else if (Is(child, "serial_number")) {
            if (const QString text = NodeText(child); !text.isEmpty())
                serial = QStringLiteral("SN:") + text;
        } else if (Is(child, "uptime")) {
            uptime = QStringLiteral("Uptime:") + NodeText(child);
        } else if (Is(child, "model")) {
            model = QStringLiteral("Message from ") + NodeText(child);
            module = Attribute(child, "module");
        }
    }
    QString header = model + u'(' + module + service + u')';
    if (!idText.isEmpty() || !uptime.isEmpty()) {
        header += u'(' + idText;
        if (!idText.isEmpty() && !uptime.isEmpty())
            header += QStringLiteral(", ");
        header += uptime;
        if (!serial.isEmpty())
            header += QStringLiteral(", ") + serial;
        header += u')';
    }
    strFormattedDataOut =
        header + u':' + kCrLf + deviceLine + versions + statuses + markers + parameterBlocks + sensors;
    return ResultDone;
}
