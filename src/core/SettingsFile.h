#pragma once
// The settings file "QuorvelConfiguration.xml": where it lies and how a start
// finds, repairs or creates it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

namespace pugi {
class xml_document;
}

namespace mdlGeneral {

inline const QString kSettingsFileName = QStringLiteral("QuorvelConfiguration.xml");

// The configuration folder: settings file, "errlog.txt" and "Recovery"; ends with "/".
QString GetConfigurationFolder();
// The shared data folder, which holds "Printers/"; ends with "/".
QString GetSharedDataFolder();
// GetConfigurationFolder() + the settings file name.
QString SettingsFilePath();

// Appends the separator to the caller's path when it is missing and returns it.
QString AddTrailingBackslash(QString& path);
bool DirectoryExists(const QString& path);
// Creates every missing level of the path, readable by its user only.
void CreateFolderPath(const QString& path);

// Why a settings file's text cannot be the settings document, and a short
// excerpt, as printable text, of the line the fault lies on.
struct SettingsFault {
    QString why;
    QString line;
};
// Parses the text into the document; a fault when it does not parse or its top
// element is not the settings root.
std::optional<SettingsFault> ParseSettingsDocument(pugi::xml_document& document, const QByteArray& bytes);

// Asks whether a settings file that does not parse may be set aside and started
// afresh; the question quotes the fault, and Enter answers No, which keeps the file.
[[nodiscard]] bool AskToReplaceDamagedSettings(const SettingsFault& fault, const QString& title);
// Where a settings file is kept aside; when that name is taken, the copy takes
// it with ".2", ".3", ... added.
QString DamagedSettingsPath(const QString& path);
// Moves the damaged file to the first free name of DamagedSettingsPath,
// readable by its user only. When it cannot be moved the user is told, under
// the title, and the result is false: the file then stays as it is.
[[nodiscard]] bool SetDamagedSettingsAside(const QString& path, const QString& title);

// No setting needs a value longer than this; a longer one is refused at load.
inline constexpr size_t kMaxSettingValueLength = size_t(1) << 20;
// Removes each value longer than kMaxSettingValueLength and nothing else: an
// attribute alone, a text beside other elements alone, and the element whose
// whole value it is (a setting, a list item) with it. What was removed, named
// for a message ("UseTabs", "the attribute Junk of Quorvel").
QStringList DropOversizedSettings(pugi::xml_document& document);

// A settings file holds a few kilobytes, and a heavy user's lists some hundred;
// a file past this is no settings file, and its document (several times its
// size in memory) would take what the run needs.
inline constexpr qint64 kMostSettingsFileBytes = qint64(64) << 20;

// Reads the whole settings file; no value when it cannot be read, and then
// refusal, when it is not empty, says why.
using SettingsFileReader = std::function<std::optional<QByteArray>(const QString& path, QString& refusal)>;
// Replaces the reader (tests meet a file that cannot be read even as the
// superuser); an empty one restores reading from the disk. Returns the previous one.
SettingsFileReader SetSettingsFileReader(SettingsFileReader reader);

// Puts a fresh settings document into the registry, read from the settings file
// when there is one, and makes sure the root and the eight branches exist;
// writes the file when it had to add any, unless bolDontSave. False when the
// program cannot go on with this file (the user has been told why).
[[nodiscard]] bool LoadSettings(bool& bolSettingFileWasJustCreated, bool bolDontSave);

} // namespace mdlGeneral
