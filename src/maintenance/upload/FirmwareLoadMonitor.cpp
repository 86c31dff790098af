#include "FirmwareLoadMonitor.h"

#include "FirmwarePreparation.h"
#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"
#include "printer/XmlStatusReader.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

constexpr int32_t kConfirmedCode = 0;
constexpr int32_t kBootCode = 15;
constexpr uint8_t kAcknowledge = 0x06;
constexpr int32_t kSettleMs = 2250;
const QByteArray kStatusEnquiry("\x1B\x05\x01", 3);
const QByteArray kLoadConfirmed("\x1B\x3F", 2);

const QByteArray kReceived("Prog received\r\nErasing Flash\r\nExecuting from RAM\r\n");
const QByteArray kProgramming("Programming\r\n");
const QByteArray kStored("Program stored\r\n");
const QString kAborted = QStringLiteral("Firmware upload process aborted.");

QString ErrorByteText(uint8_t code)
{
    return QStringLiteral("An error occurred while loading the firmware. The printer reported error %1.").arg(code);
}

} // namespace

const QString FirmwareLoadMonitor::kBootLoaded =
    QStringLiteral("The boot loaded successfully, please proceed to load an application.");
const QString FirmwareLoadMonitor::kNotConfirmed =
    QStringLiteral("Quorvel was not able to confirm if the firmware loaded correctly. Please check the printer.");

FirmwareLoadMonitor::Verdict FirmwareLoadMonitor::FromStatusCodes(const QList<int32_t>& codes, bool& bootLoadPending)
{
    if (codes.isEmpty())
        return {};
    QStringList errors;
    for (const int32_t code : codes) {
        if (code == kConfirmedCode)
            return {false, QString()};
        if (code == kBootCode && bootLoadPending) {
            bootLoadPending = false;
            return {true, kBootLoaded};
        }
        errors.append(QString::number(code));
    }
    return {true, QStringLiteral("The printer reported error ") + errors.join(QStringLiteral(", ")) + u'.'};
}

FirmwareLoadMonitor::Verdict FirmwareLoadMonitor::FromStatusBytes(std::optional<uint8_t> first,
                                                                  std::optional<uint8_t> second, bool& bootLoadPending)
{
    if (first)
        return {*first != kAcknowledge, QString()};
    // Silence is no confirmation: only the printer's own answer is.
    if (!second)
        return {};
    const bool bootReported = bootLoadPending && *second == kBootCode;
    bootLoadPending = false;
    return {true, bootReported ? kBootLoaded : ErrorByteText(*second)};
}

FirmwareLoadMonitor::FirmwareLoadMonitor(clsCommuncation& io, XmlStatusReader& xml, bool& bootLoadPending)
    : m_io(io),
      m_xml(xml),
      m_bootLoadPending(bootLoadPending)
{
}

void FirmwareLoadMonitor::CheckAfterLoad(int32_t family)
{
    if (family != FirmwarePreparation::kFamilyPvs) {
        MsgBox(QStringLiteral("Please wait for the presenter motor to spin, then click OK."), MsgButtons::OK,
               MsgIcon::Information);
        return;
    }
    const Verdict verdict = AskPvsPrinter();
    if (!verdict.failed) {
        (void)m_io.WriteDataByt(kLoadConfirmed, int32_t(kLoadConfirmed.size()), false, false);
        MsgBox(QStringLiteral("Firmware load successful."), MsgButtons::OK, MsgIcon::Information);
        return;
    }
    MsgBox(verdict.text.isEmpty() ? kNotConfirmed : verdict.text);
}

FirmwareLoadMonitor::Verdict FirmwareLoadMonitor::AskPvsPrinter()
{
    m_io.Wait(kSettleMs);
    switch (m_xml.GetXMLData(XmlStatusReader::RequestStatus, 0, 20, false)) {
    case XmlStatusReader::ResultDone: {
        int32_t count = 0;
        int32_t result = 0;
        const QList<int32_t> codes = m_xml.GetCurrentStatus(count, result);
        return result == XmlStatusReader::ResultDone ? FromStatusCodes(codes, m_bootLoadPending) : Verdict{};
    }
    case XmlStatusReader::ResultNotInXMLMode:
        return AskByStatusEnquiry();
    default:
        return {};
    }
}

FirmwareLoadMonitor::Verdict FirmwareLoadMonitor::AskByStatusEnquiry()
{
    m_io.ClosePorts(true);
    m_io.QueryOpenPorts(false);
    int32_t quiet = -1;
    m_io.GetAllData(quiet);
    if (m_io.WriteDataByt(kStatusEnquiry, int32_t(kStatusEnquiry.size()), false, false) != 0)
        return {};
    const std::optional<uint8_t> first = ReadStatusByte();
    return FromStatusBytes(first, first ? std::nullopt : ReadStatusByte(), m_bootLoadPending);
}

std::optional<uint8_t> FirmwareLoadMonitor::ReadStatusByte()
{
    const uint8_t value = m_io.ReadByte();
    return m_io.BytesRead() == 1 ? std::optional<uint8_t>(value) : std::nullopt;
}

bool FirmwareLoadMonitor::MonitorMrxm3Load(const Mrxm3Options& options)
{
    const auto show = [&](Mrxm3Stage stage) {
        if (options.stageShown)
            options.stageShown(stage);
        QCoreApplication::processEvents();
    };
    show(Mrxm3Stage::Waiting);
    if (!Expect(kReceived, QStringLiteral("The printer did not confirm that it received the firmware file.")))
        return false;
    show(Mrxm3Stage::Received);
    m_io.Sleep(400);
    if (Cancelled(options) ||
        !Expect(kProgramming, QStringLiteral("The printer did not confirm that it was programming the firmware.")))
        return false;
    show(Mrxm3Stage::Programmed);
    m_io.Sleep(1500);
    if (Cancelled(options) ||
        !Expect(kStored, QStringLiteral("The printer did not confirm that the program was stored.")))
        return false;
    show(Mrxm3Stage::Stored);
    if (!m_io.WaitForCTSFlipFlop(options.startSignalLimitMs)) {
        MsgBox(options.watchCancel && m_io.CancelPrint()
                   ? kAborted
                   : QStringLiteral("The printer did not signal that the firmware had started properly."));
        return false;
    }
    show(Mrxm3Stage::Complete);
    MsgBox(QStringLiteral("The firmware loading process completed successfully."));
    return true;
}

bool FirmwareLoadMonitor::Expect(const QByteArray& reply, const QString& failure)
{
    int32_t quiet = -1;
    if (clsCommuncation::BytArrayFromString(m_io.GetAllData(quiet)) == reply)
        return true;
    MsgBox(failure);
    return false;
}

bool FirmwareLoadMonitor::Cancelled(const Mrxm3Options& options)
{
    if (!options.watchCancel || !m_io.CancelPrint())
        return false;
    MsgBox(kAborted);
    return true;
}
