#include "script/builtins/BuiltinCommands.h"

#include "graphics/clsConvertGraphics.h"
#include "script/HandlerSupport.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {
namespace {

constexpr double kMaxRasterWidth = 5120;
// RQLCOMPRESS flags.
constexpr int32_t kCompressedRows = 1;
constexpr int32_t kAdvancedThroughPlain = 2;
constexpr int32_t kDirectAdvanced = 4;
// Head width in bytes of the printers the direct advanced conversion is for.
constexpr int32_t kAdvancedHeadWidth = 54;

} // namespace

// Raster rows of width dots (rounded up to whole bytes) become the printer's
// raster graphics commands; bytes after the last whole row are left out.
int32_t ExecRqlCompress(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 4, record, Status))
        return Status;
    QByteArray raster = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const double dots = NumberParm(Services, record, 2, 0, kMaxRasterWidth, Status);
    if (Status != 0 || dots == 0)
        return Status;
    const int32_t rowBytes = (int32_t(dots) + 7) / 8;
    const int32_t flags = record.ElementCount == 4 ? int32_t(NumberParm(Services, record, 3, 0, 7, Status)) : 0;
    if (Status != 0)
        return Status;
    const qsizetype rows = raster.size() / rowBytes;
    if (rows == 0)
        return 0;
    clsConvertGraphics* converter = Services.GraphicsConverter();
    if (converter == nullptr)
        return NotAvailable(Services, record);
    // One blank row that the conversion may read ahead into.
    raster.append(rowBytes, '\0');
    const int32_t width = rowBytes * 8;
    const QByteArray commands =
        (flags & kDirectAdvanced) != 0
            ? converter->UlvardAdvancedGraphicsConversion(raster, width, int32_t(rows), 0, true, 0, kAdvancedHeadWidth,
                                                          0)
            : converter->GraphicsConversion(raster, width, int32_t(rows), 0, true, (flags & kCompressedRows) != 0,
                                            false, (flags & kAdvancedThroughPlain) != 0);
    return Services.EmitBytes(commands, record, Status);
}

} // namespace script::builtins
