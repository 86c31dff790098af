#include "ReadOnlyFolderRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

namespace qvtest {
namespace {

const QString kMarker = QStringLiteral("QV_READ_ONLY_FOLDER_RUN");
// The child is one check; the bound only says when it counts as hung.
constexpr int kChildTimeoutMs = 240000;
// The overflow user, which owns nothing on the system.
constexpr int kUnprivilegedId = 65534;

struct Way {
    QString program;
    QStringList arguments;
};

// The ways to start a command with the folder read-only, best first.
QList<Way> Ways(const QString& folder)
{
    QList<Way> ways;
    // A bind mount of the folder over itself, read-only, seen by the command alone.
    QStringList mount{QStringLiteral("--mount")};
    if (::geteuid() != 0)
        mount.append(QStringLiteral("--map-root-user"));
    mount += {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
              QStringLiteral("mount --bind -o ro -- \"$0\" \"$0\" && exec \"$@\""), folder};
    ways.append({QStringLiteral("unshare"), mount});
    // Permission bits stop anybody but root.
    if (::geteuid() == 0)
        ways.append(
            {QStringLiteral("setpriv"),
             {QStringLiteral("--reuid=%1").arg(kUnprivilegedId), QStringLiteral("--regid=%1").arg(kUnprivilegedId),
              QStringLiteral("--clear-groups"), QStringLiteral("--")}});
    return ways;
}

} // namespace

ReadOnlyFolderRun RunCheckWithFolderReadOnly(const QString& folder)
{
    const ::testing::TestInfo& check = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(check.test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(check.name());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kMarker, QStringLiteral("1"));
    // The child runs this one check, whatever share of the suite this process runs.
    for (const char* variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(variable));

    ReadOnlyFolderRun run;
    QStringList tried;
    for (const Way& way : Ways(folder)) {
        if (QStandardPaths::findExecutable(way.program).isEmpty()) {
            tried.append(way.program + QStringLiteral(" is missing"));
            continue;
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(way.program, way.arguments + QStringList{QCoreApplication::applicationFilePath(),
                                                             QStringLiteral("--gtest_filter=") + name});
        if (!child.waitForFinished(kChildTimeoutMs)) {
            child.kill();
            child.waitForFinished();
        }
        run.output = child.readAll();
        // A way the system refuses ends before the check begins.
        if (!run.output.contains("[ RUN      ] " + name.toLatin1())) {
            tried.append(way.program + QStringLiteral(": ") + QString::fromLocal8Bit(run.output).trimmed());
            continue;
        }
        run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                     run.output.contains("[       OK ] " + name.toLatin1());
        return run;
    }
    run.unavailable = QStringLiteral("no way to make %1 read-only for a check here: %2")
                          .arg(folder, tried.join(QStringLiteral("; ")));
    return run;
}

bool InReadOnlyFolderRun() { return qEnvironmentVariableIsSet(kMarker.toLatin1().constData()); }

} // namespace qvtest
