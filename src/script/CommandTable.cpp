#include "script/CommandTable.h"

#include "platform/CodePage1252.h"
#include "script/ScriptTokenizer.h"
#include "script/builtins/BuiltinCommands.h"
#include "script/commands/LocalMachineCommands.h"
#include "script/commands/PrinterCommands.h"
#include "script/commands/RasterCommands.h"
#include "script/commands/SoundCommands.h"

#include <algorithm>
#include <bit>

namespace script {
namespace {

using enum Handler;

constexpr Keyword Dispatcher(std::string_view name, int32_t commandId, Handler handler)
{
    return {name, commandId, handler, HandlerFamily::Dispatcher, 0, nullptr};
}
constexpr Keyword Interpreter(std::string_view name, int32_t commandId, Handler handler, CommandHandler run = nullptr)
{
    return {name, commandId, handler, HandlerFamily::Interpreter, 0, run};
}
constexpr Keyword HostCommand(std::string_view name, int32_t commandId, Handler handler, CommandHandler run = nullptr)
{
    return {name, commandId, handler, HandlerFamily::HostCommand, 0, run};
}
constexpr Keyword ByteKeyword(std::string_view name, uint8_t byte)
{
    return {name, CidByteKeyword, XCMD_CommitOne, HandlerFamily::Dispatcher, byte, nullptr};
}

// One line per name; an alias repeats the id and handler of the name it stands for.
constexpr Keyword kTable[] = {
    Dispatcher("", 1341, NoOperation),
    Dispatcher("*", 1341, NoOperation),
    Interpreter("H", 1344, ExecHexBytes),
    Interpreter("SEQ", 1323, ExecHexBytes),
    Interpreter("B", 1280, ExecBinaryBytes),
    Interpreter("O", 1310, ExecOctalBytes),
    Interpreter("VAR", 1448, XCMD_SendVar),
    Dispatcher("CRLF", 0, XCMD_CompleteCommandFromByteArray),
    Interpreter("ADD", 1351, ExecAdd, builtins::ExecAdd),
    Interpreter("ALIAS", 1429, ExecAlias),
    Interpreter("AND", 1362, ExecAnd, builtins::ExecAnd),
    Interpreter("APPEND", 1424, ExecAppend),
    Interpreter("ASSERT", 1395, ExecAssert),
    HostCommand("BAUDB", 1349, ExecBaudB, commands::ExecBaudB),
    Interpreter("BIC", 1367, ExecBitClear, builtins::ExecBitClear),
    Interpreter("BITCLEAR", 1367, ExecBitClear, builtins::ExecBitClear),
    Interpreter("BIS", 1366, ExecBitSet, builtins::ExecBitSet),
    Interpreter("BITSET", 1366, ExecBitSet, builtins::ExecBitSet),
    Interpreter("BM", 1396, ExecBitMirror, builtins::ExecBitMirror),
    Interpreter("BITMIRROR", 1396, ExecBitMirror, builtins::ExecBitMirror),
    Interpreter("BT", 1368, ExecBitTest, builtins::ExecBitTest),
    Interpreter("BITTEST", 1368, ExecBitTest, builtins::ExecBitTest),
    Interpreter("CALL", 1428, ExecCall),
    HostCommand("CAPTURE", 1281, ExecCapture, commands::ExecCapture),
    HostCommand("CHECKRESULTABORT", 1282, ExecCheckResultAbort, commands::ExecCheckResultAbort),
    HostCommand("CLEARPANEL", 1374, ExecClearPanel, commands::ExecClearPanel),
    HostCommand("COLLECT", 1447, ExecCollect, commands::ExecCollect),
    HostCommand("CONFIGGET", 1390, ExecConfigGet, commands::ExecConfigGet),
    HostCommand("CONFIGSET", 1391, ExecConfigSet, commands::ExecConfigSet),
    HostCommand("CONFIGSLIP", 1369, ExecConfigSlip, commands::ExecConfigSlip),
    Interpreter("COS", 1408, ExecCos, builtins::ExecCos),
    Interpreter("DATE", 1283, ExecDate, builtins::ExecDate),
    Interpreter("DECLARE", 1284, ExecDeclare),
    HostCommand("DEFAULTMSG", 1285, ExecDefaultMsg, commands::ExecDefaultMsg),
    Interpreter("DEQUOTE", 1423, ExecDequote),
    Interpreter("DESTROY", 1286, ExecDestroy),
    HostCommand("DETECT", 1377, ExecDetect, commands::ExecDetect),
    HostCommand("DEVICECONTROL", 1394, ExecDeviceControl, commands::ExecDeviceControl),
    Interpreter("DIV", 1353, ExecDiv, builtins::ExecDiv),
    Interpreter("DIVR", 1357, ExecDivR, builtins::ExecDivR),
    Interpreter("ELSE", 1287, ExecElse),
    Interpreter("ELSEIF", 1451, ExecElseIf),
    Interpreter("ENDFUNCTION", 1432, ExecEndFunction),
    Interpreter("ENDIF", 1288, ExecEndIf),
    Interpreter("ENDLOOP", 1289, ExecEndLoop),
    Interpreter("ENDLOOPPRINTERS", 1398, ExecEndLoopPrinters),
    Interpreter("ENDPRAGMA", 1401, ExecEndPragma),
    Interpreter("ENDRAW", 1403, ExecEndRaw),
    Interpreter("ENDTARGET", 1372, ExecEndTarget),
    Interpreter("EXITLOOP", 1356, ExecExitLoop),
    HostCommand("EXTERN", 1290, ExecExtern, commands::ExecExtern),
    HostCommand("FAILURE", 1417, ExecFailure, commands::ExecFailure),
    HostCommand("FILE", 1291, ExecFile, commands::ExecFile),
    HostCommand("FILECLOSE", 1380, ExecFileClose, commands::ExecFileClose),
    HostCommand("FILEDELETE", 1386, ExecFileDelete, commands::ExecFileDelete),
    HostCommand("FILEEXISTS", 1383, ExecFileExists, commands::ExecFileExists),
    HostCommand("FILEOPEN", 1379, ExecFileOpen, commands::ExecFileOpen),
    HostCommand("FILEREAD", 1385, ExecFileRead, commands::ExecFileRead),
    HostCommand("FILESEEK", 1381, ExecFileSeek, commands::ExecFileSeek),
    HostCommand("FILESELECT", 1387, ExecFileSelect, commands::ExecFileSelect),
    HostCommand("FILESIZE", 1382, ExecFileSize, commands::ExecFileSize),
    HostCommand("FILEWRITE", 1384, ExecFileWrite, commands::ExecFileWrite),
    Interpreter("FUNCTION", 1427, ExecFunction),
    HostCommand("GETPRINTERDATA", 1292, ExecGetPrinterData, commands::ExecGetPrinterData),
    HostCommand("GFXTESTSLIP", 1293, ExecGfxTestSlip, commands::ExecGfxTestSlip),
    Interpreter("GOTO", 1294, ExecGoto),
    HostCommand("GREYTESTSLIP", 1295, ExecGreyTestSlip, commands::ExecGreyTestSlip),
    Interpreter("HASH", 1446, ExecHash, builtins::ExecHash),
    Interpreter("IF", 1296, ExecIf),
    HostCommand("INPUTBOX", 1297, ExecInputBox, commands::ExecInputBox),
    Interpreter("INRANGE", 1393, ExecInRange, builtins::ExecInRange),
    Interpreter("ISALIAS", 1442, ExecIsAlias),
    Interpreter("ISDECLARED", 1430, ExecIsDeclared),
    Interpreter("ISEQUAL", 1298, ExecIsEqual, builtins::ExecIsEqual),
    Interpreter("ISGREATER", 1299, ExecIsGreater, builtins::ExecIsGreater),
    Interpreter("ISLESSER", 1300, ExecIsLesser, builtins::ExecIsLesser),
    Interpreter("ISNOTEQUAL", 1301, ExecIsNotEqual, builtins::ExecIsNotEqual),
    Interpreter("LABEL", 1436, ExecLabel),
    HostCommand("LEAVEPORTSOPEN", 1302, ExecLeavePortsOpen, commands::ExecLeavePortsOpen),
    Interpreter("LEN", 1303, ExecLen, builtins::ExecLen),
    HostCommand("LIBCALL", 1438, ExecLibCall, commands::ExecLibCall),
    HostCommand("LIBFREE", 1440, ExecLibFree, commands::ExecLibFree),
    HostCommand("LIBLOAD", 1439, ExecLibLoad, commands::ExecLibLoad),
    HostCommand("LOG", 1412, ExecLog, commands::ExecLog),
    Interpreter("LOOP", 1304, ExecLoop),
    Interpreter("LOOPMAX", 1399, ExecLoopMax),
    Interpreter("LOOPOFFSET", 1305, ExecLoopOffset),
    Interpreter("LOOPPRINTERS", 1397, ExecLoopPrinters),
    Interpreter("LOOPVALUE", 1306, ExecLoopValue),
    Interpreter("LOOPVALUEBINARY", 1307, ExecLoopValueBinary),
    Interpreter("MAX", 1388, ExecMax, builtins::ExecMax),
    HostCommand("MENU", 1426, ExecMenu, commands::ExecMenu),
    Interpreter("MID", 1309, ExecMid, builtins::ExecMid),
    Interpreter("MIN", 1389, ExecMin, builtins::ExecMin),
    Interpreter("MOD", 1355, ExecMod, builtins::ExecMod),
    HostCommand("MSGBOX", 1308, ExecMsgBox, commands::ExecMsgBox),
    HostCommand("MESSAGEBOX", 1308, ExecMsgBox, commands::ExecMsgBox),
    Interpreter("MUL", 1354, ExecMul, builtins::ExecMul),
    HostCommand("MYSTERY", 1409, ExecMystery, commands::ExecMystery),
    Interpreter("NEXTLOOP", 1392, ExecNextLoop),
    Interpreter("NOT", 1362, ExecNot, builtins::ExecNot),
    HostCommand("OPENLOG", 1411, ExecOpenLog, commands::ExecOpenLog),
    Interpreter("OR", 1364, ExecOr, builtins::ExecOr),
    Interpreter("PARMCOUNT", 1431, ExecParmCount, builtins::ExecParmCount),
    HostCommand("PICKLIST", 1441, ExecPickList, commands::ExecPickList),
    HostCommand("PING", 1419, ExecPing, commands::ExecPing),
    HostCommand("POLL", 1311, ExecPoll, commands::ExecPoll),
    HostCommand("POLLENABLED", 1312, ExecPollEnabled, commands::ExecPollEnabled),
    HostCommand("PORTINFO", 1376, ExecPortInfo, commands::ExecPortInfo),
    HostCommand("POST", 1313, ExecPost, commands::ExecPost),
    HostCommand("POSTFORMAT", 1445, ExecPostFormat, commands::ExecPostFormat),
    HostCommand("POSTIMAGE", 1421, ExecPostImage, commands::ExecPostImage),
    HostCommand("POSTRAW", 1422, ExecPostRaw, commands::ExecPostRaw),
    HostCommand("POWER", 1314, ExecPower, commands::ExecPower),
    Interpreter("PRAGMA", 1400, ExecPragma),
    HostCommand("PRESENTER", 1315, ExecPresenter, commands::ExecPresenter),
    HostCommand("PRINTER", 1348, ExecPrinter, commands::ExecPrinter),
    HostCommand("PROCESSCLOSE", 1444, ExecProcessClose, commands::ExecProcessClose),
    HostCommand("PROCESSEXECUTE", 1443, ExecProcessExecute, commands::ExecProcessExecute),
    HostCommand("PURGE", 1316, ExecPurge, commands::ExecPurge),
    Interpreter("RANDOM", 1317, ExecRandom, builtins::ExecRandom),
    Interpreter("RAW", 1402, ExecRaw),
    HostCommand("RECYCLEIO", 1318, ExecRecycleIO, commands::ExecRecycleIO),
    Interpreter("REFRESHPRAGMA", 1405, ExecRefreshPragma),
    Interpreter("REGREPLACE", 1435, ExecRegReplace, builtins::ExecRegReplace),
    Interpreter("REGTEST", 1434, ExecRegTest, builtins::ExecRegTest),
    HostCommand("RENDERTEXT", 1370, ExecRenderText, commands::ExecRenderText),
    Interpreter("REQUIRES", 1319, ExecRequires),
    HostCommand("RESOURCE", 1320, ExecResource, commands::ExecResource),
    HostCommand("RESTORE", 1321, ExecRestore, commands::ExecRestore),
    Interpreter("RETURN", 1433, ExecReturn),
    Interpreter("RQLCOMPRESS", 1373, ExecRqlCompress, builtins::ExecRqlCompress),
    Interpreter("SADD", 1343, ExecSAdd, builtins::ExecSAdd),
    HostCommand("SAVEFILE", 1406, ExecSaveFile, commands::ExecSaveFile),
    Interpreter("SCAN", 1449, ExecScan),
    Interpreter("SEARCH", 1378, ExecSearch, builtins::ExecSearch),
    HostCommand("SELFTESTSLIP", 1322, ExecSelfTestSlip, commands::ExecSelfTestSlip),
    HostCommand("SERIALCONTROL", 1418, ExecSerialControl, commands::ExecSerialControl),
    Interpreter("SET", 1324, ExecSet),
    Interpreter("SHL", 1361, ExecShiftLeft, builtins::ExecShiftLeft),
    Interpreter("SHIFTLEFT", 1361, ExecShiftLeft, builtins::ExecShiftLeft),
    HostCommand("SHOCKED", 1414, ExecShocked, commands::ExecShocked),
    Interpreter("SHR", 1360, ExecShiftRight, builtins::ExecShiftRight),
    Interpreter("SHIFTRIGHT", 1360, ExecShiftRight, builtins::ExecShiftRight),
    Interpreter("SIN", 1407, ExecSin, builtins::ExecSin),
    HostCommand("SLEEP", 1325, ExecSleep, commands::ExecSleep),
    HostCommand("DELAY", 1325, ExecSleep, commands::ExecSleep),
    HostCommand("SNMP", 1450, ExecSnmp, commands::ExecSnmp),
    HostCommand("SOUND", 1416, ExecSound, commands::ExecSound),
    Interpreter("STATIC", 1404, ExecStatic),
    HostCommand("STATUSUPDATE", 1326, ExecStatusUpdate, commands::ExecStatusUpdate),
    Interpreter("STOP", 1327, ExecStop),
    Interpreter("STRING", 1328, ExecString, builtins::ExecString),
    Interpreter("SUB", 1352, ExecSub, builtins::ExecSub),
    Interpreter("SUBS", 1352, ExecSub, builtins::ExecSub),
    HostCommand("SUCCESS", 1415, ExecSuccess, commands::ExecSuccess),
    Interpreter("TARGET", 1371, ExecTarget),
    Interpreter("TICKCOUNT", 1375, ExecTickCount, builtins::ExecTickCount),
    Interpreter("TIME", 1329, ExecTime, builtins::ExecTime),
    Interpreter("TIMER", 1413, ExecTimer),
    HostCommand("TREE", 1332, ExecTree, commands::ExecTree),
    Interpreter("TS", 1330, ExecToString, builtins::ExecToString),
    Interpreter("TOSTRING", 1330, ExecToString, builtins::ExecToString),
    Interpreter("TV", 1331, ExecToValue, builtins::ExecToValue),
    Interpreter("TOVALUE", 1331, ExecToValue, builtins::ExecToValue),
    HostCommand("USERMESSAGE", 1333, ExecUserMessage, commands::ExecUserMessage),
    Interpreter("VARADDR", 1437, ExecVarAddr),
    HostCommand("WAIT", 1334, ExecWait, commands::ExecWait),
    HostCommand("PAUSE", 1334, ExecWait, commands::ExecWait),
    HostCommand("WAITFORCHAR", 1335, ExecWaitForChar, commands::ExecWaitForChar),
    HostCommand("WAITFORDATA", 1410, ExecWaitForData, commands::ExecWaitForData),
    HostCommand("WAITFORREADY", 1420, ExecWaitForReady, commands::ExecWaitForReady),
    HostCommand("XMLLOAD", 1358, ExecXmlLoad, commands::ExecXmlLoad),
    Interpreter("XOR", 1365, ExecXor, builtins::ExecXor),

    ByteKeyword("NUL", 0x00),
    ByteKeyword("SOH", 0x01),
    ByteKeyword("STX", 0x02),
    ByteKeyword("ETX", 0x03),
    ByteKeyword("EOT", 0x04),
    ByteKeyword("ENQ", 0x05),
    ByteKeyword("ACK", 0x06),
    ByteKeyword("BEL", 0x07),
    ByteKeyword("BS", 0x08),
    ByteKeyword("HT", 0x09),
    ByteKeyword("TAB", 0x09),
    ByteKeyword("LF", 0x0A),
    ByteKeyword("VT", 0x0B),
    ByteKeyword("FF", 0x0C),
    ByteKeyword("CR", 0x0D),
    ByteKeyword("SO", 0x0E),
    ByteKeyword("SI", 0x0F),
    ByteKeyword("DLE", 0x10),
    ByteKeyword("DC1", 0x11),
    ByteKeyword("DC2", 0x12),
    ByteKeyword("DC3", 0x13),
    ByteKeyword("DC4", 0x14),
    ByteKeyword("NAK", 0x15),
    ByteKeyword("SYN", 0x16),
    ByteKeyword("ETB", 0x17),
    ByteKeyword("CAN", 0x18),
    ByteKeyword("EM", 0x19),
    ByteKeyword("ESC", 0x1B),
    ByteKeyword("FS", 0x1C),
    ByteKeyword("GS", 0x1D),
    ByteKeyword("RS", 0x1E),
    ByteKeyword("US", 0x1F),
    ByteKeyword("SP", 0x20),
    ByteKeyword("LT", 0x3C),
    ByteKeyword("GT", 0x3E),
    ByteKeyword("DEL", 0x7F),
};

constexpr bool IsFolded(std::string_view name)
{
    return std::ranges::all_of(name, [](char c) { return CaseTable[uint8_t(c)] == uint8_t(c); });
}
constexpr bool HasValidId(const Keyword& keyword)
{
    return keyword.commandId == 0 || (keyword.commandId >= FirstCommandId && keyword.commandId <= LastCommandId);
}

constexpr auto kByName = [] {
    std::array<Keyword, std::size(kTable)> sorted{};
    std::ranges::copy(kTable, sorted.begin());
    std::ranges::sort(sorted, {}, &Keyword::name);
    return sorted;
}();
static_assert(std::ranges::adjacent_find(kByName, {}, &Keyword::name) == kByName.end(), "a name is listed twice");
static_assert(std::ranges::all_of(kByName, IsFolded, &Keyword::name), "names are written as the case table folds");
static_assert(std::ranges::all_of(kByName, HasValidId), "a command id is out of range");

constexpr size_t kLongestName =
    std::ranges::max(kByName, {}, [](const Keyword& k) { return k.name.size(); }).name.size();

// Every command of a run looks its name up: an open-addressed hash table over
// the folded names, filled at compile time, finds it with one or two compares.
constexpr size_t kSlots = 512;
static_assert(std::has_single_bit(kSlots) && kSlots >= 2 * std::size(kTable), "the table needs free slots");

constexpr uint32_t NameHash(uint32_t hash, char c) { return (hash ^ uint8_t(c)) * 16777619u; }
constexpr uint32_t kHashSeed = 2166136261u;

constexpr auto kSlotOf = [] {
    std::array<int16_t, kSlots> table{};
    table.fill(-1);
    for (size_t at = 0; at < kByName.size(); ++at) {
        uint32_t hash = kHashSeed;
        for (char c : kByName[at].name)
            hash = NameHash(hash, c);
        size_t slot = hash & (kSlots - 1);
        while (table[slot] >= 0)
            slot = (slot + 1) & (kSlots - 1);
        table[slot] = int16_t(at);
    }
    return table;
}();

// Commands that begin with a value are told apart by their first byte.
struct ValueForm {
    char opener;
    int32_t commandId;
};
constexpr ValueForm kValueForms[] = {
    {'"', CidQuotedText},
    {'@', CidVariable},
    {'(', CidNestedCommand},
    {'[', CidBracketItem},
};

struct IdList {
    std::array<int32_t, std::size(kTable) + std::size(kValueForms) + 1> ids{};
    size_t count = 0;
};
constexpr IdList kCommandIds = [] {
    IdList list;
    for (const Keyword& keyword : kTable) {
        if (keyword.commandId != 0)
            list.ids[list.count++] = keyword.commandId;
    }
    for (const auto& form : kValueForms)
        list.ids[list.count++] = form.commandId;
    list.ids[list.count++] = CidNumber;
    const auto used = std::span(list.ids).first(list.count);
    std::ranges::sort(used);
    list.count = size_t(std::ranges::unique(used).begin() - used.begin());
    return list;
}();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with at most one decimal point, and an optional
// exponent: the whole text, nothing around it.
bool ReadsAsNumber(QByteArrayView text)
{
    qsizetype at = 0;
    const auto take = [&](std::string_view bytes) {
        const bool taken = at < text.size() && bytes.find(text[at]) != std::string_view::npos;
        at += taken;
        return taken;
    };
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        return at - from;
    };
    take("+-");
    qsizetype mantissa = digits();
    if (take("."))
        mantissa += digits();
    if (mantissa == 0)
        return false;
    if (take("eE")) {
        take("+-");
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

// Names are a few bytes long: compared here rather than through a library call.
bool SameName(std::string_view name, std::string_view folded)
{
    if (name.size() != folded.size())
        return false;
    for (size_t at = 0; at < name.size(); ++at)
        if (name[at] != folded[at])
            return false;
    return true;
}

} // namespace

const Keyword* FindKeyword(QByteArrayView name)
{
    if (name.size() > qsizetype(kLongestName))
        return nullptr;
    std::array<char, kLongestName> buffer;
    uint32_t hash = kHashSeed;
    for (qsizetype at = 0; at < name.size(); ++at) {
        buffer[size_t(at)] = char(CaseTable[uint8_t(name[at])]);
        hash = NameHash(hash, buffer[size_t(at)]);
    }
    const std::string_view folded(buffer.data(), size_t(name.size()));
    for (size_t slot = hash & (kSlots - 1); kSlotOf[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
        const Keyword& keyword = kByName[size_t(kSlotOf[slot])];
        if (SameName(keyword.name, folded))
            return &keyword;
    }
    return nullptr;
}

QByteArray KeywordBytes(QByteArrayView name)
{
    const Keyword* keyword = FindKeyword(name);
    if (!keyword)
        return {};
    switch (keyword->handler) {
    case XCMD_CommitOne:
        return QByteArray(1, char(keyword->byte));
    case XCMD_CompleteCommandFromByteArray:
        return QByteArrayLiteral("\r\n");
    default:
        return {};
    }
}

int32_t CommandIdOf(const QString& name)
{
    const QByteArray bytes = platform::ToCp1252(name);
    if (!bytes.isEmpty()) {
        const auto form = std::ranges::find(kValueForms, bytes.front(), &ValueForm::opener);
        if (form != std::end(kValueForms))
            return form->commandId;
    }
    if (ReadsAsNumber(bytes) || IsHexConstantText(name))
        return CidNumber;
    const Keyword* keyword = FindKeyword(bytes);
    return keyword ? keyword->commandId : 0;
}

std::span<const Keyword> Keywords() { return kByName; }

std::span<const int32_t> CommandIds() { return std::span(kCommandIds.ids).first(kCommandIds.count); }

} // namespace script
