#include "UpdaterSettings.h"

#include "core/RaisedError.h"
#include "core/SettingsFile.h"
#include "core/UpdateCheck.h"
#include "core/clsXMLSaveHandler.h"
#include "platform/FilePaths.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>

namespace {
const QString kTitle = QStringLiteral("QVUpdate");
constexpr int kLockWaitMs = 1000;

pugi::xml_node ChildOrNew(pugi::xml_node parent, const char* name, bool& changed)
{
    pugi::xml_node child = parent.child(name);
    if (!child) {
        child = parent.append_child(name);
        changed = true;
    }
    return child;
}
} // namespace

// A link is followed once: the file read, kept aside and written is then the same one.
UpdaterSettings::UpdaterSettings(const QString& settingsFile) : m_fileName(platform::FollowedLink(settingsFile)) {}

std::optional<QByteArray> UpdaterSettings::ReadFile() const
{
    QString refusal;
    std::optional<QByteArray> bytes =
        platform::ReadRegularFile(m_fileName, mdlGeneral::kMostSettingsFileBytes, refusal);
    if (!bytes)
        platform::MsgBox(QStringLiteral("The settings file %1 cannot be read: %2.").arg(m_fileName, refusal),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, kTitle);
    return bytes;
}

QString UpdaterSettings::CreatorText(int major, int minor, int revision)
{
    QString text = QStringLiteral("QVU %1.%2").arg(major).arg(minor);
    if (revision != 0)
        text += QLatin1Char('.') + QString::number(revision);
    return text;
}

QString UpdaterSettings::CreatorText() { return CreatorText(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION); }

bool UpdaterSettings::Lock(QLockFile& lock) const
{
    while (!lock.tryLock(kLockWaitMs)) {
        const int error = errno;
        // Only a lock held by another process is a file in use; a lock file that
        // cannot be made at all (a full disk, a folder without rights) says why.
        if (lock.error() != QLockFile::LockFailedError) {
            platform::MsgBox(
                QStringLiteral("The settings file %1 could not be written: its lock file %2 could not be "
                               "made (%3).")
                    .arg(m_fileName, m_fileName + QStringLiteral(".lock"),
                         lock.error() == QLockFile::PermissionError ? QString::fromLocal8Bit(std::strerror(EACCES))
                                                                    : QString::fromLocal8Bit(std::strerror(error))),
                platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Could not save settings file"));
            return false;
        }
        const QString question =
            QStringLiteral("The settings file %1 could not be written because the file is in use by another "
                           "process. How would you like to proceed?")
                .arg(m_fileName);
        if (platform::MsgBox(question, platform::MsgButtons::RetryCancel, platform::MsgIcon::Exclamation,
                             QStringLiteral("Could not save settings file")) != platform::vbRetry)
            return false;
    }
    return true;
}

bool UpdaterSettings::Save(const pugi::xml_document& document)
{
    try {
        return clsXMLSaveHandler().HandleXMLSave(document, m_fileName);
    } catch (const RaisedError& error) {
        platform::MsgBox(
            QStringLiteral("The settings file %1 could not be written: %2").arg(m_fileName, error.Description()),
            platform::MsgButtons::OK, platform::MsgIcon::Critical, kTitle);
        return false;
    }
}

UpdaterSettings::LoadOutcome UpdaterSettings::LoadSettings(bool& bolSettingFileWasJustCreated)
{
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    // Without the lock the file is still read; only the completed file is not written.
    const bool locked = Lock(lock);
    return Read(bolSettingFileWasJustCreated, locked);
}

UpdaterSettings::LoadOutcome UpdaterSettings::Read(bool& bolSettingFileWasJustCreated, bool mayWrite)
{
    pugi::xml_document document;
    bolSettingFileWasJustCreated = !QFileInfo::exists(m_fileName);
    if (!bolSettingFileWasJustCreated) {
        const std::optional<QByteArray> bytes = ReadFile();
        if (!bytes)
            return LoadOutcome::KeptBrokenFile;
        if (const auto fault = mdlGeneral::ParseSettingsDocument(document, *bytes)) {
            if (!mdlGeneral::AskToReplaceDamagedSettings(*fault, kTitle))
                return LoadOutcome::KeptBrokenFile;
            // Another updater holds the file: it is replaced once this one may write.
            if (mayWrite && !mdlGeneral::SetDamagedSettingsAside(m_fileName, kTitle))
                return LoadOutcome::KeptBrokenFile;
            document.reset();
        }
    }

    bool changed = false;
    const QByteArray creator = CreatorText().toUtf8();
    pugi::xml_node root = document.child("Quorvel");
    if (!root) {
        root = document.append_child("Quorvel");
        root.append_attribute("Type").set_value("settings");
        root.append_attribute("FormatVersion").set_value("1");
        root.append_attribute("CreatorVersion").set_value(creator.constData());
        changed = true;
    } else {
        pugi::xml_attribute version = root.attribute("CreatorVersion");
        (version ? version : root.append_attribute("CreatorVersion")).set_value(creator.constData());
    }
    ChildOrNew(root, "packages", changed);
    pugi::xml_node packman = ChildOrNew(root, "packmansettings", changed);
    // No server is made up: an installation without one names none, and nothing is written for it.
    const pugi::xml_node server = packman.child("Server");
    if (std::strcmp(server.attribute("Disable").value(), "true") == 0) {
        platform::MsgBox(QStringLiteral("Update functionaly has been completly disabled in this installation of "
                                        "Quorvel. QVUpdate will now exit."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("QVUpdate"));
        return LoadOutcome::Disabled;
    }
    if (std::strcmp(server.attribute("DisableCoreUpdate").value(), "true") == 0)
        bolDisableCoreUpdate = true;
    strServerWWW = mdlUpdChk::AttributeOr(server, "WWW", {}).trimmed();
    strServerHost = mdlUpdChk::AttributeOr(server, "Host", {}).trimmed();
    strServerXML = mdlUpdChk::AttributeOr(server, "XML", mdlUpdChk::kDefaultXML);
    m_document.reset(document);
    if (changed && mayWrite && ServerConfigured())
        (void)Save(m_document);
    return LoadOutcome::Loaded;
}

bool UpdaterSettings::Modify(const std::function<void(pugi::xml_document&)>& change)
{
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    if (!Lock(lock))
        return false;
    // A file that is gone (deleted by the user meanwhile) is written anew.
    pugi::xml_document document;
    if (QFileInfo::exists(m_fileName)) {
        const std::optional<QByteArray> bytes = ReadFile();
        if (!bytes)
            return false;
        if (const auto fault = mdlGeneral::ParseSettingsDocument(document, *bytes)) {
            platform::MsgBox(QStringLiteral("The settings file %1 could not be changed because it did not parse "
                                            "correctly. The error was %2 on the text %3.")
                                 .arg(m_fileName, fault->why, fault->line),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical, kTitle);
            return false;
        }
    }
    change(document);
    if (!Save(document))
        return false;
    m_document.reset(document);
    return true;
}
