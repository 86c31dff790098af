// Construction, the registrations and the file dialogs of clsSaveLoadManager.
#include "clsSaveLoadManager.h"

#include "core/FileFunctions.h"
#include "core/PickFromList.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "core/clsUtititles.h"
#include "documents/SaveLoadForm.h"
#include "documents/WorkspaceArea.h"
#include "documents/clsPRNSaveLoad.h"
#include "documents/clsQVCSaveLoad.h"
#include "documents/clsQVFSaveLoad.h"
#include "documents/clsQVXSaveLoad.h"
#include "documents/clsQWXSaveLoad.h"
#include "documents/clsTXTSaveLoad.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr std::array<int32_t, 6> kBits = {CapabilitySave,   CapabilityOpen,          CapabilityImport,
                                          CapabilityExport, CapabilityOpenWorkspace, CapabilitySaveWorkspace};

int32_t BitIndex(int32_t bit)
{
    for (size_t i = 0; i < kBits.size(); ++i)
        if (kBits[i] == bit)
            return int32_t(i);
    return 0;
}

// The settings store, when the program's settings are there.
clsSettings* Settings() { return Globals() ? Globals()->objSettings.get() : nullptr; }

QString Documents() { return platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL); }

QString Stored(const char* key, const QString& fallback)
{
    return Settings()->objSaverLoader->GS(QString::fromLatin1(key), fallback);
}

void Store(const char* key, const QString& value) { Settings()->objSaverLoader->SS(QString::fromLatin1(key), value); }

qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

// A name that ends in a dot or in an extension of one to three characters keeps it.
bool HasExtension(const QString& name)
{
    for (qsizetype length = 1; length <= 4; ++length)
        if (name.size() >= length && name[name.size() - length] == QLatin1Char('.'))
            return true;
    return false;
}

} // namespace

clsSaveLoadManager::clsSaveLoadManager() : clsSaveLoadManager(nullptr) {}

clsSaveLoadManager::clsSaveLoadManager(std::unique_ptr<clsISaveLoad> testSlipImport)
{
    Collection(CapabilitySave).Mate = &Collection(CapabilityOpen);
    Collection(CapabilityOpen).Mate = &Collection(CapabilitySave);
    Collection(CapabilityImport).Mate = &Collection(CapabilityExport);
    Collection(CapabilityExport).Mate = &Collection(CapabilityImport);
    Collection(CapabilityOpenWorkspace).Mate = &Collection(CapabilitySaveWorkspace);
    Collection(CapabilitySaveWorkspace).Mate = &Collection(CapabilityOpenWorkspace);

    m_processors.push_back(std::make_unique<clsQVCSaveLoad>());
    m_processors.push_back(std::make_unique<clsQVFSaveLoad>());
    m_processors.push_back(std::make_unique<clsPRNSaveLoad>());
    m_processors.push_back(std::make_unique<clsTXTSaveLoad>());
    // The test-slip import registers between the text import and the XML formats.
    if (testSlipImport)
        m_processors.push_back(std::move(testSlipImport));
    m_processors.push_back(std::make_unique<clsQVXSaveLoad>());
    m_processors.push_back(std::make_unique<clsQWXSaveLoad>());
    for (const std::unique_ptr<clsISaveLoad>& processor : m_processors) {
        for (const int32_t bit : kBits)
            processor->Register(bit, Collection(bit));
        processor->SetMyManager(this);
    }

    Collection(CapabilitySave).Description = QStringLiteral("Save Quorvel Data File");
    Collection(CapabilityOpen).Description = QStringLiteral("Open Quorvel Data File");
    Collection(CapabilityImport).Description = QStringLiteral("Import File into Quorvel Data File");
    Collection(CapabilityExport).Description = QStringLiteral("Export File from Quorvel Data File");
    Collection(CapabilityOpenWorkspace).Description = QStringLiteral("Open Quorvel Workspace");
    Collection(CapabilitySaveWorkspace).Description = QStringLiteral("Save Quorvel Workspace");
}

clsSaveLoadManager::~clsSaveLoadManager() = default;

clsSaveLoadCollection& clsSaveLoadManager::Collection(int32_t bit) { return m_collections[size_t(BitIndex(bit))]; }

QList<platform::FileDialogFilter> clsSaveLoadManager::BuildFilterString(clsSaveLoadCollection& collection,
                                                                        SaveLoadForm* form)
{
    QList<platform::FileDialogFilter> entries;
    for (const SaveLoadRegistration& registration : collection) {
        QString reason;
        if (form && !registration->objProcessor->ValidateSaveability(*form, reason))
            continue;
        qsizetype k = 0;
        while (k < entries.size() && entries[k].description != registration->strDescription)
            ++k;
        if (k < entries.size())
            entries[k].patterns += QLatin1Char(';') + registration->strFilter;
        else
            entries.append({registration->strDescription, registration->strFilter});
        registration->lngDiaIdx = int32_t(k + 1);
    }
    return entries;
}

QList<SaveLoadRegistration> clsSaveLoadManager::FilterByDialogIndex(clsSaveLoadCollection& collection, int32_t index)
{
    if (index == -1)
        return collection.Items();
    QList<SaveLoadRegistration> chosen;
    for (const SaveLoadRegistration& registration : collection) {
        if (registration->lngDiaIdx == index) {
            registration->lngDiaIdx = -1;
            chosen.append(registration);
        }
    }
    return chosen;
}

SaveLoadRegistration clsSaveLoadManager::FindByDialogIndex(clsSaveLoadCollection& collection, int32_t index)
{
    SaveLoadRegistration found;
    for (const SaveLoadRegistration& registration : collection) {
        if (registration->lngDiaIdx == index)
            found = registration;
        registration->lngDiaIdx = -1;
    }
    return found;
}

SaveLoadRegistration clsSaveLoadManager::FindMateRegistration(const clsSaveLoadCollection& collection,
                                                              const SaveLoadRegistration& registration, int32_t bits)
{
    if (!registration)
        return {};
    for (const SaveLoadRegistration& candidate : collection)
        if (candidate->strFormatID == registration->strFormatID && (candidate->enuFlags & bits))
            return candidate;
    return {};
}

int32_t clsSaveLoadManager::ShowSaveDialog(SaveLoadForm& form, clsSaveLoadCollection& collection,
                                           const SaveLoadRegistration& current, int32_t bit)
{
    const bool exporting = bit == CapabilityExport;
    return RunSaveDialog({&form, exporting ? form.ExportName() : form.Filename(),
                          exporting ? form.Filename() : form.ExportName(),
                          [&form](const QString& name, const SaveLoadRegistration& registration) {
                              return registration->objProcessor->GrantNameAndSaveObject(name, form, registration);
                          }},
                         collection, current, bit);
}

int32_t clsSaveLoadManager::ShowWorkspaceSaveDialog(WorkspaceArea& area, const SaveLoadRegistration& current)
{
    return RunSaveDialog({nullptr, area.Filename(), QString(),
                          [&area](const QString& name, const SaveLoadRegistration& registration) {
                              return registration->objProcessor->GrantNameAndSaveObject(name, area, registration);
                          }},
                         Collection(CapabilitySaveWorkspace), current, CapabilitySaveWorkspace);
}

int32_t clsSaveLoadManager::RunSaveDialog(const SaveDialogTarget& target, clsSaveLoadCollection& collection,
                                          const SaveLoadRegistration& current, int32_t bit)
{
    platform::FileDialogRequest request;
    request.title = collection.Description;
    request.filters = BuildFilterString(collection, target.form);
    if (Settings()) {
        if (bit == CapabilitySave) {
            request.initialFolder = Settings()->LastSavePath();
        } else if (bit == CapabilityExport) {
            request.initialFolder = Stored("LastExportFile", Documents());
            request.filterIndex = Stored("LastExportFilterIndex", QStringLiteral("1")).toInt();
        } else if (bit == CapabilitySaveWorkspace) {
            request.initialFolder = Stored("LastWorkspaceSaveFile", Documents());
        }
    }
    if (current && current->lngDiaIdx != -1)
        request.filterIndex = current->lngDiaIdx;

    const QString& source = target.source;
    const QString name = source.mid(LastSeparator(source) + 1);
    if (!name.isEmpty()) {
        if (LastSeparator(source) >= 0)
            request.initialFolder = source.left(LastSeparator(source) + 1);
        request.proposedName = name;
    } else {
        const QString other = mdlFileFunctions::RemovePath(target.other);
        QString proposed = Globals() && Globals()->Utilities ? Globals()->Utilities->RemoveEXT(other)
                                                             : QFileInfo(other).completeBaseName();
        if (!proposed.isEmpty()) {
            for (const SaveLoadRegistration& registration : collection)
                if (registration->lngDiaIdx == request.filterIndex) {
                    proposed += registration->strFilter.mid(1);
                    break;
                }
        }
        const QFileInfo existing(QDir(request.initialFolder).filePath(proposed));
        request.proposedName = existing.exists() && !existing.isDir() ? QString() : proposed;
    }

    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted)
        return SaveLoadCancelled;
    const SaveLoadRegistration registration = FindByDialogIndex(collection, answer.filterIndex);
    if (!registration)
        return SaveLoadCancelled;
    QString chosen = answer.fileName;
    const QString extension = registration->strFilter.right(4);
    if (chosen.right(4).toUpper() != extension.toUpper() && !HasExtension(chosen))
        chosen += extension;
    const int32_t result = target.grant(chosen, registration);
    if (Settings()) {
        if (bit == CapabilitySave) {
            Settings()->LastSavePath = chosen;
        } else if (bit == CapabilityExport) {
            Store("LastExportFile", chosen);
            Store("LastExportFilterIndex", QString::number(answer.filterIndex));
        } else if (bit == CapabilitySaveWorkspace) {
            Store("LastWorkspaceSaveFile", chosen);
        }
    }
    return result;
}

int32_t clsSaveLoadManager::ShowOpenDialog(QString& fileName, QList<SaveLoadRegistration>& registrations,
                                           clsSaveLoadCollection& collection, int32_t bit)
{
    platform::FileDialogRequest request;
    request.title = collection.Description;
    request.filters = BuildFilterString(collection, nullptr);
    if (Settings()) {
        if (bit == CapabilityOpen) {
            request.initialFolder = Settings()->LastOpenPath();
        } else if (bit == CapabilityImport) {
            request.initialFolder = Stored("LastImportFile", Documents());
            request.filterIndex = Stored("LastImportFilterIndex", QStringLiteral("1")).toInt();
        } else if (bit == CapabilityOpenWorkspace) {
            // Workspaces are opened where the last one was kept.
            request.initialFolder = Stored("LastWorkspaceSaveFile", Documents());
        }
    }
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(request);
    if (!answer.accepted)
        return SaveLoadCancelled;
    fileName = answer.fileName;
    if (Settings()) {
        if (bit == CapabilityOpen) {
            Settings()->LastOpenPath = fileName;
        } else if (bit == CapabilityImport) {
            Store("LastImportFile", fileName);
            Store("LastImportFilterIndex", QString::number(answer.filterIndex));
        } else if (bit == CapabilityOpenWorkspace) {
            Store("LastWorkspaceSaveFile", fileName);
        }
    }
    registrations = FilterByDialogIndex(collection, answer.filterIndex);
    return SaveLoadDone;
}

int32_t clsSaveLoadManager::PickImportFormat(const QString& prompt, const QString& caption,
                                             SaveLoadRegistration& registration)
{
    clsSaveLoadCollection& collection = Collection(CapabilityImport);
    mdlGeneral::PickListRequest request;
    for (const platform::FileDialogFilter& entry : BuildFilterString(collection, nullptr))
        request.Items << entry.DisplayText();
    request.PreselectedIndex = Settings() ? Stored("ImportPickFromListDefault", QStringLiteral("1")).toInt() : 1;
    request.Prompt = prompt;
    request.Caption = caption;
    request.ShowCancel = true;
    request.ShowCancelAll = true;
    const int32_t line = mdlGeneral::PickFromList(request);
    registration.reset();
    if (line >= 0 && line < request.Items.size()) {
        if (Settings())
            Store("ImportPickFromListDefault", QString::number(line));
        registration = FindByDialogIndex(collection, line + 1);
    }
    return line;
}

void clsSaveLoadManager::CopyProcessorError(const clsISaveLoad& processor)
{
    m_lastError = processor.LastError();
    m_lastErrorDesc = processor.LastErrorDesc();
}
