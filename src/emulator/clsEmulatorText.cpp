// The emulated printer's text buffer commits and the printable geometry.

#include "clsEmulator.h"

#include "EmuTables.h"

namespace {

constexpr uint8_t LF = 0x0A;
constexpr int32_t kNoFontsAdvance = 19;

} // namespace

void clsEmulator::CommitTextByte(uint8_t value)
{
    // A buffer that rendering could not empty takes no more bytes.
    if (!m_text.HasRoomFor(clsEmuTextBuffer::MaxRecordBytes + 1))
        throw clsRuntimeError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsEmulator"),
                              QStringLiteral("The text buffer is full."));
    if (!(m_text.Current == m_text.Recorded))
        CommitAttributes(0);
    m_text.Put(value);
    if (value == LF)
        RenderTextBuffer();
    if (m_text.Length() >= clsEmuTextBuffer::FullLength) {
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
    if (!m_text.HasRoomFor(clsEmuTextBuffer::MaxRecordBytes))
        RenderTextBuffer();
    for (const clsEmuTextBuffer::WrittenRecord& record : m_text.CommitAttributes(force))
        Progress(QStringLiteral("A type %1 attribute change was committed to the text buffer.").arg(record.Type),
                 QStringLiteral("(None)"), record.LengthAfter - 1, record.LengthAfter, KindTextBuffer);
}

// Glyphs come from the font slots of the emulated flash; with no font loaded
// the printer prints its notice in place of the text.
void clsEmulator::RenderTextBuffer()
{
    DiscardTextNoFont(false);
}

void clsEmulator::DiscardTextNoFont(bool silent)
{
    const int32_t left = LeftMarginDots();
    // The text goes even when the notice cannot be printed.
    m_text.Empty();
    // The discarded records no longer stand between the line start and the end.
    m_text.LineStart = m_text.Recorded;
    EnsurePageLines(kNoFontsAdvance);
    m_page.PlaceBitmap(m_noFontsImage, 0, EmuTables::NoFontsWidthBytes, EmuTables::NoFontsLines, left / 8,
                       m_page.PageY(), AvailableWidth() / 8);
    m_page.AdvancePage(kNoFontsAdvance);
    if (!silent)
        Progress(QStringLiteral("The text buffer was discarded because there are no fonts loaded."),
                 QStringLiteral("(Text)"), -1, -1, KindWarning, left, m_page.PageY() - kNoFontsAdvance,
                 left + EmuTables::NoFontsWidthBytes * 8, m_page.PageY());
}

int32_t clsEmulator::AvailableWidth() const
{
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
