#include "editor/CodeKeypad.h"

#include "core/GeneralUtilities.h"

namespace {

constexpr uint32_t kByteValues = 256;
// Binary digits of one byte command.
constexpr int kByteDigits = 8;

QString Command(const QString& prefix, const QString& number)
{
    return QLatin1Char('<') + prefix + number + QLatin1Char('>');
}

uint32_t ValueIn(const QString& display, int16_t notation)
{
    switch (notation) {
    case CodeKeypad::Hexadecimal:
        return display.toUInt(nullptr, 16);
    case CodeKeypad::Binary:
        return uint32_t(mdlGeneral::BinToDec(display));
    default:
        return display.toUInt();
    }
}

} // namespace

uint32_t CodeKeypad::Value() const { return ValueIn(m_display, m_notation); }

bool CodeKeypad::DigitAllowed(int16_t notation, int digit)
{
    return digit >= 0 && digit <= (notation == Binary ? 1 : 9);
}

void CodeKeypad::Accept(const QString& candidate, bool inRange)
{
    if (inRange)
        m_display = candidate;
    if (m_display.startsWith(QLatin1Char('0')) && m_display.size() > 1)
        m_display.remove(0, 1);
    m_backEnabled = true;
}

void CodeKeypad::AddDigit(int digit)
{
    if (!DigitAllowed(m_notation, digit) || (digit == 0 && m_display == QStringLiteral("0")))
        return;
    const QString candidate = m_display + QString::number(digit);
    // The digits are at most sixteen, so the value cannot wrap.
    const uint32_t value = ValueIn(candidate, m_notation);
    Accept(m_notation == Decimal ? QString::number(value) : candidate, value <= MaxValue);
}

void CodeKeypad::AddLetter(int index)
{
    if (!LettersAllowed(m_notation) || index < 0 || index > 5)
        return;
    const QString candidate = m_display + QChar(u'A' + index);
    Accept(candidate, ValueIn(candidate, Hexadecimal) <= MaxValue);
}

void CodeKeypad::Back()
{
    if (m_display != QStringLiteral("0"))
        m_display.chop(1);
    if (m_display.isEmpty())
        m_display = QStringLiteral("0");
    if (m_display == QStringLiteral("0"))
        m_backEnabled = false;
}

void CodeKeypad::Clear()
{
    m_display = QStringLiteral("0");
    m_backEnabled = false;
}

void CodeKeypad::ChangeNotation(int16_t notation)
{
    if (notation == m_notation || notation < Decimal || notation > Binary)
        return;
    const uint32_t value = Value();
    switch (notation) {
    case Decimal:
        m_display = QString::number(value);
        break;
    case Hexadecimal:
        m_display = QString::number(value, 16).toUpper();
        break;
    default:
        // A number from the decimal keypad that fits a byte shows as one byte.
        m_display =
            mdlGeneral::DecToBin(value, (m_notation == Decimal && value < kByteValues) ? kByteDigits : 2 * kByteDigits);
        break;
    }
    m_notation = notation;
}

void CodeKeypad::KeyPress(QChar character)
{
    const QChar key = character.toUpper();
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        AddDigit(key.unicode() - u'0');
    else if (key >= QLatin1Char('A') && key <= QLatin1Char('F'))
        AddLetter(key.unicode() - u'A');
    else if (key == QChar(27))
        Clear();
    else if (key == QChar(8))
        Back();
}

QString CodeKeypad::InsertText(bool replacesSelection) const
{
    static const QString hexPrefix = QStringLiteral("h ");
    static const QString binaryPrefix = QStringLiteral("b ");
    const QString& display = m_display;
    switch (m_notation) {
    case Hexadecimal:
        if (replacesSelection)
            return hexPrefix + display;
        if (display.size() <= 2)
            return Command(hexPrefix, display);
        return Command(hexPrefix, display.chopped(2)) + Command(hexPrefix, display.right(2));
    case Binary:
        if (replacesSelection)
            return binaryPrefix + display;
        if (display.size() <= kByteDigits)
            return Command(binaryPrefix, display);
        return Command(binaryPrefix, display.chopped(kByteDigits)) + Command(binaryPrefix, display.right(kByteDigits));
    default: {
        if (replacesSelection)
            return display;
        if (display.size() <= 2)
            return Command(QString(), display);
        // Three digits and more take two commands, high byte first.
        const uint32_t value = Value();
        return Command(QString(), QString::number(value / kByteValues)) +
               Command(QString(), QString::number(value % kByteValues));
    }
    }
}
