#pragma once
// The dialogue of a drop on an editor's text: dropped text is inserted, and
// each dropped file or attachment becomes text, converted printer data or a
// resource, or gives a dropped collection's resources and script to the document.

#include "documents/DocumentResources.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class DroppedCollection;
class QMimeData;
class clsStoredFilesByt;

// What a drop reads and changes of the editor window it lands on.
class EditorDropTarget {
public:
    virtual ~EditorDropTarget() = default;
    // Replaces the selection of the script text.
    virtual void ReplaceSelection(const QString& text) = 0;
    // No name, no change, no text and no resources.
    virtual bool IsVirgin() const = 0;
    virtual DocumentResources Resources() = 0;
    // The window's stored files.
    virtual clsStoredFilesByt& StoredFiles() = 0;
    // The script text an import of the file in that format ("TXTFile", "PRNFile", "RQLFile") gives.
    virtual QString ImportText(const QString& path, const QString& formatId) = 0;
    // Opens the file into this window as the open command does; true when it opened.
    virtual bool OpenFile(const QString& path) = 0;
    // The document came from an attachment of that name: the next save asks where to store it.
    virtual void NameAfterAttachment(const QString& name) = 0;
    // The main window's short progress text.
    virtual void SetStatusText(const QString& text) = 0;
};

class EditorDrop {
public:
    explicit EditorDrop(EditorDropTarget& target) : m_target(target) {}

    // Whether the data can be dropped: files, text or attachments.
    static bool Accepts(const QMimeData& data);
    struct Item {
        QString path;
        // The dropped file's path, or the attachment's own name.
        QString name;
    };

    // Handles a drop; false when nothing in it could be taken. With Ctrl held
    // the files of one common choice are inserted as text without a question.
    bool Drop(const QMimeData& data, bool controlHeld);
    // The dialogue of a drop of these files, which stay where they are for its length.
    void DropFiles(const QList<Item>& items, bool controlHeld);

private:
    // What the walk over the items does next.
    enum class Next { Continue, EndWalk, Stop };

    Next ProcessIndividually(const Item& item);
    // Tells the user the file cannot be read; Cancel ends the walk.
    static Next SkipUnreadable(const QString& fileName, const QString& error);
    void ProcessFile(int32_t choice, const Item& item);
    Next ProcessCollection(int32_t choice, const Item& item, DroppedCollection& dropped);
    // The pick-list answer; below 0 when the user cancelled.
    static int32_t Ask(const QStringList& entries, const QString& caption, const QString& prompt, int32_t preselected);
    static int32_t LastImportOption();
    static void StoreImportOption(int32_t choice);
    // Counts an addition's result as added or skipped.
    void Tally(int32_t result);
    void ShowSummary() const;

    EditorDropTarget& m_target;
    bool m_perFile = false;
    int32_t m_added = 0;
    int32_t m_skipped = 0;
};
