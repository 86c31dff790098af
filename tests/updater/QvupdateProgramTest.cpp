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
