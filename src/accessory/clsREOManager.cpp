#include "accessory/clsREOManager.h"

#include "accessory/AccessoryResults.h"
#include "accessory/AccessoryWindow.h"
#include "accessory/clsPragmaData.h"
#include "accessory/clsREOObject.h"
#include "accessory/clsREOPortAliasObject.h"
#include "accessory/clsREOUtilibarObject.h"
#include "core/RaisedError.h"
#include "core/mdlAccessCheck.h"
#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("clsREOManager");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

[[noreturn]] void RaiseMissingKey()
{
    throw RaisedError(RuntimeError::InvalidProcedureCall, kSource,
                      QStringLiteral("Invalid procedure call or argument"));
}

QString FileNamePartOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

} // namespace

std::shared_ptr<clsREOObject> clsREOFactory::CreateClass() const
{
    switch (m_type) {
    case UtilibarButton:
        return std::make_shared<clsREOUtilibarObject>();
    case PortAlias:
        return std::make_shared<clsREOPortAliasObject>();
    default:
        return nullptr;
    }
}

clsREOManagerEntry::clsREOManagerEntry() = default;

clsREOManagerEntry::~clsREOManagerEntry() { objFolderWatcher.StopWatch(); }

void clsREOManagerEntry::SetStrGroupKey(const QString& key)
{
    m_groupKey = key;
    objFolderWatcher.SetGroupKey(key);
}

void clsREOManagerEntry::SetStrStoragePath(const QString& path)
{
    m_storagePath = path;
    objFolderWatcher.StopWatch();
    objFolderWatcher.StartWatch(path);
}

void clsREOManagerEntry::SetObjREOFactory(const clsREOFactory& factory)
{
    m_factory = std::make_unique<clsREOFactory>(factory);
    objReferenceREOObject = m_factory->CreateClass();
}

clsREOManager::clsREOManager(AccessoryWindows& windows) : m_windows(windows) {}

clsREOManager::~clsREOManager()
{
    // The windows outlive the manager in the widget tree; they must not keep
    // objects that point back at it.
    for (const auto& entry : std::as_const(m_entries))
        for (const auto& [key, object] : std::as_const(entry->objCollectionOfObjects))
            if (AccessoryWindow* window = object->EditForm())
                window->SetREO_Object(nullptr);
}

int32_t clsREOManager::ShowButtonSetup(AccessoryWindow& window)
{
    return m_buttonSetup ? m_buttonSetup(window) : int32_t(AccessoryResult::Canceled);
}

clsREOManagerEntry& clsREOManager::Entry(const QString& strGroupKey) const
{
    for (const auto& entry : m_entries)
        if (entry->strGroupKey() == strGroupKey)
            return *entry;
    RaiseMissingKey();
}

clsREOManagerEntry* clsREOManager::EntryOfFile(const QString& path) const
{
    for (const auto& entry : m_entries)
        if (path.startsWith(entry->strStoragePath() + QLatin1Char('/')))
            return entry.get();
    return nullptr;
}

std::shared_ptr<clsREOObject> clsREOManager::ObjectOfFile(const clsREOManagerEntry& entry, const QString& path)
{
    for (const auto& [key, object] : entry.objCollectionOfObjects)
        if (object->EditForm()->Filename() == path)
            return object;
    return nullptr;
}

bool clsREOManager::IsScriptFile(const QString& name)
{
    return name.endsWith(QStringLiteral(".qvc"), Qt::CaseInsensitive);
}

void clsREOManager::Register(const QString& strGroupKey, const QString& strStoragePath,
                             const clsREOFactory& objREOFactory, UtilityBar* objControlObject)
{
    for (const auto& entry : std::as_const(m_entries))
        if (entry->strGroupKey() == strGroupKey)
            throw RaisedError(
                457, kSource,
                QStringLiteral("The specified key is already associated with a previously registered REO."));
    if (!QDir().mkpath(strStoragePath))
        throw RaisedError(RuntimeError::PathFileAccessError, kSource,
                          QStringLiteral("Path/File access error: '%1'").arg(strStoragePath));
    auto entry = std::make_shared<clsREOManagerEntry>();
    entry->SetStrGroupKey(strGroupKey);
    entry->SetStrStoragePath(strStoragePath);
    entry->SetObjREOFactory(objREOFactory);
    entry->objControlObject = objControlObject;
    entry->objFolderWatcher.SetNotifyHandler(this);
    m_entries.append(std::move(entry));
}

int32_t clsREOManager::LoadFolder(const QString& strGroupKey)
{
    const clsREOManagerEntry& entry = Entry(strGroupKey);
    const QString path = entry.strStoragePath();
    if (!QFileInfo(path).isDir())
        return 0;
    if (mdlAccessCheck::GetFolderAccess(path, mdlAccessCheck::FILE_READ_WRITE) != mdlAccessCheck::FILE_READ_WRITE) {
        platform::MsgBox(QStringLiteral("Quorvel does not have read and write access to the REO Objects stored at '") +
                             path + QStringLiteral("' which represent ") +
                             entry.objReferenceREOObject->GetVerb(clsREOObject::VerbPluralLower) +
                             QStringLiteral(". Quorvel will not be able to load this REO item type and attempts to "
                                            "create new ones may fail."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return AccessoryResult::AccessDenied;
    }
    DIR* listing = ::opendir(QFile::encodeName(path).constData());
    if (!listing) {
        const int32_t error = platform::WinErrorFromErrno(errno);
        platform::MsgBox(QStringLiteral("Quorvel could not index the files stored at '") + path +
                         QStringLiteral(" because the following error occurred: ") + platform::SystemErrorText(error));
        return AccessoryResult::WindowsError;
    }
    ::closedir(listing);
    // The subfolders too, as the folder's watch sees them.
    QStringList files;
    QDirIterator found(path, {QStringLiteral("*.qvc")}, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(found.next());
    files.sort();
    for (const QString& file : std::as_const(files))
        LoadFile(strGroupKey, file, nullptr);
    return 0;
}

AccessoryWindow* clsREOManager::LoadFile(const QString& strGroupKey, const QString& strFileName,
                                         AccessoryWindow* frmOldForm)
{
    const clsREOManagerEntry& entry = Entry(strGroupKey);
    if (!frmOldForm)
        if (const std::shared_ptr<clsREOObject> loaded = ObjectOfFile(entry, strFileName))
            return loaded->EditForm();
    AccessoryWindow* window = nullptr;
    QString errorText;
    if (m_windows.OpenDirect(strFileName, window, errorText) != 0 || !window) {
        const std::shared_ptr<clsREOObject> words = entry.objREOFactory().CreateClass();
        platform::MsgBox(QStringLiteral("A ") + words->GetVerb(clsREOObject::VerbSingularLower) +
                             QStringLiteral(" could not be created from the file ") + FileNamePartOf(strFileName) +
                             QStringLiteral(" because the following error occurred:") + errorText +
                             QStringLiteral(". This file will be skipped."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Quorvel ") + words->GetVerb(clsREOObject::VerbTitleNoun) +
                             QStringLiteral(" Creation Error"));
        return nullptr;
    }
    if (!frmOldForm)
        CreateNewIndirect(strGroupKey, *window);
    else
        MigrateREOObject(*frmOldForm, *window, strGroupKey);
    return window;
}

int32_t clsREOManager::SaveScript(AccessoryWindow& window) { return m_windows.SaveCollection(window); }

void clsREOManager::TakeBack(AccessoryWindow& window) { m_windows.TakeBack(window); }

bool clsREOManager::SplitOff(AccessoryWindow& window)
{
    const std::shared_ptr<clsREOObject> object = window.REO_Object();
    if (!object)
        return true;
    AccessoryWindow* copy = nullptr;
    QString errorText;
    if (m_windows.OpenDirect(window.Filename(), copy, errorText) != 0 || !copy)
        return false;
    MigrateREOObject(window, *copy, object->GroupKey());
    return true;
}

void clsREOManager::CreateNewIndirect(const QString& strGroupKey, AccessoryWindow& frmform)
{
    clsREOManagerEntry& entry = Entry(strGroupKey);
    const std::shared_ptr<clsREOObject> object = entry.objREOFactory().CreateClass();
    object->SetControlObject(entry.objControlObject);
    object->SetManager(this);
    object->SetPragmaData(&frmform.PragmaObject());
    object->SetEditForm(&frmform);
    object->SetGroupKey(strGroupKey);
    frmform.SetREO_Object(object);
    object->Create();
    entry.objCollectionOfObjects.append({frmform.GUID(), object});
    frmform.PragmaObject().ForceNotify();
    frmform.RefreshPragma(true);
}

AccessoryWindow* clsREOManager::CreateNewDirect(const QString& strGroupKey)
{
    AccessoryWindow* window = m_windows.NewWindow();
    CreateNewIndirect(strGroupKey, *window);
    return window;
}

void clsREOManager::MigrateREOObject(AccessoryWindow& frmSrcForm, AccessoryWindow& frmDstForm,
                                     const QString& strNewGroupKey)
{
    std::shared_ptr<clsREOObject> object = frmSrcForm.REO_Object();
    if (!object)
        return;
    clsREOManagerEntry& newEntry = Entry(strNewGroupKey);
    clsREOManagerEntry& oldEntry = Entry(object->GroupKey());
    const bool changesKind = &newEntry != &oldEntry;
    if (changesKind)
        object->DELETE();
    else
        object->BeforeMirgrate();
    // A script that changes kind becomes an object of its new kind: a button
    // object has no place among port aliases.
    if (changesKind)
        object = newEntry.objREOFactory().CreateClass();
    frmSrcForm.SetREO_Object(nullptr);
    oldEntry.objCollectionOfObjects.removeIf([&](const auto& item) { return item.first == frmSrcForm.GUID(); });
    object->SetControlObject(newEntry.objControlObject);
    object->SetManager(this);
    object->SetPragmaData(&frmDstForm.PragmaObject());
    object->SetEditForm(&frmDstForm);
    object->SetGroupKey(strNewGroupKey);
    frmDstForm.SetREO_Object(object);
    if (changesKind)
        object->Create();
    else
        object->AfterMirgrate();
    newEntry.objCollectionOfObjects.append({frmDstForm.GUID(), object});
    frmDstForm.RefreshPragma(true);
}

QList<std::shared_ptr<clsREOObject>> clsREOManager::OrderedList(const QString& strGroupKey)
{
    QList<std::shared_ptr<clsREOObject>> list;
    for (const auto& [key, object] : std::as_const(Entry(strGroupKey).objCollectionOfObjects))
        list.append(object);
    // A heap sort: objects of equal Order come out in the order it leaves them,
    // which is the order people have always seen them in.
    QList<double> orders;
    for (const auto& object : std::as_const(list))
        orders.append(object->Order());
    const auto swap = [&](qsizetype a, qsizetype b) {
        list.swapItemsAt(a, b);
        orders.swapItemsAt(a, b);
    };
    const auto siftDown = [&](qsizetype i, qsizetype h) {
        for (;;) {
            qsizetype c = 2 * i + 1;
            if (c > h)
                return;
            if (c < h && orders[c + 1] > orders[c])
                ++c;
            if (orders[i] > orders[c])
                return;
            swap(i, c);
            i = c;
        }
    };
    const qsizetype hi = list.size() - 1;
    for (qsizetype i = hi / 2; i >= 0; --i)
        siftDown(i, hi);
    for (qsizetype j = hi; j >= 1; --j) {
        swap(0, j);
        siftDown(0, j - 1);
    }
    return list;
}

int32_t clsREOManager::ObjectCount(const QString& strGroupKey)
{
    return int32_t(Entry(strGroupKey).objCollectionOfObjects.size());
}

AccessoryWindow* clsREOManager::KeyToForm(const QString& strGroupKey, const QString& strSpecificElementKey)
{
    for (const auto& [key, object] : std::as_const(Entry(strGroupKey).objCollectionOfObjects))
        if (key == strSpecificElementKey)
            return object->EditForm();
    RaiseMissingKey();
}

int32_t clsREOManager::DeleteByForm(AccessoryWindow* frmform)
{
    if (!frmform || !frmform->REO_Object())
        return AccessoryResult::InvalidConfigurationOption;
    const std::shared_ptr<clsREOObject> bound = frmform->REO_Object();
    clsREOManagerEntry& entry = Entry(bound->GroupKey());
    const QString key = bound->EditForm()->GUID();
    for (const auto& [itemKey, object] : std::as_const(entry.objCollectionOfObjects))
        if (itemKey == key) {
            object->DELETE();
            break;
        }
    entry.objCollectionOfObjects.removeIf([&](const auto& item) { return item.first == key; });
    frmform->SetREO_Object(nullptr);
    return 0;
}

int32_t clsREOManager::CloseObjectOfFile(clsREOManagerEntry* entry, const QString& path)
{
    const std::shared_ptr<clsREOObject> object = entry ? ObjectOfFile(*entry, path) : nullptr;
    if (!object)
        return AccessoryResult::InvalidKey;
    AccessoryWindow* window = object->EditForm();
    const int32_t result = DeleteByForm(window);
    window->Unload();
    return result;
}

int32_t clsREOManager::DeleteByFileName(const QString& strFileNameWithPath)
{
    if (const int32_t result = CloseObjectOfFile(EntryOfFile(strFileNameWithPath), strFileNameWithPath); result != 0)
        return result;
    if (::unlink(QFile::encodeName(strFileNameWithPath).constData()) == 0)
        return 0;
    switch (platform::WinErrorFromErrno(errno)) {
    case platform::ERROR_FILE_NOT_FOUND:
    case platform::ERROR_PATH_NOT_FOUND:
        return AccessoryResult::FileNotFound;
    case platform::ERROR_ACCESS_DENIED:
        return AccessoryResult::AccessDenied;
    default:
        return AccessoryResult::WindowsError;
    }
}

void clsREOManager::FolderChanged(const QString& strGroupKey, const QString& strFolderName, const QString& strFileName,
                                  int32_t enuAction)
{
    const QString path = strFolderName + QLatin1Char('/') + strFileName;
    clsREOManagerEntry& entry = Entry(strGroupKey);
    switch (enuAction) {
    case platform::FolderChange::Overflow:
        Resynchronise(entry);
        break;
    case platform::FolderChange::Added:
        // Files that are not scripts (the temporary files of a copy or an
        // atomic save among them) are left alone.
        if (IsScriptFile(strFileName))
            LoadFile(strGroupKey, path, nullptr);
        break;
    case platform::FolderChange::Modified:
        if (const std::shared_ptr<clsREOObject> object = ObjectOfFile(entry, path))
            Reload(strGroupKey, *object->EditForm());
        else if (IsScriptFile(strFileName))
            LoadFile(strGroupKey, path, nullptr);
        break;
    case platform::FolderChange::Removed:
        static_cast<void>(CloseObjectOfFile(&entry, path));
        break;
    case platform::FolderChange::RenamedFrom:
        m_pendingRename = path;
        break;
    case platform::FolderChange::RenamedTo:
        if (const std::shared_ptr<clsREOObject> object = ObjectOfFile(entry, m_pendingRename)) {
            object->EditForm()->SetFilename(path);
            m_pendingRename.clear();
            object->PragmaData()->ForceNotify();
        } else if (IsScriptFile(strFileName)) {
            // A file written under another name and then given its own
            // arrives here, not as an added file.
            m_pendingRename.clear();
            LoadFile(strGroupKey, path, nullptr);
        }
        break;
    default:
        break;
    }
}

void clsREOManager::Reload(const QString& strGroupKey, AccessoryWindow& window)
{
    // A script the user has open or has changed is theirs to keep or to save over the file.
    if (window.Visible() || window.Changed())
        return;
    if (LoadFile(strGroupKey, window.Filename(), &window))
        window.Unload();
}

void clsREOManager::Resynchronise(clsREOManagerEntry& entry)
{
    QStringList gone;
    for (const auto& [key, object] : std::as_const(entry.objCollectionOfObjects))
        if (!QFileInfo::exists(object->EditForm()->Filename()))
            gone.append(object->EditForm()->Filename());
    for (const QString& path : std::as_const(gone))
        static_cast<void>(CloseObjectOfFile(&entry, path));
    static_cast<void>(LoadFolder(entry.strGroupKey()));
}

void clsREOManager::ProcessEvents()
{
    // A message shown while a report is handled lets the timer call again.
    if (m_processing || (m_scriptRunning && m_scriptRunning()))
        return;
    m_processing = true;
    try {
        for (const auto& entry : std::as_const(m_entries))
            entry->objFolderWatcher.Watch(0);
    } catch (...) {
        m_processing = false;
        throw;
    }
    m_processing = false;
}

int32_t clsREOManager::DeleteUsingUI(const QString& strGroupKey, AccessoryWindow& frmform)
{
    const clsREOObject& words = *Entry(strGroupKey).objReferenceREOObject;
    const QString w7 = words.GetVerb(clsREOObject::VerbNounLower);
    const QString name = frmform.PragmaObject().GetPragmaDataLogical(clsPragmaData::Name, true).toString();
    QString text = QStringLiteral("Are you sure you want to delete the ") + w7 + QStringLiteral(" named \"") + name +
                   QStringLiteral("\"?  This will also delete the file \"") + frmform.Filename() +
                   QStringLiteral("\" from disk.");
    if (frmform.Visible()) {
        frmform.Activate();
        text += kCrLf2 + QStringLiteral("The active script window you have associated with this ") + w7 +
                QStringLiteral(" will be closed and its contents will be lost.");
    }
    if (frmform.Changed())
        text += kCrLf2 +
                QStringLiteral("The unsaved changes you have made to the script windows associated with this ") + w7 +
                QStringLiteral(" will also be lost.");
    text += kCrLf2 + QStringLiteral("Do you wish to proceed?");
    if (platform::MsgBox(text, platform::MsgButtons::YesNo, platform::MsgIcon::Information,
                         QStringLiteral("Confirm ") + words.GetVerb(clsREOObject::VerbTitleNoun) +
                             QStringLiteral(" Deletion")) != platform::vbYes)
        return AccessoryResult::Canceled;
    const int32_t code = DeleteByFileName(frmform.Filename());
    if (code != 0)
        platform::MsgBox(QStringLiteral("There was an error deleting the specified ") + w7 +
                         QStringLiteral(" . The internal error was number ") + QString::number(code) +
                         QStringLiteral("."));
    return code;
}

int32_t clsREOManager::CreateNewEntryUsingUI(const QString& strGroupKey, AccessoryWindow*& frmInputForm,
                                             bool bolDoNotUnloadForm)
{
    clsREOManagerEntry& entry = Entry(strGroupKey);
    const clsREOObject& newWords = *entry.objReferenceREOObject;
    if (const std::shared_ptr<clsREOObject> bound = frmInputForm->REO_Object()) {
        if (bound->Manager() != this)
            throw RaisedError(int32_t(0x8004000D), kSource,
                              QStringLiteral("Cannot assess ability to migrate objects not managed by this instance "
                                             "of the REO Manager"));
        const clsREOObject& oldWords = *Entry(bound->GroupKey()).objReferenceREOObject;
        const QString n5 = newWords.GetVerb(clsREOObject::VerbSingularLower);
        const QString o5 = oldWords.GetVerb(clsREOObject::VerbSingularLower);
        QString text = QStringLiteral("The edit window you have asked Quorvel to create a new ") + n5 +
                       QStringLiteral(" from is already an existing ") + o5 + QStringLiteral(".\r\n") +
                       QStringLiteral("Each edit window within Quorvel can only be assigned to one accessory "
                                      "function.") +
                       kCrLf2 + QStringLiteral("Would you like to create a new ") + n5 +
                       QStringLiteral(" from this existing ") + o5 + QStringLiteral("?");
        if (frmInputForm->Changed())
            text += kCrLf2 +
                    QStringLiteral("The unsaved changes you have made to the script window will be incorporated into "
                                   "the newly created ") +
                    n5 + QStringLiteral(" but will not be applied to the existing ") + o5 + QStringLiteral(".");
        if (platform::MsgBox(text, platform::MsgButtons::YesNoCancel, platform::MsgIcon::None,
                             QStringLiteral("Create ") + newWords.GetVerb(clsREOObject::VerbTitleNoun) +
                                 QStringLiteral(" from Existing ") + oldWords.GetVerb(clsREOObject::VerbTitleNoun) +
                                 QStringLiteral("?")) != platform::vbYes)
            return AccessoryResult::Canceled;
        // The existing object goes on from its file in a window of its own;
        // when the file cannot be loaded the window keeps it, and nothing is made.
        if (!LoadFile(bound->GroupKey(), frmInputForm->Filename(), frmInputForm))
            return AccessoryResult::WindowsError;
    }
    const std::unique_ptr<AccessoryWindow::DocumentNaming> naming = frmInputForm->KeepNaming();
    int32_t result = m_managementDialog ? m_managementDialog(entry, *frmInputForm) : int32_t(AccessoryResult::Canceled);
    if (result == 0) {
        if (m_windows.SaveCollection(*frmInputForm) != 0) {
            result = AccessoryResult::WindowsError;
        } else {
            CreateNewIndirect(strGroupKey, *frmInputForm);
            result = frmInputForm->REO_Object()->EditWithUI();
            // The file was written before the set-up: what the set-up changed goes to it too.
            if (result == 0 && frmInputForm->Changed() && SaveScript(*frmInputForm) != 0)
                result = AccessoryResult::WindowsError;
            // A set-up the user cancelled leaves no half-made accessory behind.
            if (result != 0) {
                const QString file = frmInputForm->Filename();
                static_cast<void>(DeleteByForm(frmInputForm));
                QFile::remove(file);
            }
        }
    }
    if (result != 0) {
        // The window is no longer named after a file of the accessory folder.
        frmInputForm->RestoreNaming(*naming);
        if (!bolDoNotUnloadForm)
            frmInputForm->Unload();
        frmInputForm = nullptr;
    }
    return result;
}
