// The emulated printer's text buffer commits and the printable geometry.

#include "clsEmulator.h"

#include "EmuBits.h"
#include "EmuTables.h"

#include <cmath>

namespace {

constexpr uint8_t LF = 0x0A;
constexpr int32_t kNoFontsAdvance = 19;
constexpr int kLineSpacing = 13;

} // namespace

void clsEmulator::CommitTextByte(uint8_t value)
{
    // A buffer that rendering could not empty takes no more bytes.
    if (!m_text.HasRoomFor(EmuTextBuffer::MaxRecordBytes + 1))
        throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsEmulator"),
                          QStringLiteral("The text buffer is full."));
    if (!(m_text.Current == m_text.Recorded))
        CommitAttributes(0);
    m_text.Put(value);
    if (value == LF)
        RenderTextBuffer();
    if (m_text.Length() >= EmuTextBuffer::FullLength) {
        if (m_sendProgress) {
            if (m_textRunCount != 0)
                ReportTextRun();
            Progress(QStringLiteral("The text buffer was rendered because it is full."), QStringLiteral("(None)"), -1,
                     -1, KindTextBuffer);
        }
        m_text.PutClosingLineFeed();
        RenderTextBuffer();
    }
}

void clsEmulator::CommitAttributes(uint8_t force)
{
    if (!m_text.HasRoomFor(EmuTextBuffer::MaxRecordBytes))
        RenderTextBuffer();
    for (const EmuTextBuffer::WrittenRecord& record : m_text.CommitAttributes(force))
        Progress(QStringLiteral("A type %1 attribute change was committed to the text buffer.").arg(record.Type),
                 QStringLiteral("(None)"), record.LengthAfter - 1, record.LengthAfter, KindTextBuffer);
}

// Glyphs come from the font slots of the emulated flash; with no font loaded
// the printer prints its notice in place of the text.
void clsEmulator::RenderTextBuffer()
{
    if (m_flash.FontCount == 0) {
        DiscardTextNoFont(false);
        return;
    }
    if (AvailableWidth() < 8) {
        DiscardTextNoWidth();
        return;
    }
    if (!IsFixedPageMode() && PageRefusesPrint()) {
        DropText();
        return;
    }
    const bool rotated = (m_orientation & 1) != 0;
    int32_t x = rotated ? m_rotCursorX : m_cursorX;
    int32_t y = rotated ? m_rotCursorY : m_cursorY;
    if (!(m_text.Current == m_text.Recorded))
        CommitAttributes(0);
    int32_t chainHeight = 0;
    m_lineRows.Clear();
    int32_t start = 0;
    while (start < m_text.Length()) {
        LineMetrics line = MeasureTextLine(start, x);
        if (line.End == start) {
            if (x != 0) {
                x = 0;
                continue;
            }
            if (!DropUnprintableItem(start, x, line.Height))
                break;
            continue;
        }
        chainHeight = std::max(chainHeight, line.Height);
        int32_t height = line.Height;
        int32_t extra = 0;
        if (m_parameters[kLineSpacing] > height) {
            extra = m_parameters[kLineSpacing] - height;
            height = m_parameters[kLineSpacing];
        }
        const int32_t startX = line.AlignX != 0 ? line.AlignX : x;
        const int32_t widthBytes = (line.Width + 7) / 8;
        m_lineRows.SetWidthBytes(widthBytes);
        m_lineRows.EnsurePageLines(height);
        const int32_t endX = DrawTextLine(start, line, height, extra, startX);
        if (!PlaceTextLine(start, line, height, chainHeight, x, y)) {
            // The buffer's records were committed: dropped as if drawn, they leave the attributes where they end.
            m_text.Current = m_text.Recorded;
            DropText();
            return;
        }
        const bool chainGoesOn = line.AlignChained && line.End != m_text.Length() && !line.Overflow;
        start = line.End;
        if (!chainGoesOn) {
            const int32_t advance = std::max(chainHeight, height);
            if (IsFixedPageMode())
                y += advance;
            else
                m_page.AdvancePage(advance);
            chainHeight = 0;
            m_text.Current[EmuAttributes::Alignment] = 0;
            m_lineRows.Clear();
        }
        x = line.End == m_text.Length() ? endX : 0;
        m_text.LineStart = m_text.Current;
    }
    (rotated ? m_rotCursorX : m_cursorX) = x;
    (rotated ? m_rotCursorY : m_cursorY) = y;
    for (EmuAttributes* set : {&m_text.Current, &m_text.Recorded, &m_text.LineStart})
        (*set)[EmuAttributes::Alignment] = 0;
    m_text.Empty();
}

void clsEmulator::DropText()
{
    m_text.Empty();
    m_text.LineStart = m_text.Recorded;
    for (EmuAttributes* set : {&m_text.Current, &m_text.Recorded, &m_text.LineStart})
        (*set)[EmuAttributes::Alignment] = 0;
    ((m_orientation & 1) != 0 ? m_rotCursorX : m_cursorX) = 0;
    m_lineRows.Clear();
}

void clsEmulator::DiscardTextNoFont(bool silent)
{
    const int32_t left = LeftMarginDots();
    // The text goes even when the notice cannot be printed.
    m_text.Empty();
    // The discarded records no longer stand between the line start and the end.
    m_text.LineStart = m_text.Recorded;
    if (!EnsurePageLines(kNoFontsAdvance))
        return;
    m_page.PlaceBitmap(m_noFontsImage, 0, EmuTables::NoFontsWidthBytes, EmuTables::NoFontsLines, left / 8,
                       m_page.PageY(), AvailableWidth() / 8);
    m_page.AdvancePage(kNoFontsAdvance);
    if (!silent)
        Progress(QStringLiteral("The text buffer was discarded because there are no fonts loaded."),
                 QStringLiteral("(Text)"), -1, -1, KindWarning, left, m_page.PageY() - kNoFontsAdvance,
                 left + EmuTables::NoFontsWidthBytes * 8, m_page.PageY());
}

// A printable width below one byte has room for no glyph: the text becomes an
// empty line.
void clsEmulator::DiscardTextNoWidth()
{
    const int32_t height = std::max<int32_t>(m_flash.Fonts[0].CellHeight(), m_parameters[kLineSpacing]);
    Progress(QStringLiteral("The text buffer was discarded because the printable width is less than 8 dots."),
             QStringLiteral("(Text)"), -1, -1, KindWarning);
    m_text.Empty();
    m_text.LineStart = m_text.Recorded;
    if (IsFixedPageMode()) {
        ((m_orientation & 1) != 0 ? m_rotCursorY : m_cursorY) += height;
        return;
    }
    if (EnsurePageLines(height))
        m_page.AdvancePage(height);
}

bool clsEmulator::PlaceTextLine(int32_t start, const LineMetrics& line, int32_t height, int32_t chainHeight, int32_t x,
                                int32_t& y)
{
    const int32_t lines = m_lineRows.Lines();
    const int32_t widthBytes = m_lineRows.WidthBytes();
    const QByteArray& rows = m_lineRows.Bytes();
    const int32_t count = line.End - start;
    QString chain;
    if (line.AlignChained)
        chain = line.End < m_text.Length() ? QStringLiteral(" This line is align chained.")
                                           : QStringLiteral(" This line terminates an align chain.");
    if (!IsFixedPageMode()) {
        if (!EnsurePageLines(lines))
            return false;
        const int32_t left = LeftMarginDots();
        m_page.PlaceBitmap(rows, 0, widthBytes, lines, left / 8, m_page.PageY(), AvailableWidth() / 8);
        Progress(QString::number(count) + QStringLiteral(" bytes of the text buffer was converted to text.") + chain,
                 QStringLiteral("(None)"), start + 1, line.End, KindTextBuffer, left, m_page.PageY(), left + line.Width,
                 m_page.PageY() + height);
        return true;
    }
    AllocateFixedPage();
    if (height + y > m_fixedHeight) {
        Progress(QStringLiteral("The Y cursor exceeded the height of the allocated fixed page, so a form feed "
                                "operation was performed."),
                 QStringLiteral("(None)"), -1, -1, KindConsequence);
        FormFeed(false);
        AllocateFixedPage();
        y = 0;
    }
    // The line's X is already inside its rows.
    PlaceOnFixedPage(rows, widthBytes, lines, 0, y);
    ReportFixedPageArea(QString::number(count) +
                            QStringLiteral(" bytes of the text buffer was converted to fixed mode text at position ") +
                            QString::number(x) + QStringLiteral(",") + QString::number(y) +
                            QStringLiteral(" within the fixed page buffer") +
                            ((m_orientation & 1) != 0 ? QStringLiteral(" using the rotated cursor") : QString()) +
                            QStringLiteral(". ") + chain,
                        QStringLiteral("(None)"), start + 1, line.End, KindFixedText, x, y, line.Width,
                        y + std::max(chainHeight, height));
    return true;
}

void clsEmulator::AllocateFixedPage()
{
    if (m_fixedPageAllocated)
        return;
    const int32_t widthBytes = AvailableWidth() / 8;
    if (widthBytes < 1)
        return;
    const int32_t ram = EmuBits::ShiftRight(EmuBits::Shiftleft(m_maxRAM, 2), 2);
    const int32_t ramLines = int32_t(std::nearbyint(double(ram - 13) / widthBytes - 4));
    const int32_t lines = std::max(0, std::min(ramLines, m_fixedLength));
    m_fixedWidth = widthBytes;
    m_fixedHeight = lines;
    m_fixedPage = QByteArray(qsizetype(widthBytes) * lines, '\0');
    m_fixedPageAllocated = true;
    const QString reduced = lines != m_fixedLength
                                ? QStringLiteral(" The page was reduced in size by ") +
                                      QString::number(m_fixedLength - lines) +
                                      QStringLiteral(" pixels because there wasn't enough RAM for the entire page.")
                                : QString();
    Progress(QStringLiteral("A fixed page was allocated: ") + QString::number(widthBytes * 8) + QStringLiteral(" by ") +
                 QString::number(lines) + QStringLiteral(" pixels.") + reduced,
             QStringLiteral("(Fixed)"), -1, -1, KindReceived);
}

int32_t clsEmulator::AvailableWidth() const
{
    if (m_fixedPageAllocated)
        return (m_orientation & 1) != 0 ? m_fixedHeight : m_fixedWidth * 8;
    return (m_parameters[48] != 0 ? m_parameters[48] : m_sensedWidth) * 8;
}

int32_t clsEmulator::LeftMarginDots() const
{
    const int32_t paperMM = m_parameters[48] != 0 ? m_parameters[48] : m_sensedWidth;
    return (m_page.WidthBytes() - paperMM) / 2 * 8;
}

void clsEmulator::UpdateFixedLength()
{
    m_fixedLength = std::max(m_parameters[37] * 256 + m_parameters[38], m_cutterToPresenter);
}
