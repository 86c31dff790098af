// The emulated printer's text renderer: measures the text buffer line by line,
// draws each line row by row from the font slots and places it on the page.

#include "clsEmulator.h"

#include <QVarLengthArray>

#include <array>
#include <cstring>

namespace {

constexpr uint8_t Ignored = 0x00;
constexpr uint8_t BS = 0x08;
constexpr uint8_t HT = 0x09;
constexpr uint8_t LF = 0x0A;
constexpr uint8_t CR = 0x0D;
constexpr int32_t kTabUnit = 20;
constexpr int kFirstTabStop = 15;
constexpr int kLastTabStop = 30;

using F = EmuAttributes::Field;

bool IsAttributeRecord(uint8_t b)
{
    return b == EmuTextBuffer::MarkerType1 || b == EmuTextBuffer::MarkerType2 || b == EmuTextBuffer::MarkerType4;
}

bool IsCharacter(uint8_t b)
{
    return b != Ignored && b != BS && b != HT && b != LF && b != CR && !IsAttributeRecord(b) &&
           b != EmuTextBuffer::MarkerLogo;
}

int32_t WidthMultiplier(const EmuAttributes& a) { return a[F::WidthMinus1] + 1; }

int32_t HeightMultiplier(const EmuAttributes& a) { return a[F::HeightMinus1] + 1; }

bool IsOne(const EmuAttributes& a, F field) { return a[field] == 1; }

// The dots of one source byte, each repeated `factor` (2..8) times: `factor`
// bytes, from the left.
using WideByte = std::array<uint8_t, 8>;

WideByte WidenByte(uint8_t byte, int32_t factor)
{
    WideByte wide{};
    for (int32_t dot = 0; dot < 8; ++dot) {
        if ((byte & (0x80 >> dot)) == 0)
            continue;
        for (int32_t k = 0; k < factor; ++k) {
            const int32_t to = dot * factor + k;
            wide[size_t(to / 8)] |= uint8_t(0x80 >> (to % 8));
        }
    }
    return wide;
}

// The widened bytes of every byte value, for the factors 2 to 8; built once.
const WideByte& Widened(uint8_t byte, int32_t factor)
{
    static const auto tables = [] {
        std::array<std::array<WideByte, 256>, 7> all{};
        for (int32_t f = 2; f <= 8; ++f)
            for (int b = 0; b < 256; ++b)
                all[size_t(f - 2)][size_t(b)] = WidenByte(uint8_t(b), f);
        return all;
    }();
    return tables[size_t(factor - 2)][byte];
}

// Each dot of the row repeated `factor` (2..8) times, from the left.
void WidenRow(const uint8_t* row, int32_t bytes, int32_t factor, std::array<uint8_t, 256 * 8>& out)
{
    uint8_t* to = out.data();
    for (int32_t i = 0; i < bytes; ++i, to += factor)
        std::memcpy(to, Widened(row[i], factor).data(), size_t(factor));
}

// OrBits for a run that reaches outside the row: only the bytes inside it are touched.
void OrBitsClipped(uint8_t* row, qsizetype size, qsizetype destStart, const uint8_t* source, qsizetype count,
                   uint8_t shift, qsizetype touched)
{
    const qsizetype first = std::max<qsizetype>(0, -destStart);
    const qsizetype end = std::min(touched, size - destStart);
    for (qsizetype i = first; i < end; ++i) {
        const unsigned high = i < count ? unsigned(source[i]) >> shift : 0;
        const unsigned low = i > 0 ? unsigned(source[i - 1]) << (8 - shift) : 0;
        row[destStart + i] |= uint8_t(high | low);
    }
}

// ORs count source bytes into a row of `size` bytes from bit `shift` (taken
// modulo 8) of byte `destStart`; with a shift, count + 1 bytes are touched.
// Bytes outside the row are left out. Called for every row of every glyph, so
// the common case of a run inside the row stays small enough to be inlined.
inline void OrBits(uint8_t* row, qsizetype size, qsizetype destStart, const uint8_t* source, qsizetype count,
                   uint8_t shift)
{
    if (count <= 0)
        return;
    shift &= 7;
    const qsizetype touched = count + (shift != 0 ? 1 : 0);
    if (destStart < 0 || destStart + touched > size) {
        OrBitsClipped(row, size, destStart, source, count, shift, touched);
        return;
    }
    uint8_t* out = row + destStart;
    unsigned carry = 0;
    for (qsizetype i = 0; i < count; ++i) {
        out[i] |= uint8_t((unsigned(source[i]) >> shift) | carry);
        carry = uint8_t(unsigned(source[i]) << (8 - shift));
    }
    if (shift != 0)
        out[count] |= uint8_t(carry);
}

// Sets or inverts the dots [from, from + count) of a row of `size` bytes,
// inside the row only.
void MarkSpan(uint8_t* row, qsizetype size, int32_t from, int32_t count, bool invert)
{
    const int32_t first = std::max(from, 0);
    const int32_t end = int32_t(std::min<int64_t>(int64_t(from) + count, int64_t(size) * 8));
    for (int32_t dot = first; dot < end;) {
        const int32_t upTo = std::min(end, (dot / 8 + 1) * 8);
        const uint8_t mask = uint8_t((0xFFu >> (dot % 8)) & (0xFFu << (8 - (upTo - dot / 8 * 8))));
        row[dot / 8] = invert ? uint8_t(row[dot / 8] ^ mask) : uint8_t(row[dot / 8] | mask);
        dot = upTo;
    }
}

} // namespace

// Text that cannot be placed at all must not stay in the buffer and fail
// again at every line feed: its first character is dropped and reported.
// False when the line holds no character to drop.
bool clsEmulator::DropUnprintableItem(int32_t start, int32_t x, int32_t height)
{
    const int32_t widthBytes = (AvailableWidth() + 7) / 8;
    ProgressAlways(QStringLiteral("Error rendering text line (metrics says no chars processable)."),
                   QStringLiteral("(None)"), start + 1, start, KindWarning, x, m_page.PageY(), x + 8 * widthBytes,
                   m_page.PageY() + height);
    for (int32_t i = start; i < m_text.Length(); ++i) {
        const uint8_t b = m_text.At(i);
        if (IsCharacter(b)) {
            m_text.Set(i, Ignored);
            return true;
        }
        if (IsAttributeRecord(b) || b == EmuTextBuffer::MarkerLogo)
            ++i;
    }
    return false;
}

const EmuFont& clsEmulator::CurrentFont() const { return m_flash.Fonts[m_text.Current[F::FontSlot] & 7]; }

int32_t clsEmulator::NextTabStop(int32_t x) const
{
    int32_t next = x;
    for (int n = kFirstTabStop; n <= kLastTabStop; ++n) {
        if (m_parameters[size_t(n)] * kTabUnit > x) {
            next = m_parameters[size_t(n)] * kTabUnit;
            break;
        }
    }
    return std::min(next, AvailableWidth() - 2);
}

clsEmulator::LineMetrics clsEmulator::MeasureTextLine(int32_t start, int32_t x)
{
    const EmuAttributes saved = m_text.Current;
    m_text.Current = m_text.LineStart;
    const int32_t count = m_text.Length();
    const int32_t available = AvailableWidth();
    LineMetrics line;
    line.End = count;
    line.Width = x;
    int32_t lastAdvance = 0;
    int32_t lastRight = 0;
    int32_t widestBeforeCr = 0;
    int32_t underline = 0;
    bool tabWasLast = false;
    bool logoWasLast = false;
    bool itemsMet = false;
    bool alignmentSet = false;
    bool previousItalic = false;
    bool stoppedEarly = false;
    uint8_t alignment = 0;
    for (int32_t i = start; i < count && !stoppedEarly; ++i) {
        const uint8_t b = m_text.At(i);
        const EmuAttributes& a = m_text.Current;
        const int32_t cellHeight = CurrentFont().CellHeight() * HeightMultiplier(a);
        if (b == Ignored) {
            continue;
        } else if (b == BS) {
            line.Width -= lastAdvance;
        } else if (b == HT) {
            line.Width = NextTabStop(line.Width);
            lastRight = line.Width;
            tabWasLast = true;
            line.Height = std::max(line.Height, cellHeight);
        } else if (b == CR) {
            widestBeforeCr = std::max(widestBeforeCr, line.Width);
            line.Width = 0;
        } else if (b == LF) {
            line.Width = lastRight;
            line.Height = std::max(line.Height, cellHeight);
            stoppedEarly = true;
        } else if (IsAttributeRecord(b)) {
            const uint8_t before = a[F::Alignment];
            EmuTextBuffer::ApplyAttributeRecord(m_text.Current, b, i + 1 < count ? m_text.At(i + 1) : 0);
            ++i;
            if (m_text.Current[F::Alignment] == before)
                continue;
            line.AlignChained = true;
            if (!itemsMet && !alignmentSet) {
                alignment = m_text.Current[F::Alignment];
                alignmentSet = true;
                continue;
            }
            line.End = i - 1;
            stoppedEarly = true;
        } else if (b == EmuTextBuffer::MarkerLogo) {
            const uint8_t slot = i + 1 < count ? m_text.At(i + 1) : EmuLogo::FreeSlot;
            ++i;
            logoWasLast = true;
            if (slot >= EmuFlash::LogoSlots || m_flash.Logos[slot].IsFree())
                continue;
            const EmuLogo& logo = m_flash.Logos[slot];
            line.Height = std::max(line.Height, logo.Height());
            line.Ascent = std::max(line.Ascent, logo.Height());
            line.Width += logo.WidthBytes() * 8;
            lastRight = line.Width;
            lastAdvance = logo.WidthBytes() * 8 * WidthMultiplier(a);
            itemsMet = true;
        } else {
            const EmuFont& font = CurrentFont();
            const bool bold = IsOne(a, F::Bold);
            const bool italic = IsOne(a, F::Italic);
            const int32_t overhang = cellHeight / 4;
            line.Height = std::max(line.Height, cellHeight);
            const int32_t advance = (font.Advance(b) + (bold ? 2 : 0)) * WidthMultiplier(a);
            const int32_t rightBefore = lastRight;
            line.Width += advance;
            lastAdvance = advance;
            underline = std::max(underline, a[F::Underline] * HeightMultiplier(a));
            line.Ascent = std::max(line.Ascent, font.Baseline() * HeightMultiplier(a));
            if (previousItalic && !italic)
                line.Width += overhang;
            const int32_t right = line.Width + (italic ? overhang + (bold ? 2 : 0) : 0);
            lastRight = std::max(lastRight, right);
            if (lastRight > available) {
                line.Width = rightBefore;
                line.End = i;
                line.Overflow = true;
                stoppedEarly = true;
                continue;
            }
            tabWasLast = false;
            logoWasLast = false;
            previousItalic = italic;
            itemsMet = true;
        }
    }
    line.Width = std::max(line.Width, widestBeforeCr);
    // A tab does not carry over a break.
    if (line.Overflow && tabWasLast && line.End > start && m_text.At(line.End - 1) == HT)
        m_text.Set(line.End - 1, Ignored);
    if (stoppedEarly && !line.AlignChained && logoWasLast && line.Overflow)
        line.End -= 2;
    if (!stoppedEarly || line.AlignChained)
        line.Width = lastRight;
    if (underline > 0)
        line.Height = std::max(line.Height, underline + 1);
    if (line.AlignChained) {
        if (alignment == 1)
            line.AlignX = available / 2 - line.Width / 2;
        else if (alignment == 2)
            line.AlignX = available - line.Width;
        line.Width = available;
    }
    m_text.Current = saved;
    return line;
}

int32_t clsEmulator::DrawTextLine(int32_t start, const LineMetrics& line, int32_t height, int32_t extra, int32_t startX)
{
    m_text.Current = m_text.LineStart;
    int32_t lastCharacter = -1;
    for (int32_t i = start; i < line.End; ++i) {
        const uint8_t b = m_text.At(i);
        if (IsAttributeRecord(b) || b == EmuTextBuffer::MarkerLogo)
            ++i;
        else if (IsCharacter(b))
            lastCharacter = i;
    }
    int32_t x = startX;
    int32_t previousStart = startX;
    bool previousItalic = false;
    std::array<uint8_t, 256 * 8> wide{};
    const qsizetype widthBytes = m_lineRows.WidthBytes();
    QVarLengthArray<uint8_t*, 64> dots(height);
    for (int32_t r = 0; r < height; ++r)
        dots[r] = m_lineRows.LineData(r);
    for (int32_t i = start; i < line.End; ++i) {
        const uint8_t b = m_text.At(i);
        if (b == Ignored || b == LF)
            continue;
        if (b == CR) {
            x = 0;
            continue;
        }
        if (b == BS) {
            x = previousStart;
            continue;
        }
        if (IsAttributeRecord(b)) {
            EmuTextBuffer::ApplyAttributeRecord(m_text.Current, b, m_text.At(i + 1));
            ++i;
            continue;
        }
        if (b == EmuTextBuffer::MarkerLogo) {
            const uint8_t slot = m_text.At(++i);
            if (slot >= EmuFlash::LogoSlots || m_flash.Logos[slot].IsFree())
                continue;
            const EmuLogo& logo = m_flash.Logos[slot];
            for (int32_t r = 0; r < height; ++r) {
                // The logotype's bottom row stands on the baseline.
                const int32_t logoRow = r - extra - line.Ascent + logo.Height();
                const qsizetype from = qsizetype(logoRow) * logo.WidthBytes();
                if (logoRow >= 0 && logoRow < logo.Height() && from + logo.WidthBytes() <= logo.Data.size())
                    OrBits(dots[r], widthBytes, x / 8, reinterpret_cast<const uint8_t*>(logo.Data.constData()) + from,
                           logo.WidthBytes(), uint8_t(x % 8));
            }
            x += logo.WidthBytes() * 8;
            continue;
        }
        const EmuAttributes& a = m_text.Current;
        const EmuFont& font = CurrentFont();
        const int32_t wm = WidthMultiplier(a);
        const int32_t hm = HeightMultiplier(a);
        const bool bold = IsOne(a, F::Bold);
        const bool italic = IsOne(a, F::Italic);
        const int32_t overhang = font.CellHeight() * hm / 4;
        const auto shear = [&](int32_t r) { return italic ? (height - r) / 4 : 0; };
        int32_t tabSpan = 0;
        int32_t advance = 0;
        int32_t overhangAdded = 0;
        if (b == HT) {
            const int32_t next = NextTabStop(x);
            tabSpan = next - x;
            x = next;
        } else {
            if (previousItalic && !italic) {
                x += overhang;
                overhangAdded = overhang;
            }
            advance = font.Advance(b);
            const int32_t bytesPerRow = font.BytesPerRow();
            const int32_t rowCount = font.RowCount(b);
            const int32_t v = line.Ascent - font.Baseline() * hm;
            const int32_t top = font.FirstRow(b);
            const int32_t from = extra / hm + top + v / hm;
            const int32_t bytes = std::min((advance + 7) / 8, bytesPerRow);
            const int32_t blitted = std::min((advance * wm + 7) / 8, bytes * wm);
            const int32_t firstRow = std::max(0, from * hm);
            const int32_t endRow = std::min(height, (from + rowCount) * hm);
            // The stored rows of the glyph that the font's data holds whole.
            const int64_t glyphStart = font.GlyphOffsets[b];
            const int64_t dataLeft = font.Data.size() - glyphStart;
            const int32_t rowsHeld = bytesPerRow > 0 ? int32_t(std::clamp<int64_t>(dataLeft / bytesPerRow, 0, rowCount))
                                                     : (dataLeft >= 0 ? rowCount : 0);
            const auto* glyph = reinterpret_cast<const uint8_t*>(font.Data.constData());
            for (int32_t r = firstRow; r < endRow; ++r) {
                const int32_t g = hm == 1 ? r - top - v - extra : (r - top * hm - v) / hm - extra / hm;
                if (g < 0 || g >= rowsHeld)
                    continue;
                const uint8_t* source = glyph + glyphStart + int64_t(g) * bytesPerRow;
                if (wm != 1) {
                    WidenRow(source, bytes, wm, wide);
                    source = wide.data();
                }
                const int32_t dot = x + shear(r);
                OrBits(dots[r], widthBytes, dot / 8, source, blitted, uint8_t((std::max(x, 0) + shear(r)) % 8));
                if (bold)
                    OrBits(dots[r], widthBytes, (dot + 2) / 8, source, blitted, uint8_t((dot + 2) % 8));
            }
        }
        const int32_t cell = (advance + (bold ? 2 : 0)) * wm;
        const int32_t spanStart = x - tabSpan - overhangAdded;
        const int32_t spanLength = cell + tabSpan + overhangAdded + (italic && i == lastCharacter ? overhang : 0);
        const int32_t u = a[F::Underline];
        if (u > 0)
            for (int32_t r = std::max(0, line.Ascent + extra + 1); r <= line.Ascent + extra + u * hm && r < height; ++r)
                MarkSpan(dots[r], widthBytes, spanStart, spanLength, false);
        if (IsOne(a, F::Reverse))
            for (int32_t r = 0; r < height; ++r)
                MarkSpan(dots[r], widthBytes, spanStart + shear(r), spanLength, true);
        previousStart = x;
        x += cell;
        previousItalic = italic;
    }
    return x;
}
