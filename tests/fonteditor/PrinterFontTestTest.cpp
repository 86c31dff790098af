#include "fonteditor/PrinterFontTest.h"

#include "platform/DevicePortIO.h"
#include "support/PseudoTerminal.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Model = PrinterFontTest::Model;

// A printer on the far end of a pseudo-terminal that answers the slot request.
struct PrinterOnTerminal {
    explicit PrinterOnTerminal(const QByteArray& answer)
    {
        if (!terminal.SlavePath().isEmpty() && !terminal.MakeRaw())
            ADD_FAILURE() << "the terminal cannot be made raw";
        QObject::connect(&poll, &QTimer::timeout, [this, answer] {
            const QByteArray received = terminal.ReadAvailable();
            if (!answered && received.endsWith("\x1b\x05\x04")) {
                answered = true;
                terminal.Write(answer);
            }
        });
        poll.start(5);
    }
    PrinterFontTest::PortChoice Port() const
    {
        PrinterFontTest::PortChoice port;
        port.Name = terminal.SlavePath();
        port.Parallel = false;
        port.Handshaking = QStringLiteral("None");
        return port;
    }

    porttest::PseudoTerminal terminal;
    QTimer poll;
    bool answered = false;
};

} // namespace

TEST(PrinterFontTestTest, TheSerialSettingsTextNamesBaudParityAndDataBits)
{
    PrinterFontTest::PortChoice port;
    EXPECT_EQ(PrinterFontTest::SerialSettingsText(port), QStringLiteral("baud=9600 parity=n data=8 stop=1"));
    port.Baud = QStringLiteral("19200");
    port.Parity = QStringLiteral("Even");
    port.DataBits = QStringLiteral("7");
    EXPECT_EQ(PrinterFontTest::SerialSettingsText(port), QStringLiteral("baud=19200 parity=e data=7 stop=1"));
}

TEST(PrinterFontTestTest, TheParagraphTestSwitchesToTheSlotAndBackAsTheModelWants)
{
    const QByteArray text68 = PrinterFontTest::ParagraphTest(Model::Mrx68XX, 2, true);
    EXPECT_TRUE(text68.startsWith(QByteArray("\x1b!\x02\x1b"
                                             "B\0Kiosk Printer Printer Paragraph Test\r\n\r\n     This paragraph",
                                             63)));
    EXPECT_EQ(text68.count("\x1b!\x82"), 1);
    EXPECT_TRUE(text68.contains(" $   7.89 of  $   .03\x1b!\x82\r\n\r\n     This paragraph"));
    EXPECT_TRUE(text68.endsWith(" $   .03\r\n\r\n\x1bJJ\x1bJJ\x1bJJ\x1bJJ\x1bJJ\x1bJJ\x1bJJ\x1e"));
    EXPECT_FALSE(text68.contains("\x1bP"));
    EXPECT_EQ(text68.count("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG."), 2);
    EXPECT_EQ(text68.count(" $ 567.89 of  $  1.33\r\n"), 2);

    const QByteArray slow = PrinterFontTest::ParagraphTest(Model::Mrx8100, 5, true);
    EXPECT_TRUE(slow.startsWith(QByteArray("\x1b!\x05\x1bP\x08\x01\x1b"
                                           "B\0Kiosk",
                                           14)));
    EXPECT_TRUE(slow.endsWith("\x1e\x1bP\x08\x11"));
    EXPECT_TRUE(slow.contains(" $   .03\x1bu\x01\r\n"));
    EXPECT_EQ(PrinterFontTest::ParagraphTest(Model::Mrx8100, 5, false).size(), slow.size() - 8);
}

TEST(PrinterFontTestTest, TheFreeSlotIsReadFromEachModelsAnswer)
{
    const QByteArray tail("x\0y\0", 4);
    const struct {
        Model model;
        QByteArray answer;
        std::optional<int> slot;
        QString failure;
    } cases[] = {
        {Model::Mrx68XX, "0: Ticket\r\n1: \r\n2: \r\n", 1, {}},
        {Model::Mrx68XX, "0: Ticket\r\n1: Big\r\n", std::nullopt,
         QStringLiteral("There are no free font slots in this printer. Please erase some and try again.")},
        {Model::Mrx68XX, "0: Ticket", std::nullopt,
         QStringLiteral("The printer did not return the expected data. Please check the printer connection and port "
                        "settings and try again.")},
        {Model::Mrx3410, QByteArray("A\nB\n\0\0C\nD\nE\nF\nG\n", 16) + tail, 2, {}},
        {Model::Mrx3430, QByteArray("0:A\r\n1:B\r\n2:C\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n") + tail, 3, {}},
        {Model::Mrx8100, QByteArray("0:\r\n1:\r\n2:\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n") + tail, 0, {}},
    };
    for (const auto& test : cases) {
        PrinterOnTerminal printer(test.answer);
        if (printer.terminal.SlavePath().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal can be opened here";
        platform::DevicePortIO io;
        PrinterFontTest printerTest(io);
        ASSERT_TRUE(printerTest.OpenPort(printer.Port()));
        const PrinterFontTest::SlotSearch search = printerTest.FindFreeSlot(test.model);
        printerTest.ClosePort();
        EXPECT_EQ(search.FreeSlot, test.slot) << test.answer.toStdString();
        EXPECT_EQ(search.Failure, test.failure) << test.answer.toStdString();
    }
}

TEST(PrinterFontTestTest, TheUploadSendsTheCommandAndTheWholeFile)
{
    porttest::PseudoTerminal terminal;
    if (terminal.SlavePath().isEmpty() || !terminal.MakeRaw())
        GTEST_SKIP() << "no pseudo-terminal can be opened here";
    QByteArray file(800 + 3000, '\0');
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char(i * 7 + i / 256);
    QTimer drain;
    QObject::connect(&drain, &QTimer::timeout, [&terminal] { terminal.ReadAvailable(); });
    drain.start(2);
    platform::DevicePortIO io;
    PrinterFontTest printerTest(io);
    PrinterFontTest::PortChoice port;
    port.Name = terminal.SlavePath();
    port.Parallel = false;
    port.Handshaking = QStringLiteral("None");
    ASSERT_TRUE(printerTest.OpenPort(port));
    EXPECT_TRUE(printerTest.Upload(file));
    EXPECT_EQ(terminal.Read(3 + file.size()), QByteArray("\x1b&\0", 3) + file);
    printerTest.ClosePort();

    port.Name = QStringLiteral("/nonexistent/tty");
    EXPECT_FALSE(printerTest.OpenPort(port));
}
