// The file and log commands run in scripts against real files in a temporary
// folder: the bytes on disk, the handles, and the errors scripts are told.

#include "../script/FakeCommandServices.h"
#include "../script/SimpleRun.h"
#include "platform/SystemErrors.h"
#include "script/commands/HostResources.h"
#include "script/commands/LocalMachineCommands.h"
#include "support/ScriptedFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace script;

namespace {

class FileCommandsTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    // The script with every %1 standing for the temporary folder.
    ScriptRun Run(QString script) { return RunSimple(processor, script.replace(QLatin1String("%1"), m_folder.path())); }
    QByteArray Contents(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_folder;
    clsScriptProcessor processor;
};

} // namespace

TEST_F(FileCommandsTest, WrittenBytesAreExactAndReadBack)
{
    const ScriptRun run = Run(QStringLiteral("<DECLARE @h><SET @h (FILEOPEN \"%1/out.bin\" 2)>"
                                             "<FILEWRITE @h \"AB\" 0 0xFF 0x0D0A 0x8081>"
                                             "<FILESIZE @h>|<FILESEEK @h 1>|<FILEREAD @h 3>|<FILESEEK @h>|"
                                             "<FILEREAD @h>|<FILEREAD @h>|<FILECLOSE @h>"));
    ASSERT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    const QByteArray written("AB\x00\xFF\r\n\x80\x81", 8);
    EXPECT_EQ(Contents(QStringLiteral("out.bin")), written);
    EXPECT_EQ(run.bytes, QByteArray("\x08|\x01|B\x00\xFF|\x04|\r\n\x80\x81||", 16))
        << "size, position, three bytes, position, the rest, nothing at the end";
}

TEST_F(FileCommandsTest, ManyFilesAreOpenAtOnceUpToTheLimit)
{
    QString script;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i);
        script += QStringLiteral("<DECLARE @h") + n + QStringLiteral("><SET @h") + n +
                  QStringLiteral(" (FILEOPEN \"%1/f") + n + QStringLiteral("\")><FILEWRITE @h") + n +
                  QStringLiteral(" \"") + n + QStringLiteral("\">");
    }
    for (int i = 0; i < 20; ++i)
        script += QStringLiteral("<FILECLOSE @h") + QString::number(i) + QLatin1Char('>');
    const ScriptRun run = Run(script);
    ASSERT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Contents(QStringLiteral("f%1").arg(i)), QByteArray::number(i));

    QStringList warnings;
    QObject::connect(&processor, &clsScriptProcessor::WindowData,
                     [&](const QString& text, int32_t colour) { warnings.append(text + QString::number(colour)); });
    const QString open = QStringLiteral("<DECLARE @x><SET @x (FILEOPEN \"%1/f0\")>");
    const QString again = QStringLiteral("<SET @x (FILEOPEN \"%1/f0\")>");
    const ScriptRun tooMany = Run(open + again.repeated(int(HostResources::MaxOpenFiles)));
    EXPECT_EQ(tooMany.status, ErrWindows);
    EXPECT_EQ(processor.LastWindowsError(), platform::ERROR_TOO_MANY_OPEN_FILES);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Warning: 256 file handles were left open at script termination. "
                                                   "They have been closed.\r\n16711935")});
    warnings.clear();
    EXPECT_EQ(Run(open).status, 0) << "the next run has every handle back";
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Warning: 1 file handle was left open")))
        << warnings[0].toStdString();
}

TEST_F(FileCommandsTest, TheLogAppendsOrStartsAfresh)
{
    Put(QStringLiteral("log.txt"), "old\r\n");
    ASSERT_EQ(Run(QStringLiteral("<OPENLOG \"%1/log.txt\"><LOG \"new\"><LOG \"raw\" 1><LOG \"\" 1>"
                                 "<DECLARE @n><SET @n (LOG \"x\")><LOG @n 0>"))
                  .status,
              0);
    EXPECT_EQ(Contents(QStringLiteral("log.txt")), QByteArray("old\r\nnew\r\nraw"
                                                              "x\r\n\x03"));

    ASSERT_EQ(Run(QStringLiteral("<DECLARE @l><SET @l (OPENLOG \"%1/log.txt\" 2)><FILEWRITE @l \"direct\">")).status,
              0);
    EXPECT_EQ(Contents(QStringLiteral("log.txt")), "direct")
        << "disposition 2 empties the file; FILEWRITE reaches the log";
}

TEST_F(FileCommandsTest, FailuresGiveTheirStatusAndSystemError)
{
    Put(QStringLiteral("present"), "0123456789");
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* script;
        int32_t status;
        int32_t windowsError;
    } cases[] = {
        {"<FILEOPEN \"%1/no/such/folder/f\">", ErrWindows, platform::ERROR_PATH_NOT_FOUND},
        {"<FILEOPEN \"%1/absent\" 3>", ErrWindows, platform::ERROR_FILE_NOT_FOUND},
        {"<FILEOPEN \"%1/absent\" 5>", ErrWindows, platform::ERROR_FILE_NOT_FOUND},
        {"<FILEOPEN \"%1/present\" 1>", ErrWindows, platform::ERROR_FILE_EXISTS},
        {"<FILEOPEN \"%1/folder\">", ErrWindows, platform::ERROR_ACCESS_DENIED},
        {"<FILEOPEN \"%1/present\" 6>", ErrAboveMaximum, 0},
        {"<FILEOPEN \"%1/present\" 0>", ErrBelowMinimum, 0},
        {"<FILEDELETE \"%1/absent\">", ErrWindows, platform::ERROR_FILE_NOT_FOUND},
        {"<FILEDELETE \"%1/p*\">", ErrWindows, platform::ERROR_FILE_NOT_FOUND},
        {"<FILEDELETE \"%1/folder\">", ErrWindows, platform::ERROR_ACCESS_DENIED},
        {"<DECLARE @h><SET @h (FILEOPEN \"%1/present\")><FILECLOSE @h><FILECLOSE @h>", ErrInvalidHandle, 0},
        {"<FILEREAD 4000000>", ErrInvalidHandle, 0},
        {"<FILEWRITE 4000000 \"x\">", ErrInvalidHandle, 0},
        {"<FILEREAD 4294967296>", ErrAboveMaximum, 0},
        {"<DECLARE @h><SET @h (FILEOPEN \"%1/present\")><FILEREAD @h 134217729>", ErrMemoryAllocation, 0},
        {"<LOG \"x\">", ErrInvalidHandle, 0},
        {"<OPENLOG \"%1/no/such/folder/log\">", ErrWindows, platform::ERROR_PATH_NOT_FOUND},
        {"<FILESIZE>", ErrNotEnoughParameters, 0},
        {"<FILEEXISTS 1 2>", ErrTooManyParameters, 0},
    };
    for (const auto& c : cases) {
        const ScriptRun run = Run(QString::fromLatin1(c.script));
        EXPECT_EQ(run.status, c.status) << c.script << " " << ErrorString(run.status).toStdString();
        EXPECT_EQ(processor.LastWindowsError(), c.windowsError) << c.script;
    }
    EXPECT_EQ(Contents(QStringLiteral("present")), "0123456789") << "no name is expanded or matched";
}

TEST_F(FileCommandsTest, ExistenceAndDeletionTouchOnlyTheNamedPath)
{
    Put(QStringLiteral("present"), "x");
    Put(QStringLiteral("*"), "star");
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    const ScriptRun run = Run(QStringLiteral("<FILEEXISTS \"%1/present\"><FILEEXISTS \"%1/folder\">"
                                             "<FILEEXISTS \"%1/absent\"><FILEEXISTS \"%1/pres?nt\"><FILEEXISTS \"\">"
                                             "<FILEDELETE \"\"><FILEDELETE \"%1/*\"><FILEEXISTS \"%1/*\">"
                                             "<(FILEDELETE \"%1/present\")>"));
    ASSERT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes.toHex(), "ff00000000"
                                 "00"
                                 "ff");
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("present"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("folder"))));
}

// Explaining a selection or copying it as bytes must not delete files or start programs.
TEST_F(FileCommandsTest, ALookAtTheBytesChangesNothingOnTheMachine)
{
    Put(QStringLiteral("kept"), "x");
    for (const char* command : {"<FILEDELETE \"%1/kept\">", "<FILEOPEN \"%1/made\" 2>", "<OPENLOG \"%1/log\" 1>",
                                "<PROCESSEXECUTE \"true\">", "<LIBLOAD \"libc.so.6\">"}) {
        SCOPED_TRACE(command);
        int32_t status = 0;
        int32_t length = 0;
        int32_t loops = 1;
        const QString script =
            QStringLiteral("A") + QString::fromLatin1(command).replace(QLatin1String("%1"), m_folder.path());
        EXPECT_TRUE(processor.PreviewIn(script, nullptr, status, length, loops).isEmpty());
        EXPECT_EQ(status, ErrInvalidInSimpleMode);
    }
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(Run(QStringLiteral("<FILEDELETE \"%1/kept\">")).status, 0) << "an ordinary simple run still may";
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("kept"))));
}

TEST(FileSelectTest, TheDialogIsAskedWithTheScriptsChoicesAndItsAnswerDelivered)
{
    qvtest::ScriptedFileDialogs dialogs;
    FakeCommandServices services;
    const auto select = [&services](const QList<QByteArray>& parameters) {
        services.output.clear();
        ParsedCommand record = services.Command(parameters);
        int32_t status = 0;
        return commands::ExecFileSelect(services, record, status);
    };
    EXPECT_EQ(select({}), 0);
    EXPECT_TRUE(services.output.isEmpty()) << "a cancelled dialog delivers nothing";
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, platform::FileDialogRequest::Open);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Quorvel Open File Dialog"));
    ASSERT_EQ(dialogs.asked[0].filters.size(), 1);
    EXPECT_EQ(dialogs.asked[0].filters[0].DisplayText(), QStringLiteral("All files (*.*)"));
    EXPECT_EQ(services.requests, QList<int32_t>{0x5008});

    dialogs.Choose(QStringLiteral("/tmp/caf\u00e9 list.txt"));
    EXPECT_EQ(select({FakeCommandServices::Number(1), QByteArray("Text (*.txt)\0*.txt\0Logs\0*.log;*.prn\0\0", 38),
                      FakeCommandServices::Number(2), "/tmp", "Keep", FakeCommandServices::Number(6), "start.txt"}),
              0);
    EXPECT_EQ(services.output, QByteArray("/tmp/caf\xE9 list.txt\0\0", 20)) << "the name ends with two NULs";
    const platform::FileDialogRequest& save = dialogs.asked[1];
    EXPECT_EQ(save.kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(save.title, QStringLiteral("Keep"));
    ASSERT_EQ(save.filters.size(), 2);
    EXPECT_EQ(save.filters[1].DisplayText(), QStringLiteral("Logs (*.log;*.prn)"));
    EXPECT_EQ(save.filterIndex, 2);
    EXPECT_EQ(save.initialFolder, QStringLiteral("/tmp"));
    EXPECT_EQ(save.proposedName, QStringLiteral("start.txt"));
    EXPECT_EQ(select({FakeCommandServices::Number(1), "", FakeCommandServices::Number(1), "", ""}), 0);
    EXPECT_EQ(dialogs.asked[2].title, QStringLiteral("Quorvel Save File Dialog"));

    EXPECT_EQ(select({FakeCommandServices::Number(2)}), ErrAboveMaximum);
    const QByteArray one = FakeCommandServices::Number(1);
    EXPECT_EQ(select({one, "", one, "", "", one, QByteArray(16380, 'n')}), ErrMalformedParameter);
    EXPECT_EQ(services.markStart, FakeCommandServices::StartOf(7));
    services.answerRequest = [](int32_t, QByteArray&, QByteArray&) { return int32_t(ErrExternalNotSupported); };
    EXPECT_EQ(select({}), ErrExternalNotSupported) << "the host's refusal ends the command";
    EXPECT_EQ(dialogs.asked.size(), 3);
}
