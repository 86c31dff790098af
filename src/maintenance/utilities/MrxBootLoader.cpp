#include "MrxBootLoader.h"

#include "BootDisplay.h"
#include "BootFiles.h"
#include "BootPort.h"
#include "comm/clsCommuncation.h"
#include "core/BinaryToScript.h"
#include "core/clsGlobalObjects.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QCoreApplication>

namespace {

using platform::SerialLineFunction;

constexpr int32_t kLoaderBaud = 4800;
constexpr int32_t kFirmwareBaud = 38400;
constexpr qsizetype kBlock = 512;

using BootPort::kLoaderTimeouts;

// Replies of the controller.
constexpr uint8_t kPassed = 0xAA;
constexpr uint8_t kFailed = 0xFF;
constexpr uint8_t kWrongTarget34X0 = 0xEE;

const QString kChecksumWrong =
    QStringLiteral("The printer reported that the checksum of the firmware file in RAM was incorrect. The controller "
                   "PCB could be defective or the firmware file might have been corrupt.");
const QString kWrongTarget =
    QStringLiteral("The printer reported that the printer firmware was of the wrong target type for this printer. "
                   "Please select the correct firmware file for this printer and restart the process.");
const QString kChecksumUnexpected =
    QStringLiteral("The printer returned an unexpected response when asked about the firmware checksum. The "
                   "controller PCB could be defective.");
const QString kFlashDiffers =
    QStringLiteral("The printer reported that the data that was written to flash was not the same as the data in "
                   "memory. The controller PCB is defective.");
const QString kCompareUnexpected =
    QStringLiteral("The printer returned an unexpected result when asked to compare the flash memory to RAM. The "
                   "controller PCB may be defective.");
const QString kFlashStatusUnexpected =
    QStringLiteral("The printer did not respond as expected when asked about the status of the flash memory. You may "
                   "have selected the wrong RAM Loader or the PCB might be defective.");

void Show(const QString& message) { platform::MsgBox(message); }

} // namespace

MrxBootLoader::MrxBootLoader(clsCommuncation& connection, platform::SerialLine& line, BootDisplay& display,
                             MarkCommandError markCommandError)
    : m_connection(connection),
      m_line(line),
      m_display(display),
      m_markCommandError(std::move(markCommandError))
{
}

bool MrxBootLoader::Run(const Request& request)
{
    if (!BootPort::IsSerialPort(m_connection.CommSettings->TransmitPort())) {
        Show(BootPort::kSerialPortNeeded);
        return false;
    }
    BootLineSettings settings(m_connection);
    settings.SetLine(kLoaderBaud);
    BootFiles::Image ramLoader = BootFiles::ReadRamLoader(request.ramLoaderFile);
    BootFiles::Image firmware =
        ramLoader.failure.isEmpty() ? BootFiles::ReadFirmware(request.firmwareFile) : BootFiles::Image{};
    if (const QString failure = ramLoader.failure.isEmpty() ? firmware.failure : ramLoader.failure;
        !failure.isEmpty()) {
        Show(failure);
        return false;
    }
    const std::optional<QByteArray> command = ConvertCommand(request.command);
    if (!command)
        return false;
    m_display.StartProgress(int32_t(ramLoader.data.size() + 1));
    settings.Reopen();
    m_fd = m_connection.GetPortHandle();
    m_connection.PortIO().SetSerialTimeouts(kLoaderTimeouts);
    m_34X0 = false;
    if (const Stop stop = Protocol(ramLoader.data, firmware.data, *command)) {
        Show(*stop);
        return false;
    }
    Show(QStringLiteral("Bootloading was successful."));
    return true;
}

std::optional<QByteArray> MrxBootLoader::ConvertCommand(const QString& command)
{
    if (command.isEmpty())
        return QByteArray();
    clsScriptProcessor interpreter;
    interpreter.setSilent(true);
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 1;
    QByteArray bytes = interpreter.SimpleIn(command, Globals()->objCurrentPrinter.get(), status, length, loops, 0);
    if (status == 0)
        return bytes;
    m_markCommandError(interpreter.LastErrorLocation(), interpreter.LastErrorLength());
    platform::MsgBox(script::ErrorString(status) + QStringLiteral(" in the additional command string at ") +
                         QString::number(interpreter.LastErrorLocation()) + QLatin1Char('.'),
                     platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("Quorvel Script Runtime Error"));
    return std::nullopt;
}

void MrxBootLoader::ProgrammingMode(SerialLineFunction first, SerialLineFunction second)
{
    m_line.Escape(m_fd, first);
    m_line.Escape(m_fd, second);
    m_connection.Sleep(1);
    m_line.Escape(m_fd, SerialLineFunction::ClearDtr);
    m_connection.Sleep(1);
}

std::optional<uint8_t> MrxBootLoader::ReadOne()
{
    m_connection.SetTimeouts(kLoaderTimeouts.readConstant + kLoaderTimeouts.readPerByte, kLoaderTimeouts.readInterval);
    const uint8_t value = m_connection.ReadByte();
    if (m_connection.BytesRead() != 1)
        return std::nullopt;
    return value;
}

MrxBootLoader::Stop MrxBootLoader::Protocol(const QByteArray& ramLoader, const QByteArray& firmware,
                                            const QByteArray& command)
{
    ProgrammingMode(SerialLineFunction::SetDtr, SerialLineFunction::SetRts);
    m_display.AddStatusText(QStringLiteral("Programming mode enabled."));
    if (Stop stop = StartRamLoader(ramLoader))
        return stop;
    if (Stop stop = SwitchSpeed())
        return stop;
    if (!m_34X0) {
        if (Stop stop = RunAdditionalCommand(command))
            return stop;
        if (Stop stop = CheckBoard())
            return stop;
    }
    m_display.AddStatusText(QStringLiteral("Now transmitting printer firmware to printer..."));
    if (Stop stop =
            SendImage(firmware, 10, QStringLiteral("The printer failed to properly echo the printer firmware file.")))
        return stop;
    m_display.AddStatusText(QStringLiteral("Printer firmware echoed successfully."));
    if (Stop stop = m_34X0 ? AwaitFinalStatus() : Burn())
        return stop;
    ProgrammingMode(SerialLineFunction::ClearRts, SerialLineFunction::SetDtr);
    m_display.AddStatusText(QStringLiteral("Programming mode disabled."));
    m_display.AddStatusText(QStringLiteral("Operation completed successfully."));
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::StartRamLoader(const QByteArray& ramLoader)
{
    QByteArray reply;
    int32_t received = 0;
    if (m_connection.WriteDataReplyByt(QByteArray(200, '\0'), reply, 350, received, clsCommuncation::ReplyUntilQuiet) ==
        1)
        return QStringLiteral("Communication error during auto-baud rate detection. Process aborted.");
    if (!reply.isEmpty() && !reply.contains('\0'))
        return QStringLiteral("Could not establish communication for auto-baud rate detection.");
    m_display.AddStatusText(QStringLiteral("Auto-baudrate detection complete."));

    if (m_connection.WriteDataReplyByt(QByteArray(1, '\x55'), reply, 50, received, clsCommuncation::ReplyUntilQuiet) ==
        1)
        return QStringLiteral("A communication error error occurred during CPU communication test. Process aborted.");
    if (received == 0)
        return QStringLiteral("Quorvel did not receive a reply from the printer when checking communication speed.");
    if (reply != QByteArray(1, char(kPassed)))
        return QStringLiteral("The Quorvel did not receive the expected response when trying to communicate with the "
                              "printer. The printer may be non-functional.");
    m_display.AddStatusText(QStringLiteral("CPU Communication test passed."));

    QByteArray size;
    size.append(char(ramLoader.size() / 256)).append(char(ramLoader.size() % 256));
    if (m_connection.WriteDataReplyByt(size, reply, 100, received, clsCommuncation::ReplyUntilQuiet) == 1)
        return QStringLiteral("There was a communication error while attempting to confirm the RAM loader size.");
    if (reply != size)
        return QStringLiteral("The printer failed to confirm the RAM Loader file size.");
    m_display.AddStatusText(QStringLiteral("RAM Loader size confirmed."));
    m_display.AddStatusText(QStringLiteral("Now transmitting RAM Loader to printer..."));
    if (Stop stop = SendImage(ramLoader, 100, QStringLiteral("The printer failed to properly echo the RAM Loader.")))
        return stop;
    m_display.AddStatusText(QStringLiteral("RAM Loader echoed successfully."));

    m_connection.Wait(2000);
    std::optional<uint8_t> started = ReadOne();
    if (!started) {
        m_display.AddStatusText(QStringLiteral("Waiting for RAM Loader to start..."));
        m_connection.Sleep(10000);
        started = ReadOne();
    }
    if (started == kFailed)
        return QStringLiteral("The printer was unable to start the RAM Loader. The controller PCB is not usable.");
    if (started != kPassed)
        return QStringLiteral("The printer didn't reply properly when asked about the status the RAM Loader. Process "
                              "aborted.");
    m_display.AddStatusText(QStringLiteral("RAM Loader started successfully."));
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::SendImage(const QByteArray& image, int32_t waitMs, const QString& echoFailure)
{
    m_display.StartProgress(int32_t(image.size() + 1));
    for (qsizetype position = 0; position < image.size();) {
        const QByteArray block = image.mid(position, kBlock);
        QByteArray echo;
        int32_t received = 0;
        if (m_connection.WriteDataReplyByt(block, echo, waitMs, received, int32_t(block.size())) == 1 ||
            echo != block || received != block.size())
            return echoFailure;
        position += block.size();
        m_display.SetProgress(int32_t(position + 1));
    }
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::SwitchSpeed()
{
    switch (m_line.ChangeSpeed(m_fd, kFirmwareBaud)) {
    case platform::SpeedChange::NotRead:
        return QStringLiteral("Quorvel could not retrieve information about the communication port.");
    case platform::SpeedChange::NotSet:
        return QStringLiteral("Quorvel could not set the baud rate of the communication port.");
    case platform::SpeedChange::Changed:
        break;
    }
    m_line.Escape(m_fd, SerialLineFunction::SetRts);
    m_connection.Sleep(250);
    const std::optional<uint8_t> confirmation = ReadOne();
    if (confirmation == 0x3E) {
        m_display.AddStatusText(QStringLiteral("Extra confirmation byte received."));
    } else if (confirmation == 0xA0) {
        m_display.AddStatusText(QStringLiteral("MRX 34X0 Confirmation byte received. Switching to 34X0 Mode."));
        m_34X0 = true;
    }
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::RunAdditionalCommand(const QByteArray& command)
{
    QByteArray reply;
    int32_t received = 0;
    (void)m_connection.WriteDataReplyByt(command, reply, 500, received, clsCommuncation::ReplyUntilQuiet);
    if (reply.isEmpty())
        return std::nullopt;
    QByteArray text = BinaryToScript::BinaryToQuorvelSEQ(reply, int32_t(reply.size()), 70).value_or(QByteArray());
    if (text.endsWith('\n'))
        text.chop(1);
    m_display.AddStatusText(QStringLiteral("Printer responded to the additional command with: ") +
                            platform::FromCp1252(text));
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::CheckBoard()
{
    (void)m_connection.WriteByteSeq({102});
    m_connection.Sleep(425);
    m_connection.SetTimeouts(kLoaderTimeouts.readConstant + 2 * kLoaderTimeouts.readPerByte,
                             kLoaderTimeouts.readInterval);
    QByteArray status;
    int32_t received = 0;
    m_connection.ReadBytes(status, 2, received);
    if (received != 2)
        return QStringLiteral("The printer did not return the proper information when asked about the PCB status. You "
                              "may have selected the wrong RAM Loader or the PCB might be defective.");
    if (uint8_t(status[0]) == 0xC4)
        return QStringLiteral("The printer reported that it could not erase the flash memory. The controller PCB is "
                              "defective.");
    if (uint8_t(status[0]) != 0x84)
        return kFlashStatusUnexpected;
    m_display.AddStatusText(QStringLiteral("Flash memory was erased successfully."));
    if (uint8_t(status[1]) == 0xC5)
        return QStringLiteral("The printer reported that it could not write to the ID chip. The controller PCB is "
                              "defective.");
    if (uint8_t(status[1]) != 0x85)
        return kFlashStatusUnexpected;
    m_display.AddStatusText(QStringLiteral("ID Chip was erased successfully."));
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::Burn()
{
    m_connection.Sleep(500);
    const std::optional<uint8_t> checksum = ReadOne();
    if (checksum == 0xC0)
        return kChecksumWrong;
    if (checksum != 0x80)
        return kChecksumUnexpected;
    m_display.AddStatusText(QStringLiteral("RAM Checksum passed."));

    const std::optional<uint8_t> target = ReadOne();
    if (target == 0xC1)
        return kWrongTarget;
    if (target != 0x81)
        return QStringLiteral("The printer returned an unexpected response when asked about the target ready state. "
                              "The controller PCB could be defective.");
    m_display.AddStatusText(QStringLiteral("Target verification passed."));
    m_display.AddStatusText(QStringLiteral("Now burning printer firmware to flash memory..."));
    m_display.StartProgress(100);

    // Silence counts down; a still-working byte starts the count again.
    for (int tries = 5; tries != 0;) {
        const std::optional<uint8_t> status = ReadOne();
        if (!status) {
            --tries;
            continue;
        }
        if (*status == 0x82) {
            m_display.AddStatusText(QStringLiteral("Printer firmware successfully flashed."));
            break;
        }
        if (*status == 0xC2) {
            m_display.AddStatusText(QStringLiteral("Printer firmware flashing failed."));
            return QStringLiteral("The printer reported that flashing the firmware failed. The controller PCB is "
                                  "defective.");
        }
        if (*status >= 0xE1 && *status <= 0xE3) {
            tries = 5;
        } else if (*status >= 1 && *status <= 100) {
            m_display.SetProgress(*status);
            QCoreApplication::processEvents();
        } else if (*status != 0) {
            return QStringLiteral("The printer returned an unexpected result when asked for the firmware flashing "
                                  "status. The controller PCB may be defective.");
        }
    }

    const std::optional<uint8_t> compare = ReadOne();
    if (compare == 0xC3)
        return kFlashDiffers;
    if (compare != 0x83)
        return kCompareUnexpected;
    m_display.AddStatusText(QStringLiteral("RAM compare to flash successful."));
    return std::nullopt;
}

MrxBootLoader::Stop MrxBootLoader::AwaitFinalStatus()
{
    m_connection.Sleep(500);
    const std::optional<uint8_t> checksum = ReadOne();
    if (checksum == kFailed)
        return kChecksumWrong;
    if (checksum == kWrongTarget34X0)
        return kWrongTarget;
    if (checksum != kPassed)
        return kChecksumUnexpected;
    m_display.AddStatusText(QStringLiteral("RAM Checksum\\Target Check passed."));
    std::optional<uint8_t> status;
    for (int tries = 20; tries != 0 && !status; --tries) {
        status = ReadOne();
        if (!status) {
            m_display.AddStatusText(QStringLiteral("Waiting for status..."));
            m_connection.Wait(1000);
        }
    }
    if (status == kFailed)
        return kFlashDiffers;
    if (!status || status == 0x00)
        return QStringLiteral("The printer did not respond when asked for the firmware status. The controller PCB may "
                              "be defective.");
    if (status != kPassed)
        return kCompareUnexpected;
    m_display.AddStatusText(QStringLiteral("RAM compare to flash successful."));
    return std::nullopt;
}
