#include "FixedParameterTransfer.h"

#include "comm/clsCommuncation.h"
#include "printer/FixedParameterFiles.h"

namespace FixedParameterTransfer {

namespace {

constexpr int32_t kBaudRateParameter = 6;

} // namespace

Retrieved RetrieveAll(clsCommuncation& connection, FixedParameterState& state)
{
    const int32_t count = state.ListedCount();
    QByteArray reply;
    int32_t received = 0;
    if (connection.WriteDataReplyByt(FixedParameterFiles::kEnquiry, reply, kRetrieveDelayMs, received, count) != 0)
        return Retrieved::NotSent;
    if (reply.size() != count)
        return Retrieved::ShortReply;
    FixedParameterTable::Bytes values = state.bytCurrentValues();
    FixedParameterState::Choices choices = state.intNewValues();
    for (int32_t number = 1; number <= count; ++number) {
        values[size_t(number)] = uint8_t(reply.at(number - 1));
        choices[size_t(number)] = int16_t(uint8_t(reply.at(number - 1)));
    }
    state.Replace(values, choices);
    return Retrieved::Done;
}

bool UploadAll(clsCommuncation& connection, const FixedParameterState& state)
{
    const QByteArray block =
        FixedParameterFiles::ParameterBlock(state.bytCurrentValues(), state.ListedCount(), state.NewFirmware());
    return connection.WriteDataByt(block, int32_t(block.size()), false, false) == 0;
}

void FollowBaudRate(clsCommuncation& connection, const FixedParameterState& state)
{
    const uint8_t value = state.Value(kBaudRateParameter);
    if (value == 0 || !connection.CommSettings->TransmitPort().startsWith(QStringLiteral("COM")))
        return;
    if (const auto rate = FixedParameterTable::BaudRateOf(value))
        connection.CommSettings->BaudRate = *rate;
    connection.ClosePorts(false);
    (void)connection.QueryOpenPorts(false);
}

std::optional<QString> ExportBatch(const QString& batchFile, const QString& transmitPort,
                                   const FixedParameterState& state, ParameterBatchExport::Form form)
{
    using ParameterBatchExport::Form;
    const QByteArray command = form == Form::PosixShell
                                   ? ParameterBatchExport::ShellCommand(transmitPort).value_or(QByteArray())
                                   : FixedParameterFiles::BatchLine(transmitPort);
    if (command.isEmpty())
        return ParameterBatchExport::PortRefusal(form, transmitPort);
    const QByteArray block = FixedParameterFiles::ParameterBlock(state.bytCurrentValues(), state.ListedCount(), false);
    if (!ParameterBatchExport::WriteFiles(batchFile, command, block))
        return QStringLiteral("Could not write to '") + batchFile + QLatin1Char('\'');
    return std::nullopt;
}

} // namespace FixedParameterTransfer
