// The real font editor started as its own program: once without a display,
// and once on a private X server, driven from outside by keyboard as a person
// would drive it, since it reads no command line.

#include "FontDots.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FontFile.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/Xdotool.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GlyphoraRunTest, TheEndOfTheSessionClosesTheEditorAndTheProgramEndsCleanly)
{
    QTemporaryDir home;
    QProcess program;
    program.setProcessEnvironment(qvtest::ProgramEnvironment(home));
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    const qvtest::ProgramEnd end = qvtest::EndSession(program);
    if (!end.ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}

// The system refuses the memory for the font's dots while the program starts:
// no exception escapes, the failure is recorded as the program's own error and
// the status tells it.
TEST(GlyphoraRunTest, AFailedAllocationAtTheStartIsRecordedAndEndsWithStatusOne)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    QTemporaryDir home;
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program ends by itself";
    }
    const QByteArray standardError = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1) << standardError.toStdString();
    EXPECT_TRUE(standardError.contains("Error Description: Out of memory")) << standardError.toStdString();
    QFile log(home.filePath(QStringLiteral("data/Norvale/Glyphora/errlog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Error Description: Out of memory"));
}

namespace {

constexpr int kStepTimeoutMs = 60000;

// Waits for a visible window whose title matches, gives it the keyboard and
// types into it.
struct Step {
    const char* what;
    QString window;
    QStringList keys;
};

// False, with the reason in failure, when the window does not come in time or
// the keys cannot be given to it.
bool Perform(const Step& step, const QString& display, const QProcess& program, std::string& failure)
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    const qvtest::XdotoolOutcome found = qvtest::WaitForVisibleWindow(step.window, display, program, deadline);
    if (!found.done) {
        failure = std::string("waiting until ") + step.what + ": " + found.error;
        return false;
    }
    const QString window = QString::fromLatin1(found.output);
    const qvtest::XdotoolOutcome typed =
        qvtest::RunXdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window} + step.keys,
                           display, program, deadline);
    if (!typed.done)
        failure = std::string("xdotool failed where ") + step.what + ": " + typed.error;
    return typed.done;
}

// A font whose character 0 has one dot and whose 'A' has a few, under its own name.
FontDocument WrittenFont()
{
    FontDocument font;
    font.SetName(QStringLiteral("RunCheck"));
    font.SetAllCharSizes(16, 24);
    font.Dot(5, 7, 0) = FontDocument::Ink;
    font.SetDefined(0, true);
    for (const auto& [x, y] : fonttest::Dots{{2, 20}, {7, 3}, {12, 20}, {4, 12}, {10, 12}})
        font.Dot(x, y, 'A') = FontDocument::Ink;
    font.SetDefined('A', true);
    return font;
}

} // namespace

TEST(GlyphoraRunTest, APersonOpensAFontClearsTheOnlyDotOfTheFirstCharacterAndSavesIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool to drive the program's windows (scripts/install-deps installs them)";
    const qvtest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "no private X server could be started";
    const QString display = QString::fromStdString(server.Display());

    QTemporaryDir home;
    const QString fontPath = home.filePath(QStringLiteral("font.gyf"));
    const FontDocument written = WrittenFont();
    {
        QFile file(fontPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(GyfFile::Encode(written)) == GyfFile::FileSize);
    }

    QProcess program;
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    // Qt's own file dialog, into which a path can be typed, whatever desktop the tests run under.
    for (const char* variable : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        environment.remove(QString::fromLatin1(variable));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    // Each step waits for the window in the state the former one leaves, then types into it.
    const QString opened = qvtest::WholeTitle(QStringLiteral("Glyphora - RunCheck (font.gyf)"));
    const Step steps[] = {
        {"the main window shows; then File > Open",
         qvtest::WholeTitle(QStringLiteral("Glyphora - (Unsaved font)")),
         {QStringLiteral("key"), QStringLiteral("ctrl+o")}},
        {"the Open dialog shows; then the font's path",
         qvtest::WholeTitle(QStringLiteral("Open")),
         {QStringLiteral("type"), fontPath}},
        {"the path is typed; then Return",
         qvtest::WholeTitle(QStringLiteral("Open")),
         {QStringLiteral("key"), QStringLiteral("Return")}},
        {"the font is open; then Edit > Clear", opened, {QStringLiteral("key"), QStringLiteral("F11")}},
        {"the font shows unsaved changes; then File > Save",
         opened.chopped(1) + QStringLiteral(" - Unsaved$"),
         {QStringLiteral("key"), QStringLiteral("ctrl+s")}},
        {"the font shows no unsaved changes", opened, {}},
    };
    std::string failure;
    for (const Step& step : steps)
        if (!Perform(step, display, program, failure))
            break;

    const qvtest::ProgramEnd end = qvtest::EndSession(program);
    if (!end.ended) {
        program.kill();
        program.waitForFinished();
    }
    const std::string standardError = end.standardError.toStdString();
    ASSERT_TRUE(failure.empty()) << failure << "\n" << standardError;
    ASSERT_TRUE(end.ended) << standardError;
    EXPECT_EQ(end.exitCode, 0) << standardError;
    for (const char* report : {"Sanitizer", "runtime error"})
        EXPECT_FALSE(end.standardError.contains(report)) << standardError;

    QFile file(fontPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    FontDocument read;
    ASSERT_EQ(GyfFile::Decode(saved, read), QString());
    EXPECT_EQ(fonttest::SetDots(read, 0), fonttest::Dots{});
    EXPECT_EQ(fonttest::SetDots(read, 'A'), fonttest::SetDots(written, 'A'));
    FontDocument expected = written;
    expected.Dot(5, 7, 0) = 0;
    EXPECT_TRUE(saved == GyfFile::Encode(expected)) << "the saved file is the font as written, less that one dot";
}
