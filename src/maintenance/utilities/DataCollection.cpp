#include "DataCollection.h"

#include "comm/clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

namespace DataCollection {

namespace {

constexpr int32_t kTagFwVersion = 1;
constexpr int32_t kTagModel = 2;
constexpr int32_t kTagVersion = 4;
constexpr int32_t kTagReplyDelayMs = 150;
constexpr int32_t kResetSettleMs = 2500;
constexpr int32_t kParameterReplyDelayMs = 250;

const QByteArray kTagEnquiry("\x1b\x05\xfc", 3);
const QByteArray kReset("\x1b\x40", 2);

} // namespace

TagFacts FromTags(const QString& tags)
{
    const QString model = mdlGeneral::strGetTagData(tags, kTagModel).value_or(QString());
    TagFacts facts;
    facts.printerType = model + QStringLiteral(" (") +
                        mdlGeneral::strGetTagData(tags, kTagFwVersion).value_or(QString()) + QLatin1Char(')');
    facts.firmwareAtLeast353 =
        mdlGeneral::LeadingNumber(mdlGeneral::strGetTagData(tags, kTagVersion).value_or(QString())) >= 353;
    facts.sensorGroup = model.contains(QStringLiteral("MRX 48"));
    return facts;
}

Result Collect(clsCommuncation& connection)
{
    Result result;
    connection.PortCleanup(false);
    QByteArray reply;
    int32_t received = 0;
    if (connection.WriteDataReplyByt(kTagEnquiry, reply, kTagReplyDelayMs, received,
                                     clsCommuncation::ReplyUntilQuiet) == 1 ||
        reply.size() < 3) {
        result.printerTypeText = kCouldNotReadType;
        platform::MsgBox(
            QStringLiteral("Quorvel could not communicate with the printer. Please check the communication settings."));
        return result;
    }
    if (CalibrationParameters::DeclaredLength(reply) != reply.size()) {
        result.printerTypeText = kCouldNotReadType;
        return result;
    }
    const TagFacts facts = FromTags(platform::FromCp1252(reply.mid(2)));

    connection.PortCleanup(true);
    (void)connection.WriteDataByt(kReset, int32_t(kReset.size()), false, false);
    connection.Sleep(kResetSettleMs);
    connection.PortCleanup(true);

    if (connection.WriteDataReplyByt(CalibrationCommands::kParameterEnquiry, reply, kParameterReplyDelayMs, received,
                                     clsCommuncation::ReplyUntilQuiet) == 1 ||
        reply.isEmpty()) {
        platform::MsgBox(QStringLiteral("Could not read parameter data from the printer."));
        return result;
    }
    std::optional<CalibrationParameters> parameters = CalibrationParameters::FromReply(reply);
    if (!parameters) {
        platform::MsgBox(QStringLiteral("The quorvel cannot assist in calibration with this version of firmware."));
        return result;
    }
    result.printerTypeText = facts.printerType;
    result.printer = CollectedPrinter{*parameters, facts.printerType, facts.firmwareAtLeast353, facts.sensorGroup};
    return result;
}

} // namespace DataCollection
