#include "script/clsScriptProcessor.h"

#include "script/ScriptChecksums.h"
#include "script/ScriptErrors.h"

using namespace script;

namespace {

constexpr double kMaxRasterWidth = 5120;
// RQLCOMPRESS flags.
constexpr int32_t kCompressedRows = 1;
constexpr int32_t kAdvancedThroughPlain = 2;
constexpr int32_t kDirectAdvanced = 4;
// Head width in bytes of the printers the direct advanced conversion is for.
constexpr int32_t kAdvancedHeadWidth = 54;

} // namespace

// The name is only checked when there is data to sum.
int32_t clsScriptProcessor::ExecHash(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 5, record, status))
        return status;
    const QString name = TextParm(record, 1, status).toUpper();
    if (status != 0)
        return status;
    const QByteArray data = BytesParm(record, 2, status);
    if (status != 0 || data.isEmpty())
        return status;
    const HashAlgorithm* algorithm = FindHashAlgorithm(name);
    if (algorithm == nullptr)
        return ErrorAt(record.Elements[1], ErrInvalidConfigurationOption);
    const double start =
        record.ElementCount >= 4 ? NumberParm(record, 3, 0, algorithm->maximumStart, status) : algorithm->defaultStart;
    if (status != 0)
        return status;
    return XCMD_CompleteCommandFromDouble(double(algorithm->compute(data, uint32_t(start))), record, status);
}

void clsScriptProcessor::setGraphicsConverter(std::unique_ptr<clsConvertGraphics> converter)
{
    m_graphicsConverter = std::move(converter);
}

// Raster rows of width dots (rounded up to whole bytes) become the printer's
// raster graphics commands; bytes after the last whole row are left out.
int32_t clsScriptProcessor::ExecRqlCompress(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 4, record, status))
        return status;
    QByteArray raster = BytesParm(record, 1, status);
    if (status != 0)
        return status;
    const double dots = NumberParm(record, 2, 0, kMaxRasterWidth, status);
    if (status != 0 || dots == 0)
        return status;
    const int32_t rowBytes = (int32_t(dots) + 7) / 8;
    const int32_t flags = record.ElementCount == 4 ? int32_t(NumberParm(record, 3, 0, 7, status)) : 0;
    if (status != 0)
        return status;
    const qsizetype rows = raster.size() / rowBytes;
    if (rows == 0)
        return 0;
    if (m_graphicsConverter == nullptr)
        return NotAvailable(record);
    // One blank row that the conversion may read ahead into.
    raster.append(rowBytes, '\0');
    const int32_t width = rowBytes * 8;
    const QByteArray commands =
        (flags & kDirectAdvanced) != 0
            ? m_graphicsConverter->UlvardAdvancedGraphicsConversion(raster, width, int32_t(rows), 0, true, 0,
                                                                    kAdvancedHeadWidth, 0)
            : m_graphicsConverter->GraphicsConversion(raster, width, int32_t(rows), 0, true,
                                                      (flags & kCompressedRows) != 0, false,
                                                      (flags & kAdvancedThroughPlain) != 0);
    return XCMD_CompleteCommandFromByteArray(commands, record, status);
}
