#include "PackageRecord.h"

#include "PackageRemoval.h"

namespace PackageRecord {

InstallReport ParseReport(const QByteArray& output)
{
    InstallReport report;
    for (const QByteArray& line : output.left(kMaxReportBytes).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        const QString word = text.section(QLatin1Char(' '), 0, 0);
        const QString value = text.section(QLatin1Char(' '), 1).trimmed();
        if (value.isEmpty())
            continue;
        if (word == QStringLiteral("file") && !report.files.contains(value))
            report.files.append(value);
        else if (word == QStringLiteral("uninstaller"))
            report.uninstaller = value;
    }
    return report;
}

QStringList RecordInstall(pugi::xml_document& settings, const ListedPackage& package, const InstallReport& report,
                          const QStringList& allowedFolders)
{
    PackageRemoval::RemovePackageEntries(settings, package.uuid);
    pugi::xml_node root = settings.child("Quorvel");
    if (!root)
        root = settings.append_child("Quorvel");
    pugi::xml_node packages = root.child("packages");
    if (!packages)
        packages = root.append_child("packages");
    pugi::xml_node entry = packages.append_child("Package");
    entry.append_attribute("UUID").set_value(package.uuid.toUtf8().constData());
    entry.append_attribute("Ver").set_value(package.version.toUtf8().constData());
    entry.append_attribute("Type").set_value(report.uninstaller.isEmpty() ? "SimpleFiles" : "Core");
    entry.append_attribute("Desc").set_value(package.description.toUtf8().constData());
    if (!report.uninstaller.isEmpty())
        entry.append_attribute("UINST").set_value(report.uninstaller.toUtf8().constData());
    QStringList left;
    for (const QString& file : report.files) {
        if (!PackageRemoval::LiesInside(file, allowedFolders)) {
            left.append(file);
            continue;
        }
        entry.append_child("File").text().set(file.toUtf8().constData());
    }
    return left;
}

} // namespace PackageRecord
