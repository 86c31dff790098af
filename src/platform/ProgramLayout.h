#pragma once
// Where the files that come with the programs lie: beside the program in a
// build tree, in the install layout's folders when the programs are installed
// (both found from the program's own folder, so an installed tree works under
// any prefix).

#include <QString>

namespace platform {

struct ProgramLayout {
    // The shipped data (printer descriptions), without a trailing separator.
    QString DataFolder;
    // The modules the programs load at run time, without a trailing separator.
    QString ModuleFolder;
};

// The install layout's folders relative to the installed programs' folder,
// from the build's install rules.
extern const char* const kInstalledDataFromPrograms;
extern const char* const kInstalledModulesFromPrograms;

// The layout of programs kept in programFolder: the install layout's folders
// where they exist beside it, otherwise programFolder itself.
ProgramLayout LayoutOf(const QString& programFolder);

// The layout of the running program.
const ProgramLayout& RunningLayout();

} // namespace platform
