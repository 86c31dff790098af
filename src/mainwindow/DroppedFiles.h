#pragma once
// The files a drop on the main window brings, and what each is to it: files
// on disk, or attachments written under their own names to a folder that
// lives as long as this object.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QMimeData;
class clsSaveLoadManager;

class DroppedFiles {
public:
    // Documents open, workspaces replace the open documents, plain text is
    // imported as script text, the rest is data.
    enum class Kind { Document, Workspace, Text, Other };

    // Whether the data bring files or attachments.
    static bool Offers(const QMimeData& data);
    // What the save/load manager makes of the file, by the patterns of its formats.
    static Kind KindOf(clsSaveLoadManager& manager, const QString& path);

    explicit DroppedFiles(const QMimeData& data);

    struct Item {
        // Where the bytes are now.
        QString path;
        // The name the user knows: the file's path, or the attachment's name.
        QString name;
        bool attachment = false;
    };
    const QList<Item>& Items() const { return m_items; }

private:
    QTemporaryDir m_folder;
    QList<Item> m_items;
};
