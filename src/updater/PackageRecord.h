#pragma once
// What a package installer reported, and the installed-package entry the
// updater records from it: a package on this system is an executable that
// installs its files and names each of them on its standard output.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace PackageRecord {

// The lines of an installer's standard output that the updater reads:
//   file <absolute path>         a file the package installed
//   uninstaller <program name>   core packages: the program inside the
//                                program folder that removes them
// Other lines are the installer's own and are passed over.
struct InstallReport {
    QStringList files;
    QString uninstaller;
};

// The longest report read from an installer.
inline constexpr qint64 kMaxReportBytes = 1024 * 1024;

InstallReport ParseReport(const QByteArray& output);

// What the list says about the package that was installed.
struct ListedPackage {
    QString uuid;
    QString version;
    QString description;
};

// Replaces the package's entries under /Quorvel/packages by one for this
// install: "Core" with its UINST when the installer named an uninstaller,
// otherwise "SimpleFiles" with one child per reported file that lies below
// one of the allowed folders. Returns the reported files that were not recorded.
QStringList RecordInstall(pugi::xml_document& settings, const ListedPackage& package, const InstallReport& report,
                          const QStringList& allowedFolders);

} // namespace PackageRecord
