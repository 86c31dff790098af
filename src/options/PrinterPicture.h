#pragma once
// A printer profile's picture: the 40-byte bitmap information header and the
// pixel rows it describes, checked against each other and turned into pixels.

#include <QByteArray>
#include <QList>

#include <cstdint>

class PrinterPicture {
public:
    enum class Outcome {
        // The header's height is 0: the profile has no picture.
        NoPicture,
        // The header or the data cannot make a picture; nothing is to be drawn.
        Unreadable,
        Decoded,
    };

    // Pictures wider or taller than this are refused: the page shows them at
    // their own size, and the file must not choose how much is allocated.
    static constexpr int32_t MaxSide = 4096;

    // Reads the picture; compressed data are in the program's compressed form
    // and are decompressed first (the compressor reports its own failure).
    static PrinterPicture Decode(const QByteArray& header, const QByteArray& data, bool compressed);

    Outcome Result() const { return m_outcome; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // 0xAARRGGBB, fully opaque, the top row first.
    const QList<uint32_t>& Pixels() const { return m_pixels; }

private:
    explicit PrinterPicture(Outcome outcome) : m_outcome(outcome) {}

    Outcome m_outcome;
    int32_t m_width = 0;
    int32_t m_height = 0;
    QList<uint32_t> m_pixels;
};
