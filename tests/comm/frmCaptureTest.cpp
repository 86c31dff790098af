// The capture window over a pseudo-terminal printer: the script goes out, the
// reply lands in the file byte for byte, and every way of ending a capture
// closes the file and gives the main window its incoming data back.

#include "mainwindow/frmCapture.h"

#include "core/mdlError.h"
#include "platform/SystemErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/ConnectionFixture.h"
#include "support/FileRefusals.h"
#include "support/GroupedCounts.h"
#include "support/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

class frmCaptureTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_FALSE(printer.SlavePath().isEmpty());
        UsePort(printer.SlavePath(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
        processor.setCommuncationsObject(connection.get());
        window = std::make_unique<frmCapture>(*connection, processor);
        window->show();
        QObject::connect(connection.get(), &clsCommuncation::DataPost,
                         [this](const QByteArray&, int32_t, const QString&) { ++posts; });
    }

    void Start(const QString& script)
    {
        window->txtEdit->setPlainText(script);
        window->txtFileName->setText(path);
        QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    }

    // A capture under way that is to replace the old one in the file.
    void StartReplacingOldCapture()
    {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old capture");
        }
        answers = {platform::vbNo, platform::vbOK};
        Start(QStringLiteral("?"));
        ASSERT_EQ(window->cmdStart->text(), QStringLiteral("Stop Capture"));
    }

    // 3000 bytes of many values.
    static QByteArray Reply()
    {
        QByteArray reply;
        for (int n = 0; n < 3000; ++n)
            reply.append(char(n * 7));
        return reply;
    }

    QByteArray Captured() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    porttest::PseudoTerminal printer;
    clsScriptProcessor processor;
    std::unique_ptr<frmCapture> window;
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("dump.bin"));
    int posts = 0;
};

TEST_F(frmCaptureTest, TheReplyToTheScriptIsWrittenToTheFileByteForByte)
{
    Start(QStringLiteral("DUMP<CR>"));
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Stop Capture"));
    EXPECT_FALSE(window->txtEdit->isEnabled());
    EXPECT_EQ(printer.Read(5), QByteArray("DUMP\r"));
    QByteArray reply;
    for (int n = 0; n < 1024; ++n)
        reply.append(char(n * 7));
    printer.Write(reply);
    EXPECT_TRUE(WaitFor([&] { return window->lblBytes->text() == QStringLiteral("1024 bytes"); }))
        << window->lblBytes->text().toStdString();
    EXPECT_TRUE(window->lblSpeed->text().endsWith(QStringLiteral("kb/s")));
    QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Send Script and Capture"));
    EXPECT_EQ(window->lblBytes->text(), QStringLiteral("0 bytes"));
    EXPECT_EQ(Captured(), reply);
    EXPECT_EQ(posts, 0);
    printer.Write("after");
    EXPECT_TRUE(WaitFor([&] { return posts > 0; })) << "the main window shows replies again";
}

TEST_F(frmCaptureTest, ClosingByTheTitleBarAsksAndStillClosesTheFile)
{
    Start(QStringLiteral("?"));
    ASSERT_EQ(window->cmdStart->text(), QStringLiteral("Stop Capture"));
    printer.Write("part");
    ASSERT_TRUE(WaitFor([&] { return window->lblBytes->text() == QStringLiteral("4 bytes"); }));
    answers = {platform::vbCancel, platform::vbOK};
    EXPECT_FALSE(window->close()) << "Cancel keeps the capture";
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Stop Capture"));
    EXPECT_TRUE(window->close());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].title, QStringLiteral("Stop Current Capture?"));
    EXPECT_EQ(Captured(), QByteArray("part"));
    printer.Write("after");
    EXPECT_TRUE(WaitFor([&] { return posts > 0; }));
}

TEST_F(frmCaptureTest, AScriptErrorEndsTheCaptureInsteadOfLeavingItHanging)
{
    Start(QStringLiteral("ok<NOSUCHCOMMAND>"));
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Send Script and Capture"));
    EXPECT_TRUE(window->cmdSelectFileName->isEnabled());
    EXPECT_EQ(window->txtEdit->textCursor().selectionStart(), 3) << "the error is selected in the script";
    EXPECT_FALSE(asked.isEmpty()) << "the error was shown";
    printer.Write("after");
    EXPECT_TRUE(WaitFor([&] { return posts > 0; }));
}

// The disk fills during a capture that replaces an old one: what was captured
// takes its place, and the box gives the reason, names the file and counts what
// it holds as the program's other messages count bytes.
TEST_F(frmCaptureTest, AFileThatCannotGrowKeepsWhatWasCapturedAndSaysWhere)
{
    const qvtest::GroupedCounts grouped;
    ASSERT_NO_FATAL_FAILURE(StartReplacingOldCapture());
    const QByteArray reply = Reply();
    {
        const qvtest::FileSizeLimit full(1000);
        printer.Write(reply);
        EXPECT_TRUE(WaitFor([&] { return window->cmdStart->text() == QStringLiteral("Send Script and Capture"); }));
    }
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text,
              QStringLiteral("A system error occurred while Quorvel was trying to write the captured data to the file "
                             "%1. The capture has been aborted. %2. %1 holds the 1,000 bytes captured before the "
                             "failure.")
                  .arg(QDir::toNativeSeparators(path), mdlError::GetErrorText(platform::WinErrorFromErrno(EFBIG))));
    EXPECT_EQ(Captured(), reply.left(1000));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dump.bin"});
}

// Another user's file in a folder with the sticky bit can be written but
// never replaced: a capture that would replace it stops before the script
// goes out, and says so; the main window sees replies again.
TEST_F(frmCaptureTest, AFileTheCaptureCouldNeverReplaceIsRefusedBeforeTheScriptGoesOut)
{
    const qvtest::StickyFolderFile theirs(folder.filePath(QStringLiteral("shared")), QStringLiteral("dump.bin"),
                                          "their capture");
    if (!theirs.Failure().isEmpty())
        GTEST_SKIP() << theirs.Failure().toStdString();
    path = theirs.Path();
    answers = {platform::vbNo, platform::vbOK};
    Start(QStringLiteral("DUMP<CR>"));
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Send Script and Capture"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text, QStringLiteral("Quorvel could not create the file on disk due to a system error. The "
                                            "capture process has been aborted. ") +
                                 mdlError::GetErrorText(platform::ERROR_ACCESS_DENIED));
    EXPECT_EQ(printer.ReadAvailable(), QByteArray()) << "nothing was sent";
    EXPECT_EQ(Captured(), QByteArray("their capture"));
    printer.Write("after");
    EXPECT_TRUE(WaitFor([&] { return posts > 0; }));
}

// The folder became read-only during a capture that replaces a file: the
// capture stays in its temporary, and the box names that file and its size.
TEST_F(frmCaptureTest, AStopThatCannotReplaceTheFileSaysWhereTheCaptureIs)
{
    const qvtest::GroupedCounts grouped;
    ASSERT_NO_FATAL_FAILURE(StartReplacingOldCapture());
    const QByteArray reply = Reply();
    printer.Write(reply);
    ASSERT_TRUE(WaitFor([&] { return window->lblBytes->text() == QStringLiteral("3000 bytes"); }));
    {
        const qvtest::ClosedPath readOnly(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        ASSERT_EQ(readOnly.Failure(), QString());
        QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    }
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Send Script and Capture"));
    EXPECT_EQ(Captured(), QByteArray("old capture"));
    const QStringList temporaries =
        QDir(folder.path()).entryList({QStringLiteral("dump.bin.qvsave.*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(temporaries.size(), 1);
    const QString temporary = folder.filePath(temporaries[0]);
    QFile kept(temporary);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), reply);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text,
              QStringLiteral("A system error occurred while Quorvel was trying to write the captured data to the file "
                             "%1. The capture has been aborted. %2. The 3,000 bytes captured are in %3; Quorvel "
                             "leaves that file as it is: rename it to keep it, or remove it.")
                  .arg(QDir::toNativeSeparators(path), mdlError::GetErrorText(platform::ERROR_ACCESS_DENIED),
                       QDir::toNativeSeparators(temporary)));
}

TEST_F(frmCaptureTest, AnExistingFileIsAppendedToOnlyWhenTheUserSaysSo)
{
    const struct {
        int answer;
        QByteArray file;
    } cases[] = {
        {platform::vbYes, "old|new"},
        {platform::vbNo, "new"},
        {platform::vbCancel, "old|"},
    };
    for (const auto& c : cases) {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old|");
        }
        answers = {c.answer};
        Start(QStringLiteral("?"));
        if (c.answer != platform::vbCancel) {
            printer.Write("new");
            EXPECT_TRUE(WaitFor([&] { return window->lblBytes->text() == QStringLiteral("3 bytes"); }));
            QTest::mouseClick(window->cmdStart, Qt::LeftButton);
        }
        EXPECT_EQ(Captured(), c.file) << c.answer;
        (void)printer.ReadAvailable();
    }
    // A name typed with backslashes names the same file and is asked about too.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old|");
    }
    answers = {platform::vbCancel};
    window->txtEdit->setPlainText(QStringLiteral("?"));
    window->txtFileName->setText(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')));
    QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    EXPECT_EQ(Captured(), QByteArray("old|"));

    window->txtFileName->setText(QStringLiteral("bad|name"));
    QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    EXPECT_EQ(window->cmdStart->text(), QStringLiteral("Send Script and Capture")) << "a bad name starts nothing";
}

} // namespace
