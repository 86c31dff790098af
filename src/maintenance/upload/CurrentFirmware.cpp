#include "maintenance/upload/CurrentFirmware.h"

#include "comm/ReplyHold.h"
#include "comm/clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "printer/XmlStatusReader.h"

#include <optional>

namespace {

constexpr int32_t kPvsFamily = 11;
constexpr int32_t kReplyDelayMs = 150;
constexpr int32_t kTagFwVersion = 1;
constexpr int32_t kTagModel = 2;
const QByteArray kVersionEnquiry = QByteArrayLiteral("\x1B\x05\xFC");
const QString kCouldNotReadType = QStringLiteral("Could not read type.");

CurrentFirmware::Answer AskXml(clsCommuncation& connection)
{
    XmlStatusReader reader;
    reader.objCommObject = &connection;
    if (reader.GetXMLData(XmlStatusReader::RequestConfiguration, 0, 0, false) != XmlStatusReader::ResultDone)
        return {QStringLiteral("Could not read firmware version."), false};
    QString version;
    reader.GetFWVersion(version);
    return {QStringLiteral("Current Firmware: ") + version, false};
}

// "Current Firmware: model (version)" from a version reply whose length field
// counts the whole reply; nothing when it does not.
std::optional<QString> VersionFromReply(const QByteArray& reply)
{
    const qsizetype counted = uint8_t(reply[0]) * 256 + uint8_t(reply[1]);
    if (counted != reply.size())
        return std::nullopt;
    // The tags stand between the length field and the reply's last byte.
    const QString text = platform::FromCp1252(reply.mid(2, reply.size() - 3));
    const auto tag = [&](int32_t kind) { return mdlGeneral::strGetTagData(text, kind).value_or(QString()); };
    return QStringLiteral("Current Firmware: ") + tag(kTagModel) + QStringLiteral(" (") + tag(kTagFwVersion) +
           QLatin1Char(')');
}

} // namespace

CurrentFirmware::Answer CurrentFirmware::Ask(clsCommuncation& connection, int32_t family)
{
    if (family == kPvsFamily)
        return AskXml(connection);
    connection.PortCleanup(false, false);
    QByteArray reply;
    int32_t received = 0;
    int32_t result = 1;
    {
        const ReplyHold hold(connection);
        result = connection.WriteDataReplyByt(kVersionEnquiry, reply, kReplyDelayMs, received,
                                              clsCommuncation::ReplyUntilQuiet);
    }
    if (result == 1 || reply.size() < 3)
        return {kCouldNotReadType, true};
    const std::optional<QString> version = VersionFromReply(reply);
    if (!version)
        return {kCouldNotReadType, false};
    connection.PortCleanup(true, false);
    return {*version, false};
}
