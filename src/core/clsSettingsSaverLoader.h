#pragma once
// Reads and writes the `Setting` entries of one branch of the settings document,
// writing the whole file the moment a stored value changes, or once at the end
// of a batch.

#include "clsXMLSaveHandler.h"

#include <QString>

#include <memory>

class clsSettingsSaverLoader {
public:
    // While a batch lives, writes of this store wait; when the outermost batch
    // ends, the file is written once if anything changed, so that one action of
    // the user costs one write.
    class Batch {
    public:
        explicit Batch(clsSettingsSaverLoader& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        clsSettingsSaverLoader& m_store;
    };

    // Stores the value; writes the file when it changed, unless bolDontSave.
    void SS(const QString& Setting, const QString& value, bool bolDontSave = false);
    // Writes the whole document to the settings file (at the end of an open batch).
    void ForceSave();
    // The stored text, or the default when the key has no entry.
    QString GS(const QString& Setting, const QString& Default = QString()) const;
    // Removes the key's entry from the document; the file follows with the next write.
    void RS(const QString& Setting);

    void SettingsObject(std::shared_ptr<pugi::xml_document> document);
    const std::shared_ptr<pugi::xml_document>& Document() const { return m_document; }
    const QString& SettingsXPath() const { return m_settingsXPath; }
    void setSettingsXPath(const QString& path) { m_settingsXPath = path; }
    const QString& SettingsFileName() const { return m_settingsFileName; }
    void setSettingsFileName(const QString& fileName) { m_settingsFileName = fileName; }

private:
    pugi::xml_node Branch() const;
    pugi::xml_node Entry(const QString& key) const;
    // Writes the document now, or marks it for the end of the open batch.
    void Save();

    std::shared_ptr<pugi::xml_document> m_document;
    QString m_settingsXPath;
    QString m_settingsFileName;
    clsXMLSaveHandler m_saveHandler;
    int m_batchDepth = 0;
    bool m_savePending = false;
};
