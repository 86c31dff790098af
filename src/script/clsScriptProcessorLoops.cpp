#include "script/clsScriptProcessor.h"

#include "script/CommandTable.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"
#include "script/clsLoopData.h"

#include <algorithm>
#include <limits>

using namespace script;

namespace {

constexpr double MaxLoopNumber = 2147483647.0;
constexpr int32_t CidRaw = 1402;

// Counters are 32-bit; a step past either end of that range stops there.
int32_t ClampCounter(int64_t value)
{
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t LoopCount(const clsLoopData& loop)
{
    const int64_t offset = loop.ReverseDirection ? -int64_t(loop.LoopOffset) : int64_t(loop.LoopOffset);
    return ClampCounter(int64_t(loop.CurrentValue) + offset);
}

} // namespace

// Keywords are given in capitals, as the case table folds script bytes.
bool clsScriptProcessor::EqualsFolded(QByteArrayView bytes, QByteArrayView keyword)
{
    return !keyword.empty() && bytes.size() == keyword.size() &&
           std::equal(bytes.begin(), bytes.end(), keyword.begin(),
                      [](char b, char k) { return char(CaseTable[uint8_t(b)]) == k; });
}

int32_t clsScriptProcessor::FindTextFolded(QByteArrayView text, int32_t From, int32_t To) const
{
    QByteArray pattern(text.toByteArray());
    for (char& b : pattern)
        b = char(CaseTable[uint8_t(b)]);
    const auto length = int32_t(pattern.size());
    const int32_t lastStart = std::min(To, int32_t(m_script.size()) - 1) - length + 1;
    for (int32_t at = std::max(From, 0); at <= lastStart; ++at) {
        if (EqualsFolded(QByteArrayView(m_script).sliced(at, length), pattern))
            return at + length - 1;
    }
    return -1;
}

bool clsScriptProcessor::ScanCommands(int32_t From, int32_t& Status, const CommandVisitor& Visit)
{
    const auto last = int32_t(m_script.size()) - 1;
    ParsedCommand command;
    int32_t position = From;
    while (position < last) {
        const int32_t opener = FindNextOB(m_script, position);
        if (opener < 0)
            return false;
        command.Clear();
        if (!IsCompleteCommand(m_script, opener, command, false) && !IsNaughtyCommand(m_script, opener, command)) {
            Status = command.Status;
            SetError(command.ErrorPosition, ParseErrorLength(command));
            return false;
        }
        position = command.CommandEnd + 1;
        if (command.ElementCount == 0 || command.Elements[0].Kind != ElementKind::Word)
            continue;
        if (!SkipRawBlock(command, position, Status))
            return false;
        if (Visit(command, ElementBytes(command.Elements[0])))
            return true;
    }
    return false;
}

namespace {

// The words that open and close each kind of block, and an IF block's branch words.
struct BlockWords {
    QByteArrayView open;
    QByteArrayView close;
    QByteArrayView elseWord;
    QByteArrayView elseIfWord;
};
constexpr BlockWords kBlockWords[] = {
    {"IF", "ENDIF", "ELSE", "ELSEIF"},
    {"LOOP", "ENDLOOP", {}, {}},
    {"LOOPPRINTERS", "ENDLOOPPRINTERS", {}, {}},
};

// A block the walk is inside of.
struct OpenBlock {
    int32_t from;
    BlockEnds::End end;
    bool elseSeen = false;
};

} // namespace

// One walk from From finds the end of its block and of every block of the
// same kind nested in it: a walk from a nested opener would see the same
// commands, so its result is recorded instead of walking again.
const BlockEnds::End* clsScriptProcessor::FindBlockEnd(BlockEnds::Kind Kind, int32_t From, int32_t& Status)
{
    if (const BlockEnds::End* known = m_blockEnds.Find(Kind, From))
        return known;
    const BlockWords& words = kBlockWords[Kind];
    std::vector<OpenBlock> open{{From, {}}};
    const bool closed = ScanCommands(From, Status, [&](const ParsedCommand& command, QByteArrayView name) {
        OpenBlock& inner = open.back();
        if (EqualsFolded(name, words.open)) {
            open.push_back({command.CommandEnd + 1, {}});
        } else if (EqualsFolded(name, words.close)) {
            inner.end.start = command.CommandStart;
            inner.end.behind = command.CommandEnd + 1;
            m_blockEnds.Store(Kind, inner.from, std::move(inner.end));
            open.pop_back();
        } else if (!inner.elseSeen && EqualsFolded(name, words.elseWord)) {
            inner.end.elseAddresses.push_back(command.CommandEnd + 1);
            inner.elseSeen = true;
        } else if (!inner.elseSeen && EqualsFolded(name, words.elseIfWord)) {
            inner.end.elseAddresses.push_back(command.CommandStart);
        }
        return open.empty();
    });
    return closed ? m_blockEnds.Find(Kind, From) : nullptr;
}

const BlockEnds::End* clsScriptProcessor::XCMD_FindNextCommandInstance(BlockEnds::Kind Kind, int32_t From,
                                                                       int32_t& Status, int32_t NotFoundStatus)
{
    const BlockEnds::End* end = FindBlockEnd(Kind, From, Status);
    if (!end && Status == 0) {
        Status = NotFoundStatus;
        SetError(int32_t(m_script.size()) - 1, 0);
    }
    return end;
}

// Raw text may hold anything, block ends included: the scan goes on behind
// the RAW block's "<ENDRAW>".
bool clsScriptProcessor::SkipRawBlock(const ParsedCommand& command, int32_t& position, int32_t& Status)
{
    const ScriptElement& name = command.Elements[0];
    const Keyword* keyword = command.CommandEnd - command.CommandStart == 4 ? FindKeyword(ElementBytes(name)) : nullptr;
    if (keyword == nullptr || keyword->commandId != CidRaw)
        return true;
    const int32_t end = FindTextFolded("<ENDRAW>", position, int32_t(m_script.size()) - 1);
    if (end < 0) {
        Status = ErrorAt(*this, name, ErrEndNotFound);
        return false;
    }
    position = end + 1;
    return true;
}

// The innermost counted loop; a printer loop only when no counted loop is open.
std::shared_ptr<clsLoopData> clsScriptProcessor::FindLoop(int32_t& depth) const
{
    auto item = m_controlStack.PeekTopOfType(ControlItem::ItemLoop, depth);
    if (!item)
        item = m_controlStack.PeekTopOfType(ControlItem::ItemPrinterLoop, depth);
    return std::static_pointer_cast<clsLoopData>(item);
}

// The variable exists: LOOP and ENDLOOP have just made sure of it.
void clsScriptProcessor::StoreLoopCounter(const clsLoopData& loop)
{
    m_variables->SetValue(loop.strVarName, GetByteArrayFromDouble(loop.CurrentValue, 0));
}

int32_t clsScriptProcessor::ExecLoop(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(1, 5, record, status))
        return status;
    const int32_t parms = record.ElementCount - 1;
    auto loop = std::make_shared<clsLoopData>();
    loop->bolUpdateVar = parms >= 3;
    if (loop->bolUpdateVar)
        loop->strVarName = GetDeclaredVarNameParm(record, 1, status);
    const int32_t firstNumber = loop->bolUpdateVar ? 2 : 1;
    // Start, end and step; a lone count is the end, counted from 1.
    double numbers[3] = {1, 0, 1};
    const int32_t firstSlot = parms == 1 ? 1 : 0;
    for (int32_t n = firstNumber; n <= parms && status == 0; ++n)
        numbers[n - firstNumber + firstSlot] = XCMD_GetDoubleFromMany(record.Elements[n], status, 0, MaxLoopNumber);
    if (status != 0)
        return status;
    loop->bolIsInfiniteLoop = parms == 0;
    const auto start = loop->bolIsInfiniteLoop ? 0 : int32_t(numbers[0]);
    const auto step = int32_t(numbers[2]);
    const BlockEnds::End* end =
        XCMD_FindNextCommandInstance(BlockEnds::Loop, record.CommandEnd + 1, status, ErrLoopWithoutEndLoop);
    if (!end)
        return status;
    loop->LoopEndValue = int32_t(numbers[1]);
    loop->CurrentValue = start;
    loop->Increment = step;
    loop->ReverseDirection = start > loop->LoopEndValue;
    if (loop->bolUpdateVar)
        StoreLoopCounter(*loop);
    loop->LastLoop =
        start == loop->LoopEndValue || (loop->ReverseDirection ? loop->LoopEndValue > int64_t(start) - step
                                                               : loop->LoopEndValue < int64_t(start) + step);
    loop->StartPosition = record.CommandEnd + 1;
    loop->CommandStartPosition = record.CommandStart;
    loop->CommandLength = record.CommandEnd - record.CommandStart + 1;
    loop->EndAddress = end->behind;
    loop->NextAddress = end->start;
    m_controlStack.Push(std::move(loop));
    return 0;
}

// The counter of the next pass, and whether that pass is the last; an endless
// loop never gets here, as its every pass is its last.
bool clsScriptProcessor::AdvanceLoop(clsLoopData& loop, int32_t& Status)
{
    int64_t value = loop.CurrentValue;
    if (loop.bolUpdateVar) {
        const auto counter = m_variables->GetVariantValue(loop.strVarName, clsVaraibles::KindNumber);
        if (!m_variables->Exists(loop.strVarName))
            Status = ErrVariableNotDeclared;
        else if (counter.Type == clsVaraibles::VariantValue::Overflow || counter.NumberValue > MaxLoopNumber)
            Status = ErrOverflow;
        if (Status != 0)
            return false;
        value = int64_t(counter.NumberValue);
    }
    const int64_t step = loop.ReverseDirection ? -int64_t(loop.Increment) : int64_t(loop.Increment);
    const int64_t next = value + step;
    loop.CurrentValue = ClampCounter(next);
    // A counter variable, which the body may steer, ends the loop one step early.
    const int64_t probe = loop.bolUpdateVar ? next + step : next;
    loop.LastLoop = loop.ReverseDirection ? probe < loop.LoopEndValue : probe > loop.LoopEndValue;
    if (loop.bolUpdateVar)
        StoreLoopCounter(loop);
    return true;
}

int32_t clsScriptProcessor::ExecEndLoop(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    if (m_controlStack.StackCount() == 0)
        return ErrorAt(*this, record.Elements[0], ErrEndLoopWithoutLoop);
    const auto& top = m_controlStack.Peek();
    if (top->MyItemType() != ControlItem::ItemLoop)
        return ErrorAt(*this, record.Elements[0], ErrOperationStackOutOfSync);
    auto& loop = static_cast<clsLoopData&>(*top);
    if (loop.LastLoop && !loop.bolIsInfiniteLoop) {
        m_controlStack.PopPeeked();
        return 0;
    }
    // A counter variable gone or grown too long is blamed on the ENDLOOP that
    // reads it.
    if (!loop.LastLoop && !AdvanceLoop(loop, status))
        return ErrorAt(*this, record.Elements[0], status);
    loop.LastLoop = loop.LastLoop || loop.CurrentValue == loop.LoopEndValue;
    m_readPosition = loop.StartPosition;
    return StatusPositionSet;
}

// NEXTLOOP goes to the loop's ENDLOOP, EXITLOOP behind it; both close the
// blocks opened inside the loop.
int32_t clsScriptProcessor::ExecNextLoop(ParsedCommand& record, bool exitLoop)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    int32_t depth = 0;
    const auto loop = FindLoop(depth);
    if (!loop)
        return ErrorAt(*this, record.Elements[0], exitLoop ? ErrExitLoopWithoutLoop : ErrNextLoopWithoutLoop);
    m_readPosition = exitLoop ? loop->EndAddress : loop->NextAddress;
    if (const int32_t result = PopBlocks(exitLoop ? depth : depth - 1, true); result != 0)
        return ErrorAt(*this, record.Elements[0], result);
    return StatusPositionSet;
}

// The loop a value command without parameters reads; none is no error.
std::shared_ptr<clsLoopData> clsScriptProcessor::LoopOfValueCommand(const ParsedCommand& record, int32_t& Status)
{
    int32_t depth = 0;
    return CheckNoParms(record, Status) ? FindLoop(depth) : nullptr;
}

int32_t clsScriptProcessor::ExecLoopMax(ParsedCommand& record)
{
    int32_t status = 0;
    const auto loop = LoopOfValueCommand(record, status);
    return loop ? XCMD_CompleteCommandFromDouble(loop->LoopEndValue, record, status) : status;
}

int32_t clsScriptProcessor::ExecLoopValue(ParsedCommand& record)
{
    int32_t status = 0;
    const auto loop = LoopOfValueCommand(record, status);
    return loop ? XCMD_CompleteCommandFromByteArray(GetReadableStringFromDouble(LoopCount(*loop)), record, status)
                : status;
}

int32_t clsScriptProcessor::ExecLoopValueBinary(ParsedCommand& record)
{
    int32_t depth = 0;
    const auto loop = FindLoop(depth);
    if (!loop)
        return 0;
    int32_t status = 0;
    int32_t width = 0;
    if (record.ElementCount == 2)
        width = int32_t(XCMD_GetDoubleFromMany(record.Elements[1], status, 1, 4));
    else
        CheckNoParms(record, status);
    if (status != 0)
        return status;
    return XCMD_CompleteCommandFromByteArray(GetByteArrayFromDouble(LoopCount(*loop), width), record, status);
}

int32_t clsScriptProcessor::ExecLoopOffset(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(1, 2, record, status))
        return status;
    const auto offset =
        record.ElementCount == 2 ? int32_t(XCMD_GetDoubleFromMany(record.Elements[1], status, 0, MaxLoopNumber)) : 0;
    if (status != 0)
        return status;
    int32_t depth = 0;
    // A printer loop's pass value is its printer's number and never shifts.
    if (const auto item = m_controlStack.PeekTopOfType(ControlItem::ItemLoop, depth))
        std::static_pointer_cast<clsLoopData>(item)->LoopOffset = offset;
    return 0;
}
