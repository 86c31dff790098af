#include "support/CoreFixture.h"

#include "core/StartupCommandLine.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsUtititles.h"
#include "core/mdlAccessCheck.h"
#include "support/FileRefusals.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using RegistryTest = CoreFixture;

TEST_F(RegistryTest, ProgramWideValues)
{
    clsGlobalObjects& globals = *Globals();
    EXPECT_EQ(globals.ProcessID(), int32_t(::getpid()));
    EXPECT_FALSE(globals.IsBetaVersion());

    globals.Setup_DebugChecked(QStringLiteral("QUORVEL -debug"));
    EXPECT_FALSE(globals.DebugChecked()) << "start-up passes upper-cased text";
    globals.Setup_DebugChecked(QStringLiteral("-DEBUG"));
    globals.Setup_DebugChecked(QString());
    EXPECT_TRUE(globals.DebugChecked());

    globals.objSettings = std::make_shared<clsSettings>();
    EXPECT_EQ(globals.ASCIIFormatID(), 8);
    globals.objSettings->ShowHighASCII = true;
    EXPECT_EQ(globals.ASCIIFormatID(), 14);

    const clsSettingsContainer first = globals.SettingsContainer(), second = globals.SettingsContainer();
    EXPECT_EQ(first.objSettings, second.objSettings);
    EXPECT_EQ(first.objSettings, globals.objSettings);
}

TEST(VersionTextTest, RevisionOnlyWhenNotZero)
{
    EXPECT_EQ(FormatVersion(1, 70, 0), QStringLiteral("1.70"));
    EXPECT_EQ(FormatVersion(1, 70, 133), QStringLiteral("1.70.133"));
}

TEST(UtilitiesObjectTest, RemoveEXTDropsOnlyThreeCharacterExtensions)
{
    const clsUtititles utilities;
    const std::pair<const char*, const char*> cases[] = {{"", ""},       {"name.ext", "name"},       {"x.abc", "x"},
                                                         {"abc", "abc"}, {"file.jpeg", "file.jpeg"}, {".abc", ".abc"}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(utilities.RemoveEXT(QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
}

TEST(StartupCommandLineTest, SwitchesAreWholeArgumentsInAnyCase)
{
    const auto line =
        StartupCommandLine::Parse({QStringLiteral("-file"), QStringLiteral("/home/u/re-exec -workspace.qvc"),
                                   QStringLiteral("-Parms"), QStringLiteral("1,2"), QStringLiteral("-debug")});
    EXPECT_EQ(line.FileValue, QStringLiteral("/home/u/re-exec -workspace.qvc"));
    EXPECT_EQ(line.ParmsValue, QStringLiteral("1,2"));
    EXPECT_TRUE(line.Debug);
    EXPECT_FALSE(line.Execute) << "a path holding -exec is no switch";
    EXPECT_FALSE(line.Workspace);

    const auto run =
        StartupCommandLine::Parse({QStringLiteral("-EXE"), QStringLiteral("-WorkSpace"), QStringLiteral("-FILE")});
    EXPECT_TRUE(run.Execute);
    EXPECT_TRUE(run.Workspace);
    EXPECT_TRUE(run.FileValue.isEmpty());
    EXPECT_EQ(run.Ignored, QStringList{QStringLiteral("The switch -FILE needs a value after it; it is ignored.")});

    // What a newcomer types: the file alone; what start-up does not use is said.
    const auto bare = StartupCommandLine::Parse(
        {QStringLiteral("job.qvc"), QStringLiteral("-x"), QStringLiteral("other.qvc"), QStringLiteral("-debug")});
    EXPECT_EQ(bare.FileValue, QStringLiteral("job.qvc"));
    EXPECT_TRUE(bare.Debug);
    EXPECT_EQ(bare.Ignored, QStringList({QStringLiteral("The switch -x is not known; it is ignored."),
                                         QStringLiteral("Only one file opens from the command line; other.qvc is "
                                                        "ignored.")}));
}

// No word of the command line is dropped unsaid: a file that does not open is
// named (a file named twice is one file), and a run without a file names what
// is missing.
TEST(StartupCommandLineTest, EveryFileLeftOutIsNamed)
{
    const struct {
        QStringList arguments;
        const char* file;
        QStringList ignored;
        const char* refusal;
    } cases[] = {
        {{"-EXE", "a.qvc", "-FILE", "b.qvc"},
         "b.qvc",
         {"Only one file opens from the command line; a.qvc is ignored."},
         ""},
        {{"-FILE", "a.qvc", "-FILE", "b.qvc"},
         "b.qvc",
         {"Only one file opens from the command line; a.qvc is ignored."},
         ""},
        {{"-FILE", "a.qvc", "b.qvc"}, "a.qvc", {"Only one file opens from the command line; b.qvc is ignored."}, ""},
        {{"a.qvc", "-FILE", "a.qvc", "a.qvc"}, "a.qvc", {}, ""},
        {{"-EXE", "-FILE"},
         "",
         {"The switch -FILE needs a value after it; it is ignored."},
         "-FILE names no file, so -EXE has nothing to run."},
        {{"-EXE", "-FILE", ""},
         "",
         {"The switch -FILE names no file; it is ignored."},
         "-FILE names no file, so -EXE has nothing to run."},
        {{"-EXE", "a.qvc", "-FILE", ""}, "a.qvc", {"The switch -FILE names no file; it is ignored."}, ""},
        {{"-EXE"}, "", {}, "-EXE runs the file named after -FILE, and the command line names none."},
        {{"-FILE"}, "", {"The switch -FILE needs a value after it; it is ignored."}, ""},
        {{"", "a.qvc", ""}, "a.qvc", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const auto line = StartupCommandLine::Parse(c.arguments);
        EXPECT_EQ(line.FileValue, QString::fromLatin1(c.file));
        EXPECT_EQ(line.Ignored, c.ignored);
        EXPECT_EQ(line.RunRefusal, QString::fromLatin1(c.refusal));
    }
}

TEST(AccessCheckTest, GrantsTheWholeMaskOrNothing)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.xml"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(mdlAccessCheck::GetFolderAccess(file, mdlAccessCheck::FILE_ALL_ACCESS), mdlAccessCheck::FILE_ALL_ACCESS);
    EXPECT_EQ(mdlAccessCheck::GetFolderAccess(folder.path(), mdlAccessCheck::FILE_READ_WRITE),
              mdlAccessCheck::FILE_READ_WRITE);
    EXPECT_EQ(
        mdlAccessCheck::GetFolderAccess(folder.filePath(QStringLiteral("none")), mdlAccessCheck::FILE_GENERIC_READ),
        -1);
    const qvtest::ClosedPath closed(file, QFile::ReadOwner);
    if (!closed.Failure().isEmpty())
        GTEST_SKIP() << closed.Failure().toStdString();
    EXPECT_EQ(mdlAccessCheck::GetFolderAccess(file, mdlAccessCheck::FILE_GENERIC_READ),
              mdlAccessCheck::FILE_GENERIC_READ);
    EXPECT_EQ(mdlAccessCheck::GetFolderAccess(file, mdlAccessCheck::FILE_ALL_ACCESS), 0);
}
