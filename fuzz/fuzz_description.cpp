// Feeds printer description files to their reader, and the files it accepts to
// a printer profile's full load, as selecting the printer does.
#include "FuzzSupport.h"
#include "PrinterDescriptionWriter.h"
#include "core/ErrorReporter.h"
#include "printer/PrinterDescriptionFile.h"
#include "printer/clsPrinter.h"
#include "support/TempFolders.h"

#include <QFile>

using PrinterDescriptionFile::DescriptionLoaded;
using PrinterDescriptionFile::ParsePrinterDescription;

namespace {

QString DescriptionPath() { return qvtest::IsolatedRoot() + QStringLiteral("/fuzz.qpd"); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qvtest::IsolateUserFolders();
    fuzz::StartApplication(argc, argv);
    fuzz::SilenceMessages();
    // A description file is outside input: nothing in it may reach the error window.
    ErrorReporter::SetPrompt([](const QString&) -> int32_t { std::abort(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    PrinterDescriptionRecord record;
    if (ParsePrinterDescription(bytes, record) != DescriptionLoaded)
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

    QFile file(DescriptionPath());
    fuzz::Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    clsPrinter printer;
    fuzz::Require(printer.LoadPrinter(file.fileName(), clsPrinter::LoadFull) == DescriptionLoaded);
    fuzz::Require(printer.CommandCollection() != nullptr);
    return 0;
}
