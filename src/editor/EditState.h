#pragma once
// The bookkeeping of one editor window's document: its names, change flags and
// the caption made from them.

#include <QString>

class EditState {
public:
    // Setting the full name names the document after its file part.
    QString Filename() const { return m_filename; }
    void SetFilename(const QString& name);
    // The first export also names a document that has no name yet.
    QString ExportName() const { return m_exportName; }
    void SetExportName(const QString& name);
    QString DisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }
    bool Changed() const { return m_changed; }
    // Either way a workspace has something new to keep.
    void SetChanged(bool value);
    bool ForceSaveAs() const { return m_forceSaveAs; }
    void SetForceSaveAs(bool value) { m_forceSaveAs = value; }
    bool RunSilent() const { return m_runSilent; }
    void SetRunSilent(bool value) { m_runSilent = value; }
    bool WorkspacePropertiesChanged() const { return m_workspacePropertiesChanged; }
    void SetWorkspacePropertiesChanged(bool value) { m_workspacePropertiesChanged = value; }
    QString strInterOpID;

    // The name without the ".qvc" and ".qvf" of a collection file; a name
    // without a folder stays whole.
    QString FileNamePart() const;
    // Nothing names, changed or identifies the document (its text and
    // resources are the window's to check).
    bool IsUnnamedAndUnchanged() const;
    // "* " while changed, the name, then the suffix.
    QString Caption(const QString& suffix) const;
    // The file part of the document's name, saved under it.
    void FileSaved();

    // The text after the last "\" or "/", or the whole text.
    static QString PathFilePart(const QString& path);
    // "time" when the loop count's number is exactly 1, "times" otherwise.
    static QString LoopTimeCaption(const QString& loopCount);

private:
    QString m_filename;
    QString m_exportName;
    QString m_displayName;
    bool m_changed = false;
    bool m_forceSaveAs = false;
    bool m_runSilent = false;
    bool m_workspacePropertiesChanged = true;
};
