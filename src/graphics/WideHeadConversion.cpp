#include "graphics/WideHeadConversion.h"

#include "graphics/RasterPackets.h"
#include "platform/MessageBox.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

struct RowRecord {
    enum Kind { Compressed, Raw, White, Repeat } kind = White;
    int32_t margin = 0;
    QByteArray data;
    // Index in data of a to-the-end literal header.
    std::optional<int32_t> tail;
    // Offset in the raster of the row's first printed byte, for the check message.
    int64_t rawOffset = 0;
};

// Packets of the content bytes [start, last]; the trailing literal, if any,
// runs to the end of the block.
QByteArray CompressRow(const QByteArray& row, int32_t start, int32_t last, std::optional<int32_t>& tail)
{
    const char* b = row.constData();
    QByteArray packets;
    int32_t pos = start;
    while (pos <= last) {
        int32_t p = pos;
        while (p <= last - 3 && !RasterPackets::RunStartsAt(b, p))
            ++p;
        if (p > last - 3) {
            tail = int32_t(packets.size());
            packets.append(char(0x80)).append(b + pos, last + 1 - pos);
            break;
        }
        RasterPackets::AppendLiterals(packets, b + pos, p - pos);
        int32_t length = 1;
        while (p + length <= last && b[p + length] == b[p])
            ++length;
        int32_t left = length;
        while (left > 127) {
            packets.append(char(127)).append(b[p]);
            left -= 127;
        }
        if (left >= 3) {
            packets.append(char(left)).append(b[p]);
            left = 0;
        }
        // One or two bytes left of a run go back to the content as literals.
        pos = p + length - left;
    }
    return packets;
}

// Decodes runs and literals back and compares them with the content bytes.
bool DecodesTo(const QByteArray& packets, const QByteArray& content)
{
    QByteArray decoded;
    for (qsizetype i = 0; i < packets.size();) {
        const uint8_t code = uint8_t(packets[i]);
        if (code == 0x80) {
            decoded.append(packets.mid(i + 1));
            break;
        }
        const qsizetype count = code & 0x7F;
        if (code > 0x80) {
            decoded.append(packets.mid(i + 1, count));
            i += 1 + count;
        } else {
            decoded.append(count, i + 1 < packets.size() ? packets[i + 1] : '\0');
            i += 2;
        }
    }
    return decoded == content;
}

RowRecord AnalyseRow(const QByteArray& row, const QByteArray* previous, int64_t rowStart)
{
    RowRecord record;
    int32_t last = int32_t(row.size()) - 1;
    while (last >= 0 && row[last] == 0)
        --last;
    if (last < 0)
        return record;
    if (previous != nullptr && row == *previous) {
        record.kind = RowRecord::Repeat;
        return record;
    }
    int32_t margin = 0;
    while (row[margin] == 0)
        ++margin;
    std::optional<int32_t> tail;
    const QByteArray packets = CompressRow(row, margin, last, tail);
    if (packets.size() <= row.size() && packets.size() < last + 1) {
        if (DecodesTo(packets, row.mid(margin, last + 1 - margin))) {
            record.kind = RowRecord::Compressed;
            record.margin = margin;
            record.data = packets;
            record.tail = tail;
            return record;
        }
        // A row that would print wrong goes out uncompressed.
        platform::MsgBox(QStringLiteral("Compression Check Failure. Please send the graphic you are converting to "
                                        "support@norvale.example so that the fault can be mended. Error occurred "
                                        "at raw offset %1.")
                             .arg(rowStart + margin));
    }
    record.kind = RowRecord::Raw;
    record.data = row.left(last + 1);
    return record;
}

// Writes row records as ESC 'S' blocks, dot lines and feeds, filling every
// block's size byte when the block closes.
class StreamAssembler {
public:
    void compressed(const RowRecord& row)
    {
        if (!m_open)
            openBlock();
        const bool joins = m_count == 0 || (m_count + 2 + row.data.size() < 0xFF && settleTail());
        if (!joins) {
            closeBlock();
            openBlock();
        }
        if (m_count != 0)
            write(QByteArray(1, '\0'));
        const qsizetype dataStart = m_out.size() + 1;
        write(QByteArray(1, char(row.margin)) + row.data);
        if (row.tail)
            m_tail = Tail{dataStart + *row.tail, int32_t(row.data.size()) - *row.tail};
    }

    void raw(const RowRecord& row)
    {
        closeBlock();
        m_out.append("\x1B\x73").append(char(row.data.size())).append(row.data);
    }

    void whiteRun(int32_t rows, uint8_t limit)
    {
        if (rows > limit) {
            closeBlock();
            for (; rows > 0xFF; rows -= 0xFF)
                m_out.append("\x1B\x4A\xFF");
            m_out.append("\x1B\x4A").append(char(rows));
            return;
        }
        if (m_open && m_count + 4 + (rows == 1 ? 0 : 2) > 0xFF)
            closeBlock();
        if (m_count != 0 && !settleTail())
            closeBlock();
        if (!m_open)
            openBlock();
        // A row of one white byte, repeated for the rest of the run.
        write(m_count != 0 ? QByteArray("\x00\x00\x81\x00", 4) : QByteArray("\x00\x81\x00", 3));
        if (rows > 1)
            write(QByteArray("\x01", 1).append(char(rows - 1)));
    }

    void repeatRun(int32_t rows)
    {
        if (m_open && !settleTail())
            closeBlock();
        if (!m_open)
            openRowlessBlock();
        if (m_count + 2 + 2 * (rows / 0xFF) > 0xFF)
            openRowlessBlock();
        while (rows > 0) {
            // Only a run of many thousand rows outgrows one block.
            if (m_count + 2 > 0xFF)
                openRowlessBlock();
            const int32_t step = std::min(rows, 0xFF);
            write(QByteArray("\x01", 1).append(char(step)));
            rows -= step;
        }
        closeBlock();
    }

    QByteArray finish()
    {
        closeBlock();
        return m_out;
    }

private:
    struct Tail {
        qsizetype header; // output position of its 80 byte
        int32_t span;     // bytes from the header to the end of its row
    };

    void openBlock()
    {
        m_out.append("\x1B\x53");
        m_sizeAt = m_out.size();
        m_out.append('\0');
        m_count = 0;
        m_open = true;
    }

    // A block whose first row has no data: what follows repeats the line.
    void openRowlessBlock()
    {
        closeBlock();
        openBlock();
        write(QByteArray(1, '\0'));
    }

    void closeBlock()
    {
        if (!m_open)
            return;
        m_out[m_sizeAt] = char(m_count);
        m_open = false;
    }

    void write(const QByteArray& bytes)
    {
        m_out.append(bytes);
        m_count += int32_t(bytes.size());
    }

    // Turns the open to-the-end literal into a counted one, so that more can
    // follow it in the block; false when it is too long to count.
    bool settleTail()
    {
        if (!m_tail)
            return true;
        if (m_tail->span >= 127)
            return false;
        m_out[m_tail->header] = char(m_tail->span + 127);
        m_tail.reset();
        return true;
    }

    QByteArray m_out;
    bool m_open = false;
    qsizetype m_sizeAt = 0;
    int32_t m_count = 0;
    std::optional<Tail> m_tail;
};

} // namespace

QByteArray WideHeadConversion(const RasterRows& Rows, int32_t HeadWidth, uint8_t WhiteRunLimit)
{
    QList<RowRecord> records;
    records.reserve(Rows.count());
    QByteArray previous;
    for (int32_t r = 0; r < Rows.count(); ++r) {
        const QByteArray row = Rows.row(r, HeadWidth);
        records.append(AnalyseRow(row, r > 0 ? &previous : nullptr, Rows.rowStart(r)));
        previous = row;
    }
    StreamAssembler stream;
    for (qsizetype i = 0; i < records.size();) {
        const RowRecord& record = records[i];
        qsizetype run = 1;
        if (record.kind == RowRecord::White || record.kind == RowRecord::Repeat) {
            while (i + run < records.size() && records[i + run].kind == record.kind)
                ++run;
        }
        switch (record.kind) {
        case RowRecord::Compressed:
            stream.compressed(record);
            break;
        case RowRecord::Raw:
            stream.raw(record);
            break;
        case RowRecord::White:
            stream.whiteRun(int32_t(run), WhiteRunLimit);
            break;
        case RowRecord::Repeat:
            stream.repeatRun(int32_t(run));
            break;
        }
        i += run;
    }
    return stream.finish();
}
