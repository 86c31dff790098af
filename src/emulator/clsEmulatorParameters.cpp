// The emulated printer's parameters: normalisation of every stored value with
// its side effects, the presenter notes of a finished page, and the hard reset.

#include "clsEmulator.h"

#include "EmuParameterTable.h"

#include "core/mdlError.h"

#include <cmath>

namespace {

constexpr uint8_t kFontAttributesMarker = 0x12;
constexpr uint8_t kIndexError = 12;
constexpr int kPrintSpeed = 8;
constexpr int kPresenterSpeed = 31;

// Rounds to the nearest whole number, a half to the even neighbour.
int32_t RoundHalfEven(double value) { return int32_t(std::nearbyint(value)); }

// The presenter's step period in microseconds; 0 for a stopped presenter.
int32_t PresenterPeriod(int32_t presenterSpeed)
{
    return presenterSpeed == 0 ? 0 : RoundHalfEven(1000000.0 / (presenterSpeed * 10.0));
}

QString SpeedChangeText(const QString& cause, int number, int32_t from, int32_t to)
{
    return QStringLiteral("Setting the %1 triggered a change to the N%2 %3 from %4 to %5.")
        .arg(cause)
        .arg(number)
        .arg(EmuParameterTable::Name(number))
        .arg(from)
        .arg(to);
}

} // namespace

uint8_t clsEmulator::NormalizeParmvalue(uint8_t value, uint8_t number)
{
    const uint8_t current = m_parameters[number];
    switch (number) {
    case 1:
        for (uint8_t baud : {11, 19, 24, 38, 48, 57, 96})
            if (value == baud)
                return value;
        return current;
    case 2:
        return value == 7 || value == 8 ? value : current;
    case 3:
    case 4:
        return std::min<uint8_t>(value, 2);
    case 5:
        return std::min<uint8_t>(value, 1);
    case 7:
        if (m_pageInProgress)
            Progress(QStringLiteral("Changing burntime while printing is not recommended. The change may not be "
                                    "synchronized with its buffer position."),
                     QStringLiteral("(None)"), -1, -1, KindWarning);
        return std::min<uint8_t>(value, 15);
    case 8:
        return NormalizePrintSpeed(value);
    case 10:
        return value == 7 ? 7 : 3;
    case 12:
        return NormalizeFontAttributes(value);
    case 14:
        return NormalizeFontSelection(value);
    case 31:
        return NormalizePresenterSpeed(value);
    case 33:
        return std::min<uint8_t>(value, 4);
    case 34:
    case 49:
    case 53:
        return value != 0 ? 1 : 0;
    case 36:
        // Leaving fixed-page mode prints the page composed in it.
        if (current == 0 && m_fixedPageAllocated)
            PrintFixedPage();
        return value > 3 ? current : value;
    case 37:
    case 38:
        m_parameters[number] = value;
        UpdateFixedLength();
        return value;
    case 45:
        return value % 100 > 30 ? uint8_t(value / 100 * 100 + 30) : value;
    case 48:
        return NormalizePaperWidth(value);
    case 52:
        if (value > 3) {
            Progress(QStringLiteral("Setting N52 larger than 3 is not a guaranteed functionality and may change."),
                     QStringLiteral("N52"), -1, -1, KindWarning);
            return value & 3;
        }
        return value;
    case 60:
        return std::clamp<uint8_t>(value, 1, 40);
    case 9:
    case 13:
    case 47:
    case 50:
    case 56:
    case 57:
    case 130:
        return value;
    default:
        return number >= 15 && number <= 30 ? value : 0;
    }
}

uint8_t clsEmulator::NormalizePrintSpeed(uint8_t value)
{
    const uint8_t speed = std::clamp<uint8_t>(value, 1, EmuParameterTable::SpeedCount - 1);
    const int32_t presenter = m_parameters[kPresenterSpeed];
    const int32_t linePeriod = EmuParameterTable::LinePeriod(speed);
    if (linePeriod < PresenterPeriod(presenter) / 2.0) {
        // The presenter must keep pace with the faster print.
        const int32_t raised = RoundHalfEven(100000.0 / (2 * linePeriod));
        m_parameters[kPresenterSpeed] = uint8_t(std::min(raised, 255));
        if (m_parameters[kPresenterSpeed] != presenter)
            Progress(SpeedChangeText(QStringLiteral("print speed"), kPresenterSpeed, presenter,
                                     m_parameters[kPresenterSpeed]),
                     QStringLiteral("(None)"), -1, -1, KindConsequence);
    }
    return speed;
}

uint8_t clsEmulator::NormalizePresenterSpeed(uint8_t value)
{
    if (value == 255)
        value = EmuParameterTable::DefaultValue(kPresenterSpeed);
    value = std::max(value, m_parameters[130]);
    const int32_t speed = m_parameters[kPrintSpeed];
    const double halfPeriod = PresenterPeriod(value) / 2.0;
    if (EmuParameterTable::LinePeriod(speed) < halfPeriod) {
        int32_t lowered = speed - 1;
        while (lowered > 0 && EmuParameterTable::LinePeriod(lowered) < halfPeriod)
            --lowered;
        lowered = std::max(lowered, 1);
        if (lowered != speed) {
            Progress(SpeedChangeText(QStringLiteral("presenter speed"), kPrintSpeed, speed, lowered),
                     QStringLiteral("(None)"), -1, -1, KindConsequence);
            m_parameters[kPrintSpeed] = uint8_t(lowered);
        }
    }
    return value;
}

uint8_t clsEmulator::NormalizeFontAttributes(uint8_t value)
{
    const uint8_t held = m_text.Staged(2);
    if (value != held) {
        EmuTextBuffer::ApplyAttributeRecord(m_text.Current, kFontAttributesMarker, value);
        Progress(QStringLiteral("The current font state changed without direct commands (state 2 from %1 to %2).")
                     .arg(held)
                     .arg(value),
                 QStringLiteral("N14"), -1, -1, KindConsequence);
        CommitAttributes(0);
    }
    return value;
}

uint8_t clsEmulator::NormalizeFontSelection(uint8_t value)
{
    if (value <= 7 && value < m_flash.FontCount) {
        m_text.Current[EmuAttributes::FontSlot] = value;
        return value;
    }
    m_oneTimeError = kIndexError;
    Progress(QStringLiteral("An index error was raised because an invalid font was selected."),
             QStringLiteral("(None)"), InputPos(), InputPos(), KindWarning);
    return m_parameters[14];
}

uint8_t clsEmulator::NormalizePaperWidth(uint8_t value)
{
    int32_t width = value;
    if (width >= 1 && width <= 19)
        width = 20;
    width = std::min(width, m_page.WidthBytes());
    if (width == 255)
        width = 0;
    if (m_pageInProgress)
        Progress(QStringLiteral("Changing the print width while printing is not recommended. Display may not match "
                                "printed output."),
                 QStringLiteral("N48"), -1, -1, KindWarning);
    return uint8_t(width);
}

void clsEmulator::ReportPresenterRule()
{
    const int32_t mode = m_parameters[45];
    const int32_t timeout = mode % 100;
    const int32_t rule = mode / 100;
    if (timeout > 30 || rule > 2)
        return;
    QString first;
    if (timeout > 0)
        first =
            QStringLiteral("Per N45, this page will be retracted if not taken within %1 seconds.").arg(timeout * 10);
    else if (rule == 2)
        first = QStringLiteral("Per N45, this page will not be retracted. No eject will occur if not taken "
                               "when a new page is printed.");
    else
        first = QStringLiteral("Per N45, this page will not be retracted by a timeout.");
    static const std::array<QString, 3> second = {
        QStringLiteral("This page will be ejected if not taken by the time a new page is printed."),
        QStringLiteral("This page will be retracted if not taken by the time a new page is printed."),
        QStringLiteral("No eject or retract will occur if not taken when a new page is printed."),
    };
    Progress(first, QStringLiteral("(None)"), -1, -1, KindNote);
    Progress(second[size_t(rule)], QStringLiteral("(None)"), -1, -1, KindNote);
}

void clsEmulator::HardReset()
{
    mdlError::Trapped(QStringLiteral("ClassEmu:Initialize"), [this] { ResetRunningState(); });
}
