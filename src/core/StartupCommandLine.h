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
    // Why the run that "-EXE" asks for cannot start, in a sentence naming what
    // is missing; empty when it can, or when no run is asked for.
    QString RunRefusal;

    // Switches count only as whole arguments, in any letter case, so that a
    // document path such as "re-exec.qvc" never starts a run without a window.
    // An argument that is no switch names the file, as after "-FILE"; a file
    // after "-FILE" takes the place of one named before it. Every file that
    // does not open is named in Ignored.
    static StartupCommandLine Parse(const QStringList& arguments);
};
