#include "updater/PackageRemoval.h"
#include "updater/InstallerRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

#include <sys/stat.h>

namespace {
void Touch(const QString& path, QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

// A shell script as an installer that writes its arguments, one a line, beside itself.
QByteArray StubInstaller(const QString& record, int exitCode)
{
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record) + "'\nexit " +
           QByteArray::number(exitCode) + "\n";
}
} // namespace

TEST(PackageRemovalTest, OnlyLiteralPathsInsideTheAllowedFoldersAreDeleted)
{
    QTemporaryDir root;
    const QString inside = root.filePath(QStringLiteral("install"));
    const QString outside = root.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(inside + QStringLiteral("/sub"));
    QDir().mkpath(outside);
    for (const QString& name : {inside + "/a.qvc", inside + "/sub/b.qvc", inside + "/star*.qvc", outside + "/c.qvc"})
        Touch(name);
    ASSERT_TRUE(QFile::link(outside + "/c.qvc", inside + "/link.qvc"));

    const QString entries[] = {
        inside + "/a.qvc",                     // deleted
        inside + "\\sub\\b.qvc",               // deleted: stored paths may use "\"
        inside + "/missing.qvc",               // skipped, nothing to do
        inside + "/star*.qvc",                 // a wildcard: left
        inside + "/sub/../../elsewhere/c.qvc", // climbs out: left
        outside + "/c.qvc",                    // outside: left
        QStringLiteral("relative.qvc"),        // not absolute: left
        inside + "/link.qvc",                  // the link goes, its target stays
        inside + "/sub",                       // a folder: left
    };
    pugi::xml_document settings;
    pugi::xml_node package = settings.append_child("Package");
    for (const QString& entry : entries)
        package.append_child("File").text().set(entry.toUtf8().constData());

    const QStringList left = PackageRemoval::DeletePackageFiles(package, {inside});
    EXPECT_EQ(left, QStringList({entries[3], entries[4], entries[5], entries[6], entries[8]}));
    EXPECT_FALSE(QFile::exists(inside + "/a.qvc"));
    EXPECT_FALSE(QFile::exists(inside + "/sub/b.qvc"));
    EXPECT_TRUE(QFile::exists(inside + "/star*.qvc"));
    EXPECT_TRUE(QFile::exists(outside + "/c.qvc"));
    EXPECT_FALSE(QFileInfo(inside + "/link.qvc").isSymLink());
}

TEST(PackageRemovalTest, OnlyInstalledPackageEntriesOfTheIdentifierAreRemoved)
{
    pugi::xml_document settings;
    ASSERT_TRUE(
        settings.load_string("<Quorvel><packages><Package UUID=\"AB\"/><Package UUID=\"CD\"/><Package "
                             "UUID=\"AB\"/></packages><recentfiles><Item UUID=\"AB\"/></recentfiles></Quorvel>"));
    PackageRemoval::RemovePackageEntries(settings, QStringLiteral("AB"));
    std::ostringstream text;
    settings.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(text.str(), "<Quorvel><packages><Package UUID=\"CD\"/></packages><recentfiles><Item UUID=\"AB\""
                          "/></recentfiles></Quorvel>");

    for (const char* bad : {"", "AB']", "../x", "G1", "A B"})
        EXPECT_FALSE(PackageRemoval::IsValidUUID(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(PackageRemoval::IsValidUUID(QStringLiteral("FF30567435F2B180E4C2447618000000")));
}

TEST(PackageRemovalTest, TheCoreUninstallerMustBeAProgramInsideTheProgramFolder)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    Touch(program + "/uninst", executable);
    Touch(program + "/notes.txt");
    Touch(root.filePath(QStringLiteral("evil")), executable);
    const QString real = QFileInfo(program + "/uninst").canonicalFilePath();

    struct Case {
        QString uinst;
        QString expected;
    };
    const Case cases[] = {
        {program + "/uninst", real},
        {"\"" + program + "/uninst\"", real},
        {QStringLiteral("uninst"), real},
        {program + "\\uninst", real},
        {program + "/notes.txt", {}},
        {program + "/../evil", {}},
        {root.filePath(QStringLiteral("evil")), {}},
        {program + "/uninst /S; rm -rf ~", {}},
        {QStringLiteral("/bin/sh"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageRemoval::CoreUninstallerProgram(c.uinst, program), c.expected) << c.uinst.toStdString();
}

TEST(InstallerRunTest, TheStoredInstallerRunsWithItsArgumentsFromAPrivateFolder)
{
    QTemporaryDir scratch;
    const QString record = scratch.filePath(QStringLiteral("arguments"));
    InstallerRun installer;
    QString failure;
    ASSERT_TRUE(installer.Store(StubInstaller(record, 0), QStringLiteral("packs/fonts pack.run"), failure))
        << failure.toStdString();
    EXPECT_EQ(QFileInfo(installer.Target()).fileName(), QStringLiteral("fonts pack.run"));
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(installer.Target()).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    const QStringList arguments{QStringLiteral("/DEL"), QStringLiteral("/D=/opt/quorvel; echo $HOME")};
    ASSERT_TRUE(installer.Run(arguments)) << installer.StartError().toStdString();
    EXPECT_EQ(installer.ExitCode(), 0);
    EXPECT_TRUE(installer.Outcome().isEmpty());
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), QByteArray("/DEL\n/D=/opt/quorvel; echo $HOME\n"));

    const QString stored = installer.Target();
    installer.Discard();
    EXPECT_FALSE(QFile::exists(stored));
}

TEST(InstallerRunTest, AnInstallerThatFailsIsReportedWithItsExitCode)
{
    QTemporaryDir scratch;
    InstallerRun installer;
    QString failure;
    ASSERT_TRUE(
        installer.Store(StubInstaller(scratch.filePath(QStringLiteral("a")), 3), QStringLiteral("p.run"), failure));
    ASSERT_TRUE(installer.Run({}));
    EXPECT_EQ(installer.Outcome(), QStringLiteral("The installer 'p.run' ended with the exit code 3."));

    ASSERT_TRUE(installer.Store("not a program", QStringLiteral("q.run"), failure));
    EXPECT_FALSE(installer.Run({}));
    EXPECT_FALSE(installer.StartError().isEmpty());
}

TEST(InstallerRunTest, OnlyThePlainLastPieceOfTheServerPathNamesTheStoredFile)
{
    EXPECT_EQ(InstallerRun::StoredName(QStringLiteral("a/b/c.run")), QStringLiteral("c.run"));
    EXPECT_EQ(InstallerRun::StoredName(QStringLiteral("c.run")), QStringLiteral("c.run"));
    EXPECT_EQ(InstallerRun::StoredName(QStringLiteral("a\\..\\c.run")), QStringLiteral("c.run"));
    for (const char* bad : {"a/..", "a/", "", "."})
        EXPECT_TRUE(InstallerRun::StoredName(QString::fromLatin1(bad)).isEmpty()) << bad;
}
