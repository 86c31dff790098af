#pragma once
// The real program run from the command line in a private home, with a
// printer on a loopback port that this process serves while it waits.

#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace qvtest {

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray standardError;
    QByteArray received;
};

class CommandLineRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        environment = ProgramEnvironment(home);
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = printer.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] { received += peer->readAll(); });
        });
    }

    // A collection file holding the script, written as the program saves one.
    QString WriteCollection(const QString& name, const QString& script)
    {
        FakeCollectionForm form;
        form.script = script;
        return WriteFile(name, SavedCollection(form));
    }

    static QByteArray SavedCollection(FakeCollectionForm& form)
    {
        clsQuorvelCollection collection;
        collection.SetForm(&form);
        return collection.GetSaveReadyData();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // The settings branch that names port as the transmit port.
    static QByteArray TransmitPortSetting(const QString& port)
    {
        return "<commsettings><Setting Name=\"TransmitPort\">" + port.toUtf8() + "</Setting></commsettings>";
    }

    void UseTransmitPort(const QString& port) { ASSERT_TRUE(WriteProgramSettings(home, TransmitPortSetting(port))); }

    // The program's environment names only that display (none for a null
    // variable), and QT_QPA_PLATFORM as given (unset for none).
    void NameOnly(const char* variable, const QByteArray& value, const char* platform = nullptr)
    {
        for (const char* named : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(named));
        if (variable)
            environment.insert(QString::fromLatin1(variable), QString::fromLocal8Bit(value));
        if (platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    }

    // Runs the program to its end while this process serves the printer;
    // whileRunning is called between the turns of the wait.
    RunResult Run(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning = {})
    {
        return RunProgram(QStringLiteral(QUORVEL_BINARY), arguments, whileRunning);
    }

    // As Run, for any of the programs.
    RunResult RunProgram(const QString& binary, const QStringList& arguments,
                         const std::function<void(QProcess&)>& whileRunning = {})
    {
        received.clear();
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        if (childSetup)
            program.setChildProcessModifier(childSetup);
        program.start(binary, arguments);
        RunResult result;
        if (!program.waitForStarted())
            return result;
        // Long enough for a start that reads and rewrites a settings file of megabytes.
        QDeadlineTimer deadline(120000);
        while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (whileRunning)
                whileRunning(program);
            program.waitForFinished(20);
        }
        result.finished = program.state() == QProcess::NotRunning;
        if (!result.finished) {
            program.kill();
            program.waitForFinished();
            return result;
        }
        // Bytes still on their way from the ended program.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        result.standardError = program.readAllStandardError();
        result.received = received;
        return result;
    }

    QString PrinterPort() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()); }

    QTemporaryDir home;
    // The program's environment, with every user folder inside home.
    QProcessEnvironment environment;
    QTcpServer printer;
    QByteArray received;
    // Run in the started program's process before it executes the program.
    std::function<void()> childSetup;
};

// A command-line run with a private X server of its own, whose windows
// xdotool drives.
class DisplayRunTest : public CommandLineRunTest {
protected:
    void SetUp() override
    {
        CommandLineRunTest::SetUp();
        if (const std::string why = MissingXPrograms({"xdotool"}); !why.empty())
            return WithoutXServer(why);
        server = std::make_unique<PrivateXServer>();
        ASSERT_FALSE(server->Display().empty()) << "Xvfb did not start";
        display = QString::fromStdString(server->Display());
    }

    std::unique_ptr<PrivateXServer> server;
    // The private server's display.
    QString display;
};

} // namespace qvtest
