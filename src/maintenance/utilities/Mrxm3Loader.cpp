#include "Mrxm3Loader.h"

#include "BootDisplay.h"
#include "BootFiles.h"
#include "BootPort.h"
#include "comm/clsCommuncation.h"
#include "maintenance/upload/FirmwareLoadMonitor.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "printer/XmlStatusReader.h"

namespace {

constexpr int32_t kBootwareBaud = 38400;
constexpr int32_t kFirmwareBaud = 115200;
constexpr qsizetype kPiece = 4096;
constexpr int32_t kStartSignalLimitMs = 65000;

const QString kCommunicationError = QStringLiteral("A communication error occurred. Process aborted.");
const QString kLoaderPrompt =
    QStringLiteral("Please power off the printer and power it back on while holding down the green and red buttons. "
                   "When you do this all three status LEDs should flash. When the printer is in this state, click the "
                   "OK button to continue. Click the Cancel button to abort the firmware loading process.");

} // namespace

Mrxm3Loader::Mrxm3Loader(clsCommuncation& connection, BootDisplay& display)
    : m_connection(connection),
      m_display(display)
{
}

bool Mrxm3Loader::Prompt(const QString& text)
{
    return platform::MsgBox(text, platform::MsgButtons::OKCancel) == platform::vbOK;
}

bool Mrxm3Loader::Run(const QString& fileName, Stages stages)
{
    if (!BootPort::IsSerialPort(m_connection.CommSettings->TransmitPort())) {
        platform::MsgBox(BootPort::kSerialPortNeeded);
        return false;
    }
    BootLineSettings settings(m_connection);
    const BootFiles::Image file = BootFiles::ReadMRXMFirmware(fileName);
    Stop stop = file.failure.isEmpty() ? Stop() : Stop(file.failure);
    if (!stop && stages == Stages::BootAndFirmware)
        stop = LoadBootware(BootFiles::MRXMBootware(file.data), settings);
    if (!stop) {
        settings.SetLine(kFirmwareBaud);
        settings.Reopen();
        const bool ready =
            Prompt(stages == Stages::BootAndFirmware
                       ? QStringLiteral("Bootloading was successful. Please power off the printer and remove the "
                                        "jumper at J4. Next, Please power on the printer while holding down the green "
                                        "and red buttons. When you do this all three status LEDs should flash. When "
                                        "the printer is in this state, click the OK button to continue. Click the "
                                        "Cancel button to abort the firmware loading process.")
                       : kLoaderPrompt);
        stop = ready ? LoadFirmware(file.data) : Stop(QString());
    }
    if (stop && !stop->isEmpty())
        platform::MsgBox(*stop);
    return !stop;
}

Mrxm3Loader::Stop Mrxm3Loader::LoadBootware(const QByteArray& bootware, BootLineSettings& settings)
{
    m_display.StartProgress(int32_t(bootware.size() + 1));
    settings.SetLine(kBootwareBaud);
    settings.Reopen();
    m_connection.PortIO().SetSerialTimeouts(BootPort::kLoaderTimeouts);
    if (!Prompt(QStringLiteral("Power off your MRXM3, and install the bootware loading jumper in position J4. Power on "
                               "the printer. Only the blue LED should be lit. Press OK when you are ready to continue "
                               "or click cancel to abort.")))
        return QString();
    if (Stop stop = StartApplicationLoader())
        return stop;

    m_display.AddStatusText(QStringLiteral("Requesting flash erase..."));
    if (Stop stop = Exchange("K\r\n", 500, "K\r\n\r\n> ",
                             QStringLiteral("The printer did not return the correct response when asked to erase the "
                                            "flash.")))
        return stop;
    m_display.AddStatusText(QStringLiteral("Waiting for flash to erase.."));
    m_connection.Wait(4000);
    m_display.AddStatusText(QStringLiteral("Requesting firmware load..."));
    if (Stop stop = Exchange("L\r\n", 500, "L\r\n",
                             QStringLiteral("The printer did not return the correct response when asked to load "
                                            "firmware.")))
        return stop;

    m_display.AddStatusText(QStringLiteral("Now transmitting bootware..."));
    QByteArray echoes;
    for (qsizetype position = 0; position < bootware.size();) {
        const QByteArray piece = bootware.mid(position, kPiece);
        QByteArray echo;
        int32_t received = 0;
        if (m_connection.WriteDataReplyByt(piece, echo, 10, received, int32_t(piece.size())) != 0)
            return kCommunicationError;
        echoes += echo;
        position += piece.size();
        m_display.SetProgress(int32_t(position + 1));
    }
    if (!echoes.endsWith("\r\n> "))
        return QStringLiteral("The printer did not confirm that it received the entire firmware file and completed the "
                              "operation.");
    m_display.AddStatusText(QStringLiteral("Bootloading successful."));
    return std::nullopt;
}

Mrxm3Loader::Stop Mrxm3Loader::StartApplicationLoader()
{
    m_display.AddStatusText(QStringLiteral("Transmitting startup character..."));
    QByteArray reply;
    int32_t received = 0;
    if (m_connection.WriteDataReplyByt("\r", reply, 1000, received, clsCommuncation::ReplyUntilQuiet) != 0 ||
        received == 0)
        return QStringLiteral("Could not establish communication with the application loader.");
    if (!reply.endsWith("> "))
        return QStringLiteral("The printer did not return the expected reply when asked to start the application "
                              "loader.");
    m_display.AddStatusText(QStringLiteral("Printer CPU: ") + platform::FromCp1252(reply.left(reply.indexOf(' '))));
    const qsizetype version = reply.indexOf("VERSION");
    m_display.AddStatusText(QStringLiteral("Loader Version: ") +
                            platform::FromCp1252(version < 0 ? QByteArray() : reply.mid(version + 8, 3)));
    return std::nullopt;
}

Mrxm3Loader::Stop Mrxm3Loader::Exchange(const QByteArray& request, int32_t waitMs, const QByteArray& expected,
                                        const QString& failure)
{
    QByteArray reply;
    int32_t received = 0;
    if (m_connection.WriteDataReplyByt(request, reply, waitMs, received, clsCommuncation::ReplyUntilQuiet) != 0 ||
        reply != expected)
        return failure;
    return std::nullopt;
}

Mrxm3Loader::Stop Mrxm3Loader::LoadFirmware(const QByteArray& file)
{
    m_display.AddStatusText(QStringLiteral("Checking for printer communication..."));
    m_connection.Wait(400);
    int32_t quiet = -1;
    if (m_connection.GetAllDataByt(quiet) != "MRXM3 F/W load:\r\nWaiting for F/W\r\n")
        return QStringLiteral("The printer did not specify that it was ready to receive firmware. Load process "
                              "aborted.");
    m_display.AddStatusText(QStringLiteral("Communication success. Starting firmware load..."));
    QByteArray reply;
    int32_t received = 0;
    if (m_connection.WriteDataReplyByt("!C\r\n!H F\r\n", reply, 250, received, clsCommuncation::ReplyUntilQuiet) != 0)
        return kCommunicationError;

    m_display.AddStatusText(QStringLiteral("Transmitting firmware..."));
    m_display.StartProgress(int32_t(file.size() + 1));
    for (qsizetype position = 0; position < file.size();) {
        const QByteArray piece = file.mid(position, kPiece);
        if (m_connection.WriteDataByt(piece, int32_t(piece.size()), false, false) != 0)
            return kCommunicationError;
        position += piece.size();
        m_display.SetProgress(int32_t(position + 1));
    }

    XmlStatusReader xml;
    bool bootLoadPending = false;
    FirmwareLoadMonitor monitor(m_connection, xml, bootLoadPending);
    FirmwareLoadMonitor::Mrxm3Options options;
    options.watchCancel = false;
    options.startSignalLimitMs = kStartSignalLimitMs;
    options.stageShown = [this](FirmwareLoadMonitor::Mrxm3Stage stage) {
        switch (stage) {
        case FirmwareLoadMonitor::Mrxm3Stage::Programmed:
            m_display.AddStatusText(QStringLiteral("Printer is now programming..."));
            break;
        case FirmwareLoadMonitor::Mrxm3Stage::Stored:
            m_display.AddStatusText(QStringLiteral("Firmware stored."));
            m_display.AddStatusText(QStringLiteral("Waiting for flash to burn (65 seconds)..."));
            break;
        case FirmwareLoadMonitor::Mrxm3Stage::Complete:
            m_display.AddStatusText(QStringLiteral("Firmware loading process complete."));
            break;
        case FirmwareLoadMonitor::Mrxm3Stage::Waiting:
        case FirmwareLoadMonitor::Mrxm3Stage::Received:
            break;
        }
    };
    // The monitor has told the user how the load ended.
    return monitor.MonitorMrxm3Load(options) ? Stop() : Stop(QString());
}
