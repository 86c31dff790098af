#pragma once
// Whether downloaded package bytes are the package the update list announces:
// the size it states and its CRC-32, both required before anything runs.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <optional>

namespace PackageCheck {

enum class Result { Good, Empty, Mismatch };

// The largest package taken from the server, and the time its whole transfer may take.
inline constexpr qint64 kMaxPackageBytes = 256 * 1024 * 1024;
inline constexpr int32_t kPackageDeadlineMs = 15 * 60 * 1000;

// The size the list's entry states in its Size attribute, when it is a plain number.
std::optional<qint64> StatedSize(const pugi::xml_node& file);
// How many bytes the transfer of the entry's file may bring.
qint64 TransferLimit(const pugi::xml_node& file);

// The entry must state a CRC32 (hexadecimal, compared as a number); a stated Size must match too.
Result CheckPackage(const QByteArray& bytes, const pugi::xml_node& file);

// A core package replaces the programs' own files in the program folder.
bool IsCorePackage(const pugi::xml_node& file);

// The message that refuses a core package, before anything is fetched, where
// the program folder is not this user's to write (the programs of an installed
// system belong to its package manager); empty when the package may go on.
// Packages of plain files install into the user's data folder and always may.
QString CoreInstallRefusal(const pugi::xml_node& file, const QString& programFolder, bool programFolderWritable);

} // namespace PackageCheck
