#include "EmuFlashFixture.h"

#include "platform/CodePage1252.h"

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

using EscCommands = EmuFlashFixture;

struct CommandCase {
    QByteArray input;
    QList<EmuItem> items;
};

TEST_F(EscCommands, AttributeAndLegacyCommandsReportWhatTheyDid)
{
    const QList<CommandCase> cases = {
        {"\x1B"
         "B\x01",
         {{"Turn bold on.", "<ESC>B<1>", 1, 3, 0}}},
        {"\x1B"
         "B\x02",
         {{"Unknown bold command: 2.", "<ESC>B", 1, 3, -1}}},
        {"\x1BT\x01", {{"Turn reverse on.", "<ESC>T<1>", 1, 3, 0}}},
        {"\x1Bi\x07", {{"Unknown italics command: 7.", "<ESC>i", 1, 3, -1}}},
        {"\x1BN\x02", {{"Set text alignment right.", "<ESC>N<2>", 1, 3, 0}}},
        {"\x1BN\x03", {{"Invalid set text alignment command. The align is committable.", "<ESC>N<3>", 1, 3, -1}}},
        {"\x1BN\x07",
         {{"Invalid set text alignment: 7. Set text alignment to  This may not work in future firmware.", "<ESC>N", 1,
           3, -1}}},
        {"\x1BN\x06",
         {{"Invalid set text alignment: 6. Set text alignment to right. This may not work in future firmware.",
           "<ESC>N", 1, 3, -1}}},
        {"\x1Bh\xC8", {{"Invalid set height multiplier: 200. Value set to 15.", "<ESC>h", 1, 3, -1}}},
        {"\x1Bw\x03", {{"Set width multiplier: 3.", "<ESC>w", 1, 3, 0}}},
        {"\x1Bu\x09",
         {{"Set underline: 1 (original value: 9.", "<ESC>u", 1, 3, 0},
          {"Underline: Do not use values larger than 7. The behavior is not specified and can change at any time.",
           "<ESC>u", 1, 3, -1}}},
        {"\x1B"
         "f\x03",
         {{"Set presenter loop length (legacy) to 3 (10cm). Parameter 9 was set to this value.", "<ESC>f", 1, 3, 0}}},
        {"\x1B"
         "3\x28",
         {{"Set Line Spacing (legacy) to 40. Parameter 13 was set to this value.", "<ESC>3", 1, 3, 0}}},
        {Bytes({0x1B, 'F', 0}), {}},
        {Bytes({0x1B, 'F', 10, 20, 0}), {{"Set tab positions (legacy). 2 tab positions were set.", "<ESC>F", 1, 5, 0}}},
        {"\x1B!\x09",
         {{"An invalid font number was selected (Font 9).", "<ESC>!", 1, 3, -1},
          {"An index error was raised because an invalid font was selected.", "<ESC>!", 1, 3, -1}}},
        {"\x1BP\x02", {{"Print unknown test page 2.", "<ESC>P", 1, 3, -1}}},
        {"\x1Bo\x05",
         {{"Orientation set to 5 (rotate 90 degrees). The value used was outside the valid range for this function. "
           "Future compatibility is not guaranteed.",
           "<ESC>o", 1, 3, -1}}},
        {"\x1Bp", {{"Force printout.", "<ESC>p", 1, 2, 0}}},
    };
    for (const CommandCase& c : cases) {
        Recreate();
        EXPECT_EQ(Feed(c.input), c.items) << c.input.toHex().toStdString();
    }
}

TEST_F(EscCommands, LegacyCommandsStoreTheirParameters)
{
    Feed(Bytes({0x1B, 'F', 10, 20, 0}) +
         "\x1B"
         "3\x28" +
         "\x1B"
         "f\x03");
    EXPECT_EQ(emulator->Parameter(15), 10);
    EXPECT_EQ(emulator->Parameter(16), 20);
    EXPECT_EQ(emulator->Parameter(17), 12) << "a tab stop the command does not reach keeps its value";
    EXPECT_EQ(emulator->Parameter(13), 40);
    EXPECT_EQ(emulator->Parameter(9), 3);
    // Values after the sixteenth are read and dropped; the next byte is input again.
    QByteArray many("\x1B"
                    "F");
    for (int i = 1; i <= 32; ++i)
        many.append(char(i));
    const QList<EmuItem> items = Feed(many + '\0' +
                                      "\x1B"
                                      "B\x01");
    EXPECT_EQ(items[0], EmuItem({"Set tab positions (legacy). Excess tabs specified. 16 stored, 16 ignored.", "<ESC>F",
                                 1, 35, -1}));
    EXPECT_EQ(items[1].text, "Turn bold on.");
    EXPECT_EQ(emulator->Parameter(30), 16);
    // A valid legacy font selection is stored as it comes.
    EXPECT_EQ(Feed("\x1B!\x01").first().text, "Set font selection (legacy) to 1. Parameter 14 was set to this value.");
    EXPECT_EQ(emulator->Parameter(14), 1);
    EXPECT_FALSE(emulator->ErrorStatus(12));
    Feed("\x1B!\x08");
    EXPECT_TRUE(emulator->ErrorStatus(12));
    EXPECT_EQ(emulator->Parameter(14), 1);
}

TEST_F(EscCommands, InlineLogotypesGoIntoTheTextBuffer)
{
    const QList<EmuItem> items = Feed("\x1BL\x10");
    EXPECT_EQ(items,
              QList<EmuItem>({{"An inline logotype (number 16) was committed to the text buffer.", "<ESC>L", 1, 3, 0},
                              {"A type 3 attribute change was committed to the text buffer.", "(None)", 1, 2, 1},
                              {"The selected logotype was not defined and will commit to the text buffer but "
                               "will not print.",
                               "<ESC>L", 1, 3, -1}}));
}

TEST_F(EscCommands, CommandsSplitOverDeliveriesActOnce)
{
    const QByteArray input = Bytes({0x1B, 'F', 10, 20, 0}) + "\x1BQ\x01\x00"_qba + "\x1B\x05P\x05"_qba +
                             "\x1Bt\x00\x10\x00\x00\x03"
                             "ABC"_qba +
                             "\x1Br\x00\x00\x00\x00\x00\x40\x00\x08\x01"_qba;
    Feed(input);
    const QList<EmuItem> whole = recorder->items;
    const QByteArray reply = emulator->ReadFromEmulator(-1);
    for (qsizetype split = 1; split < input.size(); split += 3) {
        Recreate();
        recorder->Clear();
        emulator->RecieveByteData(input.left(split));
        emulator->RecieveByteData(input.mid(split));
        EXPECT_EQ(recorder->items, whole) << split;
        EXPECT_EQ(emulator->ReadFromEmulator(-1), reply) << split;
    }
}

TEST_F(EscCommands, TextAtAPositionTakesOneLineOfItsOwnText)
{
    struct Case {
        QByteArray input;
        QString report;
    };
    const QList<Case> cases = {
        {"\x1Bt\x00\x64\x00\x00\x03"_qba + "ABC",
         "Print Text at XY (Variable mode): 3 bytes taken from buffer, 3 printed at X position 100."},
        {"\x1Bt\x00\x00\x00\x00\x00"_qba + "AB" + '\0',
         "Print Text at XY (Variable mode, null terminated): 3 bytes taken from buffer, 2 printed at X position 0."},
        {"\x1Bt\x00\x00\x00\x00\x00"_qba + QByteArray(400, 'i') + '\0',
         "Print Text at XY (Variable mode, null terminated): 401 bytes taken from buffer, 45 printed at X position 0."},
        {"\x1Bt\x00\x00\x00\x00\x05"_qba + "A\r\nB\x1B",
         "Print Text at XY (Variable mode): 5 bytes taken from buffer, 2 printed at X position 0."},
        {"\x1B&P\x24\x00\x1Bt\x00\x08\x00\x0A\x02"_qba + "AB",
         "Print Text at XY (Fixed mode): 2 bytes taken from buffer, 2 printed at (8,10)."},
    };
    for (const Case& c : cases) {
        Recreate();
        // Text waiting in the buffer is dropped.
        Feed("waiting" + c.input);
        EXPECT_TRUE(recorder->Texts().contains(c.report)) << c.report.toStdString();
        EXPECT_EQ(recorder->Texts().filter("converted to").size(), 1) << c.report.toStdString();
    }
    Recreate();
    Feed("\x1B&P\x24\x00\x1Bt\x00\x00\x02\x4E\x01"_qba + "A");
    EXPECT_TRUE(recorder->Texts().contains(
        "7 bytes of the text buffer was discarded because it didn't completely fit vertically on the fixed page (16 "
        "pixels over.)"));
    EXPECT_TRUE(recorder->Texts().contains(
        "Print Text at XY (Variable mode): 1 bytes taken from buffer, 1 printed at X position 0."));
}

struct EnquiryCase {
    const char* name;
    QByteArray input;
    QByteArray reply;
    QString report;
    std::function<void(clsEmulator&)> setup = {};
};

TEST_F(EscCommands, EnquiriesAnswerFromThePrinterState)
{
    QByteArray allParameters = Bytes({0, 60});
    for (int n = 1; n <= 60; ++n)
        allParameters.append(char(emulator->Parameter(n)));
    const QByteArray id = "MANUFACTURER:Helvik AB ;COMMAND SET:None;MODEL:MRX 4730;CLASS:PRINTER;DESCRIPTION:Ticket "
                          "Printer MRX 4730;";
    const QByteArray tag = platform::ToCp1252(emulator->Flash().FirmwareTag);
    const QList<EnquiryCase> cases = {
        {"no error", "\x1B\x05\x01", Bytes({6}), "Status Enquiry."},
        {"flag errors", "\x1B\x05\x01", Bytes({21, 3}), "Status Enquiry.",
         [](clsEmulator& e) {
             e.SetErrorStatus(3, true);
             e.SetErrorStatus(17, true);
         }},
        {"one-time error after a flag", "\x1B\x05\x01", Bytes({21, 3}), "Status Enquiry.",
         [](clsEmulator& e) {
             e.SetErrorStatus(3, true);
             e.SetErrorStatus(12, true);
         }},
        {"codes above N56", "\x1B&P\x38\x02\x1B\x05\x01"_qba, Bytes({6}), "Status Enquiry.",
         [](clsEmulator& e) { e.SetErrorStatus(3, true); }},
        {"extended",
         "\x1B\x05"
         "E",
         Bytes({17, 7, 1, 5, 129, 9, 131, 11, 140}), "Extended status enquiry.",
         [](clsEmulator& e) {
             e.SetErrorStatus(1, true);
             e.SetErrorStatus(3, true);
             e.SetErrorStatus(12, true);
         }},
        {"extended, one flag",
         "\x1B\x05"
         "E",
         Bytes({17, 4, 1, 2, 9, 130}), "Extended status enquiry.", [](clsEmulator& e) { e.SetErrorStatus(2, true); }},
        {"extended, no error",
         "\x1B\x05"
         "E",
         Bytes({17, 2, 1, 0}), "Extended status enquiry."},
        {"fonts and logotypes", "\x1B\x05\x04",
         "0:7198 ATM9\r\n1:7250 ATM9_Bold\r\n2:5998 MRXMono 7H\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n"
         "Free font memory:110498\r\n00:38 212 Norvale Logo\r\n01:\r\n02:\r\n03:\r\n04:\r\n05:\r\n06:\r\n07:\r\n"
         "08:\r\n09:\r\n10:\r\n11:\r\n12:\r\n13:\r\n14:\r\n15:\r\nFree logo memory:122742\r\n",
         "Font and logotype enquiry."},
        {"version", "\x1B\x05\x07", Bytes({3, 50}), "Firmware version enquiry."},
        {"serial number", "\x1B\x05\x09", QByteArray(6, '\0'), "PCB serial number enquiry."},
        {"hardware revision", "\x1B\x05\x0A", "D", "PCB hardware revision enquiry."},
        {"head temperature", "\x1B\x05\x0B", Bytes({29}), "Print head temperature enquiry."},
        {"bootware", "\x1B\x05\x0C", Bytes({0, 0}), "Bootware version enquiry."},
        {"tray", "\x1B\x05=?", Bytes({1}), "Selected tray enquiry."},
        {"tray, narrow paper", "\x1B\x05=?", Bytes({0}), "Selected tray enquiry.",
         [](clsEmulator& e) { e.SetSensedWidth(54); }},
        {"one parameter", "\x1B\x05P\x08", Bytes({19}), "Parameter enquiry, parameter 8."},
        {"all parameters", "\x1B\x05P"_qba + '\0', allParameters, "Parameter enquiry, all parameters."},
        {"device id", "\x1B\x05\x63", Bytes({0, int(id.size() + 2)}) + id, "Device ID enquiry."},
        {"tag", "\x1B\x05\xFC", Bytes({0, int(tag.size() + 2)}) + tag, "Tag enquiry. (Undocumented)"},
    };
    for (const EnquiryCase& c : cases) {
        Recreate();
        if (c.setup)
            c.setup(*emulator);
        const QList<EmuItem> items = Feed(c.input);
        EXPECT_EQ(emulator->ReadFromEmulator(-1), c.reply) << c.name;
        ASSERT_FALSE(items.isEmpty()) << c.name;
        EXPECT_EQ(items.back().text, c.report) << c.name;
        EXPECT_EQ(items.back().end - items.back().start, 2) << c.name;
        // Both status enquiries consume the one-time error.
        EXPECT_FALSE(emulator->ErrorStatus(12)) << c.name;
    }
    EXPECT_EQ(allParameters.left(4), Bytes({0, 60, 96, 8}));
}

TEST_F(EscCommands, UnknownEnquiriesLeaveTheReplyWaiting)
{
    const QList<EmuItem> items = Feed("\x1B\x06\x41\x1B\x05\x02\x1B\x05=x");
    EXPECT_EQ(items, QList<EmuItem>({{"Acknowledge marker 65. This character is now in the buffer for reading.",
                                      "<ESC><ACK>", 1, 3, 0},
                                     {"Unknown ESC ENQ 3-byte command: 1B 05 2", "(Unknown)", 4, 6, -1}}));
    EXPECT_EQ(emulator->ReadFromEmulator(-1), "A");
}

TEST_F(EscCommands, TheAcknowledgeMarkerReplacesAWaitingReplyAndIsAlwaysReported)
{
    emulator->SetActiveReplyReporting(true);
    emulator->SetSendProgress(false);
    Feed("\x1B\x05\x01\x1B\x06\x41");
    EXPECT_EQ(recorder->Texts(),
              QStringList({"Acknowledge marker 65. This character is now in the buffer for reading."}));
    EXPECT_EQ(recorder->dataReady, QList<int32_t>({1, 1}));
    EXPECT_EQ(emulator->ReadFromEmulator(-1), "A");
}

// A firmware image: the tag block, its NUL, a build date and its NUL.
QByteArray Firmware(const QByteArray& tag, const QByteArray& date = " Jan 5 2027")
{
    return "header" + tag + '\0' + "Date:" + date + '\0' + "code";
}

QByteArray LoadFirmware(const QByteArray& image, int checksum = -1)
{
    int sum = 0;
    for (char b : image)
        sum = (sum & 0xFFFF) + uint8_t(b) + ((sum >> 16) & 1);
    const int c = checksum < 0 ? sum : checksum;
    const int length = int(image.size());
    return Bytes({0x1B, 0, length >> 16, (length >> 8) & 0xFF, length & 0xFF}) + image +
           Bytes({(c >> 8) & 0xFF, c & 0xFF});
}

TEST_F(EscCommands, AFirmwareIsCheckedAndTakenOverOnlyWhenItFits)
{
    const QByteArray good = Firmware("tagFILETYPE:APP;tagFWVERSION:2957-351;tagTARGET:558342A,558201D;tagVERSION:351;");
    struct Case {
        const char* name;
        QByteArray input;
        QStringList texts;
        int error;
    };
    const QList<Case> cases = {
        {"empty image",
         LoadFirmware({}),
         {"Load Firmware.  byte firmware file. Checksum: 0. Checksum OK.",
          "Firmware load failed because the application was the wrong type (APP is needed, firmware file is ).",
          "A target error was raised because a firmware was the wrong application type."},
         14},
        {"bad checksum",
         LoadFirmware(QByteArray(1, '\xFF'), 0x100),
         {"Load Firmware. 1 byte firmware file. Checksum: FF.",
          "The last firmware file transmitted had an invalid checksum: should be 100, is actually FF.",
          "A firmware checksum error was raised because a corrupt firmware was loaded."},
         13},
        {"lower-case type", LoadFirmware(Firmware("tagFILETYPE:app;tagTARGET:558201D;")), {}, 14},
        {"target mismatch", LoadFirmware(Firmware("tagFILETYPE:APP;tagTARGET:558342A;")), {}, 14},
    };
    const auto texts = [](const QList<EmuItem>& items) {
        QStringList all;
        for (const EmuItem& item : items)
            all.append(item.text);
        return all;
    };
    const QString tag = emulator->Flash().FirmwareTag;
    for (const Case& c : cases) {
        Recreate();
        const QList<EmuItem> items = Feed(c.input);
        if (!c.texts.isEmpty()) {
            EXPECT_EQ(texts(items), c.texts) << c.name;
        }
        EXPECT_TRUE(emulator->ErrorStatus(c.error)) << c.name;
        EXPECT_EQ(emulator->Flash().FirmwareTag, tag) << c.name;
    }
    Recreate();
    EXPECT_EQ(texts(Feed(LoadFirmware(Firmware("tagFILETYPE:APP;tagTARGET:558342A;"))))[1],
              "Firmware load failed because there was a target mismatch (printer is 558201D, "
              "firmware is 558342A).");

    Recreate();
    emulator->SetSendProgress(false);
    const QStringList loaded = texts(Feed(LoadFirmware(good) + "dropped"));
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_TRUE(loaded[0].endsWith(". Checksum OK. Target match."));
    EXPECT_EQ(loaded[1], "The firmware version has changed. The new firmware is 2957-351.");
    EXPECT_EQ(emulator->Flash().FirmwareTag,
              "tagFILETYPE:APP;tagFWVERSION:2957-351;tagTARGET:558342A,558201D;tagVERSION:351;");
    EXPECT_EQ(emulator->Flash().FirmwareDate, " Jan 5 2027");
    emulator->SetSendProgress(true);
    Feed("\x1B\x05\x07");
    EXPECT_EQ(emulator->ReadFromEmulator(-1), Bytes({3, 51}));
    // The new firmware was stored with the printer's state.
    Recreate();
    EXPECT_EQ(emulator->Flash().FirmwareImage, good);
    EXPECT_TRUE(emulator->Flash().FirmwareTag.contains("tagVERSION:351;"));
}

} // namespace
