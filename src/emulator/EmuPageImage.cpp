#include "EmuPageImage.h"

#include <algorithm>
#include <cstring>

EmuPageImage::EmuPageImage(int32_t widthBytes) : m_widthBytes(widthBytes) {}

void EmuPageImage::SetWidthBytes(int32_t widthBytes)
{
    if (widthBytes == m_widthBytes)
        return;
    if (m_lines == 0) {
        m_widthBytes = widthBytes;
        return;
    }
    QByteArray relaid(qsizetype(widthBytes) * m_lines, '\0');
    const int32_t kept = std::min(widthBytes, m_widthBytes);
    for (int32_t line = 0; line < m_lines; ++line)
        std::memcpy(relaid.data() + qsizetype(line) * widthBytes, m_bytes.constData() + qsizetype(line) * m_widthBytes,
                    size_t(kept));
    m_bytes = relaid;
    m_widthBytes = widthBytes;
}

void EmuPageImage::Clear()
{
    m_bytes.resize(0);
    m_lines = 0;
    m_pageY = 0;
}

RaisedError EmuPageImage::TooLong()
{
    return RaisedError(RuntimeError::OutOfMemory, QStringLiteral("clsEmulator"),
                       QStringLiteral("The page is longer than the emulator can hold."));
}

void EmuPageImage::Resize(int64_t lines)
{
    if (lines > MaxLines)
        throw TooLong();
    m_bytes.resize(qsizetype(m_widthBytes) * lines, '\0');
    m_lines = int32_t(lines);
}

bool EmuPageImage::GrowPage(int32_t n, bool advance)
{
    const bool grows = n > 0 && int64_t(m_pageY) + n >= m_lines;
    if (grows) {
        // Feeds and cut additions stop at the longest page instead of failing,
        // so that a full page can still be cut and handed over.
        const int64_t lines = std::min<int64_t>(int64_t(m_lines) + n, MaxLines);
        if (lines > m_lines)
            Resize(lines);
    }
    if (advance)
        AdvancePage(n);
    return grows;
}

bool EmuPageImage::EnsurePageLines(int32_t n)
{
    const int64_t needed = int64_t(m_pageY) + n;
    if (needed <= m_lines)
        return false;
    Resize(needed);
    return true;
}

void EmuPageImage::PlaceBitmap(const QByteArray& source, qsizetype sourceOffset, int32_t width, int32_t height,
                               int32_t byteColumn, int32_t line, int32_t maxWidth)
{
    const int32_t placed = std::min(width, maxWidth);
    if (placed <= 0 || height <= 0 || sourceOffset < 0)
        return;
    const int32_t firstColumn = std::max(0, byteColumn);
    const int32_t endColumn = int32_t(std::min<int64_t>(int64_t(byteColumn) + placed, m_widthBytes));
    for (int32_t row = 0; row < height; ++row) {
        const int64_t target = int64_t(line) + row;
        if (target < 0)
            continue;
        if (target >= m_lines)
            break;
        const qsizetype rowStart = sourceOffset + qsizetype(row) * width;
        char* out = m_bytes.data() + qsizetype(target) * m_widthBytes;
        // The source ends inside or before this row: nothing after it is placed.
        const qsizetype held = source.size() - (rowStart - byteColumn);
        const int32_t end = int32_t(std::min<qsizetype>(endColumn, held));
        const char* in = source.constData();
        for (int32_t column = firstColumn; column < end; ++column)
            out[column] = static_cast<char>(out[column] | in[rowStart + (column - byteColumn)]);
        if (end < endColumn)
            return;
    }
}

QByteArray EmuPageImage::TakeLastLines(int32_t lines)
{
    const int32_t taken = std::clamp(lines, 0, m_lines);
    const QByteArray strip = m_bytes.right(qsizetype(taken) * m_widthBytes);
    m_lines -= taken;
    m_bytes.truncate(qsizetype(m_lines) * m_widthBytes);
    return strip;
}

void EmuPageImage::OverwriteTop(const QByteArray& strip)
{
    const qsizetype count = std::min(strip.size(), m_bytes.size());
    std::memcpy(m_bytes.data(), strip.constData(), size_t(count));
}
