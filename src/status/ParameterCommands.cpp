#include "ParameterCommands.h"

#include "ParameterWire.h"

#include <cmath>

namespace ParameterCommands {

namespace {

const QString kLineBreak = QStringLiteral("\n");
const QString kOpening = QStringLiteral("!C<CR><LF>");

// Everything the commands of one insert share.
class Writer {
public:
    Writer(const ParameterProfile& profile, const ParameterValueTable& values)
        : m_span(profile.ListSpan()),
          m_profile(profile),
          m_values(values),
          m_digits(int32_t(QString::number(m_span.Highest).size()))
    {
    }

    // The working value as a whole number; a refusal is kept when it does not fit
    // its bytes (one byte takes -128 to 255, a negative one as its two's complement).
    double Whole(int32_t number, int32_t width)
    {
        const double whole = std::nearbyint(m_values.at(size_t(number)));
        if (!ParameterWire::ValueBytes(whole, width) && !m_refused)
            m_refused = QStringLiteral("Parameter %1 (%2) holds %3, which does not fit in %4 byte%5 of its "
                                       "command. Nothing was inserted.")
                            .arg(number)
                            .arg(m_profile.Parameter(number).Name, ParameterWire::Decimal(whole))
                            .arg(width)
                            .arg(width == 1 ? QString() : QStringLiteral("s"));
        return whole;
    }
    // A one-byte value in its command: a negative one as its two's complement.
    QString ByteText(int32_t number, int32_t minimumDigits)
    {
        double whole = Whole(number, 1);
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
    QString TextValue(int32_t number) const
    {
        return ParameterWire::Decimal(std::nearbyint(m_values.at(size_t(number))));
    }
    // "<ESC>&P<nn><value...>": the binary command of a listed parameter, without its comment.
    QString Binary(int32_t number)
    {
        const int32_t width = ParameterWire::Width(m_profile.Parameter(number));
        const QString head = QStringLiteral("<ESC>&P<") + Number(number) + QStringLiteral("><");
        if (width == 1)
            return head + ByteText(number, 3) + QLatin1Char('>');
        return head + ParameterWire::Decimal(Whole(number, width)) + QStringLiteral(" %1>").arg(width);
    }
    ScriptText Result(const QString& text) const
    {
        if (m_refused)
            return {QString(), m_refused};
        return {text, std::nullopt};
    }

    const ParameterProfile::Span m_span;

private:
    const ParameterProfile& m_profile;
    const ParameterValueTable& m_values;
    const int32_t m_digits;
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
        const auto [lowest, highest] = writer.m_span;
        QString text = QStringLiteral("<ESC>&P<0><%1><%2>").arg(lowest).arg(highest);
        for (int32_t number = lowest; number <= highest; ++number)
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
