#pragma once
// The updater's share of the settings file it has in common with the main
// program: found where the main program finds it, completed with the package
// and server branches, and changed only by re-reading it under a lock.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <optional>

class QLockFile;

class UpdaterSettings {
public:
    enum class LoadOutcome {
        Loaded,
        // The user keeps a file that does not parse: the updater ends.
        KeptBrokenFile,
        // Update functions are switched off in this installation: the updater ends.
        Disabled,
    };

    // settingsFile: the full path of "QuorvelConfiguration.xml".
    explicit UpdaterSettings(const QString& settingsFile);

    // "QVU " + major.minor, and ".revision" when the revision is not 0.
    static QString CreatorText(int major, int minor, int revision);
    static QString CreatorText();

    // Reads the file, adds what is missing and saves it when anything was added.
    [[nodiscard]] LoadOutcome LoadSettings(bool& bolSettingFileWasJustCreated);

    // Re-reads the file, applies the change and writes it back in one piece;
    // false when it could not be done (the user has been told why).
    [[nodiscard]] bool Modify(const std::function<void(pugi::xml_document&)>& change);

    const pugi::xml_document& Document() const { return m_document; }
    // The settings name an update server; without one the file is only read.
    bool ServerConfigured() const { return !strServerWWW.isEmpty(); }
    const QString& FileName() const { return m_fileName; }

    QString strServerWWW;
    // The host the requests name; empty names the server they go to.
    QString strServerHost;
    QString strServerXML;
    // Only ever switched on while the updater runs.
    bool bolDisableCoreUpdate = false;

private:
    // Takes the lock that keeps two updaters from writing the file at once,
    // asking the user while another holds it; false when the user gave up.
    bool Lock(QLockFile& lock) const;
    // Reads and completes the file; writes it back only when mayWrite.
    LoadOutcome Read(bool& bolSettingFileWasJustCreated, bool mayWrite);
    bool Save(const pugi::xml_document& document);
    // The file's bytes; none when it is no regular file of a settings file's
    // size or cannot be read (the user has been told why).
    std::optional<QByteArray> ReadFile() const;

    QString m_fileName;
    pugi::xml_document m_document;
};
