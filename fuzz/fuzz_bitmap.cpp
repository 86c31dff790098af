// Feeds bitmap files to the monochrome bitmap reader and every accepted
// picture to the encoders and the raster converter.
#include "FuzzSupport.h"
#include "graphics/GraphicsEncoders.h"
#include "graphics/MonochromeBitmap.h"
#include "graphics/RasterGraphicsConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessages();
    const QByteArray file = fuzz::Bytes(data, size);
    MonochromeBitmap bitmap;
    if (ReadMonochromeBitmap(file, bitmap) != BitmapFault::None)
        return 0;
    // The raster is paid for by the file: its rows, the spare row, nothing more.
    fuzz::Require(bitmap.raster.size() == qsizetype(bitmap.stride()) * (bitmap.height + 1));
    fuzz::Require(bitmap.raster.size() <= 2 * file.size());
    for (int32_t row = 0; row <= bitmap.height; ++row) {
        const QByteArray bytes = bitmap.raster.mid(qsizetype(row) * bitmap.stride(), bitmap.stride());
        const int32_t lastBits = bitmap.width % 8;
        fuzz::Require(bytes.mid(bitmap.rowBytes()).count('\0') == bytes.size() - bitmap.rowBytes());
        fuzz::Require(lastBits == 0 || (uint8_t(bytes[bitmap.rowBytes() - 1]) & (0xFF >> lastBits)) == 0);
        fuzz::Require(row < bitmap.height || bytes.count('\0') == bytes.size());
    }
    RasterGraphicsConverter converter;
    for (const auto kind : {mdlConversion::GraphicsPageKind::Plain, mdlConversion::GraphicsPageKind::Compressed,
                            mdlConversion::GraphicsPageKind::WideHead})
        (void)mdlConversion::GraphicsPage(bitmap, kind, converter);
    (void)mdlConversion::KDSConversion(bitmap);
    (void)mdlConversion::KDSGFBConversion(bitmap);
    bool failed = false;
    QString name = QStringLiteral("Fuzz");
    fuzz::Require(mdlConversion::LogotypeConversion(bitmap, 1, name, failed).size() ==
                  std::max(mdlConversion::GetLogotypeSize(bitmap), 0));
    fuzz::Require(mdlConversion::MRXMGraphicsConversion(bitmap, failed).size() ==
                  std::max(mdlConversion::GetMRXMGraphicsSize(bitmap), 0));
    return 0;
}
