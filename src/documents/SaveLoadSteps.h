#pragma once
// Steps the save/load manager's flows share.

#include "core/FileFunctions.h"
#include "documents/clsISaveLoad.h"

namespace SaveLoadSteps {

inline QString NamePart(const QString& path) { return mdlFileFunctions::RemovePath(path); }

// Tries the registrations in order until one reads the file as its format;
// tried is the last one asked.
template <typename Operation>
int32_t FirstReader(const QList<SaveLoadRegistration>& registrations, SaveLoadRegistration& tried, bool setFormat,
                    Operation&& operation)
{
    int32_t result = SaveLoadNotThisFormat;
    for (const SaveLoadRegistration& registration : registrations) {
        tried = registration;
        if (setFormat)
            registration->objProcessor->SetFormat(registration);
        result = operation(*registration->objProcessor);
        if (result != SaveLoadNotThisFormat)
            break;
    }
    return result;
}

} // namespace SaveLoadSteps
