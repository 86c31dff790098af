#pragma once
// Removing installed packages: the files a package of plain files recorded, its
// entries in the settings document, and the core uninstaller's program.

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace PackageRemoval {

// A package identifier as installers write it: hexadecimal digits only.
bool IsValidUUID(const QString& uuid);

// A literal absolute path (no wildcards, no "..") whose folder lies below one of the folders.
bool LiesInside(const QString& path, const QStringList& allowedFolders);

// Deletes each file the entry's children name, when it is a literal absolute
// path below one of the allowed folders; returns the names it left alone.
QStringList DeletePackageFiles(const pugi::xml_node& package, const QStringList& allowedFolders);

// Removes every /Quorvel/packages/Package entry with this identifier.
void RemovePackageEntries(pugi::xml_document& settings, const QString& uuid);

// The core uninstaller that the UINST text names, when it is a program inside
// the program folder; empty otherwise.
QString CoreUninstallerProgram(const QString& uinst, const QString& programFolder);

} // namespace PackageRemoval
