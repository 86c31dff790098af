// LOOPPRINTERS runs its block once for every printer detection finds, each
// pass on its own printer; the connection, profile and width the loop began
// with come back however the loop is left: at its end, by EXITLOOP, by an
// error or by a cancel.

#include "script/clsScriptProcessor.h"

#include "comm/clsCommuncation.h"
#include "core/clsSettings.h"
#include "platform/CodePage1252.h"
#include "script/HandlerSupport.h"
#include "script/PrinterRequests.h"
#include "script/ScriptErrors.h"
#include "script/clsLoopData.h"

#include <utility>

using namespace script;

namespace {

void ReopenPorts(clsCommuncation& connection)
{
    connection.ClosePorts(false);
    (void)connection.QueryOpenPorts(false);
}

} // namespace

int32_t clsScriptProcessor::SwitchToPrinter(const clsDetectedPrinter& printer, int32_t& Failed)
{
    // What the last pass wrote belongs to its own printer.
    int32_t status = 0;
    if (!Purge(status))
        return status;
    m_connection->StoreConnectionSettings(printer);
    for (const auto& [code, text] :
         {std::pair{RequestSelectProfile, printer.strGUID}, std::pair{RequestOfferWidth, printer.strWidth}}) {
        QByteArray input = platform::ToCp1252(text);
        QByteArray output;
        if (const int32_t result = HostRequest(code, input, output); result != 0) {
            Failed = code;
            return result;
        }
    }
    ReopenPorts(*m_connection);
    return 0;
}

int32_t clsScriptProcessor::ReturnFromPrinterLoop(const clsLoopData& loop)
{
    const clsDetectedPrinter& saved = loop.CachedConnectionSettings;
    // The saved record holds the serial settings whatever its port is, so they
    // come back too: a pass on a serial printer changed them in the stored settings.
    m_connection->StoreConnectionSettings(saved);
    ReopenPorts(*m_connection);
    for (const auto& [code, text] :
         {std::pair{RequestSelectProfile, saved.strGUID}, std::pair{RequestSelectWidth, saved.strWidth}}) {
        QByteArray input = platform::ToCp1252(text);
        QByteArray output;
        if (const int32_t result = HostRequest(code, input, output); result != 0)
            return result;
    }
    return 0;
}

int32_t clsScriptProcessor::PopBlocks(int32_t Count, bool Flush)
{
    int32_t status = 0;
    for (int32_t popped = 0; popped < Count && m_controlStack.StackCount() > 0; ++popped) {
        const std::shared_ptr<ControlItem> item = m_controlStack.Pop();
        if (item->MyItemType() != ControlItem::ItemPrinterLoop || !m_connection)
            continue;
        // What the last pass wrote belongs to its own printer; the user's
        // printer comes back even when sending it fails.
        if (std::exchange(Flush, false))
            (void)Purge(status);
        const int32_t result = ReturnFromPrinterLoop(static_cast<const clsLoopData&>(*item));
        if (status == 0)
            status = result;
    }
    return status;
}

int32_t clsScriptProcessor::ExecLoopPrinters(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNotSimpleMode(record, status, false) ||
        !CheckParmCount(3, 4, record, status))
        return status;
    const auto mask = int32_t(XCMD_GetDoubleFromMany(record.Elements[1], status, 1, kMaxSigned));
    // Each whole parameter: a count of 0 asks for all its bytes.
    int32_t filterCount = 0;
    int32_t widthCount = 0;
    const QString filter = status == 0 ? XCMD_GetStringFromMany(record.Elements[2], status, 0, filterCount) : QString();
    const QString width = status == 0 && record.ElementCount == 4
                              ? XCMD_GetStringFromMany(record.Elements[3], status, 0, widthCount)
                              : QString();
    if (status != 0)
        return status;
    if (!m_connection)
        return NotAvailable(*this, record);
    const BlockEnds::End* end =
        XCMD_FindNextCommandInstance(BlockEnds::PrinterLoop, record.CommandEnd + 1, status, ErrLoopWithoutEndLoop);
    if (!end)
        return status;
    QList<clsDetectedPrinter> printers;
    const bool found = m_connection->AutoDetectPrinter(mask, filter, false, printers);
    // A search the user stopped ends the run rather than skipping the block.
    if (m_connection->CancelPrint())
        return CancelStatus();
    if (!found || printers.isEmpty()) {
        m_readPosition = end->behind;
        return StatusPositionSet;
    }
    auto loop = std::make_shared<clsLoopData>();
    loop->bolIsPrinterLoop = true;
    for (clsDetectedPrinter& printer : printers)
        printer.strWidth = width;
    loop->LoopData = std::move(printers);
    loop->LoopEndValue = int32_t(loop->LoopData.size());
    loop->CurrentValue = 1;
    loop->LastLoop = loop->LoopEndValue == 1;
    loop->StartPosition = record.CommandEnd + 1;
    loop->CommandStartPosition = record.CommandStart;
    loop->CommandLength = record.CommandEnd - record.CommandStart + 1;
    loop->EndAddress = end->behind;
    loop->NextAddress = end->start;
    loop->CachedConnectionSettings = m_connection->GetCurrentConnectionDesc();
    if (const clsSettings* settings = GeneralSettings()) {
        loop->CachedConnectionSettings.strGUID = settings->PrinterType();
        loop->CachedConnectionSettings.strWidth = settings->PrinterWidth();
    }
    m_controlStack.Push(loop);
    int32_t failed = 0;
    status = SwitchToPrinter(loop->LoopData.first(), failed);
    if (failed == RequestSelectProfile)
        SetErrorLocation(record.Elements[2]);
    else if (failed == RequestOfferWidth)
        SetErrorLocation(record.Elements[record.ElementCount - 1]);
    return status;
}

int32_t clsScriptProcessor::ExecEndLoopPrinters(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    if (m_controlStack.StackCount() == 0)
        return ErrorAt(*this, record.Elements[0], ErrEndLoopWithoutLoop);
    if (m_controlStack.Peek()->MyItemType() != ControlItem::ItemPrinterLoop)
        return ErrorAt(*this, record.Elements[0], ErrOperationStackOutOfSync);
    auto& loop = static_cast<clsLoopData&>(*m_controlStack.Peek());
    if (loop.LastLoop)
        return PopBlocks(1, true);
    ++loop.CurrentValue;
    loop.LastLoop = loop.CurrentValue >= loop.LoopEndValue;
    int32_t failed = 0;
    if (const int32_t result = SwitchToPrinter(loop.LoopData.at(loop.CurrentValue - 1), failed); result != 0)
        return result;
    m_readPosition = loop.StartPosition;
    return StatusPositionSet;
}
