// The batch export of the working values: the exact command line and data
// bytes, the two files written, and values or ports that cannot be exported.

#include "status/ParameterBatchExport.h"

#include "support/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ParameterProfile Listed(std::initializer_list<int32_t> numbers)
{
    ParameterProfile profile;
    for (const int32_t number : numbers)
        profile.List.append({number, QString()});
    return profile;
}

QByteArray Head(int first, int last)
{
    QByteArray head = QByteArrayLiteral("\x1b&P");
    return head.append(char(0)).append(char(first)).append(char(last));
}

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

TEST(ParameterBatchExportTest, TheDataRunsFromTheLowestNonZeroListedNumberToTheHighest)
{
    ParameterValueTable values{};
    for (size_t number = 0; number < values.size(); ++number)
        values[number] = double(number % 200);
    values[0] = 999;

    ParameterProfile all;
    for (int32_t number = 1; number <= 46; ++number)
        all.List.append({number, QString()});
    QByteArray expected = Head(1, 46);
    for (int number = 1; number <= 46; ++number)
        expected.append(char(number));
    EXPECT_EQ(ParameterBatchExport::DataBytes(all, values).Bytes, expected);

    values[6] = 2.5;
    EXPECT_EQ(ParameterBatchExport::DataBytes(Listed({9, 0, 3, 5}), values).Bytes,
              Head(3, 9) + QByteArray("\x03\x04\x05\x02\x07\x08\x09", 7));
    EXPECT_EQ(ParameterBatchExport::DataBytes(Listed({}), values).Bytes, Head(255, 0));

    for (const double outside : {256.0, -1.0, 255.5}) {
        values[4] = outside;
        const auto data = ParameterBatchExport::DataBytes(Listed({3, 5}), values);
        EXPECT_TRUE(data.Bytes.isEmpty()) << outside;
        EXPECT_TRUE(data.Refused && data.Refused->startsWith(QStringLiteral("Parameter 4 holds "))) << outside;
    }
}

TEST(ParameterBatchExportTest, OnlySerialAndParallelPortNamesReachTheCommandLine)
{
    EXPECT_EQ(ParameterBatchExport::CommandLine(QStringLiteral("COM1")), QByteArray("copy /B data.dat COM1"));
    EXPECT_EQ(ParameterBatchExport::CommandLine(QStringLiteral("LPT12")), QByteArray("copy /B data.dat LPT12"));
    // The names as the port list and the Port Setup page store them.
    EXPECT_EQ(ParameterBatchExport::CommandLine(QStringLiteral("COM1: (/dev/ttyS0)")),
              QByteArray("copy /B data.dat COM1"));
    EXPECT_EQ(ParameterBatchExport::CommandLine(QStringLiteral("COM3:")), QByteArray("copy /B data.dat COM3"));
    for (const char* port : {"", "COM", "USB001", "COM1 & del x", "com1", "LPT1\r\n"})
        EXPECT_FALSE(ParameterBatchExport::CommandLine(QString::fromLatin1(port))) << port;
    for (int32_t kind : {0, 4, 8, 16, 32, 64})
        EXPECT_FALSE(ParameterBatchExport::ConnectionAllowed(kind)) << kind;
    EXPECT_TRUE(ParameterBatchExport::ConnectionAllowed(1));
    EXPECT_TRUE(ParameterBatchExport::ConnectionAllowed(2));
}

TEST(ParameterBatchExportTest, BothFilesAreWrittenWholeAndALongerDataFileIsReplaced)
{
    QTemporaryDir folder;
    const QString batch = folder.filePath(QStringLiteral("send.bat"));
    const QString data = folder.filePath(QStringLiteral("data.dat"));
    ASSERT_EQ(ParameterBatchExport::DataFileOf(batch), data);
    {
        QFile longer(data);
        ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
        longer.write(QByteArray(500, 'x'));
    }
    const QByteArray bytes = Head(1, 1) + '\x07';
    EXPECT_FALSE(ParameterBatchExport::Export(batch, "copy /B data.dat LPT1", bytes));
    EXPECT_EQ(Content(batch), QByteArray("copy /B data.dat LPT1"));
    EXPECT_EQ(Content(data), bytes);

    const QString nowhere = folder.filePath(QStringLiteral("missing/send.bat"));
    EXPECT_EQ(ParameterBatchExport::Export(nowhere, "copy /B data.dat LPT1", bytes),
              QStringLiteral("Could not write to '") + nowhere + QStringLiteral("'."));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// Runs the command file the way a user would, from another folder.
bool RunScript(const QString& script)
{
    QProcess shell;
    shell.setWorkingDirectory(QDir::rootPath());
    shell.start(QStringLiteral("/bin/sh"), {script});
    return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

TEST(ParameterBatchExportTest, TheShellScriptSendsTheDataFileToThePortsDevice)
{
    if (!QFile::exists(QStringLiteral("/bin/sh")))
        GTEST_SKIP() << "no POSIX shell";
    porttest::PseudoTerminal printer;
    ASSERT_TRUE(printer.MakeRaw());
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("send.sh"));
    const QByteArray bytes = Head(1, 3) + QByteArray("\x00\n\xff", 3);
    ASSERT_TRUE(
        ParameterBatchExport::WriteFiles(script, ParameterBatchExport::ShellScript(printer.SlavePath()), bytes));
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(printer.Read(bytes.size()), bytes);

    // A device path is one word to the shell, whatever it holds.
    const QString odd = folder.filePath(QStringLiteral("it's $(touch hit) `touch hit` \"x\"; *"));
    ASSERT_TRUE(ParameterBatchExport::WriteFiles(script, ParameterBatchExport::ShellScript(odd), bytes));
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(Content(odd), bytes);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("hit"))));
    EXPECT_FALSE(QFile::exists(QDir::root().filePath(QStringLiteral("hit"))));

    EXPECT_EQ(ParameterBatchExport::FormOf({true, QStringLiteral("/t/a.sh"), 1}),
              ParameterBatchExport::Form::PosixShell);
    EXPECT_EQ(ParameterBatchExport::FormOf({true, QStringLiteral("/t/a"), 2}), ParameterBatchExport::Form::PosixShell);
    EXPECT_EQ(ParameterBatchExport::FormOf({true, QStringLiteral("/t/a.bat"), 1}),
              ParameterBatchExport::Form::WindowsBatch);
    EXPECT_FALSE(ParameterBatchExport::ShellCommand(QStringLiteral("TCP/IP:127.0.0.1:9100")));
}

} // namespace
