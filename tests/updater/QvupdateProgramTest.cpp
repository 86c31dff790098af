#include "HttpResponder.h"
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
    explicit QvupdateProgram(const QTemporaryDir& home)
    {
        m_process.setProcessEnvironment(qvtest::ProgramEnvironment(home));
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

TEST(QvupdateProgramTest, TheEndOfTheSessionClosesTheWindowOverAServedListAndTheProgramEndsCleanly)
{
    QTemporaryDir home;
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"),
                 "<Quorvel><quorvelupdatelist>"
                 "<File Dest=\"Fonts\\Big\" UUID=\"0A\" Ver=\"1.0\" Type=\"SimpleFiles\" Desc=\"Big fonts\"/>"
                 "</quorvelupdatelist></Quorvel>");
    ASSERT_TRUE(qvtest::WriteProgramSettings(home, "<packages/><packmansettings><Server WWW=\"" +
                                                       server.Server().toUtf8() +
                                                       "\" XML=\"list.xml\"/></packmansettings>"));
    QvupdateProgram program(home);
    QDeadlineTimer deadline(60000);
    while (server.RequestCount(QStringLiteral("/list.xml")) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.RequestCount(QStringLiteral("/list.xml")), 1);

    const qvtest::ProgramEnd end = program.EndSession();
    ASSERT_TRUE(end.ended) << end.standardError.toStdString();
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
}
