// The VKQ exchanges against a printer on loopback: the bytes each button
// sends, how replies are judged, and that silent, cut, endless or garbled
// replies end within their limits.

#include "VkqFixture.h"

#include "vkq/VkqCommands.h"

#include <QTimer>

using namespace VkqCommands;

namespace {
// The value between a reply's quotes.
QByteArray Inner(const QByteArray& reply) { return reply.size() >= 2 ? reply.mid(1, reply.size() - 2) : QByteArray(); }
} // namespace

class VkqSessionTest : public VkqFixture {};

TEST_F(VkqSessionTest, TheListArrivingInPiecesBecomesTheTreeWithTheCustomEntriesFirst)
{
    entries->SaveCustomNodeToXML(QStringLiteral("media.sense.mode"), true);
    entries->SaveCustomNodeToXML(QStringLiteral("bad name"), true);
    entries->SaveCustomNodeToXML(QStringLiteral("media.sense.mode"), true);
    printer.Answer(R"(! U1 getvar "allcv")", VkqPrinter::Reply{RecordedAllcv(), 40, 20});
    session->RefreshList();

    EXPECT_EQ(printer.Received(), QByteArray("! U1 getvar \"allcv\"\r\n"));
    EXPECT_EQ(RootTexts(), QStringList({"Custom VKQs", "comm", "device", "media"}));
    EXPECT_EQ(session->Tree().CustomRoot()->children.size(), 1);
    EXPECT_EQ(session->StatusText(), QStringLiteral("Values retrieved successfully."));
    EXPECT_EQ(colours, QList<int32_t>({kGreen}));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("The settings file contains an improperly formatted VKQ name (bad name). "
                                            "It will be ignored."));
    EXPECT_EQ(asked[1].text, QStringLiteral("The settings file contains a duplicate custom VKQ entry "
                                            "(media.sense.mode). It will be ignored."));
}

TEST_F(VkqSessionTest, SetSendsTheSetvarAndItsGetvarAndJudgesTheVerifyingReply)
{
    const struct {
        QByteArray reply;
        QString typed;
        QString status;
        int32_t colour;
        QStringList manual;
    } cases[] = {
        {"\"19200\"", "19200", "The value was set and verified successfully.", kGreen, {}},
        {"\"none\"", "NONE", "The printer did not accept the value.", kRed, {"none"}},
        {"", "19200", "The printer did not return a reply when asked to verify the value.", kYellow, {}},
        {"19200", "19200", "The printer returned a malformed reply when asked to verify the value.", kRed, {}},
        {"\"19200", "19200", "The printer returned a malformed reply when asked to verify the value.", kRed, {}},
    };
    LoadRecordedList();
    for (const auto& c : cases) {
        const QByteArray before = printer.Received();
        printer.Answer(R"(! U1 getvar "comm.baud" )", c.reply);
        printer.Answer(R"(! U1 getvar "comm")", "comm.\r\ncomm.baud : " + Inner(c.reply) + "\r\n");
        colours.clear();
        manualValues.clear();
        session->Set(QStringLiteral("comm.baud"), c.typed);

        QByteArray expected =
            "! U1 setvar \"comm.baud\" \"" + c.typed.toLatin1() + "\"\r\n! U1 getvar \"comm.baud\" \r\n";
        const bool valid = IsValidReply(QString::fromLatin1(c.reply));
        if (valid)
            expected += "! U1 getvar \"comm\"\r\n"; // the section is read again to show the value
        EXPECT_EQ(printer.Received().mid(before.size()), expected) << c.reply.constData();
        EXPECT_TRUE(session->StatusText().startsWith(c.status)) << session->StatusText().toStdString();
        ASSERT_FALSE(colours.isEmpty());
        EXPECT_EQ(colours.first(), c.colour) << c.reply.constData();
        EXPECT_EQ(manualValues, c.manual);
        if (valid) {
            EXPECT_EQ(session->Tree().Find(QStringLiteral("comm.baud"))->tag,
                      QStringLiteral("comm.baud : ") + QString::fromLatin1(Inner(c.reply)));
        }
    }
}

TEST_F(VkqSessionTest, GetRebuildsTheSettingsSectionAndShowsTheNewValue)
{
    LoadRecordedList();
    printer.Answer(R"(! U1 getvar "media.darkness" )", "\"20.0\"");
    printer.Answer(R"(! U1 getvar "media")", "media.\r\nmedia.sense.\r\nmedia.sense.mode : gap , Choices: bar,gap\r\n"
                                             "media.darkness : 20.0 , Choices: 0.0-30.0\r\n");
    session->Get(QStringLiteral("media.darkness"), QStringLiteral("12.0"));

    EXPECT_EQ(ReceivedAfterList(), QByteArray("! U1 getvar \"media.darkness\" \r\n! U1 getvar \"media\"\r\n"));
    EXPECT_EQ(session->StatusText(), QStringLiteral("The value retrieved successfully."));
    EXPECT_EQ(colours.last(), kGreen);
    EXPECT_EQ(session->Tree().Selected(), session->Tree().Find(QStringLiteral("media.darkness")));
    EXPECT_EQ(shownLines.last(), QStringLiteral("media.darkness : 20.0 , Choices: 0.0-30.0"));
    // The section came back at its place, with the printer's new children.
    EXPECT_EQ(RootTexts(), QStringList({"comm", "device", "media"}));
    EXPECT_EQ(session->Tree().Find(QStringLiteral("media.sense.mode"))->text,
              QStringLiteral("mode [gap , Choices: bar,gap]"));
    EXPECT_FALSE(session->Tree().Find(QStringLiteral("media.sense.offset")));
}

TEST_F(VkqSessionTest, GetJudgesItsReplyBeforeTouchingTheTree)
{
    LoadRecordedList();
    const struct {
        QString name;
        QByteArray reply;
        QString manual;
        QString status;
        QStringList manualValues;
    } cases[] = {
        {"comm.baud", "", "9600", "The printer did not return a reply when issued a getvar request.", {}},
        {"comm.baud", "\"9600", "9600", "The printer returned an invalid reply when issued a getvar request.", {}},
        {"comm.baud", "9600\"", "9600", "The printer returned an invalid reply when issued a getvar request.", {}},
        {"comm.baud", "\"9600\"", "9600", "The value retrieved and matches the value displayed.", {}},
        {"odd.name",
         "\"7\"",
         "",
         "Value retrieved. This value does not appear on the tree so it was not updated there.",
         {"7"}},
    };
    for (const auto& c : cases) {
        const QByteArray before = printer.Received();
        manualValues.clear();
        printer.Answer("! U1 getvar \"" + c.name.toLatin1() + "\" ", c.reply);
        session->Get(c.name, c.manual);
        EXPECT_EQ(printer.Received().mid(before.size()), "! U1 getvar \"" + c.name.toLatin1() + "\" \r\n");
        EXPECT_EQ(session->StatusText(), c.status);
        EXPECT_EQ(manualValues, c.manualValues);
    }
    EXPECT_EQ(session->Tree().Count(), 14);
}

TEST_F(VkqSessionTest, GetOfANameOnlyACustomEntryHoldsRefreshesThatEntry)
{
    entries->SaveCustomNodeToXML(QStringLiteral("zpl.extra"), true);
    LoadRecordedList();
    printer.Answer(R"(! U1 getvar "zpl.extra" )", "\"on\"");
    printer.Answer(R"(! U1 getvar "zpl.extra")", "\"on\"");
    session->Get(QStringLiteral("zpl.extra"), QString());

    EXPECT_EQ(ReceivedAfterList(), QByteArray("! U1 getvar \"zpl.extra\" \r\n! U1 getvar \"zpl.extra\"\r\n"));
    const VkqTree::Node* entry = session->Tree().Find(QStringLiteral("~~!CUST#zpl.extra"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, QStringLiteral("zpl.extra [on]"));
    EXPECT_EQ(entry->tag, QStringLiteral("zpl.extra : on"));
    EXPECT_EQ(session->StatusText(), QStringLiteral("The value retrieved successfully."));
}

TEST_F(VkqSessionTest, ASectionGetReportsAPrinterThatCannotListIt)
{
    LoadRecordedList();
    printer.Answer(R"(! U1 getvar "media")", "\"?\"");
    session->Get(QStringLiteral("media."), QString());
    EXPECT_EQ(session->StatusText(), QStringLiteral("This printer doesn't support branch requests."));
    EXPECT_EQ(colours.last(), kRed);
    EXPECT_EQ(session->Tree().Find(QStringLiteral("media"))->text, QStringLiteral("media"));

    printer.Answer(R"(! U1 getvar "comm")", QByteArray());
    session->Get(QStringLiteral("comm."), QString());
    EXPECT_EQ(session->StatusText(),
              QStringLiteral("The printer did not return any data when asked to update a section."));
    EXPECT_EQ(session->Tree().Find(QStringLiteral("comm"))->text, QStringLiteral("comm (Out of date)"));
    EXPECT_EQ(session->Tree().Selected(), session->Tree().Find(QStringLiteral("comm")));
}

TEST_F(VkqSessionTest, DoSendsTheNameWithAnEmptyValueAndReadsNothing)
{
    session->Do(QStringLiteral("device.reset"));
    ASSERT_TRUE(WaitFor([this] { return !printer.Received().isEmpty(); }));
    EXPECT_EQ(printer.Received(), QByteArray("! U1 do \"device.reset\" \"\"\r\n"));
    EXPECT_EQ(session->StatusText(), QStringLiteral("The command was successfully sent to the printer."));
    EXPECT_EQ(colours, QList<int32_t>({kGreen}));
}

TEST_F(VkqSessionTest, NamesAndValuesThatWouldSpliceCommandsAreNotSent)
{
    session->Do(QStringLiteral("a.b\" \"\"\r\n! U1 do \"device.reset"));
    session->Set(QStringLiteral("comm.baud"), QStringLiteral("1\"\r\n! U1 do \"device.reset"));
    session->Get(QStringLiteral("comm.baud\r\n"), QString());
    EXPECT_EQ(colours, QList<int32_t>({kRed, kRed, kRed}));
    EXPECT_TRUE(session->StatusText().contains(QStringLiteral("nothing was sent")));
    EXPECT_TRUE(printer.Received().isEmpty());
}

TEST_F(VkqSessionTest, AFailedWriteIsReportedAndClearsTheCancel)
{
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:1"), true);
    for (const auto& exchange : std::initializer_list<std::function<void()>>{
             [this] { session->Do(QStringLiteral("a.b")); }, [this] { session->Get(QStringLiteral("a.b"), QString()); },
             [this] { session->Set(QStringLiteral("a.b"), QStringLiteral("1")); }}) {
        colours.clear();
        exchange();
        EXPECT_EQ(session->StatusText(), QStringLiteral("The command could not be written to the printer."));
        EXPECT_EQ(colours, QList<int32_t>({kYellow}));
        EXPECT_FALSE(connection->CancelPrint());
    }
}

TEST_F(VkqSessionTest, SilentCutEndlessAndGarbledListsEndAndLeaveATreeOrAMessage)
{
    const struct {
        const char* what;
        VkqPrinter::Reply reply;
        QString status;
        QString firstRoot;
    } cases[] = {
        {"silent",
         {},
         "Failed to retrieve values from the printer.",
         "The printer did not respond when an allcv request was issued."},
        {"fewer than four bytes",
         {"\"\""},
         "Failed to retrieve values from the printer.",
         "The printer did not respond when an allcv request was issued."},
        {"cut short", {RecordedAllcv().chopped(30)}, "Values retrieved successfully.", "comm"},
        {"garbled",
         {QByteArrayLiteral("\x00\xff.\r\n\x1b.x : 1\r\n\x7f")},
         "Failed to retrieve values from the printer.",
         "The printer returned a malformed AllCV."},
        // Given up at its size limit, the list is parsed as far as it came.
        {"endless", {"a.\r\n", 0, 0, true}, "Values retrieved successfully.", "a"},
    };
    for (const auto& c : cases) {
        connection->ClosePorts(true);
        printer.Answer(R"(! U1 getvar "allcv")", c.reply);
        colours.clear();
        session->RefreshList();
        EXPECT_EQ(session->StatusText(), c.status) << c.what;
        ASSERT_FALSE(session->Tree().IsEmpty()) << c.what;
        EXPECT_EQ(session->Tree().Roots().first()->text, c.firstRoot) << c.what;
        EXPECT_EQ(colours.size(), 1) << c.what;
    }
}

TEST_F(VkqSessionTest, ACancelEndsTheListReadAndIsCleared)
{
    printer.Answer(R"(! U1 getvar "allcv")", VkqPrinter::Reply{RecordedAllcv(), 10, 50});
    QTimer::singleShot(300, [this] { connection->RequestCancelPrint(); });
    session->RefreshList();
    EXPECT_EQ(RootTexts(), QStringList({"The operation was canceled by the user."}));
    EXPECT_EQ(session->StatusText(), QStringLiteral("Failed to retrieve values from the printer."));
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(VkqSessionTest, CustomEntriesAreAddedCheckedAndRemoved)
{
    LoadRecordedList();
    // Not a valid name; then a name the printer lists, refused and then accepted.
    session->AddCustom(QStringLiteral("comm"));
    answers = {platform::vbNo, platform::vbYes};
    session->AddCustom(QStringLiteral("comm.baud"));
    EXPECT_FALSE(session->Tree().CustomRoot());
    session->AddCustom(QStringLiteral("comm.baud"));
    ASSERT_TRUE(session->Tree().CustomRoot());
    EXPECT_EQ(session->Tree().Selected(), session->Tree().Find(QStringLiteral("~~!CUST#comm.baud")));
    // A second add of the same entry selects it and adds nothing.
    session->AddCustom(QStringLiteral("comm.baud"));
    EXPECT_EQ(session->Tree().CustomRoot()->children.size(), 1);
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The VKQ name provided does not meet the requirements")));
    EXPECT_EQ(asked[1].title, QStringLiteral("Confirm Adding Duplicate VKQ"));
    EXPECT_EQ(asked[3].title, QStringLiteral("Cannot Add Duplicate Custom VKQ"));
    EXPECT_EQ(entries->Names(), QStringList({"comm.baud"}));

    // Only custom entries can be removed.
    session->Tree().Select(session->Tree().CustomRoot());
    session->RemoveCustom();
    session->Tree().Select(nullptr);
    session->RemoveCustom();
    EXPECT_EQ(asked[4].text, QStringLiteral("You can only remove custom items from the VKQ list. Please select a "
                                            "custom item and click the remove button again."));
    EXPECT_EQ(asked[5].text,
              QStringLiteral("You must select a custom VKQ entry to remove before clicking this button. "));
    session->Tree().Select(session->Tree().Find(QStringLiteral("~~!CUST#comm.baud")));
    session->RemoveCustom();
    EXPECT_FALSE(session->Tree().Find(QStringLiteral("~~!CUST#comm.baud")));
    EXPECT_EQ(session->Tree().Selected(), session->Tree().CustomRoot());
    EXPECT_TRUE(entries->Names().isEmpty());
    EXPECT_FALSE(CoreFixture::SettingsFileText().contains(QStringLiteral("comm.baud")));
}

TEST_F(VkqSessionTest, NextWalksTheMatchesAndStartsAgainAtTheFirst)
{
    LoadRecordedList();
    const QString find = QStringLiteral("comm.?a*");
    session->FindChanged(find);
    EXPECT_EQ(session->Tree().Selected()->key, QStringLiteral("comm.baud"));
    session->FindNext(find);
    EXPECT_EQ(session->Tree().Selected()->key, QStringLiteral("comm.parity"));
    session->FindNext(find);
    EXPECT_EQ(session->Tree().Selected()->key, QStringLiteral("comm.halt"));
    session->FindNext(find);
    EXPECT_EQ(session->Tree().Selected()->key, QStringLiteral("comm.baud"));
    session->FindChanged(QStringLiteral("media."));
    EXPECT_TRUE(session->Tree().Selected()->expanded);

    session->Tree().Select(nullptr);
    session->FindChanged(QStringLiteral("no such thing"));
    session->FindNext(QStringLiteral("no such thing"));
    session->FindNext(QStringLiteral("no such thing"));
    EXPECT_FALSE(session->Tree().Selected());
}
