// "--help" and "--version" of the real programs: answered on standard output
// with status 0 where no display is named, as a user's first try on a terminal.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Answer {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

Answer RunWithoutDisplay(const QString& program, const QStringList& arguments, const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Answer answer;
    answer.finished = process.waitForFinished(60000);
    answer.exitCode = process.exitCode();
    answer.output = process.readAllStandardOutput();
    return answer;
}

} // namespace

TEST(CommandLineHelpTest, EachProgramAnswersHelpAndVersionWithoutADisplay)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray version = QByteArray::number(QV_VERSION_MAJOR) + '.' + QByteArray::number(QV_VERSION_MINOR) + '.' +
                               QByteArray::number(QV_VERSION_REVISION);
    struct Case {
        const char* program;
        const char* name;
        const char* usageMark;
    };
    const Case cases[] = {
        {QUORVEL_BINARY, "quorvel", "-EXE -FILE"},
        {QVUPDATE_BINARY, "qvupdate", "Usage: qvupdate"},
        {GLYPHORA_BINARY, "glyphora", "Usage: glyphora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer help = RunWithoutDisplay(QString::fromUtf8(c.program), {QStringLiteral("--help")}, home);
        ASSERT_TRUE(help.finished);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.output.startsWith("Usage: ")) << help.output.constData();
        EXPECT_TRUE(help.output.contains(c.usageMark));
        const Answer shown = RunWithoutDisplay(QString::fromUtf8(c.program), {QStringLiteral("--version")}, home);
        ASSERT_TRUE(shown.finished);
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.output, QByteArray(c.name) + ' ' + version + '\n');
    }
}

// A switch's value is the user's text, even when it reads like a request for help.
TEST(CommandLineHelpTest, TheValueOfASwitchIsNoRequest)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const Answer run =
        RunWithoutDisplay(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-file"), QStringLiteral("--version")}, home);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.isEmpty());
}
