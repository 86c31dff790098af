#include "EditorDrop.h"

#include "core/FileFunctions.h"
#include "core/PickFromList.h"
#include "core/WorkScope.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/EditCollectionForm.h"
#include "documents/clsQVCSaveLoad.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/clsDragDropAttachment.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QStringList kFileOptions = {QStringLiteral("Insert as Text"), QStringLiteral("Insert as Binary PRN File"),
                                  QStringLiteral("Insert as RQL PRN File"), QStringLiteral("Insert as Resource")};
const QString kSkip = QStringLiteral("Skip this file");
const QStringList kCollectionOptions = {QStringLiteral("Add all the resources to current collection"),
                                        QStringLiteral("Add all resources and insert script text"),
                                        QStringLiteral("Select one resource to insert into current collection"), kSkip};
const QStringList kScriptOnlyOptions = {QStringLiteral("Insert the text of this script"), kSkip};
// The import format of each file option that inserts text.
const QStringList kImportFormats = {QStringLiteral("TXTFile"), QStringLiteral("PRNFile"), QStringLiteral("RQLFile")};

enum FileChoice : int32_t { InsertAsResource = 3 };
enum CollectionChoice : int32_t { AddResources = 0, AddResourcesAndText = 1, AddOneResource = 2 };

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString NamePart(const QString& path) { return mdlFileFunctions::RemovePath(path); }

// "1 new resource was" or "2 new resources were", as the summary counts.
QString Counted(int32_t count, const QString& noun)
{
    return QString::number(count) + noun + (count == 1 ? QStringLiteral(" was") : QStringLiteral("s were"));
}

} // namespace

// A dropped collection document loaded on its own, never shown: its script
// text and its stored files.
class DroppedCollection final : public EditCollectionForm {
public:
    DroppedCollection() : m_files(std::make_shared<clsStoredFilesByt>())
    {
        m_files->SetCollectionKey(clsStoredFilesByt::GetUniqueKey());
        m_collection.SetForm(this);
    }

    // Loads the file; false, with the reason, when it did not load.
    bool Load(const QString& path, QString& error)
    {
        int32_t code = 0;
        const int32_t result = m_collection.LoadCollectionFile(path, true, error, code);
        return result == clsQuorvelCollection::Loaded || result == clsQuorvelCollection::ChecksumMismatch;
    }
    const clsQuorvelCollection& Collection() const { return m_collection; }
    bool HasResources() const { return m_files->PersonalKeyCount() > 0; }
    clsStoredFilesByt& Files() { return *m_files; }
    QString& Text() { return m_text; }

    QString txtLoop() const override { return {}; }
    void SetTxtLoop(const QString&) override {}
    int16_t chkLoop() const override { return 0; }
    void SetChkLoop(int16_t) override {}
    QString txtEdit() const override { return m_text; }
    void SetTxtEdit(const QString& text) override { m_text = text; }
    QString DisplayName() const override { return {}; }
    void SetDisplayName(const QString&) override {}
    QString Filename() const override { return {}; }
    void SetFilename(const QString&) override {}
    QString strInterOpID() const override { return {}; }
    void SetStrInterOpID(const QString&) override {}
    std::shared_ptr<clsStoredFilesByt> StoredFilesByt() const override { return m_files; }
    void SetChanged(bool) override {}
    void SetCaption(const QString&) override {}

private:
    std::shared_ptr<clsStoredFilesByt> m_files;
    clsQuorvelCollection m_collection;
    QString m_text;
};

bool EditorDrop::Accepts(const QMimeData& data)
{
    if (!clsDragDropAttachment::LocalFiles(data).isEmpty() || data.hasText())
        return true;
    clsDragDropAttachment attachments;
    attachments.SetSource(&data);
    return attachments.Count() > 0;
}

bool EditorDrop::Drop(const QMimeData& data, bool controlHeld)
{
    QList<Item> items;
    // Attachments are read from files that live for the drop only.
    std::vector<std::unique_ptr<QTemporaryFile>> temporaries;

    // File managers offer the paths as text too: files come first.
    if (const QStringList files = clsDragDropAttachment::LocalFiles(data); !files.isEmpty()) {
        for (const QString& path : files)
            items.append({path, path});
    } else if (data.hasText()) {
        m_target.ReplaceSelection(data.text());
        return true;
    } else {
        clsDragDropAttachment attachments;
        attachments.SetSource(&data);
        const int32_t count = attachments.Count();
        if (count == 0)
            return false;
        for (int32_t i = 0; i < count; ++i) {
            auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/QvDDIXXXXXX"));
            const QString name = attachments.Filename(i);
            bool saved = file->open();
            file->close();
            if (saved)
                attachments.SaveAttachment(i, file->fileName(), saved);
            if (!saved) {
                platform::MsgBox(QStringLiteral("The file stream '") + name +
                                 QStringLiteral("' did not provide a stream type that Quorvel knows how to use, or "
                                                "there was insufficient disk space to complete the operation."));
                continue;
            }
            items.append({file->fileName(), name});
            temporaries.push_back(std::move(file));
        }
    }
    DropFiles(items, controlHeld);
    return true;
}

void EditorDrop::DropFiles(const QList<Item>& items, bool controlHeld)
{
    m_added = 0;
    m_skipped = 0;
    clsQuorvelCollection classifier;
    m_perFile = std::any_of(items.cbegin(), items.cend(), [&classifier](const Item& item) {
        return classifier.IsValidQVCFile(item.path) == clsQuorvelCollection::Loaded;
    });
    if (items.isEmpty())
        return;

    const qsizetype count = items.size();
    if (!m_perFile && count >= 2) {
        const int32_t way =
            Ask({QStringLiteral("Process all files in the same way"), QStringLiteral("Process each file individually")},
                QStringLiteral("Process Multiple Files"),
                QStringLiteral("More than one file has been dropped into this edit window.\r\nPlease select how you "
                               "would like to process them."),
                -1);
        if (way < 0)
            return;
        m_perFile = way == 1;
    }
    int32_t common = 0;
    if (!m_perFile) {
        if (!controlHeld) {
            common = Ask(kFileOptions, QStringLiteral("Select Processing Option"),
                         QStringLiteral("Please select how you would like to process the file") +
                             (count >= 2 ? QStringLiteral("s.") : QStringLiteral(".")),
                         LastImportOption());
            if (common < 0)
                return;
        }
        StoreImportOption(common);
    }

    // A close of the program meanwhile lets the file being taken finish, and takes no more.
    bool stopped = false;
    const std::unique_ptr<WorkScope> dropping = BeginWork(WorkKind::FileDrop, [&stopped] { stopped = true; });
    for (const Item& item : items) {
        Next next = Next::Continue;
        if (m_perFile)
            next = ProcessIndividually(item);
        else
            ProcessFile(common, item);
        QCoreApplication::processEvents();
        if (next == Next::Stop || stopped)
            return;
        if (next == Next::EndWalk)
            break;
    }
    ShowSummary();
    m_target.SetStatusText(QString());
    return;
}

EditorDrop::Next EditorDrop::ProcessIndividually(const Item& item)
{
    clsQuorvelCollection classifier;
    QString error;
    int32_t code = 0;
    const int32_t kind = classifier.LoadCollectionFile(item.path, false, error, code);
    const QString fileName = NamePart(item.path);
    switch (kind) {
    case clsQuorvelCollection::Loaded:
    case clsQuorvelCollection::ChecksumMismatch: {
        if (m_target.IsVirgin()) {
            if (m_target.OpenFile(item.path) && item.path != item.name)
                m_target.NameAfterAttachment(item.name);
            return Next::Continue;
        }
        DroppedCollection dropped;
        if (!dropped.Load(item.path, error))
            return SkipUnreadable(fileName, error);
        if (kind == clsQuorvelCollection::ChecksumMismatch)
            clsQVCSaveLoad::WarnChecksumMismatch(item.name, dropped.Collection(), dropped.Text().size(), false);
        const int32_t choice =
            Ask(dropped.HasResources() ? kCollectionOptions : kScriptOnlyOptions,
                QStringLiteral("Select Collection Processing Option"),
                QStringLiteral("Please select how you would like to process the Quorvel collection ") +
                    Quoted(fileName) + QLatin1Char('.'),
                LastImportOption());
        if (choice < 0)
            return Next::Stop;
        if (choice > 0)
            StoreImportOption(choice);
        return ProcessCollection(choice, item, dropped);
    }
    case clsQuorvelCollection::NotACollection: {
        const int32_t choice = Ask(kFileOptions + QStringList{kSkip}, QStringLiteral("Select Processing Option"),
                                   QStringLiteral("Please select how you would like to process the file ") +
                                       Quoted(fileName) + QLatin1Char('.'),
                                   LastImportOption());
        if (choice < 0)
            return Next::Stop;
        if (choice > 0)
            StoreImportOption(choice);
        ProcessFile(choice, item);
        return Next::Continue;
    }
    case clsQuorvelCollection::LoadFailed:
        return SkipUnreadable(fileName, error);
    default:
        // Gone since the drop: nothing to ask about.
        return Next::Continue;
    }
}

EditorDrop::Next EditorDrop::SkipUnreadable(const QString& fileName, const QString& error)
{
    const int answer = platform::MsgBox(
        QStringLiteral("The file ") + fileName +
            QStringLiteral(" could not be accessed by Quorvel because the following error occurred: ") + error +
            QStringLiteral(". This file will be skipped."),
        platform::MsgButtons::OKCancel, platform::MsgIcon::Critical);
    return answer == platform::vbCancel ? Next::EndWalk : Next::Continue;
}

void EditorDrop::ProcessFile(int32_t choice, const Item& item)
{
    if (choice >= 0 && choice < kImportFormats.size()) {
        m_target.ReplaceSelection(m_target.ImportText(item.path, kImportFormats[choice]));
    } else if (choice == InsertAsResource) {
        m_target.SetStatusText(QStringLiteral("Creating resource ") + item.path + QStringLiteral("..."));
        QString key;
        const int32_t result =
            m_target.Resources().EasyAddResourceByFilename(item.path, NamePart(item.name), key, item.name);
        Tally(result);
    }
}

EditorDrop::Next EditorDrop::ProcessCollection(int32_t choice, const Item& item, DroppedCollection& dropped)
{
    if (!dropped.HasResources()) {
        if (choice == 0)
            m_target.ReplaceSelection(dropped.Text());
        return Next::Continue;
    }
    clsStoredFilesByt& files = dropped.Files();
    QString key;
    if (choice == AddOneResource) {
        const int32_t picked =
            Ask(files.EnumStoredFileNames(), QStringLiteral("Select Resource To Insert"),
                QStringLiteral("Please select a resource you would like to insert from this file."), -1);
        if (picked < 0)
            return Next::Stop;
        files.SelectFirstOccuranceByName(files.EnumStoredFileNames().at(picked));
        const int32_t result =
            m_target.Resources().EasyAddResourceBySingleStoredFile(files.WorkingObject(), false, key);
        Tally(result);
        return Next::Continue;
    }
    if (choice != AddResources && choice != AddResourcesAndText)
        return Next::Continue;
    for (const QString& personalKey : files.EnumPersonalKeys()) {
        files.SetPersonalKey(personalKey);
        const std::shared_ptr<clsSingleStoredFileByt> file = files.WorkingObject();
        // The record is renamed when it joins: the script knows it by its old name.
        const QString oldName = file->Name();
        const int32_t result = m_target.Resources().EasyAddResourceBySingleStoredFile(file, false, key);
        if (result == DocumentResources::ResNoUniqueName) {
            platform::MsgBox(QStringLiteral("Quorvel had an out of names error trying to add the resource ") +
                             Quoted(oldName) +
                             QStringLiteral(". The import process was aborted and may have been partly completed."));
            return Next::Stop;
        }
        const QString newName = m_target.StoredFiles().SelectedObjectName();
        if (choice == AddResourcesAndText && oldName != newName) {
            dropped.Text().replace(Quoted(oldName), Quoted(newName), Qt::CaseSensitive);
            platform::MsgBox(
                QStringLiteral("During the addition of resources from the file ") + Quoted(NamePart(item.path)) +
                    QStringLiteral(" a resource's name had to be changed from ") + Quoted(oldName) +
                    QStringLiteral(" to ") + Quoted(newName) +
                    QStringLiteral(
                        " because the file into which the resources were being merged either already had a resource "
                        "with the exact same data or had a resource with different data that had the exact same "
                        "name. Quorvel has tried to replace all references to this resource with a reference to the "
                        "new stored file by replacing any instances of the old resource name with the new name, but "
                        "if the old name was used elsewhere in the script, it has also been replaced."),
                platform::MsgButtons::OK, platform::MsgIcon::Information,
                QStringLiteral("Script Text Change Notification"));
        }
        Tally(result);
    }
    if (choice == AddResourcesAndText)
        m_target.ReplaceSelection(dropped.Text());
    return Next::Continue;
}

int32_t EditorDrop::Ask(const QStringList& entries, const QString& caption, const QString& prompt, int32_t preselected)
{
    mdlGeneral::PickListRequest request;
    request.Items = entries;
    request.Caption = caption;
    request.Prompt = prompt;
    request.PreselectedIndex = preselected;
    request.ShowCancelAll = true;
    return mdlGeneral::PickFromList(request);
}

int32_t EditorDrop::LastImportOption()
{
    return Globals() && Globals()->objSettings ? Globals()->objSettings->LastImportOption() : 0;
}

void EditorDrop::StoreImportOption(int32_t choice)
{
    if (Globals() && Globals()->objSettings)
        Globals()->objSettings->LastImportOption = choice;
}

void EditorDrop::Tally(int32_t result)
{
    if (result == DocumentResources::ResAdded)
        ++m_added;
    else if (result == DocumentResources::ResSameDataExists)
        ++m_skipped;
}

void EditorDrop::ShowSummary() const
{
    if (m_added == 0 && m_skipped == 0)
        return;
    QString text = QStringLiteral("Operation complete. ");
    if (m_added != 0)
        text += Counted(m_added, QStringLiteral(" new resource")) + QStringLiteral(" added to the collection. ");
    if (m_skipped != 0)
        text += QStringLiteral("The creation of ") + Counted(m_skipped, QStringLiteral(" resource")) +
                QStringLiteral(" skipped because there was already a resource with the same exact data as the "
                               "resource being added.");
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Information);
}
