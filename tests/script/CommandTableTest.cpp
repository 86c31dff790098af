#include "script/CommandTable.h"

#include "platform/CodePage1252.h"
#include "script/builtins/BuiltinCommands.h"
#include "script/commands/LocalMachineCommands.h"
#include "script/commands/PrinterCommands.h"
#include "script/commands/RasterCommands.h"
#include "script/commands/SoundCommands.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace script;

TEST(CommandTableTest, NamesAndAliasesGiveTheirIdsAndHandlers)
{
    const struct {
        const char* name;
        int32_t commandId;
        Handler handler;
        HandlerFamily family;
    } cases[] = {
        {"", 1341, Handler::NoOperation, HandlerFamily::Dispatcher},
        {"*", 1341, Handler::NoOperation, HandlerFamily::Dispatcher},
        {"H", 1344, Handler::ExecHexBytes, HandlerFamily::Interpreter},
        {"SEQ", 1323, Handler::ExecHexBytes, HandlerFamily::Interpreter},
        {"B", 1280, Handler::ExecBinaryBytes, HandlerFamily::Interpreter},
        {"O", 1310, Handler::ExecOctalBytes, HandlerFamily::Interpreter},
        {"VAR", 1448, Handler::XCMD_SendVar, HandlerFamily::Interpreter},
        {"CRLF", 0, Handler::XCMD_CompleteCommandFromByteArray, HandlerFamily::Dispatcher},
        {"AND", 1362, Handler::ExecAnd, HandlerFamily::Interpreter},
        {"NOT", 1362, Handler::ExecNot, HandlerFamily::Interpreter},
        {"OR", 1364, Handler::ExecOr, HandlerFamily::Interpreter},
        {"XOR", 1365, Handler::ExecXor, HandlerFamily::Interpreter},
        {"BIC", 1367, Handler::ExecBitClear, HandlerFamily::Interpreter},
        {"BITCLEAR", 1367, Handler::ExecBitClear, HandlerFamily::Interpreter},
        {"BIS", 1366, Handler::ExecBitSet, HandlerFamily::Interpreter},
        {"BITSET", 1366, Handler::ExecBitSet, HandlerFamily::Interpreter},
        {"BM", 1396, Handler::ExecBitMirror, HandlerFamily::Interpreter},
        {"BITMIRROR", 1396, Handler::ExecBitMirror, HandlerFamily::Interpreter},
        {"BT", 1368, Handler::ExecBitTest, HandlerFamily::Interpreter},
        {"BITTEST", 1368, Handler::ExecBitTest, HandlerFamily::Interpreter},
        {"SHL", 1361, Handler::ExecShiftLeft, HandlerFamily::Interpreter},
        {"SHIFTLEFT", 1361, Handler::ExecShiftLeft, HandlerFamily::Interpreter},
        {"SHR", 1360, Handler::ExecShiftRight, HandlerFamily::Interpreter},
        {"SHIFTRIGHT", 1360, Handler::ExecShiftRight, HandlerFamily::Interpreter},
        {"SUB", 1352, Handler::ExecSub, HandlerFamily::Interpreter},
        {"SUBS", 1352, Handler::ExecSub, HandlerFamily::Interpreter},
        {"TS", 1330, Handler::ExecToString, HandlerFamily::Interpreter},
        {"TOSTRING", 1330, Handler::ExecToString, HandlerFamily::Interpreter},
        {"TV", 1331, Handler::ExecToValue, HandlerFamily::Interpreter},
        {"TOVALUE", 1331, Handler::ExecToValue, HandlerFamily::Interpreter},
        {"MSGBOX", 1308, Handler::ExecMsgBox, HandlerFamily::HostCommand},
        {"MESSAGEBOX", 1308, Handler::ExecMsgBox, HandlerFamily::HostCommand},
        {"SLEEP", 1325, Handler::ExecSleep, HandlerFamily::HostCommand},
        {"DELAY", 1325, Handler::ExecSleep, HandlerFamily::HostCommand},
        {"WAIT", 1334, Handler::ExecWait, HandlerFamily::HostCommand},
        {"PAUSE", 1334, Handler::ExecWait, HandlerFamily::HostCommand},
        {"IF", 1296, Handler::ExecIf, HandlerFamily::Interpreter},
        {"ELSEIF", 1451, Handler::ExecElseIf, HandlerFamily::Interpreter},
        {"ENDIF", 1288, Handler::ExecEndIf, HandlerFamily::Interpreter},
        {"LOOPVALUEBINARY", 1307, Handler::ExecLoopValueBinary, HandlerFamily::Interpreter},
        {"ENDLOOPPRINTERS", 1398, Handler::ExecEndLoopPrinters, HandlerFamily::Interpreter},
        {"LOOPPRINTERS", 1397, Handler::ExecLoopPrinters, HandlerFamily::Interpreter},
        {"DEVICECONTROL", 1394, Handler::ExecDeviceControl, HandlerFamily::HostCommand},
        {"PRINTER", 1348, Handler::ExecPrinter, HandlerFamily::HostCommand},
        {"REFRESHPRAGMA", 1405, Handler::ExecRefreshPragma, HandlerFamily::Interpreter},
        {"RQLCOMPRESS", 1373, Handler::ExecRqlCompress, HandlerFamily::Interpreter},
        {"CHECKRESULTABORT", 1282, Handler::ExecCheckResultAbort, HandlerFamily::HostCommand},
        {"CAPTURE", 1281, Handler::ExecCapture, HandlerFamily::HostCommand},
        {"COLLECT", 1447, Handler::ExecCollect, HandlerFamily::HostCommand},
        {"SNMP", 1450, Handler::ExecSnmp, HandlerFamily::HostCommand},
        {"PROCESSEXECUTE", 1443, Handler::ExecProcessExecute, HandlerFamily::HostCommand},
        {"FILE", 1291, Handler::ExecFile, HandlerFamily::HostCommand},
        {"STATUSUPDATE", 1326, Handler::ExecStatusUpdate, HandlerFamily::HostCommand},
    };
    for (const auto& c : cases) {
        const Keyword* keyword = FindKeyword(c.name);
        ASSERT_NE(keyword, nullptr) << c.name;
        EXPECT_EQ(keyword->name, c.name);
        EXPECT_EQ(keyword->commandId, c.commandId) << c.name;
        EXPECT_EQ(keyword->handler, c.handler) << c.name;
        EXPECT_EQ(keyword->family, c.family) << c.name;
        EXPECT_EQ(CommandIdOf(c.name), c.commandId) << c.name;
    }
}

TEST(CommandTableTest, RowsNameTheirHandlerUnitAndAliasesShareIt)
{
    EXPECT_EQ(FindKeyword("ADD")->run, &builtins::ExecAdd);
    EXPECT_EQ(FindKeyword("SUBS")->run, &builtins::ExecSub);
    EXPECT_EQ(FindKeyword("TOSTRING")->run, &builtins::ExecToString);
    EXPECT_EQ(FindKeyword("COLLECT")->run, &commands::ExecCollect);
    EXPECT_EQ(FindKeyword("PAUSE")->run, &commands::ExecWait);
    EXPECT_EQ(FindKeyword("DELAY")->run, &commands::ExecSleep);
    EXPECT_EQ(FindKeyword("CONFIGSET")->run, &commands::ExecConfigSet);
    EXPECT_EQ(FindKeyword("POSTRAW")->run, &commands::ExecPostRaw);
    EXPECT_EQ(FindKeyword("SUCCESS")->run, &commands::ExecSuccess);
    EXPECT_EQ(FindKeyword("FILEWRITE")->run, &commands::ExecFileWrite);
    EXPECT_EQ(FindKeyword("OPENLOG")->run, &commands::ExecOpenLog);
    EXPECT_EQ(FindKeyword("PROCESSCLOSE")->run, &commands::ExecProcessClose);
    EXPECT_EQ(FindKeyword("LIBCALL")->run, &commands::ExecLibCall);
    EXPECT_EQ(FindKeyword("RENDERTEXT")->run, &commands::ExecRenderText);
    EXPECT_EQ(FindKeyword("SNMP")->run, &commands::ExecSnmp);
    EXPECT_EQ(FindKeyword("BAUDB")->run, &commands::ExecBaudB);
    EXPECT_EQ(FindKeyword("SERIALCONTROL")->run, &commands::ExecSerialControl);
    EXPECT_EQ(FindKeyword("DETECT")->run, &commands::ExecDetect);
    EXPECT_EQ(FindKeyword("DEVICECONTROL")->run, &commands::ExecDeviceControl);
    EXPECT_EQ(FindKeyword("PRINTER")->run, &commands::ExecPrinter);
    EXPECT_EQ(FindKeyword("GETPRINTERDATA")->run, &commands::ExecGetPrinterData);
    EXPECT_EQ(FindKeyword("FILE")->run, &commands::ExecFile);
    EXPECT_EQ(FindKeyword("RESOURCE")->run, &commands::ExecResource);
    EXPECT_EQ(FindKeyword("SELFTESTSLIP")->run, &commands::ExecSelfTestSlip);
    EXPECT_EQ(FindKeyword("GFXTESTSLIP")->run, &commands::ExecGfxTestSlip);
    EXPECT_EQ(FindKeyword("GREYTESTSLIP")->run, &commands::ExecGreyTestSlip);
    EXPECT_EQ(FindKeyword("CONFIGSLIP")->run, &commands::ExecConfigSlip);
    // The language constructs stay with the processor.
    for (const char* name : {"IF", "LOOP", "CALL", "SET", "RAW", "TARGET", "PRAGMA", "ESC", "CRLF", ""})
        EXPECT_EQ(FindKeyword(name)->run, nullptr) << name;
    std::map<Handler, CommandHandler> units;
    for (const Keyword& keyword : Keywords()) {
        const auto known = units.emplace(keyword.handler, keyword.run).first;
        EXPECT_EQ(known->second, keyword.run) << keyword.name;
    }
}

TEST(CommandTableTest, ByteKeywordsEmitTheirByte)
{
    const struct {
        const char* name;
        uint8_t byte;
    } cases[] = {
        {"NUL", 0x00}, {"SOH", 0x01}, {"STX", 0x02}, {"ETX", 0x03}, {"EOT", 0x04}, {"ENQ", 0x05},
        {"ACK", 0x06}, {"BEL", 0x07}, {"BS", 0x08},  {"HT", 0x09},  {"TAB", 0x09}, {"LF", 0x0A},
        {"VT", 0x0B},  {"FF", 0x0C},  {"CR", 0x0D},  {"SO", 0x0E},  {"SI", 0x0F},  {"DLE", 0x10},
        {"DC1", 0x11}, {"DC2", 0x12}, {"DC3", 0x13}, {"DC4", 0x14}, {"NAK", 0x15}, {"SYN", 0x16},
        {"ETB", 0x17}, {"CAN", 0x18}, {"EM", 0x19},  {"ESC", 0x1B}, {"FS", 0x1C},  {"GS", 0x1D},
        {"RS", 0x1E},  {"US", 0x1F},  {"SP", 0x20},  {"LT", 0x3C},  {"GT", 0x3E},  {"DEL", 0x7F},
    };
    for (const auto& c : cases) {
        const Keyword* keyword = FindKeyword(c.name);
        ASSERT_NE(keyword, nullptr) << c.name;
        EXPECT_EQ(keyword->handler, Handler::XCMD_CommitOne) << c.name;
        EXPECT_EQ(keyword->byte, c.byte) << c.name;
        EXPECT_EQ(CommandIdOf(c.name), 1342) << c.name;
        EXPECT_EQ(KeywordBytes(c.name), QByteArray(1, char(c.byte))) << c.name;
    }
    const auto byteKeywords = std::ranges::count(Keywords(), Handler::XCMD_CommitOne, &Keyword::handler);
    EXPECT_EQ(byteKeywords, qsizetype(std::size(cases)));
}

TEST(CommandTableTest, OnlyByteKeywordsAndCrLfHaveBytes)
{
    EXPECT_EQ(KeywordBytes("CRLF"), QByteArray("\r\n"));
    EXPECT_EQ(KeywordBytes("crlf"), QByteArray("\r\n"));
    // 0x1A has no byte keyword: "SUB" is the subtraction.
    for (const char* name : {"SUB", "SUBS", "ADD", "H", "", "ESCAPE"})
        EXPECT_TRUE(KeywordBytes(name).isEmpty()) << name;
}

TEST(CommandTableTest, CaseTableFoldsAsciiAndFourCodePageLetters)
{
    const struct {
        uint8_t from;
        uint8_t to;
    } cases[] = {
        {'a', 'A'}, {'m', 'M'}, {'z', 'Z'},   {'A', 'A'}, {'Z', 'Z'}, {'`', '`'}, {'{', '{'}, {'@', '@'},
        {'[', '['}, {'0', '0'}, {0x00, 0x00}, {154, 138}, {156, 140}, {158, 142}, {255, 159}, {138, 138},
        {140, 140}, {159, 159}, {153, 153},   {157, 157}, {224, 224}, {233, 233}, {254, 254}, {192, 192},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaseTable[c.from], c.to) << int(c.from);

    int changed = 0;
    for (int b = 0; b < 256; ++b) {
        changed += CaseTable[b] != b;
        EXPECT_EQ(CaseTable[CaseTable[b]], CaseTable[b]) << b;
    }
    EXPECT_EQ(changed, 26 + 4);
}

TEST(CommandTableTest, LookupIgnoresLetterCase)
{
    const struct {
        QByteArray name;
        int32_t commandId;
    } cases[] = {
        {"esc", 1342},        {"Esc", 1342},
        {"eSC", 1342},        {"cr", 1342},
        {"lf", 1342},         {"msgbox", 1308},
        {"MessageBox", 1308}, {"h", 1344},
        {"b", 1280},          {"o", 1310},
        {"seq", 1323},        {"var", 1448},
        {"not", 1362},        {"checkResultAbort", 1282},
        {"crlf", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandIdOf(platform::FromCp1252(c.name)), c.commandId) << c.name.constData();

    // Every name is found as written and in small letters.
    for (const Keyword& keyword : Keywords()) {
        const QByteArray written(keyword.name.data(), qsizetype(keyword.name.size()));
        EXPECT_EQ(FindKeyword(written), &keyword) << keyword.name;
        EXPECT_EQ(FindKeyword(written.toLower()), &keyword) << keyword.name;
    }
}

TEST(CommandTableTest, LettersTheCaseTableKeepsDoNotMatch)
{
    // Folding touches no byte above 127 but the four code-page letters, and
    // never turns one into ASCII: a fold that only masks bits would read
    // C9 46 as "IF" and 45 53 C3 as "ESC".
    for (const QByteArray& name :
         {QByteArray("\xc9"
                     "F"),
          QByteArray("\xe9"
                     "f"),
          QByteArray("ES\xc3"), QByteArray("ES\xe3"), QByteArray("\xff"), QByteArray("\x9f")}) {
        EXPECT_EQ(FindKeyword(name), nullptr) << name.toHex().constData();
        EXPECT_EQ(CommandIdOf(platform::FromCp1252(name)), 0) << name.toHex().constData();
    }
}

TEST(CommandTableTest, UnknownNamesGiveNoId)
{
    const QByteArray names[] = {
        "ESCAPE",
        "X",
        "E",
        "&",
        "ES",
        "ESC ",
        " ESC",
        "ESC 1",
        "'ESC'",
        QByteArray("ADD\0", 4),
        "CHECKRESULTABORTS",
        "CHECKRESULTABOR",
        QByteArray(300, 'A'),
        "0X41",
        "0xG",
        "e5",
        ".",
        "+",
        "-",
    };
    for (const QByteArray& name : names) {
        EXPECT_EQ(CommandIdOf(platform::FromCp1252(name)), 0) << name.constData();
        EXPECT_EQ(FindKeyword(name), nullptr) << name.constData();
    }
}

TEST(CommandTableTest, ValueFormsGiveTheirIds)
{
    const struct {
        QByteArray name;
        int32_t commandId;
    } cases[] = {
        {"123", 1336},     {"0", 1336},    {"-5", 1336},   {"+1.5", 1336}, {".5", 1336},        {"1.", 1336},
        {"2e3", 1336},     {"1E-3", 1336}, {"0x1B", 1336}, {"0x", 1336},   {"0P1f", 1336},      {"0x00ff", 1336},
        {"\"ESC\"", 1338}, {"\"", 1338},   {"@x", 1337},   {"@", 1337},    {"(ADD 1 2)", 1339}, {"[1+2]", 1425},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandIdOf(platform::FromCp1252(c.name)), c.commandId) << c.name.constData();
}

TEST(CommandTableTest, CountsOfTheVocabulary)
{
    const auto keywords = Keywords();
    const auto byteKeyword = [](const Keyword& k) { return k.handler == Handler::XCMD_CommitOne; };
    const auto longKeywords =
        std::ranges::count_if(keywords, [&](const Keyword& k) { return k.name.size() >= 2 && !byteKeyword(k); });
    EXPECT_EQ(longKeywords, 169);
    EXPECT_EQ(std::ranges::count_if(keywords, byteKeyword), 36);

    std::set<std::string_view> oneLetter;
    for (const Keyword& keyword : keywords) {
        if (keyword.name.size() == 1)
            oneLetter.insert(keyword.name);
    }
    EXPECT_EQ(oneLetter, (std::set<std::string_view>{"*", "B", "H", "O"}));
    EXPECT_EQ(std::ranges::count(keywords, std::string_view(), &Keyword::name), 1);
}

TEST(CommandTableTest, EachHandlerHasItsOwnId)
{
    std::map<Handler, std::set<int32_t>> idsOfHandler;
    std::map<int32_t, std::set<Handler>> handlersOfId;
    for (const Keyword& keyword : Keywords()) {
        if (keyword.handler == Handler::XCMD_CommitOne) {
            EXPECT_EQ(keyword.commandId, 1342) << keyword.name;
        }
        if (keyword.commandId == 0) {
            EXPECT_EQ(keyword.name, "CRLF");
            continue;
        }
        EXPECT_GE(keyword.commandId, FirstCommandId) << keyword.name;
        EXPECT_LE(keyword.commandId, LastCommandId) << keyword.name;
        idsOfHandler[keyword.handler].insert(keyword.commandId);
        handlersOfId[keyword.commandId].insert(keyword.handler);
    }
    // The two known exceptions: "AND" and "NOT" share an id, and "H" records
    // another id than "SEQ" although both use one handler.
    for (const auto& [handler, ids] : idsOfHandler) {
        const size_t expected = handler == Handler::ExecHexBytes ? 2 : 1;
        EXPECT_EQ(ids.size(), expected) << int(handler);
    }
    for (const auto& [id, handlers] : handlersOfId) {
        const std::set<Handler> expected =
            id == 1362 ? std::set{Handler::ExecAnd, Handler::ExecNot} : std::set{*handlers.begin()};
        EXPECT_EQ(handlers, expected) << id;
    }
}

TEST(CommandTableTest, CommandIdListHoldsEveryIdOnce)
{
    const auto ids = CommandIds();
    EXPECT_TRUE(std::ranges::adjacent_find(ids, std::greater_equal<>()) == ids.end());
    EXPECT_GE(ids.front(), FirstCommandId);
    EXPECT_LE(ids.back(), LastCommandId);

    std::set<int32_t> expected{CidNumber, CidVariable, CidQuotedText, CidNestedCommand, CidBracketItem};
    for (const Keyword& keyword : Keywords()) {
        if (keyword.commandId != 0)
            expected.insert(keyword.commandId);
    }
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), expected);
    EXPECT_TRUE(std::ranges::binary_search(ids, 1337));
    EXPECT_TRUE(std::ranges::binary_search(ids, 1448));
    EXPECT_FALSE(std::ranges::binary_search(ids, 1363));
}
