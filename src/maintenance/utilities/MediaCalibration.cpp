#include "MediaCalibration.h"

#include "SensorImage.h"

#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"

namespace MediaCalibration {

namespace {

constexpr int32_t kStatusReportDelayMs = 350;
constexpr int32_t kImageDelayMs = 400;
constexpr int32_t kStatusDelayMs = 250;
constexpr int32_t kParameterDelayMs = 350;
constexpr int32_t kFlashSettleMs = 3000;

constexpr int32_t kBlackmarkLevel = 51;
constexpr int32_t kSystem = 57;
constexpr int32_t kOutOfPaperLevel = 58;
constexpr uint8_t kHighestBlackmarkLevel = 50;
constexpr uint8_t kSystemBit3 = 0x08;

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kBlackMarkError = 0x0B;
constexpr char kOutOfPaper = 0x03;

const QByteArray kStatusReport("\x1b\x05\x06", 3);
const QByteArray kStartCalibration("\x1b\x23", 2);
const QByteArray kImageRequest("\x1b\x05\xfb", 3);
const QByteArray kStatusEnquiry("\x1b\x05\x01", 3);
const QByteArray kStoreFirst("\x1b\x5a", 2);

const QString kCommunicationError = QStringLiteral("Calibration aborted due to communication error.");
const QString kOtherError = QStringLiteral("Another error has occurred in the printer. Calibration is aborted.");

enum class Exchange { Failed, Done };

Exchange Ask(clsCommuncation& connection, const QByteArray& request, int32_t delayMs, QByteArray& reply)
{
    int32_t received = 0;
    return connection.WriteDataReplyByt(request, reply, delayMs, received, clsCommuncation::ReplyUntilQuiet) == 0
               ? Exchange::Done
               : Exchange::Failed;
}

bool Send(clsCommuncation& connection, const QByteArray& bytes)
{
    return connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
}

enum class PaperPath { Empty, Emptied, Stop };

// Asks until the printer reports no paper or the user says the path is empty.
PaperPath CheckPaperPath(clsCommuncation& connection)
{
    for (;;) {
        connection.PortCleanup(true);
        QByteArray reply;
        if (Ask(connection, kStatusReport, kStatusReportDelayMs, reply) == Exchange::Failed) {
            platform::MsgBox(kCommunicationError);
            return PaperPath::Stop;
        }
        if (reply.size() < 2) {
            platform::MsgBox(
                QStringLiteral("Unable to communicate with the printer. Please check the connection and try again."));
            return PaperPath::Stop;
        }
        if ((uint8_t(reply.at(1)) & 0x01) != 0)
            return PaperPath::Empty;
        switch (platform::MsgBox(QStringLiteral("Please remove the paper from the printer and click Retry. If there is "
                                                "no paper in the printer, click Ignore. If you wish to cancel, click "
                                                "Abort."),
                                 platform::MsgButtons::AbortRetryIgnore)) {
        case platform::vbRetry:
            continue;
        case platform::vbIgnore:
            return PaperPath::Emptied;
        default:
            return PaperPath::Stop;
        }
    }
}

void SetParameter(clsCommuncation& connection, CalibrationParameters& parameters, int32_t number, uint8_t value)
{
    if (Send(connection, CalibrationCommands::SetParameter(uint8_t(number), value)))
        parameters.SetValue(number, value);
}

// Without paper the sensor levels must let the printer find the paper again.
void LowerSensorLevels(clsCommuncation& connection, CalibrationParameters& parameters)
{
    if (parameters.Value(kOutOfPaperLevel) != 0)
        SetParameter(connection, parameters, kOutOfPaperLevel, 0);
    if (parameters.Value(kBlackmarkLevel) > kHighestBlackmarkLevel)
        SetParameter(connection, parameters, kBlackmarkLevel, kHighestBlackmarkLevel);
    const uint8_t system = parameters.Value(kSystem);
    if ((system & kSystemBit3) != 0)
        SetParameter(connection, parameters, kSystem, uint8_t(system & ~kSystemBit3));
}

std::optional<QByteArray> FetchImage(clsCommuncation& connection, const std::function<void()>& clearGraph)
{
    connection.PortCleanup(true);
    (void)Send(connection, kStartCalibration);
    platform::MsgBox(QStringLiteral("Insert the paper into the printer. The printer will calibrate the media. Press OK "
                                    "when the light on the printer is solid or flashing for more than 4 seconds."));
    clearGraph();
    QByteArray image;
    if (Ask(connection, kImageRequest, kImageDelayMs, image) == Exchange::Failed) {
        platform::MsgBox(kCommunicationError);
        return std::nullopt;
    }
    if (image.size() < SensorImage::kFullLength) {
        platform::MsgBox(
            QStringLiteral("The complete image data of the scan was not received. The calibration has been aborted."));
        return std::nullopt;
    }
    return image;
}

// Shows the printer's verdict; false when the run ends here.
bool JudgeCalibration(clsCommuncation& connection)
{
    connection.PortCleanup(true);
    connection.ClosePorts(true);
    QByteArray status;
    if (Ask(connection, kStatusEnquiry, kStatusDelayMs, status) == Exchange::Failed)
        return false;
    if (status.isEmpty()) {
        if (Ask(connection, kStatusEnquiry, kStatusDelayMs, status) == Exchange::Failed) {
            platform::MsgBox(kCommunicationError);
            return false;
        }
        if (status.isEmpty()) {
            platform::MsgBox(QStringLiteral("Printer status information could not be retrieved from the printer. The "
                                            "calibration has been aborted."));
            return false;
        }
    }
    if (status.at(0) == kAck) {
        platform::MsgBox(QStringLiteral("The printer calibrated successfully."));
        return true;
    }
    if (status.at(0) != kNak)
        return true;
    if (status.size() >= 2 && (status.at(1) == kBlackMarkError || status.at(1) == kOutOfPaper)) {
        platform::MsgBox(QStringLiteral("The printer failed calibration."));
        return true;
    }
    platform::MsgBox(kOtherError);
    connection.ResetCancelPrint();
    return false;
}

std::optional<CalibrationParameters> ReadBack(clsCommuncation& connection)
{
    connection.PortCleanup(true);
    QByteArray reply;
    if (Ask(connection, CalibrationCommands::kParameterEnquiry, kParameterDelayMs, reply) == Exchange::Failed) {
        platform::MsgBox(kCommunicationError);
        return std::nullopt;
    }
    std::optional<CalibrationParameters> after;
    if (CalibrationParameters::DeclaredLength(reply) == reply.size() - 2)
        after = CalibrationParameters::FromReply(reply);
    if (!after) {
        platform::MsgBox(QStringLiteral("Could not read parameter data from the printer. Calibration aborted."));
        connection.ResetCancelPrint();
    }
    return after;
}

} // namespace

std::optional<Calibrated> Begin(clsCommuncation& connection, CollectedPrinter& printer,
                                const std::function<void()>& clearGraph)
{
    const PaperPath path = CheckPaperPath(connection);
    if (path == PaperPath::Stop)
        return std::nullopt;
    if (path == PaperPath::Emptied)
        LowerSensorLevels(connection, printer.parameters);
    std::optional<QByteArray> image = FetchImage(connection, clearGraph);
    if (!image || !JudgeCalibration(connection))
        return std::nullopt;
    std::optional<CalibrationParameters> after = ReadBack(connection);
    if (!after)
        return std::nullopt;
    connection.PortCleanup(true);
    return Calibrated{*after, *image};
}

bool StoreSettings(clsCommuncation& connection)
{
    bool sent = Send(connection, kStoreFirst);
    if (sent) {
        connection.Sleep(kFlashSettleMs);
        sent = Send(connection, CalibrationCommands::kStoreToFlash);
    }
    if (sent)
        platform::MsgBox(QStringLiteral("Please wait for the presenter motor to spin, then click OK."));
    else
        platform::MsgBox(QStringLiteral("The settings could not be sent to the printer; nothing was stored."));
    connection.ResetCancelPrint();
    return sent;
}

} // namespace MediaCalibration
