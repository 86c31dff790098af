#include "SettingsFile.h"

#include "AppFolders.h"
#include "RaisedError.h"
#include "TextExcerpt.h"
#include "XmlPaths.h"
#include "clsGlobalObjects.h"
#include "clsXMLSaveHandler.h"
#include "mdlAccessCheck.h"
#include "mdlError.h"
#include "platform/DamagedFileAside.h"
#include "platform/FilePaths.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLayout.h"
#include "platform/RegularFile.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace mdlGeneral {
namespace {
AppFolders& Folders()
{
    static AppFolders folders(platform::GetSpecialFolderPath, platform::RunningLayout().DataFolder);
    return folders;
}

const char* const kBranches[] = {"quorvelfilelist", "customvkqs",  "commsettings",     "emulatorsettings",
                                 "generalsettings", "recentfiles", "quickcommandlist", "packmansettings"};

// A file that cannot be opened or read to its end gives no text at all.
std::optional<QByteArray> ReadFromDisk(const QString& path, QString& refusal)
{
    return platform::ReadRegularFile(path, kMostSettingsFileBytes, refusal);
}

SettingsFileReader& Reader()
{
    static SettingsFileReader reader = ReadFromDisk;
    return reader;
}

void TellCannotUse(const QString& told)
{
    platform::MsgBox(told, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                     QStringLiteral("Quorvel Cannot Access Configuration File"));
}

void TellCannotUse(const QString& path, const QString& why) { TellCannotUse(why.arg(path)); }

void TellNoAccess(const QString& path)
{
    TellCannotUse(path, QStringLiteral("This instance of Quorvel does not have access to the configuration file "
                                       "stored at '%1'. Quorvel is not designed to operate with no access to a "
                                       "settings file. Please contact Norvale for more information. Quorvel "
                                       "will now exit."));
}

// Why the folder cannot take the settings file: what stands in the file's
// place is no file, the folder itself is missing, or the access is lacking.
void TellFolderUnusable(const QString& path)
{
    if (platform::IsIrregularFile(path))
        TellCannotUse(path, QStringLiteral("The configuration file stored at '%1' is not a regular file. Quorvel is "
                                           "not designed to operate with no access to a settings file. Move it "
                                           "away and start Quorvel again. Quorvel will now exit."));
    else if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        TellCannotUse(path, QStringLiteral("The folder of the configuration file stored at '%1' is missing. Quorvel "
                                           "is not designed to operate with no access to a settings file. Create "
                                           "the folder, or remove the link that leads there, and start Quorvel "
                                           "again. Quorvel will now exit."));
    else if (mdlAccessCheck::GetFolderAccess(QFileInfo(path).path(), mdlAccessCheck::FILE_GENERIC_WRITE) !=
             mdlAccessCheck::FILE_GENERIC_WRITE)
        TellCannotUse(QStringLiteral("The configuration folder '%1' cannot be written by this user, so the "
                                     "configuration file '%2' cannot be kept there. Quorvel is not designed to "
                                     "operate with no access to a settings file. Allow this user to write in that "
                                     "folder and start Quorvel again. Quorvel will now exit.")
                          .arg(QFileInfo(path).path(), path));
    else
        TellNoAccess(path);
}

// The file could not be kept aside, so it is left as it is and the start ends.
void TellNotKept(const QString& path, const char* why, const QString& title)
{
    platform::MsgBox(QStringLiteral("The settings file stored at '%1' could not be kept as '%2' (%3), so it was left "
                                    "as it is. Quorvel will now exit.")
                         .arg(path, DamagedSettingsPath(path), QString::fromLocal8Bit(why)),
                     platform::MsgButtons::OK, platform::MsgIcon::Critical,
                     title.isEmpty() ? QStringLiteral("Quorvel Cannot Access Configuration File") : title);
}

// The file is found, and written in one piece beside itself, only in a folder
// that the user may list, pass and add to.
bool FolderUsable(const QString& path)
{
    return mdlAccessCheck::GetFolderAccess(QFileInfo(path).path(), mdlAccessCheck::FILE_ALL_ACCESS) ==
           mdlAccessCheck::FILE_ALL_ACCESS;
}

// The values that no setting could need are left out, and the user is told
// which; the document is made again without them, so that their text is not
// held for the rest of the run. The file as it was is first kept aside, since
// the next write leaves them out of it too. False when it could not be kept:
// the file stays as it is and the start ends.
bool RefuseOversizedValues(pugi::xml_document& document, const QString& path, bool& trimmed)
{
    const QStringList refused = DropOversizedSettings(document);
    trimmed = !refused.isEmpty();
    if (!trimmed)
        return true;
    const std::optional<QString> aside = platform::KeepDamagedCopy(path);
    if (!aside) {
        TellNotKept(path, std::strerror(errno), QString());
        return false;
    }
    std::ostringstream kept;
    document.save(kept, "", pugi::format_raw, pugi::encoding_utf8);
    document.reset();
    const std::string text = kept.str();
    document.load_buffer(text.data(), text.size());
    platform::MsgBox(QStringLiteral("The settings file %1 holds values longer than any setting needs. These were left "
                                    "out: %2. A setting left out takes its default; every other setting was loaded. "
                                    "The file as it was is kept as %3.")
                         .arg(path, refused.join(QStringLiteral(", ")), *aside),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return true;
}

// True when the document is usable; asks the user about a file that does not
// parse. trimmed tells that values were left out, so the file is to be written.
bool ReadSettingsFile(pugi::xml_document& document, const QString& path, bool& trimmed)
{
    if (QFileInfo(path).isDir()) {
        TellCannotUse(path, QStringLiteral("The configuration file stored at '%1' is a folder, not a file. Quorvel "
                                           "is not designed to operate with no access to a settings file. Move or "
                                           "rename the folder and start Quorvel again. Quorvel will now exit."));
        return false;
    }
    QString refusal;
    const std::optional<QByteArray> bytes =
        mdlAccessCheck::GetFolderAccess(path, mdlAccessCheck::FILE_ALL_ACCESS) == mdlAccessCheck::FILE_ALL_ACCESS
            ? Reader()(path, refusal)
            : std::nullopt;
    if (!bytes && !refusal.isEmpty()) {
        TellCannotUse(path, QStringLiteral("The configuration file stored at '%1' cannot be read: ") + refusal +
                                QStringLiteral(". Quorvel is not designed to operate with no access to a settings "
                                               "file. Move it away and start Quorvel again. Quorvel will now exit."));
        return false;
    }
    if (!bytes) {
        TellNoAccess(path);
        return false;
    }
    const auto fault = ParseSettingsDocument(document, *bytes);
    if (!fault)
        return RefuseOversizedValues(document, path, trimmed);

    document.reset();
    return AskToReplaceDamagedSettings(*fault, QString()) && SetDamagedSettingsAside(path, QString());
}

// Adds the root and the branches that are missing; true when anything was added.
bool CompleteDocument(pugi::xml_document& document)
{
    bool changed = false;
    const QByteArray version = clsGlobalObjects::FormattedApplicationVersion().toUtf8();
    pugi::xml_node root = document.child("Quorvel");
    if (!root) {
        root = document.append_child("Quorvel");
        root.append_attribute("Type").set_value("settings");
        root.append_attribute("FormatVersion").set_value("1");
        root.append_attribute("CreatorVersion").set_value(version.constData());
        changed = true;
    } else {
        pugi::xml_attribute creator = root.attribute("CreatorVersion");
        (creator ? creator : root.append_attribute("CreatorVersion")).set_value(version.constData());
    }
    for (const char* branch : kBranches) {
        if (!root.child(branch)) {
            root.append_child(branch);
            changed = true;
        }
    }
    return changed;
}
} // namespace

bool AskToReplaceDamagedSettings(const SettingsFault& fault, const QString& title)
{
    // Yes, No, and the second one is what Enter presses: a damaged file is never
    // given up by a key pressed out of habit.
    constexpr uint32_t kYesNoDefaultNo = 4 | 0x100;
    const QString question =
        QStringLiteral("The settings file %1 did not parse correctly. The error was %2 on the text %3. Do you want "
                       "to set the settings file aside? It will be kept as %4, or under that name with a number "
                       "added when it is taken, and recreated as necessary. If you choose not to set the settings "
                       "file aside, the Quorvel will exit so that you can correct the error.")
            .arg(kSettingsFileName, fault.why, fault.line, DamagedSettingsPath(kSettingsFileName));
    return platform::MsgBoxStyled(question, kYesNoDefaultNo, title.isEmpty() ? platform::ProgramTitle() : title) ==
           platform::vbYes;
}

QString DamagedSettingsPath(const QString& path) { return platform::DamagedCopyPath(path); }

bool SetDamagedSettingsAside(const QString& fileName, const QString& title)
{
    if (platform::SetDamagedFileAside(fileName))
        return true;
    const int error = errno;
    TellNotKept(platform::FollowedLink(fileName), std::strerror(error), title);
    return false;
}

SettingsFileReader SetSettingsFileReader(SettingsFileReader reader)
{
    return std::exchange(Reader(), reader ? std::move(reader) : SettingsFileReader(ReadFromDisk));
}

QString GetConfigurationFolder() { return Folders().ConfigurationFolder(); }

QString GetSharedDataFolder() { return Folders().SharedDataFolder(); }

QString SettingsFilePath() { return GetConfigurationFolder() + kSettingsFileName; }

QString AddTrailingBackslash(QString& path)
{
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(platform::SystemPath(path)).isDir(); }

void CreateFolderPath(const QString& path)
{
    const QString target = platform::SystemPath(path);
    if (target.isEmpty() || QFileInfo(target).isDir())
        return;
    // Each level is made on its own so that every new one is private to the user.
    QString prefix;
    for (const QString& part : target.split(QLatin1Char('/'))) {
        prefix += part;
        if (!part.isEmpty() && !QFileInfo(prefix).isDir() && ::mkdir(QFile::encodeName(prefix).constData(), 0700) != 0)
            throw RaisedError(RuntimeError::PathFileAccessError, QStringLiteral("mdlGeneral"),
                              QStringLiteral("Path/File access error: %1").arg(prefix));
        prefix += QLatin1Char('/');
    }
}

bool LoadSettings(bool& bolSettingFileWasJustCreated, bool bolDontSave)
{
    bool result = true;
    try {
        clsGlobalObjects& globals = *Globals();
        if (!globals.objXMLSettings)
            globals.objXMLSettings = std::make_shared<pugi::xml_document>();
        // Reset in place: every settings store holds this same document.
        pugi::xml_document& document = *globals.objXMLSettings;
        document.reset();

        // A link is followed once, here: the file read, kept aside and
        // written is then the same one, and the link stays.
        const QString path = platform::FollowedLink(SettingsFilePath());
        // A reload writes nothing: only the start needs the folder to take the file.
        if (!bolDontSave && !FolderUsable(path)) {
            TellFolderUnusable(path);
            return false;
        }
        bolSettingFileWasJustCreated = !QFileInfo::exists(path);
        bool trimmed = false;
        if (!bolSettingFileWasJustCreated)
            result = ReadSettingsFile(document, path, trimmed);

        if (result && (CompleteDocument(document) || trimmed) && !bolDontSave)
            clsXMLSaveHandler().HandleXMLSave(document, path);
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("mdlGeneral:LoadSettings"));
    }
    return result;
}

QStringList DropOversizedSettings(pugi::xml_document& document)
{
    const auto tooLong = [](const char* value) { return std::strlen(value) > kMaxSettingValueLength; };
    const auto excerpt = [](const char* text) {
        return TextExcerpt(QByteArray::fromRawData(text, qsizetype(std::strlen(text))), 0);
    };
    // A setting is named by its key, any other element by its own name.
    const auto nameOf = [&](const pugi::xml_node& element) {
        const pugi::xml_attribute key = element.attribute("Name");
        return excerpt(key && !tooLong(key.value()) ? key.value() : element.name());
    };
    QStringList dropped;
    // Walked without recursion, siblings in their order: the file decides how deep it nests.
    std::vector<pugi::xml_node> pending{document};
    while (!pending.empty()) {
        pugi::xml_node element = pending.back();
        pending.pop_back();
        std::vector<pugi::xml_attribute> longAttributes;
        for (const pugi::xml_attribute attribute : element.attributes())
            if (tooLong(attribute.value()))
                longAttributes.push_back(attribute);
        for (const pugi::xml_attribute attribute : longAttributes) {
            dropped.append(QStringLiteral("the attribute %1 of %2").arg(excerpt(attribute.name()), nameOf(element)));
            element.remove_attribute(attribute);
        }
        std::vector<pugi::xml_node> longTexts;
        bool holdsElements = false;
        for (const pugi::xml_node child : element.children()) {
            holdsElements = holdsElements || child.type() == pugi::node_element;
            if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && tooLong(child.value()))
                longTexts.push_back(child);
        }
        // A value goes with its setting, which then takes its default; text
        // beside other elements goes alone.
        if (!longTexts.empty() && !holdsElements) {
            dropped.append(nameOf(element));
            element.parent().remove_child(element);
            continue;
        }
        for (const pugi::xml_node text : longTexts) {
            dropped.append(QStringLiteral("the text of %1").arg(nameOf(element)));
            element.remove_child(text);
        }
        for (pugi::xml_node child = element.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back(child);
    }
    return dropped;
}

std::optional<SettingsFault> ParseSettingsDocument(pugi::xml_document& document, const QByteArray& bytes)
{
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        return SettingsFault{QString::fromUtf8(parsed.description()), TextExcerpt(bytes, parsed.offset)};
    // Any other top element leaves no branch to store a setting in.
    const pugi::xml_node top = document.document_element();
    if (top && std::strcmp(top.name(), "Quorvel") != 0)
        return SettingsFault{QStringLiteral("The top element is not Quorvel"), TextExcerpt(bytes, top.offset_debug())};
    return std::nullopt;
}

} // namespace mdlGeneral
