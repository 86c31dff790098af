// The real program's command-line run says what it makes of every word: the
// file that runs, each one that does not, and what is missing when no file is
// named.

#include "CommandLineRun.h"

#include <gtest/gtest.h>

namespace {

class CommandLineWordsTest : public qvtest::CommandLineRunTest {};

} // namespace

TEST_F(CommandLineWordsTest, ARunNamesTheFileItLeavesOutAndTheOneItLacks)
{
    UseTransmitPort(PrinterPort());
    const QString left = WriteCollection(QStringLiteral("a.qvc"), QStringLiteral("from a"));
    const QString run = WriteCollection(QStringLiteral("b.qvc"), QStringLiteral("from b"));

    const qvtest::RunResult both = Run({QStringLiteral("-EXE"), left, QStringLiteral("-FILE"), run});
    ASSERT_TRUE(both.finished);
    EXPECT_EQ(both.exitCode, 0) << both.standardError.toStdString();
    EXPECT_EQ(both.received, QByteArray("from b"));
    EXPECT_TRUE(both.standardError.contains(
        ("Quorvel: Only one file opens from the command line; " + left + " is ignored.\n").toUtf8()))
        << both.standardError.toStdString();

    const qvtest::RunResult none = Run({QStringLiteral("-EXE"), QStringLiteral("-FILE")});
    ASSERT_TRUE(none.finished);
    EXPECT_EQ(none.exitCode, 1) << none.standardError.toStdString();
    EXPECT_TRUE(none.received.isEmpty());
    EXPECT_TRUE(none.standardError.contains("Quorvel: -FILE names no file, so -EXE has nothing to run.\n"))
        << none.standardError.toStdString();
    EXPECT_FALSE(none.standardError.contains("the file  because")) << none.standardError.toStdString();
}
