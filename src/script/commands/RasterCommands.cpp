#include "script/commands/RasterCommands.h"

#include "graphics/clsToolSlip.h"
#include "printer/clsPrinter.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"

namespace script::commands {
namespace {

// The printer family whose language the slip renderer speaks.
constexpr int32_t kKioskFamily = 11;
constexpr int32_t kRenderWidthBytes = 80;
constexpr qsizetype kMaxRenderBytes = 0x8000000;
// Parameters 37 and 38 (fixed page length) and 49 (advance before cut) set to 0,
// so that a page is as long as what it prints.
const QByteArray kRenderSetup("\x1B&P\x25\x00\x1B&P\x26\x00\x1B&P\x31\x00", 15);

clsToolSlip& RunRenderer(clsScriptCommandServices& Services)
{
    std::unique_ptr<clsToolSlip>& renderer = Services.SlipRenderer();
    if (renderer)
        return *renderer;
    renderer = std::make_unique<clsToolSlip>();
    renderer->CommunicationsObject = Services.Connection();
    // Without the default state the renderer prints with the one it loaded at creation.
    (void)renderer->Startup();
    renderer->SetBufferWidth(kRenderWidthBytes);
    renderer->SetHeadToCutter(0);
    renderer->AutoCut = false;
    renderer->SetCutterToPresenter(0);
    renderer->AbortCurrentPage();
    renderer->PrintBytes(kRenderSetup, kRenderSetup.size());
    return *renderer;
}

} // namespace

// The raster commands of the pages that the printer-language bytes of the
// parameters finish; a page they leave open is finished by a later RENDERTEXT
// of the same run.
int32_t ExecRenderText(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    const clsPrinter* printer = Services.RunPrinter();
    if (printer == nullptr || Services.Connection() == nullptr)
        return ErrorAt(Services, record.Elements[0], ErrInternal);
    if (printer->LegacyInterfaceEnum() != kKioskFamily)
        return ErrorAt(Services, record.Elements[0], ErrNotSupportedByProfile);
    if (!Services.CheckParmCount(2, 256, record, Status))
        return Status;
    QByteArray data;
    for (int32_t n = 1; n < record.ElementCount; ++n) {
        const QByteArray part = BytesParm(Services, record, n, Status);
        if (Status != 0)
            return Status;
        if (data.size() + part.size() > kMaxRenderBytes)
            return ErrorAt(Services, record.Elements[n], ErrMemoryAllocation);
        data += part;
    }
    if (data.isEmpty())
        return 0;
    const QByteArray raster = RunRenderer(Services).PrintBytesAndReturnResult(data, data.size());
    return Services.EmitBytes(raster, record, Status);
}

} // namespace script::commands
