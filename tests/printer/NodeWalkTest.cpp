// The node walk against a printer that holds a node chain: the node CRC,
// firmware version and memory use, one record per node with its type text and
// the CRC values the printer answered, and printers whose answers or chains
// would otherwise stop the walk nowhere.

#include "printer/MemoryPrinterFixture.h"

#include "printer/NodeWalk.h"

#include <QLocale>

#include <gtest/gtest.h>

using memorytest::MemoryImagePrinter;

namespace {

QByteArray Node(uint8_t height, uint16_t width, uint8_t type, uint32_t next, const QByteArray& data = {})
{
    return QByteArray(1, char(height)) + '\0' + MemoryImagePrinter::BigEndian(width, 2) + char(type) + '\0' +
           MemoryImagePrinter::BigEndian(next, 4) + data;
}

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

} // namespace

class NodeWalkTest : public MemoryPrinterFixture {
protected:
    void SetUp() override
    {
        MemoryPrinterFixture::SetUp();
        QLocale::setDefault(QLocale::c());
    }

    // A printer with 1024 of 4096 bytes used and a chain from the first node.
    void PutPrinter(uint32_t firstNode)
    {
        printer.answers[MemoryImagePrinter::FirmwareText] =
            QByteArray("\x10", 1) + char(2 + 21) + QByteArray("x tagFWVERSION=R3.30;");
        printer.answers[MemoryImagePrinter::TotalRam] = MemoryImagePrinter::BigEndian(4096, 3);
        printer.answers[MemoryImagePrinter::UsedRam] = MemoryImagePrinter::BigEndian(1024, 3);
        printer.answers[MemoryImagePrinter::FirstNode] = MemoryImagePrinter::BigEndian(firstNode, 4);
    }

    NodeWalk::Outcome Walk()
    {
        ConnectionNodePort port(*connection);
        NodeWalk walk(port);
        const NodeWalk::Outcome outcome = walk.Run();
        rows.clear();
        for (const NodeRecord& node : walk.nodes)
            rows.append(node.Row());
        memoryUse = walk.memoryUse;
        firmware = walk.firmwareVersion;
        nodeCrc = walk.nodeCrc;
        return outcome;
    }

    QList<QStringList> rows;
    QString memoryUse;
    QString firmware;
    QString nodeCrc;
};

TEST_F(NodeWalkTest, TheChainIsListedWithItsTypesAndProgressiveCrcs)
{
    PutPrinter(0x1000);
    QByteArray strip(80 * 1000, '\0');
    for (qsizetype i = 0; i < strip.size(); ++i)
        strip[i] = char(i * 7);
    printer.Put(0x1000, Node(80, 1000, 0, 0x20000, strip));
    printer.Put(0x20000, Node(0, 5, 0, 0x21000));
    printer.Put(0x21000, Node(1, 1, 12, 0x22000));
    printer.Put(0x22000, Node(0, 0, 1, 0));
    const QString startCrc = Hex(MemoryImagePrinter::BigEndian(MemoryImagePrinter::kCrcStart, 2));

    const NodeWalk::Outcome outcome = Walk();
    EXPECT_TRUE(outcome.message.isEmpty()) << outcome.message.toStdString();
    EXPECT_EQ(nodeCrc, startCrc);
    EXPECT_EQ(firmware, QStringLiteral("R3.30"));
    EXPECT_EQ(memoryUse, QStringLiteral("1024/4096 (25%)"));
    EXPECT_EQ(printer.crcResets, 1);

    const QList<QByteArray>& crc = printer.crcAnswers;
    ASSERT_EQ(crc.size(), 1 + 5 + 3 + 3 + 3) << "the strip's data go in two updates, one unanswered in the text";
    auto text = [&](std::initializer_list<int> answers) {
        QString progressive = QStringLiteral("(") + Hex(crc[*answers.begin()]) + QStringLiteral(")");
        for (auto it = answers.begin() + 1; it != answers.end(); ++it)
            progressive += QStringLiteral("->") + Hex(crc[*it]);
        return progressive;
    };
    EXPECT_EQ(rows, (QList<QStringList>{
                        {"80", "1000", "0: Pixel Data", "00020000", text({0, 1, 2, 3, 5})},
                        {"0", "5", "0: Blank Feed", "00021000", text({5, 6, 7, 8})},
                        {"1", "1", "", "00022000", text({8, 9, 10, 11})},
                        {"0", "0", "1: Cut", "00000000", text({11, 12, 13, 14})},
                    }));
    QList<QByteArray> dataUpdates;
    for (const QByteArray& command : printer.memoryCommands)
        if (command.endsWith('\x04') && command.mid(3, 4) >= MemoryImagePrinter::BigEndian(0x100A, 4) &&
            command.mid(3, 4) < MemoryImagePrinter::BigEndian(0x20000, 4))
            dataUpdates.append(command.mid(3, 6).toHex());
    EXPECT_EQ(dataUpdates, (QList<QByteArray>{"0000100affff", "00011009"
                                                              "3881"}));
}

TEST_F(NodeWalkTest, AnswersThatWouldStopTheWalkNowhereEndItWithAMessage)
{
    const QString noEnd = QStringLiteral("The printer's node chain does not end. Process aborted.");
    const struct {
        const char* what;
        std::function<void(MemoryImagePrinter&)> arrange;
        QString message;
        bool closes;
        int nodes;
        QString firmware;
    } cases[] = {
        {"a chain that loops",
         [](MemoryImagePrinter& p) {
             p.Put(0x100, Node(0, 0, 1, 0x200));
             p.Put(0x200, Node(0, 0, 2, 0x100));
         },
         noEnd, false, 2, "R3.30"},
        {"a chain longer than the RAM holds",
         [](MemoryImagePrinter& p) {
             p.answers[MemoryImagePrinter::TotalRam] = MemoryImagePrinter::BigEndian(25, 3);
             p.answers[MemoryImagePrinter::UsedRam] = MemoryImagePrinter::BigEndian(20, 3);
             for (uint32_t at = 0x100; at < 0x600; at += 0x100)
                 p.Put(at, Node(0, 0, 1, at + 0x100));
         },
         noEnd, false, 3, "R3.30"},
        {"no RAM at all",
         [](MemoryImagePrinter& p) { p.answers[MemoryImagePrinter::TotalRam] = MemoryImagePrinter::BigEndian(0, 3); },
         "The printer did not return a valid response when asked about the total RAM. Process aborted.", true, 0,
         "R3.30"},
        {"a node CRC of one byte", [](MemoryImagePrinter& p) { p.answers[MemoryImagePrinter::NodeCrc] = "\x01"; },
         "This firmware does not have CRC or Node Browse support. Process aborted.\r\n\r\nThe node browser works "
         "with kiosk printers of the MRX family whose firmware keeps its printouts as a node chain in RAM; the "
         "emulator keeps none.",
         true, 0, ""},
        {"a firmware text shorter than its count",
         [](MemoryImagePrinter& p) {
             p.answers[MemoryImagePrinter::FirmwareText] = QByteArray("\x10\x40tagFWVERSION=R1;");
         },
         {},
         false,
         0,
         "R1"},
        {"a firmware count below its lead",
         [](MemoryImagePrinter& p) { p.answers[MemoryImagePrinter::FirmwareText] = QByteArray("\x10\x01", 2); },
         {},
         false,
         0,
         ""},
        {"a header cut short",
         [](MemoryImagePrinter& p) {
             p.answersEverywhere = false;
             p.Put(0x100, Node(0, 0, 1, 0).left(6));
         },
         "Node read failed. Process aborted.", false, 0, "R3.30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printer = {};
        PutPrinter(0x100);
        c.arrange(printer);
        if (c.nodes == 0 && c.message.isEmpty())
            printer.answers[MemoryImagePrinter::FirstNode] = MemoryImagePrinter::BigEndian(0, 4);
        const NodeWalk::Outcome outcome = Walk();
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.closeWindow, c.closes);
        EXPECT_EQ(rows.size(), c.nodes);
        EXPECT_EQ(firmware, c.firmware);
    }
}

TEST_F(NodeWalkTest, ACancelClosesTheWindowAfterTheNode)
{
    PutPrinter(0x100);
    printer.Put(0x100, Node(0, 0, 1, 0x200));
    printer.Put(0x200, Node(0, 0, 2, 0));
    afterCommand = [this] {
        if (printer.memoryCommands.size() == 5)
            connection->RequestCancelPrint();
    };
    const NodeWalk::Outcome outcome = Walk();
    EXPECT_EQ(outcome.message, QStringLiteral("Quorvel could not get node information. Process aborted."));
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(connection->CancelPrint()) << "the cancel is taken back";
    EXPECT_EQ(printer.memoryCommands.size(), 5) << "nothing asked after the node";
}
