// Feeds printer description files to their reader.
#include "FuzzSupport.h"
#include "PrinterDescriptionWriter.h"
#include "printer/PrinterDescriptionFile.h"

using PrinterDescriptionFile::DescriptionLoaded;
using PrinterDescriptionFile::ParsePrinterDescription;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrinterDescriptionRecord record;
    if (ParsePrinterDescription(fuzz::Bytes(data, size), record) != DescriptionLoaded)
        return 0;
    fuzz::Require(record.FormatVersion >= 1 && record.FormatVersion <= 3);
    fuzz::Require(record.SelfTestSlipCount >= 0 && record.SelfTestSlipCount <= record.SelfTestSlips.size());
    fuzz::Require(record.GraphicTestSlipCount >= 0 && record.GraphicTestSlipCount <= record.GraphicTestSlips.size());
    fuzz::Require(record.GreyTestSlipCount >= 0 && record.GreyTestSlipCount <= record.GreyTestSlips.size());
    fuzz::Require(record.PictureHeader.size() == PrinterDescriptionRecord::PictureHeaderSize);
    // What was read is written back and reads the same again.
    const QByteArray written = WritePrinterDescription(record);
    PrinterDescriptionRecord again;
    fuzz::Require(ParsePrinterDescription(written, again) == DescriptionLoaded);
    fuzz::Require(WritePrinterDescription(again) == written);
    return 0;
}
