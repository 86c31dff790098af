#pragma once
// The command-line switches that start-up needs: "-FILE" and "-PARMS" with a
// value, "-EXE", "-WORKSPACE" and "-DEBUG", and a file named without a switch.

#include <QString>
#include <QStringList>

struct StartupCommandLine {
    bool Execute = false;
    bool Workspace = false;
    bool Debug = false;
    QString FileValue;
    QString ParmsValue;
    // What the command line held that start-up does not use, each said in a sentence.
    QStringList Ignored;

    // Switches count only as whole arguments, in any letter case, so that a
    // document path such as "re-exec.qvc" never starts a run without a window.
    // An argument that is no switch names the file, as after "-FILE".
    static StartupCommandLine Parse(const QStringList& arguments);
};
