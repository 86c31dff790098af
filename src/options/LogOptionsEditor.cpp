#include "options/LogOptionsEditor.h"

#include "comm/clsCommuncationSettings.h"
#include "comm/clsDataLogger.h"
#include "options/OptionsNumbers.h"

#include <array>
#include <variant>

namespace {

// An option kept as notation or a folder: the logger checks the text first.
struct TextOption {
    TextSetting clsCommuncationSettings::*setting;
    int32_t (clsDataLogger::*apply)(const QString&);
    const char* refusal;
};

// An option kept as a whole number in a range. A limit is switched off by 0
// and shows with a leading blank; the hex line width is stored rounded up to
// an even number.
struct NumberOption {
    LongSetting clsCommuncationSettings::*setting;
    int32_t clsDataLogger::*loggerValue;
    int32_t low;
    int32_t high;
    bool limit;
    const char* refusal;
};

struct Option {
    const char* key;
    const char* name;
    const char* description;
    std::variant<TextOption, NumberOption> kind;
};

constexpr const char* kFormatRefusal = "The format specified was invalid. Please check the format.";

const std::array<Option, 10> kOptions{{
    {"LNF", "Log Name Format", "Specifies the format for the log file names in standard Quorvel nomenclature.",
     TextOption{&clsCommuncationSettings::LogNameFormat, &clsDataLogger::SetLogNameFormat, kFormatRefusal}},
    {"DIR", "Log Directory", "Specifies the directory that the Quorvel creates log files in. ",
     TextOption{&clsCommuncationSettings::LogDirectory, &clsDataLogger::SetLogDirectory,
                "The directory specified was invalid. Please try another directory."}},
    {"HLW", "Hex Line Width",
     "When logging format is set to Hex, this specifies how many Hex characters are on a line. The range is 10 to "
     "32768 characters.",
     NumberOption{&clsCommuncationSettings::LogHexLineWidth, &clsDataLogger::HexLineWidth, 10, 32768, false,
                  "The valid range for this value is 10 to 32,768, in steps of 2. Please check your entry."}},
    {"HLS", "Hex Line Separator",
     "Specifies what is placed into the log file after each completed hex line in standard Quorvel nomenclature.",
     TextOption{&clsCommuncationSettings::LogHexLineDelimFormat, &clsDataLogger::SetHexDelimFormat, kFormatRefusal}},
    {"OSF", "Output Start Of Frame",
     "Specifies text that is placed into a log file before each output entry into the log in standard Quorvel "
     "nomenclature.",
     TextOption{&clsCommuncationSettings::LogOutDelimFormat, &clsDataLogger::SetRawModeOutputDelim, kFormatRefusal}},
    {"ISF", "Input Start Of Frame",
     "Specifies text that is placed into a log file before each input entry into the log in standard Quorvel "
     "nomenclature.",
     TextOption{&clsCommuncationSettings::LogInDelimFormat, &clsDataLogger::SetRawModeInputDelim, kFormatRefusal}},
    {"EOF", "End Of Frame",
     "Specifies text that is placed into a log file after each entry into the log in standard Quorvel nomenclature.",
     TextOption{&clsCommuncationSettings::LogEndDelimFormat, &clsDataLogger::SetRawModeRecordDelim, kFormatRefusal}},
    {"FSL", "File Size Limit",
     "Specifies the maximum size each log file can be in bytes. When a file reaches this size, a new file is "
     "created. 0 is disabled, range is 24576 to 67108864 bytes.",
     NumberOption{&clsCommuncationSettings::LogFileSizeLimit, &clsDataLogger::lngMaxLogSize, 24576, 67108864, true,
                  "The valid range for this value is 24,576 to 67,108,864, or zero for disabled. Please check your "
                  "entry."}},
    {"FLL", "File Line Limit",
     "Specifies the maximum number of lines each log file can hold. When a file reaches this count, a new file is "
     "created. 0 is disabled, range is 100 to 1000000 lines.",
     NumberOption{&clsCommuncationSettings::LogLineCountLimit, &clsDataLogger::lngMaxLineCount, 100, 1000000, true,
                  "The valid range for this value is 100 to 1,000,000, or zero for disabled. Please check your "
                  "entry."}},
    {"DSL", "Directory Size Limit",
     "Specifies the maximum size the log directory can be. When the directory reaches this size, the oldest log "
     "file is deleted. 0 is disabled, range is 4194304 to 2147483648 bytes.",
     NumberOption{&clsCommuncationSettings::LogDirSizeLimit, &clsDataLogger::lngMaxDirSize, 4194304, 2147483647, true,
                  "The valid range for this value is 4,194,304 to 2,147,483,648, or zero for disabled. Please check "
                  "your entry."}},
}};

const Option* Find(const QString& key)
{
    for (const Option& option : kOptions) {
        if (key == QLatin1String(option.key))
            return &option;
    }
    return nullptr;
}

// The number a number row takes from the text: only "0" itself, blanks round
// it allowed, means zero, so that an empty or non-numeric text never does;
// none beyond the 32-bit range.
std::optional<int32_t> TypedNumber(const QString& text)
{
    const std::optional<int32_t> n = OptionsNumbers::WholeNumber(text);
    if (n == 0 && text.trimmed() != QLatin1String("0"))
        return -1;
    return n;
}

} // namespace

const QStringList& LogOptionsEditor::ModeItems()
{
    static const QStringList items{QStringLiteral("Logging Disabled"), QStringLiteral("Log Transmit Only"),
                                   QStringLiteral("Log Receive Only"), QStringLiteral("Log Both, Single File"),
                                   QStringLiteral("Log Both, Separate Files")};
    return items;
}

const QStringList& LogOptionsEditor::FormatItems()
{
    static const QStringList items{QStringLiteral("Raw Binary Data"), QStringLiteral("Quorvel SEQ Hex Format"),
                                   QStringLiteral("Quorvel SmartASCII Format")};
    return items;
}

LogOptionsEditor::LogOptionsEditor(clsCommuncationSettings& settings, clsDataLogger& logger)
    : m_settings(settings),
      m_logger(logger)
{
}

QList<LogOptionsEditor::Row> LogOptionsEditor::Rows() const
{
    QList<Row> rows;
    for (const Option& option : kOptions) {
        Row row{QLatin1String(option.key), QLatin1String(option.name), QString(), QLatin1String(option.description),
                QString()};
        if (const auto* text = std::get_if<TextOption>(&option.kind)) {
            const TextSetting& setting = m_settings.*text->setting;
            row.value = setting();
            row.defaultText = setting.DefaultText();
        } else {
            const auto& number = std::get<NumberOption>(option.kind);
            const LongSetting& setting = m_settings.*number.setting;
            const int32_t value = setting();
            row.value = number.limit && value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
            row.defaultText = setting.DefaultText();
        }
        rows.append(row);
    }
    return rows;
}

void LogOptionsEditor::SetMode(int32_t mode)
{
    m_settings.LogMode = mode;
    m_logger.SetMultiFileForLogMode(mode);
}

void LogOptionsEditor::SetFormat(int32_t format)
{
    m_settings.LogFormat = format;
    m_logger.SetLogFormat(m_settings.LogFormat());
}

void LogOptionsEditor::SetLiveFrameMarkers(bool on)
{
    m_settings.LogLiveFrameSep = on ? -1 : 0;
    m_logger.setUpdateDelimitersWithEachLog(on);
}

std::optional<QString> LogOptionsEditor::SetOption(const QString& key, const QString& text)
{
    const Option* option = Find(key);
    if (!option)
        return std::nullopt;
    if (const auto* notation = std::get_if<TextOption>(&option->kind)) {
        if ((m_logger.*notation->apply)(text) != clsDataLogger::LogDone)
            return QString::fromLatin1(notation->refusal);
        m_settings.*notation->setting = text;
        return std::nullopt;
    }
    const auto& number = std::get<NumberOption>(option->kind);
    const std::optional<int32_t> n = TypedNumber(text);
    const bool offered = n && ((number.limit && *n == 0) || (*n >= number.low && *n <= number.high));
    if (!offered)
        return QString::fromLatin1(number.refusal);
    m_settings.*number.setting = number.limit ? *n : (*n + 1) / 2 * 2;
    m_logger.*number.loggerValue = *n;
    return std::nullopt;
}
