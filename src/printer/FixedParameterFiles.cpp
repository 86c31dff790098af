#include "FixedParameterFiles.h"

#include "platform/CodePage1252.h"

#include <QRegularExpression>

using namespace FixedParameterTable;

namespace FixedParameterFiles {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// A choice is kept plus one in a byte: 255 (no list holds it) is kept as none.
bool StorableChoice(int16_t choice) { return choice >= 0 && choice <= 254; }

} // namespace

QByteArray ParameterBlock(const Bytes& values, int32_t count, bool newFirmware)
{
    QByteArray block = QByteArrayLiteral("\x1b&");
    block.append(char(newFirmware ? 7 : 2));
    for (int32_t number = 1; number <= count; ++number)
        block.append(char(values[size_t(number)]));
    return block;
}

QString ScriptCommand(const Bytes& values, int32_t count)
{
    QString command = QStringLiteral("<ESC>&<2>");
    for (int32_t number = 1; number <= count; ++number)
        command += QLatin1Char('<') + QString::number(values[size_t(number)]) + QLatin1Char('>');
    return command;
}

QByteArray SettingsFile(const QString& printerName, const Bytes& values, const Choices& choices)
{
    QByteArray file = platform::ToCp1252(printerName) + kLineEnd;
    for (int32_t number = 1; number <= kValueCount; ++number) {
        const int16_t choice = choices[size_t(number)];
        file.append(char(values[size_t(number)]));
        file.append(char(StorableChoice(choice) ? choice + 1 : 0));
    }
    return file;
}

ReadResult ReadSettingsFile(const QByteArray& file, const QString& printerName, Bytes& values, Choices& choices)
{
    const qsizetype lineEnd = file.indexOf(kLineEnd);
    if (lineEnd < 0 || platform::FromCp1252(file.left(lineEnd)) != printerName)
        return ReadResult::OtherPrinter;
    const qsizetype start = lineEnd + kLineEnd.size();
    if (file.size() != start + 2 * kValueCount)
        return ReadResult::Damaged;
    Bytes readValues{};
    Choices readChoices{};
    readChoices[0] = -1;
    for (int32_t number = 1; number <= kValueCount; ++number) {
        const qsizetype at = start + 2 * (number - 1);
        readValues[size_t(number)] = uint8_t(file.at(at));
        readChoices[size_t(number)] = int16_t(uint8_t(file.at(at + 1))) - 1;
    }
    values = readValues;
    choices = readChoices;
    return ReadResult::Read;
}

std::optional<QString> BatchPortName(const QString& transmitPort)
{
    // Only the name reaches a command file; the description is never used.
    static const QRegularExpression stored(QStringLiteral("^((?:COM|LPT)[0-9]+)(?::(?: \\([^\\r\\n]*\\))?)?$"));
    const QRegularExpressionMatch match = stored.match(transmitPort);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

bool IsBatchPort(const QString& transmitPort) { return BatchPortName(transmitPort).has_value(); }

QByteArray BatchLine(const QString& transmitPort)
{
    const std::optional<QString> port = BatchPortName(transmitPort);
    if (!port)
        return {};
    return QByteArrayLiteral("copy /B data.dat ") + port->toLatin1() + ':';
}

} // namespace FixedParameterFiles
