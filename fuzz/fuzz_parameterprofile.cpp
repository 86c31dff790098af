// Feeds parameter profile texts to their parser and checks that a refused text
// changes nothing and an accepted one keeps every number inside its table.
#include "FuzzSupport.h"
#include "platform/CodePage1252.h"
#include "status/ParameterProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = platform::FromCp1252(fuzz::Bytes(data, size));
    ParameterProfile profile;
    profile.ProfileName = QStringLiteral("before");
    if (profile.Parse(text)) {
        fuzz::Require(profile.ProfileName == QStringLiteral("before") && profile.List.isEmpty());
        return 0;
    }
    for (const ParameterListEntry& entry : profile.List)
        fuzz::Require(entry.Number >= 0 && entry.Number < ParameterProfile::kParameterCount &&
                      profile.Parameters[size_t(entry.Number)].Defined);
    for (const int32_t number : profile.SystemChangeParameters)
        fuzz::Require(number >= 0 && number < ParameterProfile::kParameterCount);
    for (const ParameterDefinition& parameter : profile.Parameters) {
        fuzz::Require(parameter.HighParm >= 0 && parameter.HighParm < ParameterProfile::kParameterCount);
        fuzz::Require(parameter.LowParm >= 0 && parameter.LowParm < ParameterProfile::kParameterCount);
        fuzz::Require(parameter.ViewTab >= -1 && parameter.ViewTab <= 2);
        for (qsizetype unit = 1; unit < parameter.Units.size(); ++unit)
            fuzz::Require(parameter.Units[unit].Factor != 0);
    }
    // The same text reads the same way twice.
    ParameterProfile again;
    fuzz::Require(!again.Parse(text) && again.List.size() == profile.List.size() &&
                  again.Sets.size() == profile.Sets.size());
    return 0;
}
