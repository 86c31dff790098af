#pragma once
// Whether downloaded package bytes are the package the update list announces:
// the size it states and its CRC-32, both required before anything runs.

#include <QByteArray>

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

} // namespace PackageCheck
