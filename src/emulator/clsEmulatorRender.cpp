// The emulated printer's text renderer: measures the text buffer line by line,
// draws each line row by row from the font slots and places it on the page.

#include "clsEmulator.h"

#include "EmuBits.h"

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
    return b == clsEmuTextBuffer::MarkerType1 || b == clsEmuTextBuffer::MarkerType2 ||
           b == clsEmuTextBuffer::MarkerType4;
}

bool IsCharacter(uint8_t b)
{
    return b != Ignored && b != BS && b != HT && b != LF && b != CR && !IsAttributeRecord(b) &&
           b != clsEmuTextBuffer::MarkerLogo;
}

int32_t WidthMultiplier(const EmuAttributes& a)
{
    return a[F::WidthMinus1] + 1;
}

int32_t HeightMultiplier(const EmuAttributes& a)
{
    return a[F::HeightMinus1] + 1;
}

bool IsOne(const EmuAttributes& a, F field)
{
    return a[field] == 1;
}

// Each dot of the row repeated `factor` times, from the left.
void WidenRow(const char* row, int32_t bytes, int32_t factor, QByteArray& out)
{
    out.fill('\0', qsizetype(bytes) * factor);
    for (int32_t dot = 0; dot < bytes * 8; ++dot) {
        if ((uint8_t(row[dot / 8]) & (0x80 >> (dot % 8))) == 0)
            continue;
        for (int32_t k = 0; k < factor; ++k) {
            const int32_t to = dot * factor + k;
            out[to / 8] = char(uint8_t(out[to / 8]) | (0x80 >> (to % 8)));
        }
    }
}

// Sets or inverts the dots [from, from + count) of a row, inside the row only.
void MarkSpan(QByteArray& row, int32_t from, int32_t count, bool invert)
{
    const int32_t first = std::max(from, 0);
    const int32_t end = std::min(from + count, int32_t(row.size()) * 8);
    for (int32_t dot = first; dot < end; ++dot) {
        const uint8_t bit = uint8_t(0x80 >> (dot % 8));
        char& target = row[dot / 8];
        target = char(invert ? uint8_t(target) ^ bit : uint8_t(target) | bit);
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
        if (IsAttributeRecord(b) || b == clsEmuTextBuffer::MarkerLogo)
            ++i;
    }
    return false;
}

const EmuFont& clsEmulator::CurrentFont() const
{
    return m_flash.Fonts[m_text.Current[F::FontSlot] & 7];
}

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
            clsEmuTextBuffer::ApplyAttributeRecord(m_text.Current, b, i + 1 < count ? m_text.At(i + 1) : 0);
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
        } else if (b == clsEmuTextBuffer::MarkerLogo) {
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

int32_t clsEmulator::DrawTextRow(QByteArray& row, int32_t r, int32_t start, const LineMetrics& line, int32_t height,
                              int32_t extra, int32_t startX)
{
    m_text.Current = m_text.LineStart;
    int32_t lastCharacter = -1;
    for (int32_t i = start; i < line.End; ++i) {
        const uint8_t b = m_text.At(i);
        if (IsAttributeRecord(b) || b == clsEmuTextBuffer::MarkerLogo)
            ++i;
        else if (IsCharacter(b))
            lastCharacter = i;
    }
    int32_t x = startX;
    int32_t previousStart = startX;
    bool previousItalic = false;
    QByteArray glyph;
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
            clsEmuTextBuffer::ApplyAttributeRecord(m_text.Current, b, m_text.At(i + 1));
            ++i;
            continue;
        }
        if (b == clsEmuTextBuffer::MarkerLogo) {
            const uint8_t slot = m_text.At(++i);
            if (slot >= EmuFlash::LogoSlots || m_flash.Logos[slot].IsFree())
                continue;
            const EmuLogo& logo = m_flash.Logos[slot];
            // The logotype's bottom row stands on the baseline.
            const int32_t logoRow = r - extra - line.Ascent + logo.Height();
            const qsizetype from = qsizetype(logoRow) * logo.WidthBytes();
            if (logoRow >= 0 && logoRow < logo.Height() && from + logo.WidthBytes() <= logo.Data.size())
                EmuBits::BlitBitRow(row, logo.Data, x / 8, from, logo.WidthBytes(), uint8_t(x % 8), true);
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
        const int32_t shear = italic ? (height - r) / 4 : 0;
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
            const int32_t v = line.Ascent - font.Baseline() * hm;
            const int32_t top = font.FirstRow(b);
            const int32_t from = extra / hm + top + v / hm;
            if (r / hm >= from && r / hm < from + font.RowCount(b)) {
                const int32_t g = (r - top * hm - v) / hm - extra / hm;
                const char* source = font.GlyphRow(b, g);
                if (source != nullptr) {
                    const int32_t bytes = std::min((advance + 7) / 8, font.BytesPerRow());
                    WidenRow(source, bytes, wm, glyph);
                    const int32_t blitted = std::min<int32_t>((advance * wm + 7) / 8, int32_t(glyph.size()));
                    const int32_t dot = x + shear;
                    const uint8_t shift = uint8_t((std::max(x, 0) + shear) % 8);
                    EmuBits::BlitBitRow(row, glyph, dot / 8, 0, blitted, shift, true);
                    if (bold)
                        EmuBits::BlitBitRow(row, glyph, (dot + 2) / 8, 0, blitted, uint8_t((dot + 2) % 8), true);
                }
            }
        }
        const int32_t cell = (advance + (bold ? 2 : 0)) * wm;
        int32_t spanStart = x - tabSpan - overhangAdded;
        int32_t spanLength = cell + tabSpan + overhangAdded + (italic && i == lastCharacter ? overhang : 0);
        const int32_t u = a[F::Underline];
        if (u > 0 && r >= line.Ascent + extra + 1 && r <= line.Ascent + extra + u * hm)
            MarkSpan(row, spanStart, spanLength, false);
        if (IsOne(a, F::Reverse))
            MarkSpan(row, spanStart + shear, spanLength, true);
        previousStart = x;
        x += cell;
        previousItalic = italic;
    }
    return x;
}
