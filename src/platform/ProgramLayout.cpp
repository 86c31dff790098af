#include "ProgramLayout.h"

#include "SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

QString InstalledOrBeside(const QString& programFolder, const char* relative)
{
    const QString installed = QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(relative));
    return QFileInfo(installed).isDir() ? installed : programFolder;
}

} // namespace

ProgramLayout LayoutOf(const QString& programFolder)
{
    return {InstalledOrBeside(programFolder, kInstalledDataFromPrograms),
            InstalledOrBeside(programFolder, kInstalledModulesFromPrograms)};
}

const ProgramLayout& RunningLayout()
{
    static const ProgramLayout layout = LayoutOf(ProgramFolder());
    return layout;
}

} // namespace platform
