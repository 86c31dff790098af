#pragma once
// The one-bit page image of the emulated printer: a fixed number of bytes per
// pixel line, growing downwards, with the line where the next print goes.

#include "core/RaisedError.h"

#include <QByteArray>

#include <cstdint>

class EmuPageImage {
public:
    // The longest page the emulator composes (32 m of paper at 8 lines per mm):
    // printing past it fails the command that prints; feeds stop at it.
    static constexpr int32_t MaxLines = 256 * 1024;

    explicit EmuPageImage(int32_t widthBytes);

    int32_t WidthBytes() const { return m_widthBytes; }
    int32_t Lines() const { return m_lines; }
    int32_t PageY() const { return m_pageY; }
    const QByteArray& Bytes() const { return m_bytes; }
    // The bytes of one line, to draw into.
    uint8_t* LineData(int32_t line)
    {
        return reinterpret_cast<uint8_t*>(m_bytes.data()) + qsizetype(line) * m_widthBytes;
    }

    // Lays the lines out again at a new width, keeping each line's left part.
    void SetWidthBytes(int32_t widthBytes);
    // An empty page at line 0; its memory is kept for the next page.
    void Clear();

    // Adds n lines (up to MaxLines) when PageY + n reaches the end of the image;
    // then, with advance, moves PageY down by n. Returns True when it had to grow.
    bool GrowPage(int32_t n, bool advance);
    // Whether PageY + n lines stay within MaxLines.
    bool HasRoomFor(int32_t n) const { return int64_t(m_pageY) + n <= MaxLines; }
    // Makes the image hold at least PageY + n lines, failing beyond MaxLines;
    // returns True when it grew.
    bool EnsurePageLines(int32_t n);
    // The failure of a print that would go beyond MaxLines.
    static RaisedError TooLong();
    void AdvancePage(int32_t n) { m_pageY += n; }
    void SetPageY(int32_t y) { m_pageY = y; }

    // ORs rows of `width` bytes from the source into the image at a byte column
    // and pixel line, at most `maxWidth` bytes of each row; everything that lies
    // outside the image or the source is left out.
    void PlaceBitmap(const QByteArray& source, qsizetype sourceOffset, int32_t width, int32_t height,
                     int32_t byteColumn, int32_t line, int32_t maxWidth);

    // The last `lines` lines (at most those the image holds), and the page
    // shortened by them.
    QByteArray TakeLastLines(int32_t lines);
    // Writes a strip of whole lines over the top of the image, as far as both reach.
    void OverwriteTop(const QByteArray& strip);

private:
    void Resize(int64_t lines);

    int32_t m_widthBytes;
    int32_t m_lines = 0;
    int32_t m_pageY = 0;
    QByteArray m_bytes;
};
