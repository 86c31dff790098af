#include "SensorScan.h"

#include "CalibrationParameters.h"
#include "SensorImage.h"

#include "comm/clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "platform/MessageBox.h"

#include <QRegularExpression>

namespace SensorScan {

namespace {

constexpr int32_t kFirstReadDelayMs = 750;
constexpr int32_t kRepeatReadDelayMs = 1250;
constexpr int32_t kBetweenRequestsMs = 250;
constexpr int32_t kBlockReads = 5;

const QByteArray kScanRequest("\x1b\x05\x58", 3);
const QByteArray kImageRequest("\x1b\x05\xfb", 3);
const QByteArray kEndOfScan("\x1b\x26\x46\x01", 4);
constexpr uint8_t kScanParameter = 65;
constexpr uint8_t kFirstSensorByte = 6;

bool Ask(clsCommuncation& connection, const QByteArray& request, int32_t delayMs, QByteArray& reply)
{
    int32_t received = 0;
    return connection.WriteDataReplyByt(request, reply, delayMs, received, clsCommuncation::ReplyUntilQuiet) == 0;
}

// Asks once, and once more after a cleanup unless the first answer was a whole image.
bool AskForWholeImage(clsCommuncation& connection, const QByteArray& request, bool repeat, QByteArray& reply)
{
    if (!Ask(connection, request, kFirstReadDelayMs, reply))
        return false;
    if (!repeat || reply.size() == SensorImage::kFullLength)
        return true;
    connection.PortCleanup(true);
    return Ask(connection, request, kRepeatReadDelayMs, reply);
}

bool Send(clsCommuncation& connection, const QByteArray& bytes)
{
    return connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0 && !connection.CancelPrint();
}

// The connection posts what it receives again however the scan ends.
class ReceptionHold {
public:
    explicit ReceptionHold(clsCommuncation& connection) : m_connection(connection) { m_connection.DataHold(true); }
    ~ReceptionHold() { m_connection.DataHold(false); }
    ReceptionHold(const ReceptionHold&) = delete;
    ReceptionHold& operator=(const ReceptionHold&) = delete;

private:
    clsCommuncation& m_connection;
};

} // namespace

std::optional<QByteArray> Scan37mm(clsCommuncation& connection, int32_t family)
{
    QByteArray reply;
    bool exchanged = false;
    if (family == 7 || family == 8) {
        exchanged = AskForWholeImage(connection, kScanRequest, true, reply);
    } else if (family == 11) {
        exchanged = AskForWholeImage(connection, kScanRequest, false, reply);
    } else if (connection.WriteDataByt(kScanRequest, int32_t(kScanRequest.size()), false, false) == 0) {
        connection.Sleep(kBetweenRequestsMs);
        exchanged = AskForWholeImage(connection, kImageRequest, true, reply);
    }
    if (!exchanged) {
        platform::MsgBox(QStringLiteral(
            "There was a communication error while trying to retrieve image data from printer. Scan aborted."));
        return std::nullopt;
    }
    if (reply.size() < SensorImage::kFullLength) {
        platform::MsgBox(QStringLiteral("Unable to retrieve image data from printer. Scan aborted."));
        return std::nullopt;
    }
    connection.PortCleanup(true);
    return reply;
}

int32_t TypedNumber(const QString& text)
{
    constexpr double kLimit = 1e9;
    return int32_t(qBound(-kLimit, mdlGeneral::LeadingNumber(text), kLimit));
}

int32_t CorrectedSteps(int32_t steps)
{
    if (steps > 2500)
        return 500;
    return steps <= 8 ? 8 : steps;
}

int32_t CorrectedDelay(int32_t delayUs) { return qBound(250, delayUs, 4000); }

QByteArray StepScanRequest(const StepScan& scan)
{
    QByteArray request;
    request.append(char(kFirstSensorByte + scan.sensor));
    for (const int32_t value : {scan.steps, scan.delayUs}) {
        request.append(char((value >> 8) & 0xFF));
        request.append(char(value & 0xFF));
    }
    return request;
}

std::optional<QByteArray> UnlockSequence(const QString& setting)
{
    QString digits = setting;
    digits.remove(QLatin1Char(' '));
    static const QRegularExpression hexBytes(QStringLiteral("^(?:[0-9A-Fa-f]{2})+$"));
    if (!hexBytes.match(digits).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

std::optional<QByteArray> ScanSteps(clsCommuncation& connection, const StepScan& scan, const QString& unlockSetting)
{
    // A guessed sequence could put a real printer into a state nobody asked for.
    const std::optional<QByteArray> unlock = UnlockSequence(unlockSetting);
    if (!unlock) {
        platform::MsgBox(QStringLiteral("The stepped sensor scan is not available: the printer's scan unlock sequence "
                                        "is not set. Enter it, as hexadecimal bytes, in the setting PVSScanUnlock."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        return std::nullopt;
    }
    connection.PortCleanup(false);
    ReceptionHold hold(connection);
    const QByteArray request = StepScanRequest(scan);
    if (!Send(connection, CalibrationCommands::SetParameter(kScanParameter, 0)) || !Send(connection, *unlock) ||
        !Send(connection, request.left(1)) || !Send(connection, request.mid(1))) {
        connection.ResetCancelPrint();
        return std::nullopt;
    }
    QByteArray collected;
    for (int32_t tries = kBlockReads; collected.size() < scan.steps && tries >= 1; --tries) {
        int32_t read = 0;
        const QByteArray block = connection.GetDataBlockByt(read, scan.steps - int32_t(collected.size()));
        if (connection.CancelPrint()) {
            connection.ResetCancelPrint();
            return std::nullopt;
        }
        collected += block.left(read);
    }
    (void)connection.WriteDataByt(kEndOfScan, int32_t(kEndOfScan.size()), false, false);
    return collected;
}

} // namespace SensorScan
