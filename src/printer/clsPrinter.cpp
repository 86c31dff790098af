#include "clsPrinter.h"

#include "GenericPrinterProfile.h"
#include "PrinterDescriptionFile.h"
#include "colCommands.h"
#include "core/RaisedError.h"
#include "documents/clsStoredFilesByt.h"

namespace {

namespace qpd = PrinterDescriptionFile;

// The collection key a slip type's slips are stored under; empty for a type
// without one.
QString SlipTypeKey(int32_t SlipType)
{
    switch (SlipType) {
    case 0:
    case 1:
    case 2:
        return QString::number(SlipType);
    case 4:
    case 5:
    case 6:
        return QString::number(SlipType - 1);
    default:
        return {};
    }
}

QString At(const QStringList& list, int32_t index)
{
    return index >= 0 && index < list.size() ? list[index] : QString();
}

} // namespace

clsPrinter::clsPrinter() : m_tests(std::make_unique<clsStoredFilesByt>()), m_imageHeader(ImageHeaderSize, '\0') {}

clsPrinter::~clsPrinter() = default;

QString clsPrinter::PrinterGUID() const
{
    if (m_printerGuid.isEmpty() && m_loadState == NothingLoaded)
        throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("clsPrinter"),
                          QStringLiteral("No printer profile is loaded."));
    return m_printerGuid;
}

void clsPrinter::SetImageHeader(const QByteArray& header)
{
    m_imageHeader = header.left(ImageHeaderSize);
    m_imageHeader.append(ImageHeaderSize - m_imageHeader.size(), '\0');
}

QString clsPrinter::AvailableCOMRates(int32_t index) const { return At(m_comRates, index); }

QString clsPrinter::WidthOptionsInMM(int32_t index) const { return At(m_widthOptions, index); }

void clsPrinter::PurgeTests() { m_tests->DestroyAll(); }

void clsPrinter::AddTest(const QByteArray& Data, const QString& Name, const QString& IntendedWidth, int32_t SlipType,
                         int32_t CompressionFormat)
{
    const QString key = SlipTypeKey(SlipType);
    if (!key.isEmpty())
        m_tests->SetCollectionKey(key);
    QString collectionKey;
    QString personalKey;
    m_tests->CreateStoredFile(collectionKey, personalKey);
    const std::shared_ptr<clsSingleStoredFileByt> slip = m_tests->WorkingObject();
    slip->SetCompressionFormat(CompressionFormat);
    slip->SetData(Data);
    slip->SetName(Name);
    slip->SetGeneralByteArrayAsString(IntendedWidth);
    m_tests->FileComplete();
}

std::shared_ptr<clsSingleStoredFileByt> clsPrinter::TestByIntendedWidth(const QString& IntendedWidth, int32_t SlipType)
{
    QString key = SlipTypeKey(SlipType);
    if (key.isEmpty())
        key = m_tests->CollectionKey();
    if (!IntendedWidth.isEmpty()) {
        if (!m_tests->SelectFirstOccuranceByGeneralByteArrayAsString(IntendedWidth, key))
            return nullptr;
    } else {
        const QStringList slips = m_tests->EnumPersonalKeys(key);
        if (slips.isEmpty())
            return nullptr;
        m_tests->SetCollectionKey(key);
        m_tests->SetPersonalKey(slips.first());
    }
    return m_tests->WorkingObject();
}

int32_t clsPrinter::LoadPrinter(const QString& Filename, int32_t LoadType)
{
    if (Filename.isEmpty() && m_loadState == GenericProfile)
        return qpd::DescriptionLoaded;
    m_loadState = NothingLoaded;

    PrinterDescriptionRecord record;
    const int32_t result = qpd::ReadPrinterDescriptionFile(Filename, record);
    if (result == qpd::DescriptionLoaded || result == qpd::NewerFormatVersion)
        m_filename = Filename;
    if (result != qpd::DescriptionLoaded)
        return result;

    m_printerName = record.PrinterName;
    m_printerVersion = record.PrinterVersion;
    m_familyName = record.FamilyName;
    m_description = record.Description;
    m_printerGuid = record.PrinterGUID;
    m_detectReply = record.DetectReply;
    m_detectMode = record.DetectMode;
    m_canDetect = record.CanDetect;
    m_usbVendorID = record.USBVendorID;
    m_usbProductID = record.USBProductID;
    m_loadState = DescriptionOnly;
    if (LoadType != LoadFull)
        return result;

    // Slips go in self, grey, graphic order; only the graphic and grey slips
    // can be held compressed.
    PurgeTests();
    for (int32_t i = 0; i < record.SelfTestSlipCount; ++i) {
        const TestSlipEntry& slip = record.SelfTestSlips[i];
        AddTest(slip.Data, slip.Name, slip.IntendedWidth, SelfTestSlip, clsSingleStoredFileByt::FormatPlain);
    }
    const int32_t imageFormat =
        record.TestSlipsAreCompressed ? clsSingleStoredFileByt::FormatCompressed : clsSingleStoredFileByt::FormatPlain;
    for (int32_t i = 0; i < record.GreyTestSlipCount; ++i) {
        const TestSlipEntry& slip = record.GreyTestSlips[i];
        AddTest(slip.Data, slip.Name, slip.IntendedWidth, GreyTestSlip, imageFormat);
    }
    for (int32_t i = 0; i < record.GraphicTestSlipCount; ++i) {
        const TestSlipEntry& slip = record.GraphicTestSlips[i];
        AddTest(slip.Data, slip.Name, slip.IntendedWidth, GraphicTestSlip, imageFormat);
    }

    m_canUseUSB = record.CanUseUSB;
    m_canUseLPT = record.CanUseLPT;
    m_hasBiDirectionalParallel = record.HasBiDirectionalParallel;
    m_canUseCOM = record.CanUseCOM;
    m_canUseDriver = record.CanUseDriver;
    m_canSetParameters = record.CanSetParameters;
    m_legacyInterfaceFlags = record.LegacyInterfaceFlags;
    m_legacyInterfaceEnum = record.LegacyInterfaceEnum;
    m_canSelfTest = record.CanSelfTest;
    m_canGraphicTest = record.CanGraphicTest;
    m_canGreyTest = record.CanGreyTest;
    m_commands = record.Commands;
    m_parameterSet = record.ParameterSet;
    m_detectCommand = record.DetectCommand;
    m_detectCommandFormat = record.DetectCommandFormat;
    m_widthOptionsCount = record.WidthOptionsCount;
    m_testSlipsAreCompressed = record.TestSlipsAreCompressed;
    m_printerImageIsCompressed = record.PrinterImageIsCompressed;
    m_comRates = record.AvailableCOMRates;
    m_widthOptions = record.WidthOptionsInMM;
    m_imageData = record.PictureData;
    SetImageHeader(record.PictureHeader);

    m_loadState = FullyLoaded;
    m_repeatedCommands.clear();
    m_commandCollection = BuildCommandCollection(m_commands, &m_repeatedCommands);
    return result;
}

void clsPrinter::CreateDefaultPrinter()
{
    m_widthOptions = GenericPrinterProfile::WidthOptionsInMM();
    m_comRates = GenericPrinterProfile::AvailableCOMRates();
    m_canUseCOM = m_canUseDriver = m_canUseLPT = m_canUseUSB = true;
    m_canSelfTest = m_canGraphicTest = m_canGreyTest = false;
    m_canSetParameters = false;
    m_commands = GenericPrinterProfile::Commands();
    m_parameterSet.clear();
    m_printerGuid = GenericPrinterProfile::PrinterGUID;
    m_printerName = GenericPrinterProfile::PrinterName;
    m_loadState = GenericProfile;
    m_repeatedCommands.clear();
    m_commandCollection = BuildCommandCollection(m_commands);
}
