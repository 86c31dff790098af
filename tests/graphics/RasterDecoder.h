#pragma once
// Prints kiosk raster graphics commands back into rows of dots, as the printer
// reads them: dot lines (plain or compressed), feeds, quick advances and the
// wide-head line stream. Written from the command layouts, apart from the
// program's encoders.

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <optional>

namespace graphicstest {

class RasterDecoder {
public:
    // Rows of RowBytes bytes each; nullopt when the commands do not parse.
    static std::optional<QList<QByteArray>> Decode(const QByteArray& commands, int RowBytes)
    {
        RasterDecoder decoder(RowBytes);
        return decoder.Run(commands) ? std::optional(decoder.m_rows) : std::nullopt;
    }

private:
    explicit RasterDecoder(int rowBytes) : m_rowBytes(rowBytes) {}

    bool Run(const QByteArray& in)
    {
        qsizetype i = 0;
        const auto byte = [&](qsizetype at) { return at < in.size() ? uint8_t(in[at]) : uint8_t(0); };
        while (i < in.size()) {
            if (byte(i) != 0x1B || i + 2 >= in.size())
                return false;
            const char command = in[i + 1];
            const int n = byte(i + 2);
            const int word = n << 8 | byte(i + 3);
            if (command == 's' && n == 0) {
                m_compressed = byte(i + 3) == 1;
                i += 4;
            } else if (command == 's' || command == 'l') {
                const qsizetype start = i + (command == 's' ? 3 : 4);
                const int count = command == 's' ? n : word;
                if (start + count > in.size())
                    return false;
                const QByteArray line = in.mid(start, count);
                qsizetype at = 0;
                if (m_compressed && !DecodeRow(line, at, m_row))
                    return false;
                if (!m_compressed)
                    m_row = line;
                Print(m_row);
                i = start + count;
            } else if (command == 'J' || command == 'Q') {
                for (int r = 0; r < (command == 'J' ? n : word); ++r)
                    Print(QByteArray());
                i += command == 'J' ? 3 : 4;
            } else if (command == 'S') {
                if (i + 3 + n > in.size() || !DecodeStream(in.mid(i + 3, n)))
                    return false;
                i += 3 + n;
            } else {
                return false;
            }
        }
        return true;
    }

    void Print(QByteArray row)
    {
        m_rows.append(row.leftJustified(m_rowBytes, '\0', true));
        m_row = row;
    }

    // One row of a compressed block: margin byte, then packets until the end
    // (or, in the line stream, until a 00 or a repeat packet).
    static bool DecodeRow(const QByteArray& block, qsizetype& at, QByteArray& row, bool stream = false)
    {
        row = QByteArray(uint8_t(block[at++]), '\0');
        while (at < block.size()) {
            const uint8_t code = uint8_t(block[at]);
            if (stream && code <= 1)
                return true;
            if (code == 0x80) {
                row += block.mid(at + 1);
                at = block.size();
            } else if (code > 0x80) {
                if (at + 1 + (code - 0x80) > block.size())
                    return false;
                row += block.mid(at + 1, code - 0x80);
                at += 1 + (code - 0x80);
            } else {
                if (at + 1 >= block.size())
                    return false;
                row += QByteArray(code, block[at + 1]);
                at += 2;
            }
        }
        return true;
    }
    // Rows separated by 00; 01 c repeats the line c times (a row without data
    // repeats the line printed before it).
    bool DecodeStream(const QByteArray& block)
    {
        qsizetype at = 0;
        while (at < block.size()) {
            QByteArray row;
            if (!DecodeRow(block, at, row, true))
                return false;
            if (!row.isEmpty())
                Print(row);
            while (at + 1 < block.size() && block[at] == 1) {
                for (int r = 0; r < uint8_t(block[at + 1]); ++r)
                    Print(m_row);
                at += 2;
            }
            if (at < block.size() && block[at] == 0)
                ++at;
            else if (at < block.size())
                return false;
        }
        return true;
    }

    int m_rowBytes;
    bool m_compressed = false;
    QByteArray m_row;
    QList<QByteArray> m_rows;
};

} // namespace graphicstest
