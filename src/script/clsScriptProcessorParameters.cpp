#include "script/clsScriptProcessor.h"

#include "platform/CodePage1252.h"
#include "script/ScriptValues.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kRed = 255;

enum class PartFault { None, Invalid, OutOfRange };

// The number a part begins with (decimal, "&H" hexadecimal or "&O" octal);
// 0 when it begins with none, infinity when the digits hold more than 64 bits.
double LeadingValue(const QString& part)
{
    static const QRegularExpression number(QStringLiteral(
        R"(^(?:&[Hh]([0-9A-Fa-f]+)|&[Oo]([0-7]+)|[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?))"));
    const QRegularExpressionMatch match = number.match(part);
    if (!match.hasMatch())
        return 0;
    if (!match.hasCaptured(1) && !match.hasCaptured(2))
        return match.captured().toDouble();
    bool ok = false;
    const qulonglong value =
        match.hasCaptured(1) ? match.captured(1).toULongLong(&ok, 16) : match.captured(2).toULongLong(&ok, 8);
    return ok ? double(value) : std::numeric_limits<double>::infinity();
}

// A quoted part gives its text, any other its number; a fault gives no value.
QByteArray ParameterValue(const QString& part, PartFault& fault)
{
    fault = PartFault::None;
    if (part.isEmpty())
        return {};
    const QChar quote = part.front();
    if (quote == u'"' || quote == u'\'') {
        if (part.size() >= 2 && part.back() == quote)
            return platform::ToCp1252(part.sliced(1, part.size() - 2));
        fault = PartFault::Invalid;
        return {};
    }
    const double value = LeadingValue(part);
    if (value == 0)
        fault = PartFault::Invalid;
    else if (std::abs(value) >= script::MaxUnsignedValue)
        fault = PartFault::OutOfRange;
    else
        return script::GetByteArrayFromDouble(value, 0);
    return {};
}

} // namespace

void clsScriptProcessor::ParmSet(const QString& parameters)
{
    m_parameterVariables.clear();
    const QStringList parts = parameters.isEmpty() ? QStringList() : parameters.split(u' ');
    for (qsizetype n = 0; n < parts.size(); ++n) {
        PartFault fault = PartFault::None;
        QByteArray value = ParameterValue(parts[n], fault);
        if (fault != PartFault::None)
            emit WindowData(QStringLiteral("Parameter number %1%2%3\r\n")
                                .arg(QString::number(n + 1),
                                     fault == PartFault::Invalid
                                         ? QStringLiteral(" was invalid. The string was:")
                                         : QStringLiteral(" was outside the valid range. The string was:"),
                                     parts[n]),
                            kRed);
        m_parameterVariables.append({u'.' + QString::number(n + 1), std::move(value)});
    }
    m_parameterVariables.append(
        {QStringLiteral(".ParmCount"), script::GetByteArrayFromDouble(double(parts.size()), 0)});
}

// Local, so that they stay apart from what the script declares itself.
void clsScriptProcessor::AddParameterVariables()
{
    m_variables->SetCreationTarget(clsVaraibles::TargetLocal);
    for (const auto& [name, value] : m_parameterVariables)
        m_variables->CreateAndSet(name, value, true);
    m_variables->SetCreationTarget(0);
}

QByteArray clsScriptProcessor::ToUTF8(int32_t codeUnit)
{
    const auto c = uint32_t(codeUnit) & 0xFFFF;
    if (c < 0x80)
        return QByteArray(1, char(c));
    if (c < 0x800) {
        const char two[] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        return QByteArray(two, sizeof two);
    }
    const char three[] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    return QByteArray(three, sizeof three);
}

// A surrogate pair is one character and gets its four-byte form; encoding its
// halves one by one would give bytes no UTF-8 reader accepts. A lone half
// keeps the three bytes of its code unit.
QByteArray clsScriptProcessor::UniStrToUTF8(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(unit, text[++i]);
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes += ToUTF8(unit.unicode());
        }
    }
    return bytes;
}
