#include "printer/NodeWalk.h"

#include "comm/clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "printer/MRXPrinterMemory.h"

#include <QLocale>
#include <QSet>
#include <QtEndian>

#include <iterator>

namespace {

constexpr uint8_t kNodeCrc = 0x5E;
constexpr uint8_t kFirmwareText = 0xFC;
constexpr uint8_t kTotalRam = 0x7D;
constexpr uint8_t kUsedRam = 0x7B;
constexpr uint8_t kFirstNode = 0x2A;
const QByteArray kCrcReset("\x1b\x60", 2);
constexpr int32_t kFirmwareTag = 1;
constexpr int32_t kCrcTries = 800;
constexpr int32_t kDataPauseMs = 10;
constexpr uint32_t kLargestUpdate = 0xFFFF;

const QString kNoNodeSupport =
    QStringLiteral("Quorvel could not verify the printer has node support. Process aborted.");

QByteArray EnquiryCommand(uint8_t enquiry) { return QByteArray("\x1b\x05", 2) + char(enquiry); }

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

uint32_t BigEndianValue(const QByteArray& bytes)
{
    uint32_t value = 0;
    for (char byte : bytes)
        value = value << 8 | uint8_t(byte);
    return value;
}

} // namespace

void ConnectionNodePort::Drain() { m_connection.PortCleanup(true); }

void ConnectionNodePort::Send(const QByteArray& bytes)
{
    (void)m_connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false);
}

QByteArray ConnectionNodePort::Read(int32_t count)
{
    QByteArray reply;
    int32_t got = 0;
    m_connection.ReadBytes(reply, count, got);
    return reply;
}

void ConnectionNodePort::Pause(int32_t milliseconds) { m_connection.Sleep(milliseconds); }

bool ConnectionNodePort::TakeCancel()
{
    if (!m_connection.CancelPrint())
        return false;
    m_connection.ResetCancelPrint();
    return true;
}

uint32_t NodeRecord::NextNode() const { return qFromBigEndian<uint32_t>(header.constData() + 6); }

QString NodeRecord::TypeText(uint8_t type, uint8_t height)
{
    static const char* const kTexts[] = {nullptr,
                                         "1: Cut",
                                         "2: Eject",
                                         "3: Full Eject",
                                         "4: Print Speed",
                                         "5: Partial Cut",
                                         "6: TOF Sync Operation",
                                         "7: ACK Marker",
                                         "8: Calibrate Media",
                                         "9: Re-init",
                                         "10: Demo Bitmap"};
    if (type == 0)
        return height != 0 ? QStringLiteral("0: Pixel Data") : QStringLiteral("0: Blank Feed");
    return type < std::size(kTexts) ? QString::fromLatin1(kTexts[type]) : QString();
}

QStringList NodeRecord::Row() const
{
    return {QString::number(uint8_t(header.at(0))), QString::number(qFromBigEndian<uint16_t>(header.constData() + 2)),
            TypeText(Type(), uint8_t(header.at(0))), Hex(header.mid(6, 4)), progressiveCrc};
}

bool NodeWalk::Cancelled(const QString& message, Outcome& outcome)
{
    if (!m_port.TakeCancel())
        return false;
    outcome = {message, true};
    return true;
}

NodeWalk::Outcome NodeWalk::Run()
{
    nodes.clear();
    Outcome outcome;
    m_port.Drain();

    m_port.Send(EnquiryCommand(kNodeCrc));
    if (Cancelled(kNoNodeSupport, outcome))
        return outcome;
    const QByteArray crc = m_port.Read(2);
    if (Cancelled(kNoNodeSupport, outcome))
        return outcome;
    // Nothing can be browsed on such a printer, so the browser does not stay open empty.
    if (crc.size() < 2)
        return {QStringLiteral("This firmware does not have CRC or Node Browse support. Process aborted.\r\n\r\n"
                               "The node browser works with kiosk printers of the MRX family whose firmware keeps "
                               "its printouts as a node chain in RAM; the emulator keeps none."),
                true};
    nodeCrc = Hex(crc.left(2));

    m_port.Send(EnquiryCommand(kFirmwareText));
    if (Cancelled(QStringLiteral("Quorvel could not verify the firmware version. Process aborted."), outcome))
        return outcome;
    const QByteArray lead = m_port.Read(2);
    // The second byte counts the whole reply; a count below the lead itself leaves no text.
    const int32_t textLength = lead.size() == 2 ? uint8_t(lead[1]) - 2 : 0;
    const QByteArray text = textLength > 0 ? m_port.Read(textLength) : QByteArray();
    if (Cancelled(kNoNodeSupport, outcome))
        return outcome;
    firmwareVersion = mdlGeneral::strGetTagData(platform::FromCp1252(text), kFirmwareTag).value_or(QString());

    const struct {
        uint8_t enquiry;
        int32_t length;
        QString cancelled;
        QString cancelledAfterRead;
        QString invalid;
    } figures[] = {
        {kTotalRam, 3, QStringLiteral("Quorvel could not verify the total RAM. Process aborted."),
         QStringLiteral("Quorvel could not verify the total RAM. Process aborted."),
         QStringLiteral("The printer did not return a valid response when asked about the total RAM. Process "
                        "aborted.")},
        {kUsedRam, 3, QStringLiteral("Quorvel could not verify the used RAM. Process aborted."),
         QStringLiteral("Quorvel could not verify the used RAM. Process aborted."),
         QStringLiteral("The printer did not return a valid response when asked about the free RAM. Process "
                        "aborted.")},
        {kFirstNode, 4, QStringLiteral("Quorvel could not get the first node address. Process aborted."),
         QStringLiteral("Quorvel could not verify the first node address. Process aborted."),
         QStringLiteral("The printer did not return a valid response when asked about the first node. Process "
                        "aborted.")},
    };
    uint32_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto& figure = figures[i];
        m_port.Send(EnquiryCommand(figure.enquiry));
        if (Cancelled(figure.cancelled, outcome))
            return outcome;
        const QByteArray reply = m_port.Read(figure.length);
        if (Cancelled(figure.cancelledAfterRead, outcome))
            return outcome;
        values[i] = BigEndianValue(reply);
        // A printer without RAM has answered nothing that a percentage can be made of.
        if (reply.size() != figure.length || (figure.enquiry == kTotalRam && values[i] == 0))
            return {figure.invalid, true};
        if (figure.enquiry == kUsedRam)
            memoryUse = QStringLiteral("%1/%2 (%3%)")
                            .arg(values[1])
                            .arg(values[0])
                            .arg(QLocale().toString(double(values[1]) * 100 / values[0], 'g', 15));
    }

    m_port.Send(kCrcReset);
    if (Cancelled(QStringLiteral("Quorvel could reset the CRC. Process aborted."), outcome))
        return outcome;
    m_port.Send(MRXPrinterMemory::ReadCommand(0, 0, MRXPrinterMemory::kFoldIntoCrc));
    m_lastCrc = Hex(m_port.Read(2));
    return WalkChain(values[2], values[0]);
}

QByteArray NodeWalk::CrcUpdate(uint32_t address, uint16_t count, int32_t& tries, bool pause)
{
    m_port.Send(MRXPrinterMemory::ReadCommand(address, count, MRXPrinterMemory::kFoldIntoCrc));
    QByteArray answer = m_port.Read(2);
    while (answer.isEmpty() && tries < kCrcTries) {
        if (pause)
            m_port.Pause(kDataPauseMs);
        answer = m_port.Read(2);
        ++tries;
    }
    return answer.size() == 2 ? answer : QByteArray();
}

NodeWalk::Outcome NodeWalk::WalkChain(uint32_t first, uint32_t totalRam)
{
    // Every node needs its header in RAM, so a longer chain, or one that
    // comes back to a node, never ends.
    const qsizetype mostNodes = totalRam / NodeRecord::kHeaderSize + 1;
    QSet<uint32_t> seen;
    Outcome outcome;
    for (uint32_t address = first; address != 0;) {
        if (seen.contains(address) || nodes.size() >= mostNodes)
            return {QStringLiteral("The printer's node chain does not end. Process aborted."), false};
        seen.insert(address);
        NodeRecord node;
        node.address = address;
        node.progressiveCrc = QStringLiteral("(") + m_lastCrc + QStringLiteral(")->");
        m_port.Send(MRXPrinterMemory::ReadCommand(address, NodeRecord::kHeaderSize, MRXPrinterMemory::kRead));
        node.header = m_port.Read(NodeRecord::kHeaderSize);
        if (node.header.size() != NodeRecord::kHeaderSize)
            return {QStringLiteral("Node read failed. Process aborted."), false};
        const struct {
            uint32_t offset;
            uint16_t count;
            QString failed;
        } fields[] = {
            {0, 1, QStringLiteral("CRC Update for height failed. Process aborted.")},
            {2, 2, QStringLiteral("CRC Update for width failed. Process aborted.")},
            {4, 1, QStringLiteral("CRC Update for type failed. Process aborted.")},
        };
        int32_t tries = 0;
        for (const auto& field : fields) {
            tries = 0;
            const QByteArray crc = CrcUpdate(address + field.offset, field.count, tries, false);
            if (crc.isEmpty())
                return {field.failed, false};
            m_lastCrc = Hex(crc);
            node.progressiveCrc += m_lastCrc + (field.offset < 4 ? QStringLiteral("->") : QString());
        }
        if (node.IsPixelNode()) {
            node.height = uint8_t(node.header.at(0));
            node.width = qFromBigEndian<uint16_t>(node.header.constData() + 2);
            node.dataAddress = address + NodeRecord::kHeaderSize;
            node.dataLength = uint32_t(node.height) * uint32_t(node.width);
            const QString failed = QStringLiteral("CRC Update for graphic data failed. Process aborted.");
            uint32_t remaining = node.dataLength;
            uint32_t at = node.dataAddress;
            for (; remaining > kLargestUpdate; remaining -= kLargestUpdate, at += kLargestUpdate) {
                m_port.Send(
                    MRXPrinterMemory::ReadCommand(at, uint16_t(kLargestUpdate), MRXPrinterMemory::kFoldIntoCrc));
                if (m_port.Read(2).size() != 2)
                    return {failed, false};
            }
            const QByteArray crc = CrcUpdate(at, uint16_t(remaining), tries, true);
            if (crc.isEmpty())
                return {failed, false};
            m_lastCrc = Hex(crc);
            node.progressiveCrc += QStringLiteral("->") + m_lastCrc;
        }
        if (Cancelled(QStringLiteral("Quorvel could not get node information. Process aborted."), outcome))
            return outcome;
        node.key = mdlGeneral::GetGUID();
        address = node.NextNode();
        nodes.append(node);
    }
    return outcome;
}
