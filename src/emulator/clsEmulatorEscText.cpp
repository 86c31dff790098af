// The ESC commands that change how the following text prints: bold, reverse,
// italics, alignment, size, underline and inline logotypes, and the legacy
// commands that set the font, spacing, tab and presenter-loop parameters.

#include "clsEmulator.h"

#include <cmath>

namespace {

constexpr uint8_t LF = 0x0A;
constexpr uint8_t kIndexError = 12;
constexpr int kLineSpacing = 13;
constexpr int kFontSelection = 14;
constexpr int kFirstTabStop = 15;
constexpr int kTabStops = 16;
constexpr int kPresenterLoop = 9;
// Non-zero tab values up to this count are reported as set.
constexpr int kMostReportedTabs = 30;

using F = EmuAttributes::Field;

struct OnOffAttribute {
    uint8_t Command;
    F Field;
    const char* Name;
};

constexpr OnOffAttribute kOnOffAttributes[] = {
    {'B', F::Bold, "bold"},
    {'T', F::Reverse, "reverse"},
    {'i', F::Italic, "italics"},
};

} // namespace

QString clsEmulator::EscNotation(uint8_t command)
{
    switch (command) {
    case 0x05:
        return QStringLiteral("<ESC><ENQ>");
    case 0x06:
        return QStringLiteral("<ESC><ACK>");
    case 0x0C:
        return QStringLiteral("<ESC><FF>");
    default:
        break;
    }
    if (command < 0x20 || command == 0x7F)
        return QStringLiteral("<ESC><%1>").arg(command);
    return QStringLiteral("<ESC>") + QChar(command);
}

void clsEmulator::DoOnOffAttribute(int32_t escPos)
{
    const uint8_t command = EscCommandByte();
    const uint8_t n = m_input.GetByte();
    const auto* attribute = std::find_if(std::begin(kOnOffAttributes), std::end(kOnOffAttributes),
                                         [command](const OnOffAttribute& a) { return a.Command == command; });
    const QString name = QString::fromLatin1(attribute->Name);
    const QString notation = EscNotation(command);
    if (n > 1) {
        Progress(QStringLiteral("Unknown ") + name + QStringLiteral(" command: ") + QString::number(n) +
                     QStringLiteral("."),
                 notation, escPos, InputPos(), KindWarning);
        return;
    }
    m_text.Current[attribute->Field] = n;
    Progress(QStringLiteral("Turn ") + name + (n == 1 ? QStringLiteral(" on.") : QStringLiteral(" off.")),
             notation + QStringLiteral("<%1>").arg(n), escPos, InputPos(), KindReceived);
}

void clsEmulator::DoAlignment(int32_t escPos)
{
    static const QString kWords[] = {QStringLiteral("left."), QStringLiteral("center."), QStringLiteral("right."),
                                     QString()};
    const uint8_t n = m_input.GetByte();
    const uint8_t alignment = n & 3;
    m_text.Current[F::Alignment] = alignment;
    if (n < 3) {
        Progress(QStringLiteral("Set text alignment ") + kWords[n], QStringLiteral("<ESC>N<%1>").arg(n), escPos,
                 InputPos(), KindReceived);
    } else if (n == 3) {
        Progress(QStringLiteral("Invalid set text alignment command. The align is committable."),
                 QStringLiteral("<ESC>N<3>"), escPos, InputPos(), KindWarning);
    } else {
        Progress(QStringLiteral("Invalid set text alignment: ") + QString::number(n) +
                     QStringLiteral(". Set text alignment to ") + kWords[alignment] +
                     QStringLiteral(" This may not work in future firmware."),
                 QStringLiteral("<ESC>N"), escPos, InputPos(), KindWarning);
    }
}

void clsEmulator::DoInlineLogo(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    const int32_t end = InputPos();
    const QString notation = QStringLiteral("<ESC>L");
    if (!(m_text.Current == m_text.Recorded))
        CommitAttributes(0);
    if (m_text.Length() + 1 > EmuTextBuffer::FullLength)
        RenderTextBuffer();
    m_text.Put(EmuTextBuffer::MarkerLogo);
    m_text.Put(n);
    Progress(QStringLiteral("An inline logotype (number ") + QString::number(n) +
                 QStringLiteral(") was committed to the text buffer."),
             notation, escPos, end, KindReceived);
    Progress(QStringLiteral("A type 3 attribute change was committed to the text buffer."), QStringLiteral("(None)"),
             m_text.Length() - 1, m_text.Length(), KindTextBuffer);
    if (n >= EmuFlash::LogoSlots || m_flash.Logos[n].IsFree())
        Progress(QStringLiteral("The selected logotype was not defined and will commit to the text buffer but will "
                                "not print."),
                 notation, escPos, end, KindWarning);
}

void clsEmulator::DoLegacyFontSelection(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    const QString notation = QStringLiteral("<ESC>!");
    if (n < EmuFlash::FontSlots && n < m_flash.FontCount) {
        Progress(QStringLiteral("Set font selection (legacy) to ") + QString::number(n) +
                     QStringLiteral(". Parameter 14 was set to this value."),
                 notation, escPos, InputPos(), KindReceived);
        m_parameters[kFontSelection] = n;
        m_text.Current[F::FontSlot] = n;
        return;
    }
    m_oneTimeError = kIndexError;
    Progress(QStringLiteral("An invalid font number was selected (Font ") + QString::number(n) + QStringLiteral(")."),
             notation, escPos, InputPos(), KindWarning);
    Progress(QStringLiteral("An index error was raised because an invalid font was selected."), notation, escPos,
             InputPos(), KindWarning);
}

void clsEmulator::DoLegacyLineSpacing(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    m_parameters[kLineSpacing] = NormalizeParmvalue(n, kLineSpacing);
    Progress(QStringLiteral("Set Line Spacing (legacy) to ") + QString::number(n) +
                 QStringLiteral(". Parameter 13 was set to this value."),
             QStringLiteral("<ESC>3"), escPos, InputPos(), KindReceived);
}

// Each tab value is stored as it is read, so that a list split over two
// deliveries stores the same values again on the second pass.
void clsEmulator::DoLegacyTabPositions(int32_t escPos)
{
    int32_t count = 0;
    for (uint8_t value = m_input.GetByte(); value != 0; value = m_input.GetByte()) {
        ++count;
        if (count <= kTabStops) {
            const uint8_t number = uint8_t(kFirstTabStop - 1 + count);
            m_parameters[number] = NormalizeParmvalue(value, number);
        }
    }
    if (count == 0)
        return;
    if (count <= kMostReportedTabs)
        Progress(QStringLiteral("Set tab positions (legacy). ") + QString::number(count) +
                     QStringLiteral(" tab positions were set."),
                 QStringLiteral("<ESC>F"), escPos, InputPos(), KindReceived);
    else
        Progress(QStringLiteral("Set tab positions (legacy). Excess tabs specified. ") + QString::number(kTabStops) +
                     QStringLiteral(" stored, ") + QString::number(count - kTabStops) + QStringLiteral(" ignored."),
                 QStringLiteral("<ESC>F"), escPos, InputPos(), KindWarning);
}

void clsEmulator::DoLegacyPresenterLoop(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    Progress(QStringLiteral("Set presenter loop length (legacy) to ") + QString::number(n) + QStringLiteral(" (") +
                 QString::number(std::lround(n * 3.2)) + QStringLiteral("cm). Parameter 9 was set to this value."),
             QStringLiteral("<ESC>f"), escPos, InputPos(), KindReceived);
    m_parameters[kPresenterLoop] = NormalizeParmvalue(n, kPresenterLoop);
}

void clsEmulator::DoSizeMultiplier(int32_t escPos)
{
    const bool height = EscCommandByte() == 'h';
    const uint8_t most = height ? 15 : 7;
    const QString name = height ? QStringLiteral("height") : QStringLiteral("width");
    const QString notation = height ? QStringLiteral("<ESC>h") : QStringLiteral("<ESC>w");
    const uint8_t n = m_input.GetByte();
    m_text.Current[height ? F::HeightMinus1 : F::WidthMinus1] = std::min(n, most);
    if (n <= most)
        Progress(QStringLiteral("Set ") + name + QStringLiteral(" multiplier: ") + QString::number(n) +
                     QStringLiteral("."),
                 notation, escPos, InputPos(), KindReceived);
    else
        Progress(QStringLiteral("Invalid set ") + name + QStringLiteral(" multiplier: ") + QString::number(n) +
                     QStringLiteral(". Value set to ") + QString::number(most) + QStringLiteral("."),
                 notation, escPos, InputPos(), KindWarning);
}

void clsEmulator::DoUnderline(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    const uint8_t thickness = n & 7;
    m_text.Current[F::Underline] = thickness;
    const QString notation = QStringLiteral("<ESC>u");
    if (n <= 7) {
        Progress(QStringLiteral("Set underline: ") + QString::number(n) + QStringLiteral("."), notation, escPos,
                 InputPos(), KindReceived);
        return;
    }
    Progress(QStringLiteral("Set underline: ") + QString::number(thickness) + QStringLiteral(" (original value: ") +
                 QString::number(n) + QStringLiteral("."),
             notation, escPos, InputPos(), KindReceived);
    Progress(QStringLiteral("Underline: Do not use values larger than 7. The behavior is not specified and can change "
                            "at any time."),
             notation, escPos, InputPos(), KindWarning);
}

// ESC t: one line of text at a position, in place of any text waiting in the
// text buffer; what does not fit on the line is dropped.
void clsEmulator::DoTextAtPosition(int32_t escPos)
{
    constexpr uint8_t kFirstPrintable = 0x20;
    constexpr int32_t kMostNulTerminated = 378;
    constexpr uint8_t kForceTypes124 = 11;
    const int32_t x = m_input.GetWord();
    const int32_t y = m_input.GetWord();
    const uint8_t n = m_input.GetByte();
    if (n == 0 ? m_input.FindInputByte(0) < 0 : m_input.BytesLeft() < n)
        throw EmuShortInput();
    m_text.Empty();
    m_text.Current[F::Alignment] = 0;
    CommitAttributes(kForceTypes124);
    const int32_t recordBytes = m_text.Length();
    int32_t taken = 0;
    for (;;) {
        const uint8_t b = m_input.GetByte();
        ++taken;
        if (n == 0 && b == 0)
            break;
        if (b >= kFirstPrintable && (n != 0 || m_text.Length() < kMostNulTerminated))
            CommitTextByte(b);
        if (n != 0 && taken == n)
            break;
    }
    m_cursorX = x;
    const int32_t printed = FirstLineLength() - recordBytes;
    bool placedOnFixedPage = false;
    if (!IsFixedPageMode()) {
        CommitTextByte(LF);
    } else {
        AllocateFixedPage();
        const LineMetrics line = MeasureTextLine(0, x);
        if (int64_t(y) + line.Height > m_fixedHeight) {
            const int32_t over = y - m_fixedHeight + 1 + line.Height;
            Progress(QString::number(line.End) +
                         QStringLiteral(" bytes of the text buffer was discarded because it didn't completely fit "
                                        "vertically on the fixed page (") +
                         QString::number(over) + (over == 1 ? QStringLiteral(" pixel") : QStringLiteral(" pixels")) +
                         QStringLiteral(" over.)"),
                     QStringLiteral("(None)"), 1, line.End, KindTextBufferWarning);
            m_text.Empty();
        } else {
            m_cursorY = y;
            placedOnFixedPage = true;
            CommitTextByte(LF);
        }
    }
    const QString counted = n == 0 ? QStringLiteral(", null terminated): ") : QStringLiteral("): ");
    const QString taking = QString::number(n == 0 ? taken : n) + QStringLiteral(" bytes taken from buffer, ") +
                           QString::number(printed) + QStringLiteral(" printed at ");
    const QString text = placedOnFixedPage
                             ? QStringLiteral("Print Text at XY (Fixed mode") + counted + taking + QStringLiteral("(") +
                                   QString::number(x) + QStringLiteral(",") + QString::number(y) + QStringLiteral(").")
                             : QStringLiteral("Print Text at XY (Variable mode") + counted + taking +
                                   QStringLiteral("X position ") + QString::number(x) + QStringLiteral(".");
    Progress(text, QStringLiteral("<ESC>t"), escPos, InputPos(), KindReceived);
}

int32_t clsEmulator::FirstLineLength()
{
    const int32_t end = MeasureTextLine(0, m_cursorX).End;
    m_text.Truncate(end);
    return end;
}
