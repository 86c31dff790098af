// The flash commands of the emulated printer (ESC &): font and logotype
// downloads and erasure, and the parameter commands.

#include "clsEmulator.h"

#include "EmuParameterTable.h"

namespace {

constexpr uint8_t kIndexError = 12;
constexpr int kParameterLock = 53;
const QChar kQuote(u'"');

QString Quoted(const QString& name) { return kQuote + name + kQuote; }

// The name ends at its first NUL, and trailing blanks become NUL too.
void CleanFontName(QByteArray& header)
{
    const qsizetype first = EmuFont::NameOffset;
    const qsizetype end = first + EmuFont::NameSize;
    qsizetype nul = header.indexOf('\0', first);
    if (nul < 0 || nul >= end)
        nul = end;
    for (qsizetype i = nul; i < end; ++i)
        header[i] = '\0';
    for (qsizetype i = nul - 1; i >= first && header[i] == ' '; --i)
        header[i] = '\0';
}

} // namespace

void clsEmulator::FlashCommandHandler(int32_t escPos)
{
    const uint8_t command = m_input.GetByte();
    const auto done = [&](const QString& text, const QString& notation) {
        Progress(text, notation, escPos, InputPos(), KindReceived);
    };
    switch (command) {
    case 0:
        DownloadFont(escPos);
        break;
    case 1:
        DownloadLogo(escPos);
        break;
    case 4:
        StoreFlash();
        done(QStringLiteral("Parameters stored to flash"), QStringLiteral("<ESC>&<4>"));
        break;
    case 'C':
        m_flash.ClearFonts();
        StoreFlash();
        done(QStringLiteral("All fonts were erased."), QStringLiteral("<ESC>&C"));
        break;
    case 'D':
        m_flash.FontCount = std::min<uint8_t>(m_flash.FontCount, 4);
        for (int slot = 4; slot < EmuFlash::FontSlots; ++slot)
            m_flash.Fonts[size_t(slot)].Data = QByteArray(1, '\0');
        StoreFlash();
        done(QStringLiteral("Fonts 4-7 were erased."), QStringLiteral("<ESC>&D"));
        break;
    case 'F':
        for (int n = 0; n < EmuParameterTable::ParameterCount; ++n)
            m_parameters[size_t(n)] = EmuParameterTable::DefaultValue(n);
        UpdateFixedLength();
        done(QStringLiteral("Parameters restored to firmware internal default values."), QStringLiteral("<ESC>&F"));
        break;
    case 'L':
        m_flash.ClearLogos();
        StoreFlash();
        done(QStringLiteral("All logotypes were erased."), QStringLiteral("<ESC>&L"));
        break;
    case 'P': {
        const uint8_t number = m_input.GetByte();
        if (number == 0)
            SetParameterBlock(escPos);
        else
            SetOneParameter(number, escPos);
        break;
    }
    default:
        Progress(QStringLiteral("Unknown ESC & 3-byte command: 1B 26 ") + HexByte(command), QStringLiteral("(Unknown)"),
                 escPos, InputPos(), KindWarning);
        break;
    }
}

void clsEmulator::DownloadFont(int32_t escPos)
{
    QByteArray header = m_input.GetBytes(EmuFont::HeaderSize);
    CleanFontName(header);
    EmuFont font;
    font.Header = header;
    const int32_t size = font.GlyphDataSize();
    // The glyphs are read in every case, so a refused font leaves nothing behind.
    const QByteArray glyphs = m_input.GetBytes(size);
    const QString notation = QStringLiteral("<ESC>&<0>");
    const QString named = QStringLiteral("A font named ") + Quoted(font.Name());
    if (m_flash.FontCount >= EmuFlash::FontSlots) {
        Progress(named + QStringLiteral(" was not loaded because there are no more free font slots."), notation, escPos,
                 InputPos(), KindWarning);
        return;
    }
    if (int64_t(size) + EmuFont::HeaderSize + m_flash.FontMemoryUsed() > m_maxFont) {
        Progress(named + QStringLiteral(" was not loaded because the printer is out of font memory."), notation, escPos,
                 InputPos(), KindWarning);
        return;
    }
    const int slot = m_flash.FontCount;
    font.Data = glyphs + QByteArray(1, '\0');
    font.ComputeGlyphOffsets();
    m_flash.Fonts[size_t(slot)] = font;
    Progress(named + QStringLiteral(" was loaded into position ") + QString::number(slot) + QStringLiteral("."),
             notation, escPos, InputPos(), KindReceived);
    ++m_flash.FontCount;
    StoreFlash();
}

void clsEmulator::DownloadLogo(int32_t escPos)
{
    EmuLogo logo;
    logo.Header = m_input.GetBytes(EmuLogo::HeaderSize);
    logo.Data = m_input.GetBytes(qsizetype(logo.WidthBytes()) * logo.Height());
    const int slot = uint8_t(logo.Header[0]);
    const QString notation = QStringLiteral("<ESC>&<1>");
    const QString named = QStringLiteral("A logotype named ") + Quoted(logo.Name());
    const auto refuse = [&](const QString& reason) {
        Progress(named + QStringLiteral(" was not loaded because ") + reason, notation, escPos, InputPos(),
                 KindWarning);
    };
    // The header names the slot; there are only sixteen.
    if (slot >= EmuFlash::LogoSlots) {
        refuse(QStringLiteral("its target slot (") + QString::number(slot) + QStringLiteral(") does not exist."));
        return;
    }
    // A stored logotype always has rows; an empty one would make the state file unreadable.
    if (logo.Data.isEmpty()) {
        refuse(QStringLiteral("it holds no image data."));
        return;
    }
    if (!m_flash.Logos[size_t(slot)].IsFree()) {
        refuse(QStringLiteral("its target slot (") + QString::number(slot) + QStringLiteral(") is already occupied."));
        return;
    }
    if (int64_t(logo.Data.size()) + EmuLogo::HeaderSize + m_flash.LogoMemoryUsed() > m_maxLogo) {
        refuse(QStringLiteral("the printer is out of logotype memory."));
        return;
    }
    m_flash.Logos[size_t(slot)] = logo;
    Progress(named + QStringLiteral(" was loaded into position ") + QString::number(slot) + QStringLiteral("."),
             notation, escPos, InputPos(), KindReceived);
    StoreFlash();
}

void clsEmulator::SetOneParameter(uint8_t number, int32_t escPos)
{
    const uint8_t value = m_input.GetByte();
    const QString notation = QStringLiteral("<ESC>&P");
    const int32_t last = InputPos();
    if (m_parameters[kParameterLock] == 1 && number != kParameterLock) {
        m_oneTimeError = kIndexError;
        Progress(QStringLiteral("An index error was raised because the parameters cannot be set while N53 is 1 "
                                "(parameter lock)."),
                 notation, last, last, KindWarning);
        return;
    }
    const QString name = EmuParameterTable::Name(number);
    const QString request = QStringLiteral("Set one parameter: ") + QString::number(number);
    if (name.isEmpty())
        Progress(request + QStringLiteral(" to ") + QString::number(value) +
                     QStringLiteral(". This parameter is not implemented in the firmware."),
                 notation, escPos, last, KindWarning);
    else
        Progress(request + QStringLiteral(" ") + name + QStringLiteral(" to ") + QString::number(value) +
                     QStringLiteral("."),
                 notation, escPos, last, KindReceived);
    const uint8_t stored = NormalizeParmvalue(value, number);
    m_parameters[number] = stored;
    if (stored != value)
        Progress(QStringLiteral("A parameter was normalized because it's value was illegal. (Parm %1 from %2 to %3).")
                     .arg(number)
                     .arg(value)
                     .arg(stored),
                 notation, last, last, KindWarning);
}

void clsEmulator::SetParameterBlock(int32_t escPos)
{
    const uint8_t first = m_input.GetByte();
    const uint8_t count = m_input.GetByte();
    // The block ends with N255; bytes behind it are ordinary input. All values
    // are read before any is applied, so a short block applies nothing.
    const int covered = std::min<int>(count, EmuParameterTable::ParameterCount - first);
    const QByteArray values = m_input.GetBytes(covered);
    const int32_t valuesStart = InputPos() - covered;
    Progress(QStringLiteral("Set many parameters: %1 parameters starting at number %2.").arg(count).arg(first),
             QStringLiteral("<ESC>&P<0>"), escPos, InputPos(), KindReceived);
    for (int i = 0; i < covered; ++i) {
        const int32_t at = valuesStart + i + 1;
        const uint8_t number = uint8_t(first + i);
        const uint8_t value = uint8_t(values[i]);
        // The lock is judged by the block's first number, as the firmware does.
        if (m_parameters[kParameterLock] == 1 && first != kParameterLock) {
            m_oneTimeError = kIndexError;
            Progress(QStringLiteral("An index error was raised because a parameter %1 cannot be set while N53 is 1 "
                                    "(parameter lock).")
                         .arg(number),
                     QStringLiteral("<ESC>&P"), at, at, KindWarning);
            continue;
        }
        const uint8_t stored = NormalizeParmvalue(value, number);
        m_parameters[number] = stored;
        if (stored != value)
            Progress(QStringLiteral("A parameter was normalized because it's value was illegal. (Parm %1 from %2 to "
                                    "%3).")
                         .arg(number)
                         .arg(value)
                         .arg(stored),
                     QStringLiteral("<ESC>&P<0>"), at, at, KindWarning);
    }
}
