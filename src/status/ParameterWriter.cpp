#include "ParameterWriter.h"

#include "ParameterWire.h"
#include "comm/clsCommuncation.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace {

QString Misfit(int32_t number, double value, int32_t width)
{
    return QStringLiteral("Nothing was uploaded: the value %1 of parameter %2 does not fit in %3 byte%4.")
        .arg(ParameterWire::Decimal(value))
        .arg(number)
        .arg(width)
        .arg(width == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

bool ParameterWriter::Write(const QByteArray& command) const
{
    // An empty command is not delivered: nothing has been written.
    return !command.isEmpty() &&
           m_session.Connection().WriteDataByt(command, int32_t(command.size()), false, false) == 0;
}

bool ParameterWriter::AsksForLink(int32_t number) const
{
    return m_session.Mode() != ParameterMode::Text && m_session.Profile().Parameter(number).Is16Bit;
}

std::optional<StatusReport> ParameterWriter::UploadOne(int32_t number)
{
    if (!ParameterSession::IsParameter(number))
        return std::nullopt;
    const ParameterDefinition& parameter = m_session.Profile().Parameter(number);
    const double value = m_session.Values()[size_t(number)];
    QByteArray command;
    if (m_session.Mode() == ParameterMode::Text) {
        command = ParameterWire::TextOpening() + ParameterWire::TextWrite(number, value);
    } else {
        const int32_t width = ParameterWire::Width(parameter);
        const std::optional<QByteArray> bytes =
            width == 1 ? ParameterWire::ClampedByte(value) : ParameterWire::ValueBytes(value, width);
        if (!bytes)
            return StatusReport{Misfit(number, value, width), StatusColour::Red};
        command = ParameterWire::BinaryWrite(number, *bytes);
    }
    if (!Write(command))
        return std::nullopt;
    m_session.MarkSystemChanges(number);
    return Verify(number);
}

void ParameterWriter::UploadLinked(int32_t number, bool withLinked)
{
    if (!ParameterSession::IsParameter(number))
        return;
    const ParameterDefinition& parameter = m_session.Profile().Parameter(number);
    QList<int32_t> numbers{number};
    if (withLinked) {
        const int32_t linked = parameter.HighParm == number  ? parameter.LowParm
                               : parameter.LowParm == number ? parameter.HighParm
                                                             : number;
        if (linked == number) {
            platform::MsgBox(QStringLiteral("Nothing was uploaded: the profile links parameter %1 to no other "
                                            "parameter.")
                                 .arg(number));
            return;
        }
        numbers.append(linked);
    }
    QList<QByteArray> commands;
    for (const int32_t each : numbers) {
        const double value = m_session.Values()[size_t(each)];
        const std::optional<QByteArray> bytes = ParameterWire::ValueBytes(value, 1);
        if (!bytes) {
            platform::MsgBox(Misfit(each, value, 1));
            return;
        }
        commands.append(ParameterWire::BinaryWrite(each, *bytes));
    }
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (!Write(commands[i]))
            return;
        m_session.MarkSystemChanges(numbers[i]);
    }
}

StatusReport ParameterWriter::Verify(int32_t number)
{
    clsCommuncation& connection = m_session.Connection();
    if (!ParameterSession::IsParameter(number) || !connection.bolCheckReadReady(false))
        return {QStringLiteral("Parameter %1 set, but was not verified.").arg(number), StatusColour::Yellow};
    connection.PortCleanup(false, false);
    QByteArray reply;
    int32_t received = 0;
    if (connection.WriteDataReplyByt(ParameterWire::ValueEnquiry(number), reply, 50, received,
                                     clsCommuncation::ReplyUntilQuiet) != 0)
        return {QStringLiteral("A communication error occurred while attempting to verify parameter n%1.").arg(number),
                StatusColour::Red};
    const ParameterDefinition& parameter = m_session.Profile().Parameter(number);
    const double working = m_session.Values()[size_t(number)];
    if (const std::optional<double> value = ParameterWire::Decode(reply, parameter)) {
        const bool equal = ParameterWire::Matches(*value, working);
        const QString name = reply.size() == 2 ? QStringLiteral("Two-Byte Parameter %1").arg(number)
                                               : QStringLiteral("Parameter %1").arg(number);
        if (!equal)
            return {name + QStringLiteral(" set but the value verified as wrong."), StatusColour::Yellow};
        return {name + (reply.size() == 2 ? QStringLiteral(" was set and verified.")
                                          : QStringLiteral(" set and verified.")),
                StatusColour::Green};
    }
    XmlStatusReader& xml = m_session.XMLProc();
    if (!xml.LoadXMLData(platform::FromCp1252(reply)))
        return {QStringLiteral("Parameter %1 set, but was not verified.").arg(number), StatusColour::Red};
    double value = 0;
    if (xml.GetParmResult(number, 0, value) != XmlStatusReader::ResultDone)
        return {QStringLiteral("Parameter %1 set, but could not be verified in XML Mode.").arg(number),
                StatusColour::Red};
    if (!ParameterWire::Matches(value, working))
        return {QStringLiteral("Parameter %1 set but the value verified as wrong via XML.").arg(number),
                StatusColour::Yellow};
    return {QStringLiteral("Parameter %1 set and verified via XML.").arg(number), StatusColour::Green};
}

QList<int32_t> ParameterWriter::Settable() const
{
    QList<int32_t> numbers;
    for (const ParameterListEntry& entry : m_session.Profile().List)
        if (!m_session.Profile().Parameter(entry.Number).NoSet && !numbers.contains(entry.Number))
            numbers.append(entry.Number);
    return numbers;
}

std::optional<QByteArray> ParameterWriter::AllValueBytes(const QList<int32_t>& numbers, bool withNumbers) const
{
    QByteArray all;
    for (const int32_t number : numbers) {
        const double value = m_session.Values()[size_t(number)];
        const int32_t width = withNumbers ? ParameterWire::Width(m_session.Profile().Parameter(number)) : 1;
        const std::optional<QByteArray> bytes = ParameterWire::ValueBytes(value, width);
        if (!bytes) {
            platform::MsgBox(Misfit(number, value, width));
            return std::nullopt;
        }
        all += withNumbers ? ParameterWire::BinaryWrite(number, *bytes) : *bytes;
    }
    return all;
}

std::optional<StatusReport> ParameterWriter::UploadAll()
{
    switch (m_session.Mode()) {
    case ParameterMode::Text:
        return UploadAllText();
    case ParameterMode::Pvs:
        return UploadAllPvs();
    case ParameterMode::Dump:
        break;
    }
    return UploadAllDump();
}

std::optional<StatusReport> ParameterWriter::UploadAllText()
{
    QList<int32_t> numbers = Settable();
    std::sort(numbers.begin(), numbers.end());
    QByteArray command = ParameterWire::TextOpening();
    for (const int32_t number : numbers)
        command += ParameterWire::TextWrite(number, m_session.Values()[size_t(number)]);
    if (!Write(command))
        return std::nullopt;
    for (const int32_t number : numbers)
        m_session.MarkSystemChanges(number);
    return StatusReport{QStringLiteral("All parameters were set, but not verified."), StatusColour::Red};
}

std::optional<StatusReport> ParameterWriter::UploadAllPvs()
{
    clsCommuncation& connection = m_session.Connection();
    connection.PortCleanup(false, false);
    const QList<int32_t> numbers = Settable();
    const std::optional<QByteArray> command = AllValueBytes(numbers, true);
    if (!command || !Write(*command))
        return std::nullopt;
    for (const int32_t number : numbers)
        m_session.MarkSystemChanges(number);
    connection.Sleep(200);
    QByteArray reply;
    int32_t received = 0;
    if (connection.WriteDataReplyByt(ParameterWire::BlockEnquiry(), reply, 0, received,
                                     clsCommuncation::ReplyUntilQuiet) != 0)
        return StatusReport{QStringLiteral("All parameters were set, but there was a communication error during "
                                           "verification."),
                            StatusColour::Red};
    XmlStatusReader& xml = m_session.XMLProc();
    if (!xml.LoadXMLData(platform::FromCp1252(reply)))
        return VerifyAllOneByOne();
    for (const ParameterListEntry& entry : m_session.Profile().List) {
        double value = 0;
        const int32_t result = xml.GetParmResult(entry.Number, 0, value);
        const double working = m_session.Values()[size_t(entry.Number)];
        if (result == XmlStatusReader::ResultDone && !ParameterWire::Matches(value, working))
            return StatusReport{QStringLiteral("All parameters were set, but n%1 verified as wrong (%2 expected, got "
                                               "%3).")
                                    .arg(entry.Number)
                                    .arg(ParameterWire::Decimal(working), ParameterWire::Decimal(value)),
                                StatusColour::Red};
    }
    return StatusReport{QStringLiteral("All parameters set and verified via XML."), StatusColour::Green};
}

StatusReport ParameterWriter::VerifyAllOneByOne()
{
    if (m_session.ShowProgress)
        m_session.ShowProgress(QStringLiteral("Please wait while parameters are read (up to 20 seconds)..."));
    bool verified = true;
    bool viaXML = false;
    for (const ParameterListEntry& entry : m_session.Profile().List) {
        QByteArray reply;
        int32_t received = 0;
        (void)m_session.Connection().WriteDataReplyByt(ParameterWire::ValueEnquiry(entry.Number), reply, 0, received,
                                                       clsCommuncation::ReplyUntilQuiet);
        if (reply.isEmpty()) {
            verified = false;
            continue;
        }
        std::optional<double> value = ParameterWire::Decode(reply, m_session.Profile().Parameter(entry.Number));
        double got = value.value_or(0);
        if (!value) {
            XmlStatusReader& xml = m_session.XMLProc();
            if (xml.LoadXMLData(platform::FromCp1252(reply)) &&
                xml.GetParmResult(entry.Number, 0, got) == XmlStatusReader::ResultDone) {
                viaXML = true;
                value = got;
            }
        }
        const double working = m_session.Values()[size_t(entry.Number)];
        if (!value || !ParameterWire::Matches(*value, working)) {
            if (!verified)
                break;
            return {QStringLiteral("All parameters were set, but n%1 verified as wrong (%2 expected, got %3).")
                        .arg(entry.Number)
                        .arg(ParameterWire::Decimal(working), ParameterWire::Decimal(got)),
                    StatusColour::Red};
        }
    }
    if (!verified)
        return {QStringLiteral("All parameters were set, but not verified."), StatusColour::Red};
    return {viaXML ? QStringLiteral("All parameters set and verified via XML.")
                   : QStringLiteral("All parameters set and verified."),
            StatusColour::Green};
}

std::optional<StatusReport> ParameterWriter::UploadAllDump()
{
    const ParameterProfile& profile = m_session.Profile();
    auto [first, last] = profile.ListSpan();
    if (first > last)
        return std::nullopt;
    QList<int32_t> numbers;
    for (int32_t number = first; number <= last; ++number) {
        // The block carries every number of its range: a number the window cannot set goes back as the printer gave it.
        if ((!profile.Listed(number) || profile.Parameter(number).NoSet) && !m_session.ReadFromPrinter(number)) {
            platform::MsgBox(QStringLiteral("Nothing was uploaded: parameter %1 has no value read from the printer. "
                                            "Retrieve all values first.")
                                 .arg(number));
            return std::nullopt;
        }
        numbers.append(number);
    }
    const std::optional<QByteArray> values = AllValueBytes(numbers, false);
    if (!values || !Write(ParameterWire::BlockWrite(first, last, *values)))
        return std::nullopt;
    for (const int32_t number : numbers)
        m_session.MarkSystemChanges(number);
    clsCommuncation& connection = m_session.Connection();
    const auto notVerified = [&] {
        return StatusReport{QStringLiteral("Parameters %1 to %2 set but not verified.").arg(first).arg(last),
                            StatusColour::Red};
    };
    if (!connection.bolCheckReadReady(false))
        return notVerified();
    QByteArray reply;
    int32_t received = 0;
    if (connection.WriteDataReplyByt(ParameterWire::DumpEnquiry(), reply, 250, received,
                                     clsCommuncation::ReplyUntilQuiet) != 0)
        return StatusReport{QStringLiteral("There was a communication error during parameter verification."),
                            StatusColour::Red};
    if (reply.size() <= 2)
        return notVerified();
    const int32_t count = uint8_t(reply.at(0)) * 256 + uint8_t(reply.at(1));
    last = std::min(last, count);
    if (reply.size() - 2 < count)
        return notVerified();
    for (int32_t number = first; number <= last; ++number)
        if (!ParameterWire::Matches(uint8_t(reply.at(number + 1)), m_session.Values()[size_t(number)]) &&
            !profile.Parameter(number).NoSet)
            return StatusReport{
                QStringLiteral("Parameters %1 to %2 set , but n%3 verified as wrong.").arg(first).arg(last).arg(number),
                StatusColour::Yellow};
    return StatusReport{QStringLiteral("Parameters %1 to %2 set and verified.").arg(first).arg(last),
                        StatusColour::Green};
}
