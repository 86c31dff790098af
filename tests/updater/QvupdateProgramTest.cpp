#include "HttpResponder.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/RefusedAllocations.h"
#include "support/WindowSteps.h"
#include "support/Xdotool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The real updater in a private home, without a display.
class QvupdateProgram {
public:
    explicit QvupdateProgram(const QTemporaryDir& home) : QvupdateProgram(qvtest::ProgramEnvironment(home)) {}
    explicit QvupdateProgram(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(QVUPDATE_BINARY), {});
    }
    ~QvupdateProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Runs the event loop (the test's servers answer meanwhile) until standard
    // error holds the text or the program ended; what it wrote so far.
    QString WaitForStandardError(const QString& text)
    {
        QDeadlineTimer deadline(30000);
        while (!m_errors.contains(text) && m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
            m_errors += QString::fromUtf8(m_process.readAllStandardError());
        }
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_errors;
    }

    // The end the program came to by itself. Under the sanitizers, on a
    // loaded machine, a list of many thousand folders takes a while.
    qvtest::ProgramEnd WaitForEnd()
    {
        QDeadlineTimer deadline(120000);
        while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForFinished(20);
        }
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        qvtest::ProgramEnd end;
        end.ended = m_process.state() == QProcess::NotRunning;
        if (end.ended && m_process.exitStatus() == QProcess::NormalExit)
            end.exitCode = m_process.exitCode();
        end.standardError = m_errors.toUtf8();
        return end;
    }

    const QProcess& Process() const { return m_process; }

    qvtest::ProgramEnd EndSession()
    {
        qvtest::ProgramEnd end = qvtest::EndSession(m_process);
        end.standardError.prepend(m_errors.toUtf8());
        return end;
    }

private:
    QProcess m_process;
    QString m_errors;
};

// The settings that name the server and its list.
QByteArray ServerSettings(const HttpResponder& server)
{
    return "<packages/><packmansettings><Server WWW=\"" + server.Server().toUtf8() +
           "\" XML=\"list.xml\"/></packmansettings>";
}

// A list of packages placed at the Dests, one entry a line from line 2 on.
QByteArray ListOf(const QList<QByteArray>& dests)
{
    QByteArray list = "<Quorvel><quorvelupdatelist>\n";
    for (const QByteArray& dest : dests)
        list += "<File Dest=\"" + dest + "\" UUID=\"1\" Ver=\"1\" Type=\"SimpleFiles\"/>\n";
    return list + "</quorvelupdatelist></Quorvel>";
}

// A Dest of that many levels below the first: "first\a\a\...\z".
QByteArray DestBelow(const QByteArray& first, int levels)
{
    return first + "\\" + QByteArray("a\\").repeated(levels - 1) + "z";
}

// A small list whose one package is placed 50,000 folders deep.
QByteArray DeepList() { return ListOf({DestBelow("a", 49999)}); }

// The updater's environment on the private X server, in a home whose settings
// name the server, which serves the list.
QProcessEnvironment ListOnScreen(HttpResponder& server, const QByteArray& list, const QTemporaryDir& home,
                                 const qvtest::PrivateXServer& display)
{
    server.Serve(QStringLiteral("/list.xml"), list);
    EXPECT_TRUE(qvtest::WriteProgramSettings(home, ServerSettings(server)));
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.Display()));
    return environment;
}

// Answers the box that names what the list could not place, then presses the
// window's button from the keyboard and closes the hint it shows: the hint
// comes only from a window that took the list and waits for a choice.
void AnswerTheBoxThenAskForTheButtonsHint(const char* box, const qvtest::PrivateXServer& display,
                                          const QvupdateProgram& program, std::string& failure)
{
    const QString boxTitle = qvtest::WholeTitle(QStringLiteral("QVUpdate"));
    const qvtest::Step steps[] = {
        {box, boxTitle, {QStringLiteral("key"), QStringLiteral("Return")}},
        {"the window took the list; then its button, from the keyboard",
         qvtest::WholeTitle(QStringLiteral("QVUpdate - Update And Package Tool")),
         {QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}},
        {"the button's hint shows; then OK", boxTitle, {QStringLiteral("key"), QStringLiteral("Return")}},
    };
    for (const qvtest::Step& step : steps)
        if (!qvtest::Perform(step, QString::fromStdString(display.Display()), program.Process(), failure))
            return;
}

} // namespace

TEST(QvupdateProgramTest, WithoutADisplayAFailedListIsReportedOnStandardErrorInsteadOfWaiting)
{
    QTemporaryDir home;
    HttpResponder server;
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, ServerSettings(server)));
    QvupdateProgram program(home);
    const QString errors = program.WaitForStandardError(QStringLiteral("could not be downloaded"));
    EXPECT_TRUE(errors.contains(QStringLiteral("QVUpdate: The package data could not be downloaded because the "
                                               "following error occurred:")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("404"))) << errors.toStdString();
}

// Nobody can choose a package without a display: once the list came, or
// failed to, the updater ends, and its status says which.
TEST(QvupdateProgramTest, WithoutADisplayTheUpdaterEndsByItselfAndItsStatusSaysWhetherTheListCame)
{
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"), "<Quorvel><quorvelupdatelist>"
                                              "<File Dest=\"Fonts\\Big\" UUID=\"0A\" Ver=\"1.0\" "
                                              "Type=\"SimpleFiles\" Desc=\"Big fonts\"/>"
                                              "</quorvelupdatelist></Quorvel>");
    const struct {
        const char* what;
        QByteArray settings;
        int exitCode;
    } cases[] = {
        {"no server", "<packages/>", 1},
        {"a list that fails",
         "<packages/><packmansettings><Server WWW=\"" + server.Server().toUtf8() +
             "\" XML=\"missing.xml\"/></packmansettings>",
         1},
        {"a list that came", ServerSettings(server), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(qvtest::WriteProgramSettings(home, c.settings));
        QvupdateProgram program(home);
        const qvtest::ProgramEnd end = program.WaitForEnd();
        ASSERT_TRUE(end.ended) << "the updater ends by itself";
        EXPECT_EQ(end.exitCode, c.exitCode) << end.standardError.toStdString();
    }
}

// With a display the window stays for its user until the session ends.
TEST(QvupdateProgramTest, TheEndOfTheSessionClosesTheWindowOverAServedListAndTheProgramEndsCleanly)
{
    if (const std::string missing = qvtest::MissingXPrograms(); !missing.empty())
        return qvtest::WithoutXServer(missing);
    const qvtest::PrivateXServer display;
    ASSERT_FALSE(display.Display().empty()) << "no private X server could be started";
    QTemporaryDir home;
    HttpResponder server;
    QvupdateProgram program(ListOnScreen(server,
                                         "<Quorvel><quorvelupdatelist>"
                                         "<File Dest=\"Fonts\\Big\" UUID=\"0A\" Ver=\"1.0\" Type=\"SimpleFiles\" "
                                         "Desc=\"Big fonts\"/>"
                                         "</quorvelupdatelist></Quorvel>",
                                         home, display));
    QDeadlineTimer deadline(60000);
    while (server.RequestCount(QStringLiteral("/list.xml")) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.RequestCount(QStringLiteral("/list.xml")), 1);

    const qvtest::ProgramEnd end = program.EndSession();
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}

// What the tree cannot take is named and left out, and the rest of the list
// is taken: a package placed deeper than any path, and, past what the tree
// takes, the packages of a list with thousands of folders each.
TEST(QvupdateProgramTest, WithoutADisplayWhatTheTreeCannotTakeIsNamedAndTheRestOfTheListIsTaken)
{
    QList<QByteArray> wide;
    for (int i = 0; i < 33; ++i)
        wide.append(DestBelow("p" + QByteArray::number(i), 2047));
    const struct {
        const char* what;
        QByteArray list;
        const char* told;
    } cases[] = {
        {"a package 50,000 folders deep", DeepList(),
         "QVUpdate: The entry at line 2 of the package data, Dest \"a\\a\\a\\a\\a"},
        {"a list with too many folders", ListOf(wide),
         "QVUpdate: The entries of the package data bring more than 65536 levels together, more than the "
         "list takes; the entries from line 34 on are left out."},
    };
    HttpResponder server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Serve(QStringLiteral("/list.xml"), c.list);
        QTemporaryDir home;
        ASSERT_TRUE(qvtest::WriteProgramSettings(home, ServerSettings(server)));
        QvupdateProgram program(home);
        const qvtest::ProgramEnd end = program.WaitForEnd();
        ASSERT_TRUE(end.ended) << end.standardError.toStdString();
        EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
        EXPECT_TRUE(end.standardError.contains(c.told)) << end.standardError.toStdString();
    }
}

TEST(QvupdateProgramTest, OnADisplayAPackagePlacedDeeperThanAnyPathIsNamedInABoxAndTheWindowTakesTheRestOfTheList)
{
    if (const std::string missing = qvtest::MissingXPrograms({"xdotool"}); !missing.empty())
        return qvtest::WithoutXServer(missing);
    const qvtest::PrivateXServer display;
    ASSERT_FALSE(display.Display().empty()) << "no private X server could be started";
    HttpResponder server;
    QTemporaryDir home;
    QvupdateProgram program(ListOnScreen(server, DeepList(), home, display));

    std::string failure;
    AnswerTheBoxThenAskForTheButtonsHint("the box names the entry; then OK", display, program, failure);
    const qvtest::ProgramEnd end = program.EndSession();
    ASSERT_TRUE(failure.empty()) << failure << "\n" << end.standardError.toStdString();
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}

// The end of the session ends the updater also while one of its boxes waits
// for an answer.
TEST(QvupdateProgramTest, TheEndOfTheSessionEndsTheUpdaterWhileABoxIsOpen)
{
    if (const std::string missing = qvtest::MissingXPrograms({"xdotool"}); !missing.empty())
        return qvtest::WithoutXServer(missing);
    const qvtest::PrivateXServer display;
    ASSERT_FALSE(display.Display().empty()) << "no private X server could be started";
    HttpResponder server;
    QTemporaryDir home;
    QvupdateProgram program(ListOnScreen(server, DeepList(), home, display));
    const QDeadlineTimer deadline(qvtest::kStepTimeoutMs);
    const qvtest::XdotoolOutcome box =
        qvtest::WaitForVisibleWindow(qvtest::WholeTitle(QStringLiteral("QVUpdate")),
                                     QString::fromStdString(display.Display()), program.Process(), deadline);
    ASSERT_TRUE(box.done) << box.error;

    const qvtest::ProgramEnd end = program.EndSession();
    ASSERT_TRUE(end.ended) << "the box does not hold the end back: " << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}

// A second updater without a display while one runs did nothing it was
// started for: it says why and its status tells it.
TEST(QvupdateProgramTest, ASecondUpdaterWithoutADisplaySaysOneIsRunningAndFails)
{
    QTemporaryDir home;
    // A server that takes the request and never answers keeps the first one running.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, "<packages/><packmansettings><Server WWW=\"http://127.0.0.1:" + QByteArray::number(silent.serverPort()) +
                  "\" XML=\"list.xml\"/></packmansettings>"));
    QvupdateProgram first(home);
    QDeadlineTimer deadline(30000);
    while (!silent.hasPendingConnections() && !deadline.hasExpired())
        silent.waitForNewConnection(20);
    ASSERT_TRUE(silent.hasPendingConnections()) << "the first updater asks for the list";

    QvupdateProgram second(home);
    const qvtest::ProgramEnd end = second.WaitForEnd();

    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 1) << end.standardError.toStdString();
    EXPECT_TRUE(end.standardError.contains("QVUpdate is already running for this user; this copy fetched nothing."))
        << end.standardError.toStdString();
    EXPECT_EQ(first.Process().state(), QProcess::Running);
}

// Memory the system refuses for a long list, without a display: a list the
// memory cannot hold ends its transfer with the reason and status 1; a list
// that came is taken without building the tree nobody sees.
TEST(QvupdateProgramTest, WithoutADisplayALongListUnderMemoryExhaustionEndsWithItsStatus)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    QList<QByteArray> many;
    for (int i = 0; i < 58000; ++i)
        many.append("Fonts\\Set" + QByteArray::number(i));
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"), ListOf(many));
    const struct {
        const char* what;
        int refusedFrom;
        int exitCode;
        const char* told;
    } cases[] = {
        {"no room for the list", 1 << 20, 1,
         "When the file 'list.xml' on host '127.0.0.1' was requested, the program ran out of memory while receiving "
         "it."},
        {"room for the list", 8 << 20, 0, "bring more than 65536 levels together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(qvtest::WriteProgramSettings(home, ServerSettings(server)));
        QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));
        environment.insert(QStringLiteral("QV_REFUSED_FROM"), QString::number(c.refusedFrom));
        QvupdateProgram program(environment);

        const qvtest::ProgramEnd end = program.WaitForEnd();

        ASSERT_TRUE(end.ended) << "the updater ends by itself";
        EXPECT_EQ(end.exitCode, c.exitCode) << end.standardError.toStdString();
        EXPECT_TRUE(end.standardError.contains(c.told)) << end.standardError.toStdString();
    }
}

// Memory the system refuses, with a display: a list of 58,000 packages in one
// folder is shown without laying out every row at once (the view's layout
// leaves its allocations unchecked), and the window waits for its user.
TEST(QvupdateProgramTest, OnADisplayALongListUnderMemoryExhaustionIsShownAndTheUpdaterEndsCleanly)
{
    if (const std::string missing = qvtest::MissingXPrograms({"xdotool"}); !missing.empty())
        return qvtest::WithoutXServer(missing);
    const qvtest::PrivateXServer display;
    ASSERT_FALSE(display.Display().empty()) << "no private X server could be started";
    QList<QByteArray> many;
    for (int i = 0; i < 58000; ++i)
        many.append("Fonts\\Set" + QByteArray::number(i));
    HttpResponder server;
    QTemporaryDir home;
    QProcessEnvironment environment = ListOnScreen(server, ListOf(many), home, display);
    qvtest::RefuseAllocationsFrom(environment, 8, QStringLiteral(FAILING_ALLOCATIONS));
    QvupdateProgram program(environment);

    std::string failure;
    AnswerTheBoxThenAskForTheButtonsHint("the box names what the tree leaves out; then OK", display, program, failure);
    const qvtest::ProgramEnd end = program.EndSession();
    ASSERT_TRUE(failure.empty()) << failure << "\n" << end.standardError.toStdString();
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}

// A disk without room: the settings file is left as it was, and the message
// names the cause, not another process.
TEST(QvupdateProgramTest, OnAFullDiskTheSettingsAreLeftAsTheyWereAndTheMessageNamesTheCause)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime takes the place of the calls the preload answers";
#endif
    QTemporaryDir home;
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, "<packmansettings><Server WWW=\"" + ClosedServer().toUtf8() +
                                                       "\" XML=\"list.xml\"/></packmansettings>"));
    const QString folder = home.filePath(QStringLiteral("config/Norvale/Quorvel"));
    QFile settings(folder + QStringLiteral("/QuorvelConfiguration.xml"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray before = settings.readAll();
    settings.close();
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSING_FILES));
    environment.insert(QStringLiteral("QV_FULL_FOLDER"), folder);
    QvupdateProgram program(environment);

    const qvtest::ProgramEnd end = program.WaitForEnd();

    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 1) << end.standardError.toStdString();
    EXPECT_TRUE(end.standardError.contains("could not be made (No space left on device)"))
        << end.standardError.toStdString();
    EXPECT_FALSE(end.standardError.contains("in use by another process")) << end.standardError.toStdString();
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), before);
}
