#include "ParameterCommands.h"

#include "ParameterEditing.h"

#include <cmath>

namespace ParameterCommands {

namespace {

const QString kLineBreak = QStringLiteral("\n");
const QString kOpening = QStringLiteral("!C<CR><LF>");

// The smallest and largest bytes' worth of a value in its command: one byte
// takes -128 to 255 (a negative one stands for its two's complement), two
// bytes 0 to 65535, four bytes what the script notation turns into four bytes.
struct ByteWidth {
    int32_t Bytes;
    double Lowest;
    double Highest;
};

ByteWidth WidthOf(const ParameterDefinition& parameter)
{
    if (parameter.IsTwoByte)
        return {2, 0, 65535};
    if (parameter.IsFourByte)
        return {4, -2147483648.0, 4294967295.0};
    return {1, -128, 255};
}

// Everything the commands of one insert share.
class Writer {
public:
    Writer(const ParameterProfile& profile, const ParameterValueTable& values) : m_profile(profile), m_values(values)
    {
        for (const ParameterListEntry& entry : profile.List) {
            m_highest = std::max(m_highest, entry.Number);
            if (entry.Number != 0)
                m_lowest = std::min(m_lowest, entry.Number);
        }
        m_digits = int32_t(QString::number(m_highest).size());
    }

    // The working value as a whole number; a refusal is kept when it does not fit.
    double Whole(int32_t number, const ByteWidth& width)
    {
        const double whole = std::nearbyint(m_values.at(size_t(number)));
        if (!(whole >= width.Lowest && whole <= width.Highest) && !m_refused)
            m_refused = QStringLiteral("Parameter %1 (%2) holds %3, which does not fit in %4 byte%5 of its "
                                       "command. Nothing was inserted.")
                            .arg(number)
                            .arg(m_profile.Parameter(number).Name, ParameterNumberText(whole))
                            .arg(width.Bytes)
                            .arg(width.Bytes == 1 ? QString() : QStringLiteral("s"));
        return whole;
    }
    // A one-byte value in its command: a negative one as its two's complement.
    QString ByteText(int32_t number, int32_t minimumDigits)
    {
        double whole = Whole(number, {1, -128, 255});
        if (whole < 0)
            whole += 256;
        return QStringLiteral("%1").arg(int32_t(whole), minimumDigits, 10, QLatin1Char('0'));
    }
    QString Number(int32_t number) const { return QStringLiteral("%1").arg(number, m_digits, 10, QLatin1Char('0')); }
    // The name as a script comment; brackets would end it early and are left out.
    QString Comment(int32_t number) const
    {
        QString name = m_profile.Parameter(number).Name;
        name.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        return QStringLiteral("<* ") + name + QLatin1Char('>');
    }
    QString TextValue(int32_t number) const { return ParameterNumberText(std::nearbyint(m_values.at(size_t(number)))); }
    // "<ESC>&P<nn><value...>": the binary command of a listed parameter, without its comment.
    QString Binary(int32_t number)
    {
        const ParameterDefinition& parameter = m_profile.Parameter(number);
        const ByteWidth width = WidthOf(parameter);
        const QString head = QStringLiteral("<ESC>&P<") + Number(number) + QStringLiteral("><");
        if (width.Bytes == 1)
            return head + ByteText(number, 3) + QLatin1Char('>');
        return head + ParameterNumberText(Whole(number, width)) + QStringLiteral(" %1>").arg(width.Bytes);
    }
    ScriptText Result(const QString& text) const
    {
        if (m_refused)
            return {QString(), m_refused};
        return {text, std::nullopt};
    }

    int32_t m_lowest = 255;
    int32_t m_highest = 0;

private:
    const ParameterProfile& m_profile;
    const ParameterValueTable& m_values;
    int32_t m_digits = 1;
    std::optional<QString> m_refused;
};

} // namespace

ScriptText InsertOne(const ParameterProfile& profile, const ParameterValueTable& values, int32_t number)
{
    Writer writer(profile, values);
    if (profile.MRXMAsciiMode)
        return writer.Result(kOpening + QStringLiteral("!H P %1 ").arg(number) + writer.TextValue(number) +
                             QStringLiteral("<CR><LF>") + writer.Comment(number) + kLineBreak);
    const QString command = writer.Binary(number);
    return writer.Result(command + writer.Comment(number) + kLineBreak);
}

ScriptText InsertAll(const ParameterProfile& profile, const ParameterValueTable& values, InsertForm form)
{
    Writer writer(profile, values);
    if (form == InsertForm::SingleSet) {
        QString text = QStringLiteral("<ESC>&P<0><%1><%2>").arg(writer.m_lowest).arg(writer.m_highest);
        for (int32_t number = writer.m_lowest; number <= writer.m_highest; ++number)
            text += QLatin1Char('<') + writer.ByteText(number, 1) + QLatin1Char('>');
        return writer.Result(text);
    }
    const bool names = form == InsertForm::WithNames;
    QString text = profile.MRXMAsciiMode ? kOpening + kLineBreak : QString();
    for (const ParameterListEntry& entry : profile.List) {
        const int32_t number = entry.Number;
        if (profile.MRXMAsciiMode) {
            text += QStringLiteral("!H P %1 ").arg(number) + writer.TextValue(number) + QStringLiteral("<CR><LF>") +
                    (names ? writer.Comment(number) : QString()) + kLineBreak;
            continue;
        }
        if (profile.Parameter(number).NoSet)
            continue;
        text +=
            writer.Binary(number) + (names ? QStringLiteral("\t") : QString()) + writer.Comment(number) + kLineBreak;
    }
    return writer.Result(text);
}

} // namespace ParameterCommands
