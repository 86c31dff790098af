// The real program run with "-EXE" on a script that asks the test's SNMP agent
// for the printer's name and sends it to the printer on loopback.

#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "support/ProgramProcess.h"
#include "support/SnmpAgent.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

TEST(SnmpExecuteRunTest, TheNameTheAgentGivesReachesThePrinter)
{
    qvtest::SnmpAgent agent;
    const QString why = agent.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir home;
    QTcpServer printer;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&printer, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = printer.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [&received, peer] { received += peer->readAll(); });
    });
    ASSERT_TRUE(qvtest::WriteProgramSettings(
        home, QStringLiteral("<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:%1</Setting>"
                             "</commsettings>")
                  .arg(printer.serverPort())
                  .toUtf8()));
    FakeCollectionForm form;
    form.script = QStringLiteral("Name: <SNMP IP '%1'><SNMP GET '1.3.6.1.2.1.1.5.0'><CR><LF>").arg(agent.Address());
    clsQuorvelCollection collection;
    collection.SetForm(&form);
    QFile job(home.filePath(QStringLiteral("job.qvc")));
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    job.write(collection.GetSaveReadyData());
    job.close();

    QProcess program;
    program.setProcessEnvironment(qvtest::ProgramEnvironment(home));
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-EXE"), QStringLiteral("-FILE"), job.fileName()});
    ASSERT_TRUE(program.waitForStarted());
    QDeadlineTimer deadline(60000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        program.waitForFinished(20);
    }
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the run ends by itself";
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(received, "Name: TestPrinter\r\n");
}
