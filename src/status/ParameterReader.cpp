#include "ParameterReader.h"

#include "ParameterWire.h"
#include "comm/clsCommuncation.h"
#include "core/RaisedError.h"
#include "core/mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "printer/LeadingNumber.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

void Tell(const QString& text) { platform::MsgBox(text); }

// A line of a text-mode reply as a number; a line that is not one ends the read.
double NumberLine(const QString& line)
{
    if (!printer::IsWholeNumber(line))
        throw RaisedError(RuntimeError::TypeMismatch, QStringLiteral("NewParameters"), QStringLiteral("Type mismatch"));
    return printer::LeadingValue(line);
}

QString CountMessage(bool fewer, int32_t reported, int32_t taken, int32_t span, int32_t lowest)
{
    const QString first =
        fewer ? QStringLiteral("The printer has less parameters available for reading than are defined in this "
                               "printer's parameter profile.")
              : QStringLiteral("The printer has more parameters available for reading than are defined in this "
                               "printer's parameter profile. You should check to make sure that you have the latest "
                               "printer profile for the printer.");
    return first + QStringLiteral("\r\n\r\nThe printer reported %1 parameters were available for reading starting "
                                  "from position 1.\r\nThe profile says there are %2 parameters available for reading "
                                  "starting at %3.\r\n\r\nAs a result, only the first %4 parameters will be retrieved.")
                       .arg(reported)
                       .arg(span)
                       .arg(lowest)
                       .arg(taken);
}

QString XmlReadFailed(qsizetype position)
{
    return QStringLiteral("Read failed in XML processing on parameter %1. Read aborted.").arg(position);
}

} // namespace

bool ParameterReader::Ask(const QByteArray& request, int32_t delayMs, QByteArray& reply)
{
    int32_t received = 0;
    return m_session.Connection().WriteDataReplyByt(request, reply, delayMs, received,
                                                    clsCommuncation::ReplyUntilQuiet) == 0;
}

std::optional<double> ParameterReader::FromReport(int32_t number)
{
    double value = 0;
    if (m_session.XMLProc().GetParmResult(number, 0, value) != XmlStatusReader::ResultDone)
        return std::nullopt;
    return value;
}

ParameterReader::AllOutcome ParameterReader::RetrieveAllValues()
{
    return mdlError::Trapped(QStringLiteral("NewParameters:cmdRetrieveAll"), AllOutcome{}, [&] {
        AllOutcome outcome;
        if (!m_session.Connection().bolCheckReadReady(false))
            return outcome;
        int32_t count = 0;
        End end = End::Stop;
        switch (m_session.Mode()) {
        case ParameterMode::Text:
            end = ReadText(count);
            break;
        case ParameterMode::Dump:
            end = ReadDump(count);
            break;
        case ParameterMode::Pvs:
            end = ReadPvs(count, outcome.ViaXML);
            break;
        }
        if (end == End::Stop)
            return AllOutcome{};
        m_session.XMLProc().Invalidate();
        outcome.Success = count != 0;
        outcome.Finished = true;
        return outcome;
    });
}

std::optional<StatusReport> ParameterReader::ReadAtLoad(AllOutcome& outcome)
{
    m_session.Reset();
    outcome = {};
    if (m_session.Mode() == ParameterMode::Pvs && !m_session.ConfirmPvsPrinter()) {
        Tell(QStringLiteral("Communication could not be established with the PVS Series printer. Please verify you "
                            "have the correct type of printer selected and that your printer is powered on."));
        return std::nullopt;
    }
    outcome = RetrieveAllValues();
    if (!outcome.Success)
        return StatusReport{QStringLiteral("Values could not be read from the printer. Default values shown."),
                            StatusColour::Red};
    return StatusReport{outcome.ViaXML
                            ? QStringLiteral("Values shown are current printer values, retrieved in XML Mode.")
                            : QStringLiteral("Values shown are current printer values."),
                        StatusColour::Green};
}

StatusReport ParameterReader::RetrieveAll(AllOutcome* outcome)
{
    const AllOutcome read = RetrieveAllValues();
    if (outcome)
        *outcome = read;
    if (!read.Success)
        return {QStringLiteral("Values could not be read from the printer."), StatusColour::Yellow};
    return {read.ViaXML ? QStringLiteral("Values retrieved successfully via XML.")
                        : QStringLiteral("Values retrieved successfully."),
            StatusColour::Green};
}

ParameterReader::End ParameterReader::ReadText(int32_t& count)
{
    const auto [lowest, highest] = m_session.Profile().ListSpan();
    const int32_t span = highest - lowest + 1;
    QByteArray reply;
    if (!Ask(ParameterWire::CountEnquiry(), 50, reply))
        return End::Stop;
    if (reply.isEmpty()) {
        Tell(QStringLiteral("The printer did not return any data when asked how many parameters it has for reading. "
                            "The parameters could not be retrieved."));
        return End::Stop;
    }
    const double reported = std::nearbyint(printer::LeadingValue(platform::FromCp1252(reply)));
    // Only parameters 1 to 255 have a place for their value.
    count = int32_t(std::clamp(reported, 0.0, 255.0));
    if (reported != span)
        Tell(CountMessage(reported < span, int32_t(std::clamp(reported, -2147483648.0, 2147483647.0)), count, span,
                          lowest));
    if (!Ask(ParameterWire::ValuesEnquiry(count), 150, reply))
        return End::Stop;
    QStringList lines = platform::FromCp1252(reply).split(QStringLiteral("\r\n"));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != count) {
        Tell(QStringLiteral("The printer did not return the right amount of parameters when asked. %1 were requested, "
                            "and %2 were returned. The parameters will not be updated.")
                 .arg(count)
                 .arg(lines.size()));
        return End::Stop;
    }
    QList<double> values;
    for (const QString& line : lines)
        values.append(NumberLine(line));
    for (int32_t number = 1; number <= count; ++number)
        m_session.Obtained(number, values.at(number - 1));
    return End::Finish;
}

ParameterReader::End ParameterReader::ReadDump(int32_t& count)
{
    QByteArray reply;
    if (!Ask(ParameterWire::DumpEnquiry(), 150, reply))
        return End::Stop;
    count = reply.size() < 2 ? 0 : uint8_t(reply.at(0)) * 256 + uint8_t(reply.at(1));
    if (count > 255) {
        Tell(QStringLiteral("The printer reported it had more than 255 parameters. Read aborted."));
        return End::Stop;
    }
    if (reply.size() < 2 || reply.size() < 2 + count) {
        Tell(QStringLiteral("The printer did not return a complete parameter reply. The parameters will not be "
                            "updated."));
        return End::Stop;
    }
    for (int32_t number = 1; number <= count; ++number)
        m_session.Obtained(number, uint8_t(reply.at(number + 1)));
    return End::Finish;
}

ParameterReader::End ParameterReader::ReadPvs(int32_t& count, bool& viaXML)
{
    m_session.Connection().PortCleanup(false, false);
    const QList<ParameterListEntry>& list = m_session.Profile().List;
    if (m_session.TakeFreshReport() && !list.isEmpty() && FromReport(list.first().Number)) {
        viaXML = true;
        return ReadHeldReport(count);
    }
    QByteArray reply;
    if (!Ask(ParameterWire::BlockEnquiry(), 150, reply))
        return End::Stop;
    if (m_session.XMLProc().LoadXMLData(platform::FromCp1252(reply))) {
        viaXML = true;
        for (const ParameterListEntry& entry : list)
            if (const std::optional<double> value = FromReport(entry.Number)) {
                m_session.Obtained(entry.Number, *value);
                ++count;
            }
        return End::Finish;
    }
    if (reply.isEmpty())
        return ReadOneByOne(count, viaXML);
    return ReadParameterBlock(reply, count);
}

ParameterReader::End ParameterReader::ReadHeldReport(int32_t& count)
{
    const QList<ParameterListEntry>& list = m_session.Profile().List;
    for (qsizetype position = 0; position < list.size(); ++position) {
        const std::optional<double> value = FromReport(list[position].Number);
        if (!value) {
            Tell(XmlReadFailed(position));
            break;
        }
        m_session.Obtained(list[position].Number, *value);
        ++count;
    }
    return End::Finish;
}

ParameterReader::End ParameterReader::ReadOneByOne(int32_t& count, bool& viaXML)
{
    const QList<ParameterListEntry>& list = m_session.Profile().List;
    for (qsizetype position = 0; position < list.size(); ++position) {
        const int32_t number = list[position].Number;
        QByteArray reply;
        if (!Ask(ParameterWire::ValueEnquiry(number), 0, reply))
            return End::Stop;
        std::optional<double> value = ParameterWire::Decode(reply, m_session.Profile().Parameter(number));
        if (!value) {
            if (!m_session.XMLProc().LoadXMLData(platform::FromCp1252(reply))) {
                Tell(QStringLiteral("Read failed on parameter %1. Read aborted.").arg(number));
                return End::Finish;
            }
            value = FromReport(number);
            if (!value) {
                Tell(XmlReadFailed(position));
                return End::Finish;
            }
            viaXML = true;
        }
        m_session.Obtained(number, *value);
        ++count;
    }
    return End::Finish;
}

ParameterReader::End ParameterReader::ReadParameterBlock(const QByteArray& reply, int32_t& count)
{
    struct Record {
        int32_t Number;
        double Value;
    };
    const auto byte = [&](qsizetype i) { return uint8_t(reply.at(i)); };
    const qsizetype announced = byte(0);
    QList<Record> records;
    bool complete = true;
    qsizetype position = 1;
    while (position < reply.size()) {
        // A record without its width or with its value cut off leaves the reply incomplete.
        complete = position + 1 < reply.size();
        if (!complete)
            break;
        const int32_t number = byte(position);
        const qsizetype width = byte(position + 1);
        position += 2;
        if (width != 1 && width != 2 && width != 4) {
            records.append({number, std::nan("")});
            continue;
        }
        complete = position + width <= reply.size();
        if (!complete)
            break;
        double value = 0;
        for (qsizetype i = 0; i < width; ++i)
            value = value * 256 + byte(position + i);
        records.append({number, value});
        position += width;
    }
    if (!complete || records.size() != announced) {
        Tell(QStringLiteral("Printer did not return a complete parameter reply. Ensure the data concatenation setting "
                            "is set to at least 120ms."));
        return End::Finish;
    }
    for (const ParameterListEntry& entry : m_session.Profile().List) {
        const auto record =
            std::find_if(records.cbegin(), records.cend(), [&](const Record& r) { return r.Number == entry.Number; });
        if (record == records.cend() || std::isnan(record->Value))
            continue;
        m_session.Obtained(entry.Number, record->Value);
        ++count;
    }
    return End::Finish;
}

ParameterReader::OneOutcome ParameterReader::RetrieveOne(int32_t number)
{
    return mdlError::Trapped(QStringLiteral("NewParameters:cmdRetrieveOne.Click"), OneOutcome{}, [&] {
        OneOutcome outcome;
        if (!ParameterSession::IsParameter(number) || !m_session.Connection().bolCheckReadReady(false))
            return outcome;
        QByteArray reply;
        if (m_session.Mode() == ParameterMode::Text) {
            if (!Ask(ParameterWire::TextValueEnquiry(number), 150, reply))
                return outcome;
            if (reply.isEmpty()) {
                Tell(QStringLiteral("No reply was received from the printer."));
                return outcome;
            }
            m_session.Obtained(number, NumberLine(platform::FromCp1252(reply).section(QStringLiteral("\r\n"), 0, 0)));
            outcome.Obtained = outcome.Finished = true;
            return outcome;
        }
        m_session.Connection().PortCleanup(false, false);
        if (!Ask(ParameterWire::ValueEnquiry(number), 50, reply)) {
            outcome.Report = {
                QStringLiteral("Communication error while reading parameter %1 from the printer.").arg(number),
                StatusColour::Yellow};
            outcome.Finished = true;
            return outcome;
        }
        outcome.Finished = true;
        const ParameterDefinition& parameter = m_session.Profile().Parameter(number);
        if (const std::optional<double> value = ParameterWire::Decode(reply, parameter)) {
            m_session.Obtained(number, *value);
            outcome.Obtained = true;
            const QString kind = reply.size() == 2   ? QStringLiteral("Two-Byte Parameter")
                                 : reply.size() == 4 ? QStringLiteral("Four-Byte Parameter")
                                                     : QStringLiteral("Parameter");
            outcome.Report = {kind + QStringLiteral(" %1 retrieved successfully.").arg(number), StatusColour::Green};
            return outcome;
        }
        if (!m_session.XMLProc().LoadXMLData(platform::FromCp1252(reply))) {
            outcome.Report = {QStringLiteral("Parameter %1 could not be read from the printer.").arg(number),
                              StatusColour::Yellow};
            return outcome;
        }
        const std::optional<double> value = FromReport(number);
        // The report answered this one question; a later read asks the printer again.
        m_session.XMLProc().Invalidate();
        if (!value) {
            outcome.Report = {
                QStringLiteral("Parameter %1 could not be read from the printer in XML Mode.").arg(number),
                StatusColour::Yellow};
            return outcome;
        }
        m_session.Obtained(number, *value);
        outcome.Obtained = true;
        outcome.Report = {QStringLiteral("Parameter %1 retrieved successfully via XML.").arg(number),
                          StatusColour::Green};
        return outcome;
    });
}
