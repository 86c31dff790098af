// The real font editor started as its own program: once without a display,
// and once on a private X server, driven from outside by keyboard as a person
// would drive it, since it reads no command line.

#include "FontDots.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FontFile.h"
#include "fonteditor/HvfFile.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/WindowSteps.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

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

class GlyphoraRunTest : public ::testing::Test {
protected:
    // A private X server and a home holding the written font; the test ends
    // at once when it skips or fails here.
    void StartScreenWithFont()
    {
        if (const std::string missing = qvtest::MissingXPrograms({"xdotool"}); !missing.empty())
            return qvtest::WithoutXServer(missing);
        server.emplace();
        ASSERT_FALSE(server->Display().empty()) << "no private X server could be started";
        display = QString::fromStdString(server->Display());
        fontPath = home.filePath(QStringLiteral("font.gyf"));
        QFile file(fontPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(GyfFile::Encode(written)) == GyfFile::FileSize);
    }

    // Starts the program in environment: it ends by itself with status 1 and
    // says told on standard error.
    static void ExpectEndsWithStatusOne(const QProcessEnvironment& environment, const char* told)
    {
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
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << standardError.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << standardError.toStdString();
        EXPECT_TRUE(standardError.contains(told)) << standardError.toStdString();
    }

    // The program set to run on the private screen with Qt's own file dialog,
    // into which a path can be typed, whatever desktop the tests run under.
    void OnScreen(QProcess& program) const
    {
        QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        for (const char* variable : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            environment.remove(QString::fromLatin1(variable));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
    }

    // The steps from the started program to the written font open with the
    // only dot of its first character cleared.
    std::vector<qvtest::Step> OpenAndClearSteps() const
    {
        return {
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
        };
    }

    // The font file as the steps above leave the font, unsaved.
    QByteArray ClearedFontFile() const
    {
        FontDocument cleared = written;
        cleared.Dot(5, 7, 0) = 0;
        return GyfFile::Encode(cleared);
    }

    const QString opened = qvtest::WholeTitle(QStringLiteral("Glyphora - RunCheck (font.gyf)"));
    const FontDocument written = WrittenFont();
    QTemporaryDir home;
    std::optional<qvtest::PrivateXServer> server;
    QString display;
    QString fontPath;
};

} // namespace

TEST_F(GlyphoraRunTest, TheEndOfTheSessionClosesTheEditorAndTheProgramEndsCleanly)
{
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

// The editor has nothing to do without a display, or with one named that no
// server answers: it says which and ends with status 1 instead of letting the
// windowing system abort it.
TEST_F(GlyphoraRunTest, WithoutADisplayItSaysItNeedsOneAndEndsWithStatusOne)
{
    if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X97")))
        GTEST_SKIP() << "an X server answers on display :97 here";
    const struct {
        const char* what;
        const char* display;
        const char* told;
    } cases[] = {
        {"none named", nullptr, "Glyphora needs a display to show its window, and the environment names none"},
        {"one that does not answer", ":97",
         "Glyphora needs a display to show its window, and the display named by DISPLAY (:97) cannot be reached."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(variable));
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        ExpectEndsWithStatusOne(environment, c.told);
    }
}

// The system refuses the memory for the font's dots while the program starts,
// and then, the space used up, nearly every need after it. No exception
// escapes, the failure is recorded in the log as the program's own error and
// the status tells it.
TEST_F(GlyphoraRunTest, AFailedAllocationAtTheStartIsRecordedAndEndsWithStatusOne)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    const struct {
        const char* what;
        const char* thenRefusedFrom;
    } cases[] = {
        {"the font's dots", nullptr},
        {"and nearly every need after", "4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));
        if (c.thenRefusedFrom)
            environment.insert(QStringLiteral("QV_THEN_REFUSED_FROM"), QString::fromLatin1(c.thenRefusedFrom));
        ASSERT_NO_FATAL_FAILURE(ExpectEndsWithStatusOne(environment, "Error Description: Out of memory"));
        QFile log(home.filePath(QStringLiteral("data/Norvale/Glyphora/errlog.txt")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("Error Description: Out of memory"));
    }
}

TEST_F(GlyphoraRunTest, APersonOpensAFontClearsTheOnlyDotOfTheFirstCharacterAndSavesIt)
{
    StartScreenWithFont();
    if (IsSkipped() || HasFatalFailure())
        return;

    QProcess program;
    OnScreen(program);
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    // Each step waits for the window in the state the former one leaves, then types into it.
    std::vector<qvtest::Step> steps = OpenAndClearSteps();
    steps.push_back({"the font shows unsaved changes; then File > Save",
                     opened.chopped(1) + QStringLiteral(" - Unsaved$"),
                     {QStringLiteral("key"), QStringLiteral("ctrl+s")}});
    steps.push_back({"the font shows no unsaved changes", opened, {}});
    std::string failure;
    for (const qvtest::Step& step : steps)
        if (!qvtest::Perform(step, display, program, failure))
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
    EXPECT_TRUE(saved == ClearedFontFile()) << "the saved file is the font as written, less that one dot";
}

namespace {

// The recovery files in the program's data folder, by their contents.
QList<QByteArray> RecoveryFonts(const QTemporaryDir& home)
{
    QList<QByteArray> fonts;
    const QDir folder(home.filePath(QStringLiteral("data/Norvale/Glyphora")));
    for (const QString& name : folder.entryList({QStringLiteral("recovery*.gyf")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            fonts.append(file.readAll());
    }
    return fonts;
}

// What a write of a recovery file leaves while it runs: the temporary beside it.
QStringList RecoveryTemporaries(const QTemporaryDir& home)
{
    return QDir(home.filePath(QStringLiteral("data/Norvale/Glyphora")))
        .entryList({QStringLiteral("recovery*.qvsave.*")}, QDir::Files | QDir::Hidden);
}

// Asks the program to end as the session does; a program already waited for
// has no number any more, and nothing is sent.
void Terminate(const QProcess& program) { qvtest::SendBurst(program.processId(), SIGTERM, 1, {}); }

bool WaitUntil(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

bool WaitForRecoveryFont(const QTemporaryDir& home, const QByteArray& font, int ms)
{
    return WaitUntil([&] { return RecoveryFonts(home).contains(font); }, ms);
}

} // namespace

// The end of the session while the font holds unsaved changes: the font is
// kept before any question shows; a kill that follows loses nothing, as the
// next start offers the kept font and loads it as it was.
TEST_F(GlyphoraRunTest, ASignalKeepsTheUnsavedFontAndTheNextStartLoadsIt)
{
    StartScreenWithFont();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray unsaved = ClearedFontFile();

    QProcess program;
    OnScreen(program);
    const auto kill = [&program] {
        program.kill();
        program.waitForFinished();
    };
    std::string failure;
    // Performs the steps in turn; the first that fails kills the program.
    const auto perform = [&](std::span<const qvtest::Step> steps) {
        for (const qvtest::Step& step : steps)
            if (!qvtest::Perform(step, display, program, failure)) {
                kill();
                return false;
            }
        return true;
    };
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    std::vector<qvtest::Step> edit = OpenAndClearSteps();
    edit.push_back({"the font shows unsaved changes", opened.chopped(1) + QStringLiteral(" - Unsaved$"), {}});
    ASSERT_TRUE(perform(edit)) << failure << "\n" << program.readAllStandardError().toStdString();

    Terminate(program);
    EXPECT_TRUE(WaitForRecoveryFont(home, unsaved, 2000)) << "the font is kept within two seconds";
    EXPECT_EQ(program.state(), QProcess::Running) << "the save question waits for its answer";
    kill();

    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    const qvtest::Step recover[] = {
        {"the recovered font is offered; then Yes",
         qvtest::WholeTitle(QStringLiteral("Recovered Font")),
         {QStringLiteral("key"), QStringLiteral("alt+y")}},
        {"the recovered font shows, unsaved", qvtest::WholeTitle(QStringLiteral("Glyphora - RunCheck - Unsaved")), {}},
    };
    ASSERT_TRUE(perform(recover)) << failure << "\n" << program.readAllStandardError().toStdString();
    EXPECT_TRUE(RecoveryFonts(home).isEmpty()) << "the loaded copy is removed";

    // What the editor holds now is kept again by the next end: the font as it
    // was edited. A second signal while the save question waits ends the
    // editor without it, and the copy stays.
    Terminate(program);
    EXPECT_TRUE(WaitForRecoveryFont(home, unsaved, 2000)) << "the loaded font is the edited one";
    const qvtest::Step question{"the save question shows", qvtest::WholeTitle(QStringLiteral("Glyphora")), {}};
    if (!qvtest::Perform(question, display, program, failure))
        kill();
    ASSERT_TRUE(failure.empty()) << failure;
    Terminate(program);
    const bool ended = program.waitForFinished(15000);
    if (!ended)
        kill();
    ASSERT_TRUE(ended) << "a second signal ends the editor well before the answer's bound";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(RecoveryFonts(home), QList<QByteArray>{unsaved}) << "nobody answered: the copy stays";

    // No at the next start discards the copy; with nothing unsaved a signal ends the editor at once.
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    const qvtest::Step discard[] = {
        {"the recovered font is offered; then No",
         qvtest::WholeTitle(QStringLiteral("Recovered Font")),
         {QStringLiteral("key"), QStringLiteral("alt+n")}},
        {"the empty font shows", qvtest::WholeTitle(QStringLiteral("Glyphora - (Unsaved font)")), {}},
    };
    ASSERT_TRUE(perform(discard)) << failure << "\n" << program.readAllStandardError().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return RecoveryFonts(home).isEmpty(); }, qvtest::kStepTimeoutMs))
        << "the discarded copy is removed";
    const qvtest::ProgramEnd end = qvtest::EndSession(program);
    if (!end.ended)
        kill();
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
    EXPECT_TRUE(RecoveryFonts(home).isEmpty());
}

// A burst of end signals while the unsaved font is kept does not cut the copy
// short: it is whole before anything can end the program, no temporary is
// left as its only trace, and the next start offers it. Signals that keep
// coming while the program ends do not end it with their status.
TEST_F(GlyphoraRunTest, ABurstOfSignalsWhileTheFontIsKeptLeavesTheCopyWhole)
{
    StartScreenWithFont();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray unsaved = ClearedFontFile();

    QProcess program;
    OnScreen(program);
    // A slow disk: the copy takes half a second to write, so that the burst surely lands inside the write.
    QProcessEnvironment environment = program.processEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSING_FILES));
    environment.insert(QStringLiteral("QV_SLOW_FOLDER"), home.filePath(QStringLiteral("data/Norvale/Glyphora")));
    program.setProcessEnvironment(environment);
    const auto kill = [&program] {
        program.kill();
        program.waitForFinished();
    };
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    std::string failure;
    std::vector<qvtest::Step> edit = OpenAndClearSteps();
    edit.push_back({"the font shows unsaved changes", opened.chopped(1) + QStringLiteral(" - Unsaved$"), {}});
    for (const qvtest::Step& step : edit)
        if (!qvtest::Perform(step, display, program, failure))
            break;
    if (!failure.empty())
        kill();
    ASSERT_TRUE(failure.empty()) << failure << "\n" << program.readAllStandardError().toStdString();

    // The font is being kept while its temporary shows: the burst lands inside the write.
    Terminate(program);
    const bool writing = WaitUntil([&] { return !RecoveryTemporaries(home).isEmpty(); }, qvtest::kStepTimeoutMs);
    // The burst goes on until the program has ended: what it does on its way
    // out is part of the end that was asked for.
    const bool ended = WaitUntil(
        [&] {
            qvtest::SendBurst(program.processId(), SIGTERM, 10, std::chrono::milliseconds(1));
            return program.waitForFinished(0);
        },
        qvtest::kStepTimeoutMs);
    if (!ended)
        kill();
    ASSERT_TRUE(writing) << "the first signal keeps the font";
    EXPECT_TRUE(ended) << "the program ends while the signals come";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by signal " << program.exitCode();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(RecoveryFonts(home) == QList<QByteArray>{unsaved}) << "the copy is whole";
    EXPECT_TRUE(RecoveryTemporaries(home).isEmpty()) << RecoveryTemporaries(home).join(u' ').toStdString();

    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    const qvtest::Step offer{"the kept font is offered", qvtest::WholeTitle(QStringLiteral("Recovered Font")), {}};
    EXPECT_TRUE(qvtest::Perform(offer, display, program, failure)) << failure;
    kill();
}

// Quick signals while the window is busy for a while (a shift of the defined
// characters by many whole turns, which leaves them as they were) are read
// once that work is done: the unsaved font is kept, as at one signal, before
// the program ends.
TEST_F(GlyphoraRunTest, QuickSignalsWhileTheWindowIsBusyKeepTheUnsavedFont)
{
    StartScreenWithFont();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray unsaved = ClearedFontFile();

    QProcess program;
    OnScreen(program);
    const auto kill = [&program] {
        program.kill();
        program.waitForFinished();
    };
    program.start(QStringLiteral(GLYPHORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    std::string failure;
    std::vector<qvtest::Step> edit = OpenAndClearSteps();
    // Whole turns of the canvas's width, wrapped: long in any build, and the font stays as it was.
    const QString turns = QString::number(200 * FontDocument::Columns);
    const QString shift = qvtest::WholeTitle(QStringLiteral("Shift Characters"));
    const QStringList key{QStringLiteral("key")};
    edit.insert(edit.end(), {{"the font shows unsaved changes; then Character > Shift",
                              opened.chopped(1) + QStringLiteral(" - Unsaved$"),
                              key + QStringList{QStringLiteral("alt+c"), QStringLiteral("s")}},
                             {"the shift window shows; then its horizontal shift is chosen", shift,
                              key + QStringList{QStringLiteral("ctrl+a")}},
                             {"the horizontal shift is chosen; then the turns", shift, {QStringLiteral("type"), turns}},
                             {"the turns are typed; then Wrap Character Data is checked", shift,
                              key + QStringList{QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                                                QStringLiteral("space")}},
                             {"the shift is set; then Execute", shift, key + QStringList{QStringLiteral("alt+x")}}});
    for (const qvtest::Step& step : edit)
        if (!qvtest::Perform(step, display, program, failure))
            break;
    // Longer than a repaint after a key holds the window, far shorter than the shift.
    const bool busy = failure.empty() && qvtest::WaitUntilBusy(program.processId(), std::chrono::milliseconds(150),
                                                               std::chrono::seconds(10));
    if (!busy)
        kill();
    ASSERT_TRUE(failure.empty()) << failure << "\n" << program.readAllStandardError().toStdString();
    // Signals sent after the shift would meet an idle loop and prove nothing.
    if (!busy)
        GTEST_SKIP() << "the shift ended before the window could be seen busy";
    qvtest::SendBurst(program.processId(), SIGTERM, 3, std::chrono::milliseconds(3));

    const bool keptOrEnded =
        WaitUntil([&] { return !RecoveryFonts(home).isEmpty() || program.waitForFinished(0); }, qvtest::kStepTimeoutMs);
    EXPECT_TRUE(keptOrEnded) << "the font is kept, or the program ends, within the step's time";
    EXPECT_FALSE(program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::CrashExit)
        << "ended by signal " << program.exitCode();
    EXPECT_TRUE(RecoveryFonts(home) == QList<QByteArray>{unsaved}) << "the font is kept whole";
    // Read at once, the signals leave the save question waiting, and one more
    // ends the program without it; read apart, the later ones end it from the
    // question by themselves. One more sent then would meet the program past its
    // handler, on its way out: it is sent only to a program still waiting.
    if (qvtest::WaitForVisibleWindow(qvtest::WholeTitle(QStringLiteral("Glyphora")), display, program,
                                     QDeadlineTimer(qvtest::kStepTimeoutMs))
            .done &&
        !program.waitForFinished(2000))
        qvtest::SendBurst(program.processId(), SIGTERM, 1, {});
    if (!program.waitForFinished(qvtest::kStepTimeoutMs))
        kill();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// A start with a font named on the command line, as the desktop starts the
// editor, meets the end of the session as a later moment does: one signal
// while the import options wait ends the program. A FIFO named as a font is
// refused when it is loaded: nothing waits for a writer.
TEST_F(GlyphoraRunTest, ASignalWhileTheNamedFontOpensEndsTheProgramAndAFifoIsRefused)
{
    StartScreenWithFont();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString printerFont = home.filePath(QStringLiteral("printer.hvf"));
    {
        FontDocument font = written;
        const HvfFile::ExportResult exported = HvfFile::Encode(font, {}, [](int) { return false; });
        QFile file(printerFont);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(exported.Bytes) == exported.Bytes.size());
    }
    const QString fifo = home.filePath(QStringLiteral("x.hvf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString options = qvtest::WholeTitle(QStringLiteral("Import HVF Options"));
    const auto run = [&](const QString& named, std::span<const qvtest::Step> steps, std::string& failure) {
        auto program = std::make_unique<QProcess>();
        OnScreen(*program);
        program->start(QStringLiteral(GLYPHORA_BINARY), {named});
        if (program->waitForStarted())
            for (const qvtest::Step& step : steps)
                if (!qvtest::Perform(step, display, *program, failure))
                    break;
        return program;
    };

    std::string failure;
    const qvtest::Step asked[] = {{"the import options show", options, {}}};
    const std::unique_ptr<QProcess> program = run(printerFont, asked, failure);
    Terminate(*program);
    const bool ended = program->waitForFinished(15000);
    if (!ended) {
        program->kill();
        program->waitForFinished();
    }
    EXPECT_TRUE(failure.empty()) << failure;
    EXPECT_TRUE(ended) << "one signal ends the program";
    if (ended) {
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    failure.clear();

    const QString box = qvtest::WholeTitle(QStringLiteral("Glyphora"));
    // Read before any options window opens: the box that refuses it is the only one.
    const qvtest::Step loaded[] = {{"the font is refused", box, {}}};
    const std::unique_ptr<QProcess> fifoProgram = run(fifo, loaded, failure);
    fifoProgram->kill();
    fifoProgram->waitForFinished();
    EXPECT_TRUE(failure.empty()) << failure;
}
