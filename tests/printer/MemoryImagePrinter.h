#pragma once
// A kiosk printer that holds a memory image and answers the memory tools'
// commands byte for byte: the version enquiry of the access check, memory
// reads, CRC resets and updates, the node CRC, the firmware text, the RAM
// figures and the first node. It only turns the bytes it is fed into its
// answers; the test's transport carries both.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QtEndian>

#include <cstdint>
#include <optional>

namespace memorytest {

class MemoryImagePrinter {
public:
    // Enquiries of the form 1B 05 nn.
    enum Enquiry : uint8_t {
        Version = 0x07,
        NodeCrc = 0x5E,
        FirmwareText = 0xFC,
        TotalRam = 0x7D,
        UsedRam = 0x7B,
        FirstNode = 0x2A,
    };
    static constexpr uint16_t kCrcStart = 0xFFFF;

    // Memory from the address on; later memory at the same address replaces it.
    void Put(uint32_t address, const QByteArray& bytes) { m_memory.insert(address, bytes); }
    // Memory it does not hold reads as erased flash (FF), or, when false, is not answered at all.
    bool answersEverywhere = true;
    // The answer to an enquiry; the node CRC answers the running CRC unless set.
    QMap<uint8_t, QByteArray> answers;

    // Every memory command (1B 50 04 ...) received, in order.
    QList<QByteArray> memoryCommands;
    // Every CRC the printer answered to an update, as two bytes.
    QList<QByteArray> crcAnswers;
    int crcResets = 0;

    // Takes the bytes received since the last call and answers what they ask.
    QByteArray Feed(const QByteArray& bytes)
    {
        m_pending += bytes;
        QByteArray answer;
        while (!m_pending.isEmpty()) {
            if (m_pending[0] != '\x1b') {
                m_pending.remove(0, 1);
                continue;
            }
            if (m_pending.size() < 2)
                break;
            const qsizetype length = CommandLength(m_pending[1]);
            if (length == 0) {
                m_pending.remove(0, 1);
                continue;
            }
            if (m_pending.size() < length)
                break;
            const QByteArray command = m_pending.left(length);
            m_pending.remove(0, length);
            answer += Answer(command);
        }
        return answer;
    }

    // The held byte at the address.
    std::optional<uint8_t> ByteAt(uint32_t address) const
    {
        auto region = m_memory.upperBound(address);
        if (region == m_memory.cbegin())
            return std::nullopt;
        --region;
        const qint64 offset = qint64(address) - region.key();
        if (offset >= region.value().size())
            return std::nullopt;
        return uint8_t(region.value()[offset]);
    }

    // The big-endian bytes of a number.
    static QByteArray BigEndian(uint32_t value, int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[size - 1 - i] = char(value >> (8 * i));
        return bytes;
    }

private:
    // The length of the command that starts with ESC and this byte; 0 for none.
    static qsizetype CommandLength(char second)
    {
        switch (second) {
        case '\x50':
            return 10;
        case '\x05':
            return 3;
        case '\x60':
            return 2;
        default:
            return 0;
        }
    }

    QByteArray Answer(const QByteArray& command)
    {
        if (command[1] == '\x60') {
            m_crc = kCrcStart;
            ++crcResets;
            return {};
        }
        if (command[1] == '\x05') {
            const auto kind = uint8_t(command[2]);
            if (kind == NodeCrc && !answers.contains(NodeCrc))
                return BigEndian(m_crc, 2);
            return answers.value(kind);
        }
        memoryCommands.append(command);
        const uint32_t address = qFromBigEndian<uint32_t>(command.constData() + 3);
        const uint16_t count = qFromBigEndian<uint16_t>(command.constData() + 7);
        if (command[9] == '\x04') {
            for (uint32_t i = 0; i < count; ++i)
                Fold(ByteAt(address + i).value_or(0));
            crcAnswers.append(BigEndian(m_crc, 2));
            return crcAnswers.last();
        }
        QByteArray bytes;
        for (uint32_t i = 0; i < count; ++i) {
            const std::optional<uint8_t> byte = ByteAt(address + i);
            if (!byte && !answersEverywhere)
                return {};
            bytes.append(char(byte.value_or(0xFF)));
        }
        return bytes;
    }

    // The printer's own CRC: CRC-16 with the reflected polynomial 0xA001.
    void Fold(uint8_t byte)
    {
        m_crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            m_crc = (m_crc & 1) ? uint16_t((m_crc >> 1) ^ 0xA001) : uint16_t(m_crc >> 1);
    }

    QMap<uint32_t, QByteArray> m_memory;
    QByteArray m_pending;
    uint16_t m_crc = kCrcStart;
};

} // namespace memorytest
