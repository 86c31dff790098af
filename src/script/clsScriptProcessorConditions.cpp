#include "script/clsScriptProcessor.h"

#include "script/ScriptErrors.h"
#include "script/clsIFData.h"

#include <algorithm>

using namespace script;

// A value is true when one of its bytes is not zero.
bool clsScriptProcessor::ConditionIsTrue(const ParsedCommand& record, int32_t& Status)
{
    int32_t count = 0;
    const QByteArray value = XCMD_GetByteArrayFromMany(record.Elements[1], Status, 0, count);
    return Status == 0 && std::any_of(value.begin(), value.end(), [](char b) { return b != 0; });
}

// The IF block that ELSEIF, ELSE and ENDIF belong to: the top of the control
// stack.
std::shared_ptr<clsIFData> clsScriptProcessor::OpenIf(const ParsedCommand& record, int32_t& Status, int32_t emptyStatus)
{
    if (m_controlStack.StackCount() == 0)
        Status = emptyStatus;
    else if (m_controlStack.Peek()->MyItemType() != ControlItem::ItemIf)
        Status = ErrOperationStackOutOfSync;
    if (Status != 0) {
        MarkCommand(record);
        return nullptr;
    }
    return std::static_pointer_cast<clsIFData>(m_controlStack.Peek());
}

int32_t clsScriptProcessor::LeaveIf(const clsIFData& block)
{
    m_readPosition = block.EndAddress;
    m_controlStack.PopPeeked();
    return StatusPositionSet;
}

// Finds the block's ENDIF and the else addresses of its own level before the
// condition is read, so that a block without ENDIF fails whatever its
// condition.
int32_t clsScriptProcessor::ExecIf(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(2, 2, record, status))
        return status;
    const BlockEnds::End* end = FindBlockEnd(BlockEnds::If, record.CommandEnd + 1, status);
    if (status != 0)
        return status;
    if (!end) {
        MarkCommand(record);
        return ErrIfWithoutEndIf;
    }
    auto block = std::make_shared<clsIFData>();
    block->EndAddress = end->behind;
    for (const int32_t address : end->elseAddresses)
        block->PushElseAddress(address);
    block->IFStartAddress = record.CommandStart;
    const bool truth = ConditionIsTrue(record, status);
    if (status != 0)
        return status;
    if (truth) {
        block->ElseProcessed = true;
        m_controlStack.Push(std::move(block));
        return 0;
    }
    if (block->ElseAddressCount() == 0) {
        m_readPosition = block->EndAddress;
        return StatusPositionSet;
    }
    m_readPosition = block->PopElseAddress();
    m_controlStack.Push(std::move(block));
    return StatusPositionSet;
}

int32_t clsScriptProcessor::ExecElseIf(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(2, 2, record, status))
        return status;
    const auto block = OpenIf(record, status, ErrElseWithoutIf);
    if (!block)
        return status;
    // A branch that ran has reached the next one.
    if (block->ElseProcessed)
        return LeaveIf(*block);
    const bool truth = ConditionIsTrue(record, status);
    if (status != 0)
        return status;
    if (truth) {
        block->ElseProcessed = true;
        return 0;
    }
    if (block->ElseAddressCount() == 0)
        return LeaveIf(*block);
    m_readPosition = block->PopElseAddress();
    return StatusPositionSet;
}

// Reached only at the end of a branch that ran: a false condition jumps past
// it.
int32_t clsScriptProcessor::ExecElse(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    const auto block = OpenIf(record, status, ErrElseWithoutIf);
    return block ? LeaveIf(*block) : status;
}

int32_t clsScriptProcessor::ExecEndIf(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status) ||
        !OpenIf(record, status, ErrEndIfWithoutIf))
        return status;
    m_controlStack.PopPeeked();
    return 0;
}
