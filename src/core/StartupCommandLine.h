#pragma once
// The command-line switches that start-up needs: "-FILE" and "-PARMS" with a
// value, "-EXE", "-WORKSPACE" and "-DEBUG".

#include <QString>
#include <QStringList>

struct StartupCommandLine {
    bool Execute = false;
    bool Workspace = false;
    bool Debug = false;
    QString FileValue;
    QString ParmsValue;

    // Switches count only as whole arguments, in any letter case, so that a
    // document path such as "re-exec.qvc" never starts a run without a window.
    static StartupCommandLine Parse(const QStringList& arguments);
};
