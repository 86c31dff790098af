// The printer and host command handlers against a stand-in for the processor:
// their parameter checks, what they hand the host, and the settings they change.

#include "script/commands/PrinterCommands.h"

#include "../script/FakeCommandServices.h"
#include "script/LikePattern.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

using namespace script;
using namespace script::commands;

namespace {

struct Outcome {
    int32_t status = 0;
    int32_t marked = -1; // the element the mark starts at, -1 for none
};

Outcome Handle(FakeCommandServices& services, CommandHandler handler, const QList<QByteArray>& parameters)
{
    ParsedCommand record = services.Command(parameters);
    int32_t status = 0;
    Outcome outcome;
    outcome.status = handler(services, record, status);
    outcome.marked = services.markStart < 0 ? -1 : services.markStart / 10;
    return outcome;
}

} // namespace

TEST(PrinterCommandsTest, PostingHandsTheHostWhatItShows)
{
    FakeCommandServices services;
    EXPECT_EQ(Handle(services, ExecPost, {"AB"}).status, 0);
    ASSERT_EQ(services.posts.size(), 1);
    EXPECT_EQ(services.posts[0].format, -1);
    EXPECT_TRUE(services.posts[0].caption.isEmpty());

    EXPECT_EQ(Handle(services, ExecPost, {"AB", "Title", FakeCommandServices::Number(255)}).status, 0);
    EXPECT_EQ(services.posts[1].caption, QStringLiteral("Title"));
    EXPECT_TRUE(services.posts[1].commandText.isEmpty());
    EXPECT_EQ(services.posts[1].format, 255);

    const Outcome tooHigh = Handle(services, ExecPost, {"AB", "", FakeCommandServices::Number(256)});
    EXPECT_EQ(tooHigh.status, ErrAboveMaximum);
    EXPECT_EQ(tooHigh.marked, 3);

    EXPECT_EQ(Handle(services, ExecPostRaw, {"AB", "", "CD"}).status, 0);
    EXPECT_EQ(services.posts.back().data, "ABCD");
    EXPECT_EQ(services.posts.back().format, 255);

    EXPECT_EQ(Handle(services, ExecPostImage, {"BM", "picture"}).status, 0);
    EXPECT_EQ(services.posts.back().format, 9);
    EXPECT_EQ(services.posts.back().commandText, "picture");

    services.postAnswer = ErrExternalFailed;
    EXPECT_EQ(Handle(services, ExecPost, {"AB"}).status, ErrExternalFailed) << "the host's error ends the command";
}

TEST(PrinterCommandsTest, PostFormatConvertsWithTheFormatter)
{
    const struct {
        QList<QByteArray> parameters;
        QByteArray value;
    } cases[] = {
        {{QByteArray("\x1b"
                     "A")},
         QByteArray("\x1b"
                    "A")},
        {{QByteArray("\x1b"
                     "A"),
          FakeCommandServices::Number(4)},
         "<ESC>A"},
        {{"A", FakeCommandServices::Number(9)}, "Unsupported conversion type"},
    };
    for (const auto& c : cases) {
        FakeCommandServices services;
        EXPECT_EQ(Handle(services, ExecPostFormat, c.parameters).status, 0);
        EXPECT_EQ(services.output, c.value);
    }
}

TEST(PrinterCommandsTest, ParameterFaultsMarkTheirElement)
{
    const struct {
        CommandHandler handler;
        QList<QByteArray> parameters;
        int32_t status;
        int32_t marked;
    } cases[] = {
        {ExecCollect, {FakeCommandServices::Number(1500), "LEN"}, ErrNotEnoughParameters, 2},
        {ExecCollect,
         {FakeCommandServices::Number(1500), "SIZE", FakeCommandServices::Number(4)},
         ErrInvalidConfigurationOption,
         2},
        {ExecCollect, {FakeCommandServices::Number(1000), "REGTEST", "(ab"}, ErrInvalidRegularExpression, 3},
        {ExecCollect, {FakeCommandServices::Number(1000), "CALL", "name"}, ErrInvalidVariableName, 3},
        {ExecCollect, {FakeCommandServices::Number(1000), "call", "@missing"}, ErrVariableNotDeclared, 3},
        {ExecWaitForChar, {FakeCommandServices::Number(6)}, ErrNotEnoughParameters, 0},
        {ExecWaitForChar, {FakeCommandServices::Number(256), FakeCommandServices::Number(10)}, ErrAboveMaximum, 1},
        {ExecPurge, {"x"}, ErrTooManyParameters, 0},
        {ExecWaitForData, {FakeCommandServices::Number(65536)}, ErrAboveMaximum, 1},
        {ExecExtern, {FakeCommandServices::Number(1)}, ErrNotEnoughParameters, 0},
        {ExecCheckResultAbort, {"none"}, ErrResourceNotFound, 1},
        {ExecConfigGet, {"Retries", FakeCommandServices::Number(3)}, ErrAboveMaximum, 2},
    };
    for (const auto& c : cases) {
        FakeCommandServices services;
        const Outcome outcome = Handle(services, c.handler, c.parameters);
        EXPECT_EQ(outcome.status, c.status) << c.parameters.join(' ').toHex().constData();
        EXPECT_EQ(outcome.marked, c.marked) << c.parameters.join(' ').toHex().constData();
    }
}

TEST(PrinterCommandsTest, HostRequestsCarryTheirCodesAndResults)
{
    FakeCommandServices services;
    services.answerRequest = [](int32_t code, QByteArray& input, QByteArray& output) {
        if (code == 0x5000)
            output = "GUID-" + input;
        return code == 0x5000 || code == 0x5006 ? 0
               : code == 0x5001                 ? int32_t(ErrExternalFailed)
                                                : int32_t(ErrExternalNotSupported);
    };
    EXPECT_EQ(Handle(services, ExecExtern, {FakeCommandServices::Number(0x5000), "K80"}).status, 0);
    EXPECT_EQ(services.output, "GUID-K80");
    const Outcome unknown = Handle(services, ExecExtern, {FakeCommandServices::Number(1), "x"});
    EXPECT_EQ(unknown.status, ErrExternalNotSupported);
    EXPECT_EQ(unknown.marked, 1);
    services.markStart = -1;
    const Outcome failed = Handle(services, ExecExtern, {FakeCommandServices::Number(0x5001), "x"});
    EXPECT_EQ(failed.status, ErrExternalFailed);
    EXPECT_EQ(failed.marked, 2);

    services.requests.clear();
    EXPECT_EQ(Handle(services, ExecClearPanel, {}).status, 0);
    EXPECT_EQ(Handle(services, ExecTree, {}).status, ErrExternalNotSupported);
    EXPECT_EQ(services.requests, (QList<int32_t>{0x5006, 0x5004}));

    EXPECT_EQ(Handle(services, ExecSaveFile, {}).status, 0);
    EXPECT_EQ(services.saveRequest, clsScriptCommandServices::SaveOnSuccess);
}

TEST(PrinterCommandsTest, XmlLoadSaysWhetherTheTextParsed)
{
    const struct {
        QByteArray text;
        char value;
    } cases[] = {{"<a/>", '\xFF'}, {"<a>", '\0'}, {"a", '\0'}, {"<?xml version=\"1.0\"?><!-- -->", '\0'}};
    for (const auto& c : cases) {
        FakeCommandServices services;
        EXPECT_EQ(Handle(services, ExecXmlLoad, {c.text}).status, 0);
        EXPECT_EQ(services.output, QByteArray(1, c.value)) << c.text.constData();
    }
}

TEST(PrinterCommandsTest, LikePatternsMatchTheWholeText)
{
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ABC", "A?C", true},     {"ABC", "A*", true},      {"ABC", "*C", true},      {"ABC", "*B", false},
        {"A1C", "A#C", true},     {"AxC", "A#C", false},    {"ABC", "[A-C]BC", true}, {"ABC", "[!A-C]BC", false},
        {"abc", "ABC", false},    {"", "*", true},          {"", "?", false},         {"A[C", "A[C", true},
        {"AXBXC", "*X*X*", true}, {"AXBC", "*X*X*", false}, {"OK\r\n", "OK*", true},  {"b", "[z-a]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            script::LikeMatch(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern), {Qt::CaseSensitive, true}),
            c.match)
            << c.text << " " << c.pattern;
}

TEST(PrinterCommandsTest, SwitchValuesReadAsTheLanguageReadsThem)
{
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"true", true},   {"TRUE", true}, {"1", true},    {"-1", true}, {"2.5", true},
                 {"false", false}, {"0", false},   {"yes", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseTrueFalse(QString::fromLatin1(c.text)), c.on) << c.text;
}

class ConnectionSettingsCommandTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, true);
        services.connection = connection.get();
    }
    Outcome Set(const QByteArray& name, const QByteArray& value)
    {
        services.markStart = -1;
        return Handle(services, ExecConfigSet, {name, value, FakeCommandServices::Number(1)});
    }
    FakeCommandServices services;
};

TEST_F(ConnectionSettingsCommandTest, ConfigSetChecksEachValueBeforeItStoresIt)
{
    clsCommuncationSettings& settings = *connection->CommSettings;
    const struct {
        QByteArray name;
        QByteArray value;
        int32_t status;
        int32_t marked;
    } refused[] = {
        {"BaudRate", "74", ErrBelowMinimum, 2},
        {"BaudRate", "1024577", ErrAboveMaximum, 2},
        {"BaudRate", "9600x", ErrMalformedParameter, 2},
        {"Parity", "even", ErrInvalidConfigurationOption, 2},
        {"parity", "Even", ErrInvalidConfigurationOption, 1},
        {"StopBits", "3", ErrInvalidConfigurationOption, 2},
        {"SetCommunity", "a b", ErrInvalidConfigurationOption, 2},
        {"GetCommunity", QByteArray(33, 'a'), ErrInvalidConfigurationOption, 2},
        {"Retries", "33", ErrAboveMaximum, 2},
        {"ParallelWriteTimeoutMultiplier", "5", ErrInvalidConfigurationOption, 1},
    };
    const QString before = SettingsFileText();
    for (const auto& c : refused) {
        const Outcome outcome = Set(c.name, c.value);
        EXPECT_EQ(outcome.status, c.status) << c.name.constData() << " " << c.value.constData();
        EXPECT_EQ(outcome.marked, c.marked) << c.name.constData() << " " << c.value.constData();
    }
    EXPECT_EQ(SettingsFileText(), before) << "a refused value changes nothing";

    EXPECT_EQ(Set("BaudRate", "1024576").status, 0);
    EXPECT_EQ(settings.BaudRate(), 1024576);
    EXPECT_EQ(Set("StopBits", "1.5").status, 0);
    EXPECT_EQ(settings.StopBits(), 1.5f);
    EXPECT_EQ(Set("Retries", "abc").status, 0);
    EXPECT_EQ(settings.Retries(), 0);
    EXPECT_EQ(Set("GetCommunity", QByteArray(32, 'a')).status, 0);
    EXPECT_EQ(Set("Handshaking", "XON/XOFF").status, 0);
    EXPECT_EQ(settings.Handshaking(), QStringLiteral("XON/XOFF"));
    for (const char* on : {"true", "1", "-1"}) {
        EXPECT_EQ(Set("LeavePortsOpen", "yes").status, 0);
        EXPECT_FALSE(settings.LeavePortsOpen());
        EXPECT_EQ(Set("LeavePortsOpen", on).status, 0);
        EXPECT_TRUE(settings.LeavePortsOpen()) << on;
    }
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"BaudRate\">1024576</Setting>")));
}

TEST_F(ConnectionSettingsCommandTest, ConfigGetReadsTheStoredTextAsTextOrNumber)
{
    const struct {
        QList<QByteArray> parameters;
        QByteArray value;
    } cases[] = {
        {{"Retries"}, QByteArray()},
        {{"Retries", FakeCommandServices::Number(1)}, QByteArray(1, '\0')},
        {{"LeavePortsOpen", FakeCommandServices::Number(0)}, QByteArray("\xff\xff\xff\xff", 4)},
        {{"LeavePortsOpen", FakeCommandServices::Number(2)}, "-1"},
        {{"Parity", FakeCommandServices::Number(0)}, "Even"},
    };
    connection->CommSettings->LeavePortsOpen = true;
    connection->CommSettings->Parity = QStringLiteral("Even");
    for (const auto& c : cases) {
        services.output.clear();
        EXPECT_EQ(Handle(services, ExecConfigGet, c.parameters).status, 0);
        EXPECT_EQ(services.output, c.value) << c.parameters.front().constData();
    }
}

TEST_F(ConnectionSettingsCommandTest, CaptureTakesOnlyTheOptionItNames)
{
    const struct {
        QList<QByteArray> parameters;
        int32_t status;
    } words[] = {{{"STOPBITS"}, ErrUnrecognizedCommand}, {{"BAUD", "PARITY"}, ErrTooManyParameters}};
    for (const auto& c : words)
        EXPECT_EQ(Handle(services, ExecCapture, c.parameters).status, c.status);
}
