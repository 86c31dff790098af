// Feeds parameter set files to their reader: a damaged file gives no sets, and
// every set read is written back and read again unchanged. The same bytes go
// to the reader of the older fixed-table files.
#include "FuzzSupport.h"
#include "status/ParameterSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = fuzz::Bytes(data, size);
    if (const auto older = ParameterSetFile::ReadOlderFile(file))
        fuzz::Require(!older->Used[0] && older->Value[0] == 0);
    const ParameterSetFile::ReadResult read = ParameterSetFile::Read(file);
    if (read.Damage) {
        fuzz::Require(read.File.Sets.isEmpty());
        return 0;
    }
    for (const SetDefinition& set : read.File.Sets) {
        ParameterProfile profile;
        ParameterValueTable values{};
        for (int32_t number = 0; number < ParameterProfile::kParameterCount; ++number)
            if (set.Used[size_t(number)]) {
                profile.List.append({number, QString()});
                values[size_t(number)] = set.Value[size_t(number)];
            }
        const ParameterSetFile::ReadResult again =
            ParameterSetFile::Read(ParameterSetFile::Write(profile, values, set.Description));
        fuzz::Require(!again.Damage && again.File.Header && again.File.Sets.size() == 1);
        const SetDefinition& written = again.File.Sets[0];
        fuzz::Require(written.Used == set.Used && written.Value == set.Value);
    }
    return 0;
}
