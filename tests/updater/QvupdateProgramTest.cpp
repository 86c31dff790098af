#include "HttpResponder.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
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

    // The end the program came to by itself.
    qvtest::ProgramEnd WaitForEnd()
    {
        QDeadlineTimer deadline(30000);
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

} // namespace

TEST(QvupdateProgramTest, WithoutADisplayAFailedListIsReportedOnStandardErrorInsteadOfWaiting)
{
    QTemporaryDir home;
    HttpResponder server;
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, "<packages/><packmansettings><Server WWW=\"" +
                                                       server.Server().toUtf8() +
                                                       "\" XML=\"list.xml\"/></packmansettings>"));
    QvupdateProgram program(home);
    const QString errors = program.WaitForStandardError(QStringLiteral("could not successfully download package data"));
    EXPECT_TRUE(errors.contains(QStringLiteral("Quorvel Update: Quorvel Update could not successfully download package "
                                               "data because the following error occured:")))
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
        {"a list that came",
         "<packages/><packmansettings><Server WWW=\"" + server.Server().toUtf8() +
             "\" XML=\"list.xml\"/></packmansettings>",
         0},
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
    const qvtest::PrivateXServer display;
    ASSERT_FALSE(display.Display().empty()) << "no private X server could be started";
    QTemporaryDir home;
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"),
                 "<Quorvel><quorvelupdatelist>"
                 "<File Dest=\"Fonts\\Big\" UUID=\"0A\" Ver=\"1.0\" Type=\"SimpleFiles\" Desc=\"Big fonts\"/>"
                 "</quorvelupdatelist></Quorvel>");
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, "<packages/><packmansettings><Server WWW=\"" +
                                                       server.Server().toUtf8() +
                                                       "\" XML=\"list.xml\"/></packmansettings>"));
    QProcessEnvironment environment = qvtest::ProgramEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.Display()));
    QvupdateProgram program(environment);
    QDeadlineTimer deadline(60000);
    while (server.RequestCount(QStringLiteral("/list.xml")) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.RequestCount(QStringLiteral("/list.xml")), 1);

    const qvtest::ProgramEnd end = program.EndSession();
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}
