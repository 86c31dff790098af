// Feeds fixed-table parameter settings files to their reader, under the name of
// their own first line and under another.
#include "FuzzSupport.h"
#include "platform/CodePage1252.h"
#include "printer/FixedParameterFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = fuzz::Bytes(data, size);
    const QByteArray firstLine = file.left(file.indexOf("\r\n"));
    const QString name = platform::FromCp1252(firstLine);
    FixedParameterTable::Bytes values{};
    FixedParameterFiles::Choices choices{};
    values[1] = 7;
    choices[1] = 9;
    // Another printer's name never reads.
    fuzz::Require(FixedParameterFiles::ReadSettingsFile(file, name + QLatin1Char('x'), values, choices) !=
                  FixedParameterFiles::ReadResult::Read);
    const auto result = FixedParameterFiles::ReadSettingsFile(file, name, values, choices);
    if (result != FixedParameterFiles::ReadResult::Read) {
        // A file that is not read changes nothing.
        fuzz::Require(values[1] == 7 && choices[1] == 9);
        return 0;
    }
    for (size_t number = 1; number < choices.size(); ++number)
        fuzz::Require(choices[number] >= -1 && choices[number] <= 254);
    // A file that was read is written back byte for byte when its name survives the code page.
    if (platform::ToCp1252(name) == firstLine)
        fuzz::Require(FixedParameterFiles::SettingsFile(name, values, choices) == file);
    return 0;
}
