#include "ParameterProfile.h"

#include "printer/LeadingNumber.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where and why a profile text cannot be used.
struct BrokenProfile {
    qsizetype Line;
    QString Rule;
};

class ProfileReader {
public:
    ProfileReader(const QString& text, ParameterProfile& profile)
        : m_lines(text.split(QStringLiteral("\r\n"))),
          m_profile(profile)
    {
    }

    void Read()
    {
        for (m_at = 0; m_at < m_lines.size(); ++m_at) {
            const QString marker = m_lines.at(m_at).trimmed().toUpper();
            if (marker == u"[PRINTER NUMBER]")
                m_profile.PrinterNumber = Data();
            else if (marker == u"[NAME]")
                m_profile.ProfileName = Data();
            else if (marker == u"[OPTIONS]")
                ReadOptions();
            else if (marker == u"[PARAMETERS START]")
                ReadParameters();
            else if (marker == u"[END]")
                return;
            else if (marker == u"[SETS]")
                ReadSets();
        }
    }

private:
    [[noreturn]] void Break(const QString& rule) const { throw BrokenProfile{m_at + 1, rule}; }

    // The next line, trimmed, taken as data whatever it holds.
    QString Data()
    {
        if (m_at + 1 >= m_lines.size())
            Break(QStringLiteral("the text ends where a data line is expected"));
        return m_lines.at(++m_at).trimmed();
    }

    // Moves to the next key line of a block, past blank lines; the key comes
    // back trimmed and upper-cased, the value trimmed.
    QString NextKey(const QString& endMarker, QString& value)
    {
        do {
            if (m_at + 1 >= m_lines.size())
                Break(QStringLiteral("the text ends before ") + endMarker);
            ++m_at;
        } while (m_lines.at(m_at).isEmpty());
        const QString& line = m_lines.at(m_at);
        const qsizetype colon = line.indexOf(u':');
        value = colon < 0 ? QString() : line.mid(colon + 1).trimmed();
        return (colon < 0 ? line : line.left(colon)).trimmed().toUpper();
    }

    // Runs each key line of the block up to its end marker.
    template <typename Each> void Block(const QString& endMarker, Each&& each)
    {
        QString value;
        for (QString key = NextKey(endMarker, value); key != endMarker; key = NextKey(endMarker, value))
            each(key, value);
    }

    // A whole number, halves rounded to the even neighbour, that must lie in the range.
    int32_t Whole(const QString& text, int32_t low, int32_t high, const QString& rule) const
    {
        const double rounded = std::nearbyint(printer::RadixLeadingValue(text));
        if (!(rounded >= low && rounded <= high))
            Break(rule);
        return int32_t(rounded);
    }
    int16_t ParameterNumber(const QString& text) const
    {
        return int16_t(Whole(text, 0, ParameterProfile::kParameterCount - 1,
                             QStringLiteral("the parameter number is not one of 0 to 255")));
    }
    // A count of data line pairs (or lines) that must all follow in the text.
    int32_t Count(const QString& text, int32_t linesEach) const
    {
        const int32_t count = Whole(text, 0, std::numeric_limits<int32_t>::max(),
                                    QStringLiteral("the count is not one of 0 to 2147483647"));
        if (count > (m_lines.size() - 1 - m_at) / linesEach)
            Break(QStringLiteral("the text ends before the data lines that the count announces"));
        return count;
    }

    void ReadOptions()
    {
        Block(QStringLiteral("[END OPTIONS]"), [&](const QString& key, const QString& value) {
            if (key == u"OPTIONMODE" && value.toUpper() == u"MRXMASCII")
                m_profile.MRXMAsciiMode = true;
            else if (key == u"OPTIONMODE" && value.toUpper() == u"PVSSERIES")
                m_profile.PVSSeriesMode = true;
        });
    }

    void EnterCurrent()
    {
        if (m_current >= 0)
            m_profile.List.append({m_current, m_profile.Parameters[size_t(m_current)].Name});
    }

    void ReadParameters()
    {
        m_current = -1;
        Block(QStringLiteral("[PARAMETERS END]"), [&](const QString& key, const QString& value) {
            if (key == u"PARAMETER") {
                const int16_t number = ParameterNumber(value);
                EnterCurrent();
                m_current = number;
                ParameterDefinition& parameter = m_profile.Parameters[size_t(number)];
                parameter.Defined = true;
                parameter.Units = {UnitEntry{}};
                return;
            }
            const bool known = key == u"SYSTEMCHANGE" || key == u"NAME" || key == u"DESCRIPTION" || key == u"DEFAULT" ||
                               key == u"TWOBYTE" || key == u"FOURBYTE" || key == u"NOSET" || key == u"SIGNEDBYTE" ||
                               key == u"[VALUE]" || key == u"[LIST]" || key == u"[BINARY]" || key == u"[16VALUE]";
            if (!known)
                return;
            if (m_current < 0)
                Break(QStringLiteral("the key stands before any PARAMETER line"));
            ReadParameterKey(key, value, m_profile.Parameters[size_t(m_current)]);
        });
        EnterCurrent();
    }

    void ReadParameterKey(const QString& key, const QString& value, ParameterDefinition& parameter)
    {
        if (key == u"SYSTEMCHANGE") {
            const int32_t kind = Whole(value, 0, ParameterProfile::kSystemChangeCount - 1,
                                       QStringLiteral("the system change kind is not one of 0 to 3"));
            m_profile.SystemChangeParameters[size_t(kind)] = m_current;
        } else if (key == u"NAME") {
            parameter.Name = value;
        } else if (key == u"DESCRIPTION") {
            parameter.Description = value;
        } else if (key == u"DEFAULT") {
            const int16_t tab =
                int16_t(QStringList{QStringLiteral("VALUE"), QStringLiteral("LIST"), QStringLiteral("BINARY")}.indexOf(
                    value.toUpper()));
            if (tab >= 0)
                parameter.ViewTab = tab;
        } else if (key == u"TWOBYTE") {
            parameter.IsTwoByte = true;
        } else if (key == u"FOURBYTE") {
            parameter.IsFourByte = true;
        } else if (key == u"NOSET") {
            parameter.NoSet = true;
        } else if (key == u"SIGNEDBYTE") {
            parameter.IsSignedByte = true;
        } else if (key == u"[LIST]") {
            parameter.IsList = true;
            ReadPairs(parameter, false);
        } else if (key == u"[BINARY]") {
            parameter.IsBinary = true;
            ReadPairs(parameter, true);
        } else if (key == u"[VALUE]") {
            ReadValue(parameter, false);
        } else {
            parameter.Is16Bit = true;
            ReadValue(parameter, true);
        }
    }

    void ReadValue(ParameterDefinition& parameter, bool pair)
    {
        Block(pair ? QStringLiteral("[16VALUE END]") : QStringLiteral("[VALUE END]"),
              [&](const QString& key, const QString& value) {
                  if (key == u"VALID") {
                      parameter.ValidRange =
                          QString(value).replace(QStringLiteral("-"), QStringLiteral("..")).replace(u'#', u'-');
                  } else if (key == u"UNITS") {
                      const int32_t count = Count(value, 2);
                      parameter.HasUnits = true;
                      parameter.Units = QList<UnitEntry>(count + 1);
                      for (int32_t k = 1; k <= count; ++k) {
                          parameter.Units[k].UnitName = Data();
                          parameter.Units[k].Factor = printer::RadixLeadingValue(Data());
                          if (parameter.Units[k].Factor == 0 || !std::isfinite(parameter.Units[k].Factor))
                              Break(QStringLiteral("the unit's factor is no number other than 0"));
                      }
                  } else if (pair && key == u"HIGHPARM") {
                      parameter.HighParm = ParameterNumber(value);
                  } else if (pair && key == u"LOWPARM") {
                      parameter.LowParm = ParameterNumber(value);
                  }
              });
    }

    // A value list, or with bits the names of the bits: pairs of data lines after COUNT.
    void ReadPairs(ParameterDefinition& parameter, bool bits)
    {
        Block(bits ? QStringLiteral("[BINARY END]") : QStringLiteral("[LIST END]"),
              [&](const QString& key, const QString& value) {
                  if (key != u"COUNT")
                      return;
                  const int32_t count = Count(value, 2);
                  // The names of the bits take the place of the texts of a list read before them.
                  parameter.ListTexts = QStringList(count + 1);
                  if (!bits)
                      parameter.ListValues = QStringList(count + 1);
                  for (int32_t k = 1; k <= count; ++k) {
                      const QString first = Data();
                      if (bits) {
                          const int32_t bit = Whole(first, 0, 7, QStringLiteral("the bit number is not one of 0 to 7"));
                          parameter.BitNames[size_t(bit)] = Data();
                      } else {
                          parameter.ListValues[k] = QLocale::c().toString(printer::RadixLeadingValue(first), 'g',
                                                                          QLocale::FloatingPointShortest);
                          parameter.ListTexts[k] = Data();
                      }
                  }
              });
    }

    void ReadSets()
    {
        Block(QStringLiteral("[SETS END]"), [&](const QString& key, const QString& value) {
            if (key == u"SETCOUNT") {
                m_setCount = Whole(value, 0, std::numeric_limits<int32_t>::max(),
                                   QStringLiteral("the count is not one of 0 to 2147483647"));
                m_profile.Sets.clear();
            } else if (key == u"[SET START]") {
                if (m_profile.Sets.size() >= m_setCount)
                    Break(QStringLiteral("more sets follow than a SETCOUNT before them announces"));
                m_profile.Sets.append(SetDefinition{});
                ReadSet(m_profile.Sets.last());
            }
        });
    }

    void ReadSet(SetDefinition& set)
    {
        Block(QStringLiteral("[SET END]"), [&](const QString& key, const QString& value) {
            if (key == u"DESCRIPTION") {
                set.Description = value;
            } else if (key == u"COUNT") {
                const int32_t count = Count(value, 1);
                for (int32_t k = 1; k <= count; ++k) {
                    const QString entry = Data();
                    const qsizetype equals = entry.indexOf(u'=');
                    const int16_t number = ParameterNumber(entry.left(equals < 0 ? entry.size() : equals));
                    set.Used[size_t(number)] = true;
                    set.Value[size_t(number)] = Whole(
                        equals < 0 ? QString() : entry.mid(equals + 1), std::numeric_limits<int32_t>::min(),
                        std::numeric_limits<int32_t>::max(), QStringLiteral("the set value does not fit in 32 bits"));
                }
            }
        });
    }

    const QStringList m_lines;
    ParameterProfile& m_profile;
    qsizetype m_at = 0;
    int32_t m_current = -1;
    qsizetype m_setCount = -1;
};

} // namespace

QString ParameterListEntry::Text() const { return QStringLiteral("%1\t").arg(Number, 3, 10, QLatin1Char('0')) + Name; }

std::optional<QString> ParameterProfile::Parse(const QString& text)
{
    ParameterProfile parsed;
    try {
        ProfileReader(text, parsed).Read();
    } catch (const BrokenProfile& broken) {
        return QStringLiteral("The parameter profile of this printer cannot be used. Line %1: %2.")
            .arg(broken.Line)
            .arg(broken.Rule);
    }
    *this = std::move(parsed);
    return std::nullopt;
}

ParameterProfile::Span ParameterProfile::ListSpan() const
{
    Span span;
    for (const ParameterListEntry& entry : List) {
        span.Highest = std::max(span.Highest, entry.Number);
        if (entry.Number != 0)
            span.Lowest = std::min(span.Lowest, entry.Number);
    }
    return span;
}

bool ParameterProfile::Listed(int32_t number) const
{
    return std::any_of(List.cbegin(), List.cend(),
                       [number](const ParameterListEntry& e) { return e.Number == number; });
}

const ParameterDefinition& ParameterProfile::Parameter(int32_t number) const
{
    static const ParameterDefinition none;
    return number >= 0 && number < kParameterCount ? Parameters[size_t(number)] : none;
}
