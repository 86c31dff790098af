#include "ParameterSetFile.h"

#include "ParameterWire.h"
#include "platform/CodePage1252.h"
#include "printer/FixedParameterFiles.h"
#include "printer/LeadingNumber.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ParameterSetFile {

namespace {

// Where and why a set file cannot be used.
struct Broken {
    QString Reason;
};

class SetFileReader {
public:
    explicit SetFileReader(const QByteArray& file)
    {
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r"));
        m_lines = platform::FromCp1252(file).split(lineEnd);
        // The piece behind the last line end is no line; a text without one still is.
        if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
            m_lines.removeLast();
    }

    Content Read()
    {
        for (m_at = 0; m_at < m_lines.size(); ++m_at) {
            const QString marker = m_lines.at(m_at).trimmed().toUpper();
            if (marker == u"[PARAMETER EXPORT]")
                m_content.Header = true;
            else if (marker == u"[CREATOR VERSION]")
                ++m_at;
            else if (marker == u"[PRINTER NUMBER]")
                m_content.PrinterNumber = Data();
            else if (marker == u"[NAME]")
                m_content.PrinterName = Data();
            else if (marker == u"[END]")
                break;
            else if (marker == u"[SETS]")
                ReadSets();
        }
        return m_content;
    }

    qsizetype LineNumber() const { return std::min(m_at, m_lines.size() - 1) + 1; }

private:
    [[noreturn]] static void Break(const QString& reason) { throw Broken{reason}; }

    QString Data() { return m_at + 1 < m_lines.size() ? m_lines.at(++m_at).trimmed() : QString(); }

    // The next line of a section as its key, trimmed and upper-cased, and its value.
    QString NextKey(QString& value, const QString& section)
    {
        if (++m_at >= m_lines.size())
            Break(QStringLiteral("the file ends inside its ") + section);
        const QString& line = m_lines.at(m_at);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        value = colon < 0 ? QString() : line.mid(colon + 1);
        return (colon < 0 ? line : line.left(colon)).trimmed().toUpper();
    }

    static double Whole(const QString& text) { return std::nearbyint(printer::RadixLeadingValue(text)); }

    void ReadSets()
    {
        std::optional<double> setCount;
        for (;;) {
            QString value;
            const QString key = NextKey(value, QStringLiteral("set section"));
            if (key == u"SETCOUNT") {
                setCount = Whole(value);
            } else if (key == u"[SET START]") {
                if (!setCount)
                    Break(QStringLiteral("a set starts before the set count"));
                if (double(m_content.Sets.size()) >= *setCount)
                    Break(QStringLiteral("there are more sets than the set count"));
                m_content.Sets.append(ReadSet());
            } else if (key == u"[SETS END]") {
                return;
            }
        }
    }

    SetDefinition ReadSet()
    {
        SetDefinition set;
        for (;;) {
            QString value;
            const QString key = NextKey(value, QStringLiteral("set"));
            if (key == u"DESCRIPTION") {
                set.Description = value.trimmed();
            } else if (key == u"COUNT") {
                const double count = Whole(value);
                if (count < 0 || count > double(m_lines.size() - m_at - 1))
                    Break(QStringLiteral("the file holds fewer value lines than its count"));
                for (auto line = int32_t(count); line > 0; --line)
                    ReadValue(set);
            } else if (key == u"[SET END]") {
                return set;
            }
        }
    }

    void ReadValue(SetDefinition& set)
    {
        const QString& line = m_lines.at(++m_at);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            Break(QStringLiteral("a value line has no \"=\""));
        const double number = Whole(line.left(equals));
        if (number < 0 || number >= ParameterProfile::kParameterCount)
            Break(QStringLiteral("a parameter number lies outside 0 to 255"));
        const double value = Whole(line.mid(equals + 1));
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            Break(QStringLiteral("a value does not fit in 32 bits"));
        set.Used.at(size_t(number)) = true;
        set.Value.at(size_t(number)) = int32_t(value);
    }

    QStringList m_lines;
    qsizetype m_at = 0;
    Content m_content;
};

} // namespace

QByteArray Write(const ParameterProfile& profile, const ParameterValueTable& values, const QString& description)
{
    QStringList lines = {QStringLiteral("[Parameter Export]"),
                         QStringLiteral("[CreatorVersion]"),
                         QStringLiteral("%1.%2").arg(QV_VERSION_MAJOR).arg(QV_VERSION_MINOR),
                         QStringLiteral("[Printer Number]"),
                         profile.PrinterNumber,
                         QStringLiteral("[Name]"),
                         profile.ProfileName,
                         QString(),
                         QStringLiteral("[Sets]"),
                         QStringLiteral("SetCount: 1"),
                         QStringLiteral("[Set Start]"),
                         QStringLiteral("Description: ") + description,
                         QStringLiteral("Count: %1").arg(profile.List.size())};
    for (const ParameterListEntry& entry : profile.List)
        lines.append(QString::number(entry.Number) + QLatin1Char('=') +
                     ParameterWire::Decimal(values.at(size_t(entry.Number))));
    lines << QStringLiteral("[Set End]") << QStringLiteral("[Sets End]") << QStringLiteral("[End]");
    return platform::ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

ReadResult Read(const QByteArray& file)
{
    SetFileReader reader(file);
    try {
        return {reader.Read(), std::nullopt};
    } catch (const Broken& broken) {
        return {{}, QStringLiteral("line %1: %2").arg(reader.LineNumber()).arg(broken.Reason)};
    }
}

Verdict Check(const Content& content, const QString& printerNumber)
{
    if (!content.Header)
        return Verdict::NoHeader;
    if (content.Sets.isEmpty())
        return Verdict::NoSets;
    return content.PrinterNumber == printerNumber ? Verdict::Load : Verdict::OtherPrinter;
}

std::optional<SetDefinition> ReadOlderFile(const QByteArray& file)
{
    const qsizetype lineEnd = file.indexOf("\r\n");
    if (lineEnd < 0)
        return std::nullopt;
    const QString name = platform::FromCp1252(file.left(lineEnd));
    FixedParameterTable::Bytes bytes{};
    FixedParameterFiles::Choices choices{};
    if (FixedParameterFiles::ReadSettingsFile(file, name, bytes, choices) != FixedParameterFiles::ReadResult::Read)
        return std::nullopt;
    SetDefinition set;
    set.Description = QStringLiteral("Loaded ") + name + QStringLiteral(" parameter set");
    for (size_t number = 1; number < set.Value.size(); ++number) {
        set.Used.at(number) = true;
        set.Value.at(number) = bytes.at(number);
    }
    return set;
}

QString WithExtension(const QString& fileName)
{
    return fileName.contains(QStringLiteral(".pra"), Qt::CaseInsensitive) ? fileName
                                                                          : fileName + QStringLiteral(".pra");
}

} // namespace ParameterSetFile
