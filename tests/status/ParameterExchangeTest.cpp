// The parameter window's printer exchanges against a printer on the far end of
// a pseudo-terminal that answers with the bytes of the kiosk protocol.

#include "status/ParameterDefaults.h"
#include "status/ParameterReader.h"
#include "status/ParameterSession.h"
#include "status/ParameterStore.h"
#include "status/ParameterWriter.h"

#include "PtyParameterPrinter.h"
#include "support/ConnectionFixture.h"
#include "support/EnquiryPrinter.h"

#include <QStringList>

#include <termios.h>

using qvtest::Bytes;
using qvtest::PtyParameterPrinter;

namespace {

const QByteArray kDump = Bytes({0x1b, 0x05, 0x50, 0x00});
const QByteArray kBlock = Bytes({0x1b, 0x05, 0x51, 0x00});
QByteArray Enquiry(int number) { return Bytes({0x1b, 0x05, 0x50, number}); }

// The printer's XML report with the current value of each parameter of tray 0.
QByteArray Report(const QList<std::pair<int, int>>& values)
{
    QByteArray xml("<?xml version=\"1.0\"?><norvale-calvenna-personality><parameters tray=\"0\">");
    for (const auto& [number, value] : values)
        xml += QStringLiteral("<parameter id=\"%1\" current=\"%2\"/>").arg(number).arg(value).toLatin1();
    return xml + "</parameters></norvale-calvenna-personality>";
}

// A profile listing the parameters, with extra key lines for some of them, and the mode option.
QString ProfileText(const QString& mode, const QList<int>& numbers, const QMap<int, QStringList>& keys = {},
                    const QStringList& sets = {})
{
    QStringList lines{QStringLiteral("[OPTIONS]"), QStringLiteral("OPTIONMODE: ") + mode,
                      QStringLiteral("[END OPTIONS]"), QStringLiteral("[PARAMETERS START]")};
    for (const int number : numbers)
        lines << QStringLiteral("PARAMETER: %1").arg(number) << keys.value(number);
    lines << QStringLiteral("[PARAMETERS END]") << sets;
    return lines.join(QStringLiteral("\r\n"));
}

QList<int> Range(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number <= last; ++number)
        numbers.append(number);
    return numbers;
}

} // namespace

class ParameterExchangeTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        values.fill(-7);
        session = std::make_unique<ParameterSession>(*connection, profile, values);
    }
    void Use(PtyParameterPrinter& printer)
    {
        ASSERT_FALSE(printer.SlavePath().isEmpty()) << "no pseudo-terminal";
        connection->CommSettings->Handshaking = QStringLiteral("None");
        // Silence is told apart after this long: the printer answers at once.
        connection->CommSettings->SerialReadTimeoutBase = 100;
        UsePort(printer.SlavePath(), true);
    }
    void Load(const QString& text) { ASSERT_EQ(profile.Parse(text), std::nullopt); }
    QStringList Asked()
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        asked.clear();
        return texts;
    }

    ParameterProfile profile;
    ParameterValueTable values{};
    std::unique_ptr<ParameterSession> session;
};

TEST_F(ParameterExchangeTest, TextModeReadsAsManyValuesAsThePrinterReports)
{
    Load(ProfileText(QStringLiteral("MRXMASCII"), Range(1, 40)));
    const auto lines = [](int count, const char* tail) {
        QByteArray text;
        for (int j = 1; j <= count; ++j)
            text += QByteArray::number(100 + j) + "\r\n";
        return text + tail;
    };
    struct Case {
        const char* what;
        int reported;
        int asked;
        QByteArray reply;
        const char* message;
        bool success;
        int lastChanged;
    };
    const Case cases[] = {
        {"as many as listed", 40, 40, lines(40, "\r\n\r\n"), "", true, 40},
        {"fewer", 39, 39, lines(39, ""), "The printer has less parameters", true, 39},
        {"more", 41, 41, lines(41, ""), "The printer has more parameters", true, 41},
        {"a line short", 40, 40, lines(39, ""),
         "The printer did not return the right amount of parameters when asked. 40 were requested, and 39 were "
         "returned. The parameters will not be updated.",
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        values.fill(-7);
        PtyParameterPrinter printer({{QByteArray("!C\r\n!S P 0 1\r\n"), QByteArray::number(c.reported) + "\r\n"},
                                     {"!C\r\n!S P 1 " + QByteArray::number(c.asked) + "\r\n", c.reply}});
        Use(printer);
        const ParameterReader::AllOutcome outcome = ParameterReader(*session).RetrieveAllValues();
        EXPECT_EQ(outcome.Success, c.success);
        EXPECT_EQ(outcome.Finished, c.success);
        EXPECT_FALSE(outcome.ViaXML);
        const QStringList messages = Asked();
        if (*c.message == 0)
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        else
            EXPECT_TRUE(messages.size() == 1 && messages.first().startsWith(QLatin1String(c.message)))
                << messages.join(u'|').toStdString();
        for (int number = 0; number <= 255; ++number)
            EXPECT_EQ(values[size_t(number)], number >= 1 && number <= c.lastChanged ? 100 + number : -7) << number;
        EXPECT_EQ(printer.Received(), "!C\r\n!S P 0 1\r\n!C\r\n!S P 1 " + QByteArray::number(c.asked) + "\r\n");
        connection->ClosePorts(false);
    }
}

TEST_F(ParameterExchangeTest, ACountBeyondTheTableIsToldAndCapped)
{
    Load(ProfileText(QStringLiteral("MRXMASCII"), Range(1, 40)));
    PtyParameterPrinter printer(
        {{QByteArray("!C\r\n!S P 0 1\r\n"), QByteArray("300\r\n")},
         {QByteArray("!C\r\n!S P 1 255\r\n"), QByteArray(255 * 3, '1').replace("111", "1\r\n")}});
    Use(printer);
    EXPECT_TRUE(ParameterReader(*session).RetrieveAllValues().Success);
    const QStringList messages = Asked();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QLatin1String("The printer reported 300 parameters were available")));
    EXPECT_TRUE(messages.first().endsWith(QLatin1String("only the first 255 parameters will be retrieved.")));
}

TEST_F(ParameterExchangeTest, TextModeWithoutAnAnswerOrWithALineThatIsNoNumberChangesNothing)
{
    Load(ProfileText(QStringLiteral("MRXMASCII"), Range(1, 3)));
    {
        PtyParameterPrinter printer({});
        Use(printer);
        EXPECT_FALSE(ParameterReader(*session).RetrieveAllValues().Success);
        EXPECT_EQ(Asked(), QStringList{QStringLiteral("The printer did not return any data when asked how many "
                                                      "parameters it has for reading. The parameters could not be "
                                                      "retrieved.")});
        connection->ClosePorts(false);
    }
    PtyParameterPrinter printer({{QByteArray("!C\r\n!S P 0 1\r\n"), QByteArray("3\r\n")},
                                 {QByteArray("!C\r\n!S P 1 3\r\n"), QByteArray("1\r\nabc\r\n3\r\n")}});
    Use(printer);
    EXPECT_FALSE(ParameterReader(*session).RetrieveAllValues().Success);
    EXPECT_EQ(shownRecords.size(), 1) << "the error handler hears of it once";
    EXPECT_EQ(values[1], -7);
}

TEST_F(ParameterExchangeTest, DumpModeTakesAWholeReplyOnly)
{
    Load(ProfileText(QStringLiteral("none"), Range(1, 5)));
    struct Case {
        const char* what;
        QByteArray reply;
        const char* message;
        bool success;
    };
    const Case cases[] = {
        {"five", Bytes({0, 5, 11, 12, 13, 14, 15}), "", true},
        {"256", Bytes({1, 0, 1, 2}), "The printer reported it had more than 255 parameters. Read aborted.", false},
        {"short", Bytes({0, 5, 11, 12, 13}),
         "The printer did not return a complete parameter reply. The parameters will not be updated.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        values.fill(-7);
        PtyParameterPrinter printer({{kDump, c.reply}});
        Use(printer);
        const ParameterReader::AllOutcome outcome = ParameterReader(*session).RetrieveAllValues();
        EXPECT_EQ(outcome.Success, c.success);
        EXPECT_EQ(Asked(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        EXPECT_EQ(values[1], c.success ? 11 : -7);
        EXPECT_EQ(values[5], c.success ? 15 : -7);
        EXPECT_EQ(values[6], -7);
        EXPECT_EQ(printer.Received(), kDump);
        connection->ClosePorts(false);
    }
}

TEST_F(ParameterExchangeTest, PvsModeReadsABlockAnXmlReportOrOneByOne)
{
    Load(ProfileText(QStringLiteral("PVSSERIES"), {1, 2, 3, 5}, {{2, {QStringLiteral("TWOBYTE")}}}));
    struct Case {
        const char* what;
        QMap<QByteArray, QByteArray> answers;
        std::array<double, 4> expected; // parameters 1, 2, 3 and 5
        bool viaXML;
        const char* message;
    };
    const double kept = -7;
    const Case cases[] = {
        {"block", {{kBlock, Bytes({3, 1, 1, 7, 2, 2, 1, 0x2c, 5, 4, 0, 1, 0, 0})}}, {7, 300, kept, 65536}, false, ""},
        {"incomplete block",
         {{kBlock, Bytes({3, 1, 1, 7, 2, 2, 1, 0x2c})}},
         {kept, kept, kept, kept},
         false,
         "Printer did not return a complete parameter reply. Ensure the data concatenation setting is set to at least "
         "120ms."},
        {"value cut off",
         {{kBlock, Bytes({2, 1, 1, 7, 2, 2, 1})}},
         {kept, kept, kept, kept},
         false,
         "Printer did not return a complete parameter reply. Ensure the data concatenation setting is set to at least "
         "120ms."},
        {"report without 3", {{kBlock, Report({{1, 4}, {2, 500}, {5, 9}})}}, {4, 500, kept, 9}, true, ""},
        {"one by one",
         {{Enquiry(1), Bytes({8})},
          {Enquiry(2), Bytes({0x9c, 0x40})},
          {Enquiry(3), Report({{3, 33}})},
          {Enquiry(5), Bytes({1, 2})}},
         {8, 40000, 33, kept},
         true,
         "Read failed on parameter 5. Read aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        values.fill(-7);
        PtyParameterPrinter printer(c.answers);
        Use(printer);
        const ParameterReader::AllOutcome outcome = ParameterReader(*session).RetrieveAllValues();
        EXPECT_TRUE(outcome.Finished);
        EXPECT_EQ(outcome.ViaXML, c.viaXML);
        EXPECT_EQ(Asked(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        EXPECT_EQ((std::array<double, 4>{values[1], values[2], values[3], values[5]}), c.expected);
        EXPECT_TRUE(printer.Received().startsWith(kBlock));
        connection->ClosePorts(false);
    }
}

TEST_F(ParameterExchangeTest, TheReportOfTheLoadServesOnlyTheReadRightAfterIt)
{
    Load(ProfileText(QStringLiteral("PVSSERIES"), {1, 12}));
    const QByteArray report = Report({{1, 5}, {12, 6}});
    PtyParameterPrinter printer({{Bytes({0x1b, 0x05, 0x50, 0x42}), report},
                                 {Bytes({0x1b, 0x05, 0x63}), report},
                                 {kBlock, Report({{1, 50}, {12, 60}})}});
    Use(printer);
    ParameterReader reader(*session);
    ParameterReader::AllOutcome outcome;
    EXPECT_EQ(reader.ReadAtLoad(outcome),
              (StatusReport{QStringLiteral("Values shown are current printer values, retrieved in XML Mode."),
                            StatusColour::Green}));
    EXPECT_TRUE(outcome.Finished);
    EXPECT_EQ(values[12], 6);
    EXPECT_EQ(printer.Received(), Bytes({0x1b, 0x05, 0x50, 0x42, 0x1b, 0x05, 0x63}))
        << "the load's report is still current";
    EXPECT_EQ(reader.RetrieveAll(),
              (StatusReport{QStringLiteral("Values retrieved successfully via XML."), StatusColour::Green}));
    EXPECT_EQ(values[12], 60);
    EXPECT_TRUE(printer.Received().contains(kBlock)) << "a later read asks the printer again";

    printer.Answer(Bytes({0x1b, 0x05, 0x50, 0x42}), Bytes({5}));
    printer.ClearReceived();
    values.fill(-7);
    EXPECT_EQ(reader.ReadAtLoad(outcome), std::nullopt);
    EXPECT_FALSE(outcome.Finished);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("Communication could not be established with the PVS Series printer. "
                                                  "Please verify you have the correct type of printer selected and "
                                                  "that your printer is powered on.")});
    EXPECT_FALSE(printer.Received().contains(kBlock)) << "nothing is read";
    EXPECT_EQ(values[1], -7);
}

TEST_F(ParameterExchangeTest, RetrieveOneReportsEachKindOfReply)
{
    Load(ProfileText(QStringLiteral("PVSSERIES"), {4, 6, 8},
                     {{4, {QStringLiteral("FOURBYTE")}}, {6, {QStringLiteral("TWOBYTE")}}}));
    struct Case {
        int number;
        QByteArray reply;
        StatusReport report;
        double value;
    };
    const Case cases[] = {
        {4,
         Bytes({0xff, 0xff, 0xff, 0xff}),
         {QStringLiteral("Four-Byte Parameter 4 retrieved successfully."), StatusColour::Green},
         -1},
        {8,
         Bytes({0xff, 0xff, 0xff, 0xff}),
         {QStringLiteral("Parameter 8 could not be read from the printer."), StatusColour::Yellow},
         -7},
        {6,
         Bytes({0x9c, 0x40}),
         {QStringLiteral("Two-Byte Parameter 6 retrieved successfully."), StatusColour::Green},
         40000},
        {8, Bytes({0xc8}), {QStringLiteral("Parameter 8 retrieved successfully."), StatusColour::Green}, 200},
        {8,
         Report({{8, 17}}),
         {QStringLiteral("Parameter 8 retrieved successfully via XML."), StatusColour::Green},
         17},
        {8,
         Report({{9, 17}}),
         {QStringLiteral("Parameter 8 could not be read from the printer in XML Mode."), StatusColour::Yellow},
         -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.Text.toStdString());
        values.fill(-7);
        PtyParameterPrinter printer({{Enquiry(c.number), c.reply}});
        Use(printer);
        const ParameterReader::OneOutcome outcome = ParameterReader(*session).RetrieveOne(c.number);
        ASSERT_TRUE(outcome.Report.has_value());
        EXPECT_EQ(*outcome.Report, c.report);
        EXPECT_EQ(values[size_t(c.number)], c.value);
        EXPECT_EQ(printer.Received(), Enquiry(c.number));
        connection->ClosePorts(false);
    }
}

TEST_F(ParameterExchangeTest, UploadOneReportsSuccessOnlyWhenThePrinterHoldsTheValue)
{
    Load(ProfileText(QStringLiteral("PVSSERIES"), {6, 8}, {{6, {QStringLiteral("TWOBYTE")}}}));
    const QByteArray write8 = Bytes({0x1b, 0x26, 0x50, 8});
    struct Case {
        int number;
        double value;
        QByteArray reply;
        QByteArray sent;
        StatusReport report;
    };
    const Case cases[] = {
        {8,
         200,
         Bytes({200}),
         write8 + char(200),
         {QStringLiteral("Parameter 8 set and verified."), StatusColour::Green}},
        {8,
         200,
         Bytes({199}),
         write8 + char(200),
         {QStringLiteral("Parameter 8 set but the value verified as wrong."), StatusColour::Yellow}},
        {8,
         300,
         Bytes({255}),
         write8 + char(255),
         {QStringLiteral("Parameter 8 set but the value verified as wrong."), StatusColour::Yellow}},
        {8,
         -1,
         Bytes({255}),
         write8 + char(255),
         {QStringLiteral("Parameter 8 set and verified."), StatusColour::Green}},
        {6,
         40000,
         Bytes({0x9c, 0x40}),
         Bytes({0x1b, 0x26, 0x50, 6, 0x9c, 0x40}),
         {QStringLiteral("Two-Byte Parameter 6 was set and verified."), StatusColour::Green}},
        {8,
         5,
         Report({{8, 6}}),
         write8 + char(5),
         {QStringLiteral("Parameter 8 set but the value verified as wrong via XML."), StatusColour::Yellow}},
        {8,
         5,
         Report({{8, 5}}),
         write8 + char(5),
         {QStringLiteral("Parameter 8 set and verified via XML."), StatusColour::Green}},
        {8,
         5,
         Report({{9, 5}}),
         write8 + char(5),
         {QStringLiteral("Parameter 8 set, but could not be verified in XML Mode."), StatusColour::Red}},
        {8,
         5,
         Bytes({5, 5, 5}),
         write8 + char(5),
         {QStringLiteral("Parameter 8 set, but was not verified."), StatusColour::Red}},
        {6,
         70000,
         Bytes({0}),
         QByteArray(),
         {QStringLiteral("Nothing was uploaded: the value 70000 of parameter 6 does not fit in 2 bytes."),
          StatusColour::Red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.Text.toStdString());
        values[size_t(c.number)] = c.value;
        PtyParameterPrinter printer({{Enquiry(c.number), c.reply}});
        Use(printer);
        ParameterWriter writer(*session);
        EXPECT_FALSE(writer.AsksForLink(c.number));
        const std::optional<StatusReport> report = writer.UploadOne(c.number);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(*report, c.report);
        EXPECT_EQ(printer.Received(), c.sent.isEmpty() ? QByteArray() : c.sent + Enquiry(c.number));
        EXPECT_EQ(values[size_t(c.number)], c.value) << "writing never changes the working value";
        connection->ClosePorts(false);
    }
}

TEST_F(ParameterExchangeTest, TextModeWritesTheTextCommandAndMarksTheSystemChange)
{
    Load(ProfileText(QStringLiteral("MRXMASCII"), {1, 2}, {{2, {QStringLiteral("SYSTEMCHANGE: 0")}}}));
    values[2] = 96;
    PtyParameterPrinter printer({{Enquiry(2), Bytes({96})}});
    Use(printer);
    const std::optional<StatusReport> report = ParameterWriter(*session).UploadOne(2);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Colour, StatusColour::Green);
    EXPECT_EQ(printer.Received(), "!C\r\n!H P 2 96\r\n" + Enquiry(2));
    EXPECT_EQ(session->SystemChangePending, (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(ParameterExchangeTest, ALinkedWriteSendsBothHalvesOfAPairOrNothing)
{
    const QStringList pair{QStringLiteral("[16VALUE]"), QStringLiteral("HIGHPARM: 20"), QStringLiteral("LOWPARM: 21"),
                           QStringLiteral("[16VALUE END]")};
    Load(ProfileText(QStringLiteral("PVSSERIES"), {20, 21, 22},
                     {{20, pair}, {21, pair}, {22, {QStringLiteral("[16VALUE]"), QStringLiteral("[16VALUE END]")}}}));
    values[20] = 3;
    values[21] = 232;
    values[22] = 1;
    struct Case {
        int number;
        bool withLinked;
        QByteArray sent;
        const char* message;
    };
    const Case cases[] = {
        {20, true, Bytes({0x1b, 0x26, 0x50, 20, 3, 0x1b, 0x26, 0x50, 21, 232}), ""},
        {21, true, Bytes({0x1b, 0x26, 0x50, 21, 232, 0x1b, 0x26, 0x50, 20, 3}), ""},
        {21, false, Bytes({0x1b, 0x26, 0x50, 21, 232}), ""},
        {22, true, QByteArray(), "Nothing was uploaded: the profile links parameter 22 to no other parameter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        PtyParameterPrinter printer({});
        Use(printer);
        ParameterWriter writer(*session);
        EXPECT_TRUE(writer.AsksForLink(c.number));
        writer.UploadLinked(c.number, c.withLinked);
        EXPECT_TRUE(WaitFor([&] { return printer.Received().size() >= c.sent.size(); }));
        EXPECT_EQ(printer.Received(), c.sent);
        EXPECT_EQ(Asked(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        connection->ClosePorts(false);
    }
    values[21] = 256;
    PtyParameterPrinter printer({});
    Use(printer);
    ParameterWriter(*session).UploadLinked(20, true);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("Nothing was uploaded: the value 256 of parameter 21 does not fit in "
                                                  "1 byte.")});
    connection->Sleep(100);
    EXPECT_TRUE(printer.Received().isEmpty()) << "neither half goes when one does not fit";
}

TEST_F(ParameterExchangeTest, DumpUploadAllSendsTheWholeRangeOnlyWithThePrintersOwnValuesInItsGaps)
{
    Load(ProfileText(QStringLiteral("none"), {1, 2, 4, 5}, {{4, {QStringLiteral("NOSET")}}}));
    const QByteArray dump = Bytes({0, 5, 11, 12, 13, 14, 15});
    PtyParameterPrinter printer({{kDump, dump}});
    Use(printer);
    ParameterWriter writer(*session);
    EXPECT_EQ(writer.UploadAll(), std::nullopt);
    EXPECT_EQ(Asked(),
              QStringList{QStringLiteral("Nothing was uploaded: parameter 3 has no value read from the printer. "
                                         "Retrieve all values first.")});
    EXPECT_TRUE(printer.Received().isEmpty());

    ASSERT_TRUE(ParameterReader(*session).RetrieveAllValues().Success);
    printer.ClearReceived();
    values[2] = 99;
    const std::optional<StatusReport> report = writer.UploadAll();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, (StatusReport{QStringLiteral("Parameters 1 to 5 set , but n2 verified as wrong."),
                                     StatusColour::Yellow}));
    EXPECT_EQ(printer.Received(), Bytes({0x1b, 0x26, 0x50, 0, 1, 5, 11, 99, 13, 14, 15}) + kDump);

    printer.Answer(kDump, Bytes({0, 5, 11, 99, 13, 14, 15}));
    EXPECT_EQ(writer.UploadAll(),
              (StatusReport{QStringLiteral("Parameters 1 to 5 set and verified."), StatusColour::Green}));
    printer.Answer(kDump, Bytes({0, 3, 11, 99, 13}));
    EXPECT_EQ(writer.UploadAll(),
              (StatusReport{QStringLiteral("Parameters 1 to 3 set and verified."), StatusColour::Green}))
        << "the printer's count shortens the range checked";
    printer.Answer(kDump, Bytes({0, 5, 11, 99}));
    EXPECT_EQ(writer.UploadAll(),
              (StatusReport{QStringLiteral("Parameters 1 to 5 set but not verified."), StatusColour::Red}));
}

TEST_F(ParameterExchangeTest, PvsUploadAllWritesEverySettableParameterAndChecksTheReport)
{
    Load(ProfileText(QStringLiteral("PVSSERIES"), {1, 2, 3},
                     {{2, {QStringLiteral("TWOBYTE")}}, {3, {QStringLiteral("NOSET")}}}));
    values[1] = 7;
    values[2] = 300;
    values[3] = 1;
    PtyParameterPrinter printer({{kBlock, Report({{1, 7}, {2, 301}})}});
    Use(printer);
    ParameterWriter writer(*session);
    EXPECT_EQ(writer.UploadAll(), (StatusReport{QStringLiteral("All parameters were set, but n2 verified as wrong (300 "
                                                               "expected, got 301)."),
                                                StatusColour::Red}));
    EXPECT_EQ(printer.Received(), Bytes({0x1b, 0x26, 0x50, 1, 7, 0x1b, 0x26, 0x50, 2, 1, 0x2c}) + kBlock);
    printer.Answer(kBlock, Report({{1, 7}, {2, 300}}));
    EXPECT_EQ(writer.UploadAll(),
              (StatusReport{QStringLiteral("All parameters set and verified via XML."), StatusColour::Green}));
    values[1] = 256;
    printer.ClearReceived();
    EXPECT_EQ(writer.UploadAll(), std::nullopt);
    EXPECT_EQ(Asked(),
              QStringList{QStringLiteral("Nothing was uploaded: the value 256 of parameter 1 does not fit in 1 "
                                         "byte.")});
    connection->Sleep(100);
    EXPECT_TRUE(printer.Received().isEmpty());
}

namespace {

// Parameters 2, 3, 4 and 9 carry the data bits, parity, handshake and baud rate.
QString SerialProfile(const QString& mode)
{
    return ProfileText(mode, {1, 2, 3, 4, 9},
                       {{2, {QStringLiteral("SYSTEMCHANGE: 1")}},
                        {3, {QStringLiteral("SYSTEMCHANGE: 2")}},
                        {4, {QStringLiteral("SYSTEMCHANGE: 3")}},
                        {9, {QStringLiteral("SYSTEMCHANGE: 0")}}});
}

} // namespace

TEST_F(ParameterExchangeTest, TheStoreOverASerialPortGivesTheConnectionTheWrittenInterfaceSettings)
{
    struct Case {
        const char* mode;
        int number;
        double value;
        int32_t baud;
        int32_t dataBits;
        const char* parity;
        const char* handshaking;
    };
    const Case cases[] = {
        {"none", 9, 38, 38400, 8, "None", "None"},
        {"none", 9, 12, 9600, 8, "None", "None"},
        {"none", 2, 7, 9600, 7, "None", "None"},
        {"none", 2, 9, 9600, 8, "None", "None"},
        {"none", 3, 2, 9600, 8, "Even", "None"},
        {"none", 3, 5, 9600, 8, "None", "None"},
        {"none", 4, 1, 9600, 8, "None", "XON/XOFF"},
        {"PVSSERIES", 4, 1, 9600, 8, "None", "Hardware (Quorvel)"},
        {"MRXMASCII", 4, 2, 9600, 8, "None", "Hardware (Quorvel)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.number << "=" << c.value);
        Load(SerialProfile(QString::fromLatin1(c.mode)));
        session->Reset();
        values[1] = 96;
        values[size_t(c.number)] = c.value;
        PtyParameterPrinter printer({{Enquiry(c.number), Bytes({int(c.value)})}});
        Use(printer);
        connection->CommSettings->BaudRate = 9600;
        connection->CommSettings->DataBits = 8;
        connection->CommSettings->Parity = QStringLiteral("None");
        ASSERT_TRUE(ParameterWriter(*session).UploadOne(c.number).has_value());
        ASSERT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceSerial);
        printer.ClearReceived();
        EXPECT_EQ(ParameterStore(*session).Store(), std::nullopt);
        const QString mode = QString::fromLatin1(c.mode);
        const QByteArray stored = mode == u"PVSSERIES"   ? Bytes({0x1b, 0x26, 4, 1, 0x1b, 0x26, 0x46, 1})
                                  : mode == u"MRXMASCII" ? QByteArray("!C\r\n!H S\r\n")
                                                         : Bytes({0x1b, 0x26, 4});
        EXPECT_TRUE(WaitFor([&] { return printer.Received().size() >= stored.size(); }));
        EXPECT_EQ(printer.Received(), stored);
        EXPECT_EQ(Asked(),
                  mode == u"PVSSERIES" ? QStringList{QStringLiteral("Parameters stored successfully.")}
                  : mode == u"MRXMASCII"
                      ? QStringList()
                      : QStringList{QStringLiteral("Please wait for the presenter motor to spin, then click OK.")});
        EXPECT_EQ(connection->CommSettings->BaudRate(), c.baud);
        EXPECT_EQ(connection->CommSettings->DataBits(), c.dataBits);
        EXPECT_EQ(connection->CommSettings->Parity(), QLatin1String(c.parity));
        EXPECT_EQ(connection->CommSettings->Handshaking(), QLatin1String(c.handshaking));
        EXPECT_EQ(session->SystemChangePending, (std::array<bool, 4>{}));
        EXPECT_TRUE(connection->bolPortIsOpen) << "the port is open again, with the new settings";
        termios line{};
        ASSERT_EQ(tcgetattr(printer.Master(), &line), 0);
        EXPECT_EQ(cfgetospeed(&line), c.baud == 38400 ? speed_t(B38400) : speed_t(B9600));
        connection->ClosePorts(false);
        connection->CommSettings->Handshaking = QStringLiteral("None");
    }
}

TEST_F(ParameterExchangeTest, AStoreElsewhereOrOneThatFailsKeepsTheChangesWaiting)
{
    Load(SerialProfile(QStringLiteral("none")));
    values[9] = 19;
    session->SystemChangePending[SystemChangeBaudRate] = true;
    {
        PtyParameterPrinter printer({});
        Use(printer);
        connection->RequestCancelPrint();
        EXPECT_EQ(
            ParameterStore(*session).Store(),
            (StatusReport{QStringLiteral("Communication error trying to store the parameters."), StatusColour::Red}));
        EXPECT_TRUE(Asked().isEmpty()) << "no word of success after a failed write";
        EXPECT_EQ(connection->CommSettings->BaudRate(), 9600);
        EXPECT_TRUE(session->SystemChangePending[SystemChangeBaudRate]);
        connection->ResetCancelPrint();
        connection->ClosePorts(false);
    }
    qvtest::EnquiryPrinter network({});
    UsePort(network.Port(), true);
    EXPECT_EQ(ParameterStore(*session).Store(), std::nullopt);
    EXPECT_NE(connection->CurrentInterface(), clsCommuncation::InterfaceSerial);
    EXPECT_EQ(connection->CommSettings->BaudRate(), 9600);
    EXPECT_TRUE(session->SystemChangePending[SystemChangeBaudRate]) << "a later store over a serial port applies it";
    connection->ClosePorts(false);

    PtyParameterPrinter printer({});
    Use(printer);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(ParameterStore(*session).Store(), std::nullopt);
    EXPECT_EQ(connection->CommSettings->BaudRate(), 19200);
    EXPECT_FALSE(session->SystemChangePending[SystemChangeBaudRate]);
}

TEST_F(ParameterExchangeTest, TheSelfTestAndTheDefaultsSendTheirCommands)
{
    Load(ProfileText(QStringLiteral("PVSSERIES"), {7, 123}, {},
                     {QStringLiteral("[SETS]"), QStringLiteral("SETCOUNT: 1"), QStringLiteral("[SET START]"),
                      QStringLiteral("DESCRIPTION: Shop"), QStringLiteral("COUNT: 1"), QStringLiteral("7=-5"),
                      QStringLiteral("[SET END]"), QStringLiteral("[SETS END]")}));
    PtyParameterPrinter printer(
        {{Enquiry(7), Bytes({42})}, {Enquiry(123), QByteArray()}, {kBlock, Report({{7, 1}, {123, 2}})}});
    Use(printer);
    ParameterDefaults defaults(*session);
    EXPECT_TRUE(defaults.OffersMenu());
    struct Case {
        ParameterDefaults::Item item;
        int number;
        QByteArray sent;
        QList<StatusReport> reports;
    };
    const Case cases[] = {
        {ParameterDefaults::FactoryOne,
         7,
         Bytes({0x1b, 0x26, 0x52, 0xff, 1, 0x37}) + Enquiry(7),
         {{QStringLiteral("Parameter 7 retrieved successfully."), StatusColour::Green},
          {QStringLiteral("Parameter 7 set to factory default."), StatusColour::Keep}}},
        {ParameterDefaults::CustomerOne,
         123,
         Bytes({0x1b, 0x26, 0x52, 0xfe, 3, 0x31, 0x32, 0x33}) + Enquiry(123),
         {{QStringLiteral("Parameter 123 could not be read from the printer."), StatusColour::Yellow}}},
        {ParameterDefaults::FactoryAll,
         7,
         Bytes({0x1b, 0x26, 0x46, 0xff}) + kBlock,
         {{QStringLiteral("All parameters were set to factory defaults."), StatusColour::Keep}}},
        {ParameterDefaults::CustomerAll,
         7,
         Bytes({0x1b, 0x26, 0x46, 0xfe}) + kBlock,
         {{QStringLiteral("All parameters were set to customer defaults."), StatusColour::Keep}}},
        {ParameterDefaults::SetOne,
         7,
         QByteArray(),
         {{QStringLiteral("Parameter 7 set to Quorvel default."), StatusColour::Green}}},
        {ParameterDefaults::SetOne,
         123,
         QByteArray(),
         {{QStringLiteral("There is no default for parameter 123 in the set \"Shop\"."), StatusColour::Yellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.item));
        printer.ClearReceived();
        values.fill(-7);
        const ParameterDefaults::Outcome outcome = defaults.MenuItem(c.item, c.number, 0);
        EXPECT_EQ(outcome.Reports, c.reports);
        EXPECT_EQ(printer.Received(), c.sent);
        if (c.item == ParameterDefaults::SetOne) {
            EXPECT_EQ(values[size_t(c.number)], c.number == 7 ? -5 : -7)
                << "a number the set does not name keeps its value";
        }
    }
    values.fill(-7);
    EXPECT_TRUE(defaults.SetToDefault(7, -1).Reports.isEmpty()) << "without a chosen set nothing happens";
    EXPECT_EQ(values[7], -7);

    Load(ProfileText(QStringLiteral("none"), {7}));
    printer.ClearReceived();
    EXPECT_EQ(ParameterStore(*session).PrintSelfTest(),
              (StatusReport{QStringLiteral("Self test page print command sent."), StatusColour::Green}));
    EXPECT_TRUE(WaitFor([&] { return printer.Received().size() >= 3; }));
    EXPECT_EQ(printer.Received(), Bytes({0x1b, 0x50, 0}));
}
