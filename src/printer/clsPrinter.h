#pragma once
// A printer profile: one printer model's identity, ports, editor commands,
// picture, paper widths, baud rates, family, feature bits and test slips.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class clsSingleStoredFileByt;
class clsStoredFilesByt;
class colCommands;

class clsPrinter {
public:
    // How far the profile has been filled.
    enum LoadStates : int32_t { NothingLoaded = 0, DescriptionOnly = 1, FullyLoaded = 2, GenericProfile = 3 };
    // What LoadPrinter reads of a description file.
    enum LoadTypes : int32_t { LoadDescriptionOnly = 1, LoadFull = 2 };
    // The test slips the script commands print.
    enum SlipTypes : int32_t { SelfTestSlip = 0, GraphicTestSlip = 1, GreyTestSlip = 2 };
    // Size of the picture header, a Windows BITMAPINFOHEADER.
    static constexpr qsizetype ImageHeaderSize = 40;

    clsPrinter();
    ~clsPrinter();
    clsPrinter(const clsPrinter&) = delete;
    clsPrinter& operator=(const clsPrinter&) = delete;

    QString PrinterName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }
    QString Description() const { return m_description; }
    void setDescription(const QString& text) { m_description = text; }
    // The profile's GUID; raises RaisedError when no profile is loaded
    // (nothing read and no GUID given).
    QString PrinterGUID() const;
    void setPrinterGUID(const QString& guid) { m_printerGuid = guid; }
    QString FamilyName() const { return m_familyName; }
    void setFamilyName(const QString& name) { m_familyName = name; }
    bool CanUseUSB() const { return m_canUseUSB; }
    void setCanUseUSB(bool can) { m_canUseUSB = can; }
    // Comma-separated vendor-id patterns.
    QString USBVendorID() const { return m_usbVendorID; }
    void setUSBVendorID(const QString& patterns) { m_usbVendorID = patterns; }
    // Comma-separated product-id patterns with their markers.
    QString USBProductID() const { return m_usbProductID; }
    void setUSBProductID(const QString& patterns) { m_usbProductID = patterns; }
    bool CanUseLPT() const { return m_canUseLPT; }
    void setCanUseLPT(bool can) { m_canUseLPT = can; }
    // The printer answers on a parallel port too.
    bool HasBiDirectionalParallel() const { return m_hasBiDirectionalParallel; }
    void setHasBiDirectionalParallel(bool has) { m_hasBiDirectionalParallel = has; }
    int32_t PrinterVersion() const { return m_printerVersion; }
    void setPrinterVersion(int32_t version) { m_printerVersion = version; }
    bool CanUseCOM() const { return m_canUseCOM; }
    void setCanUseCOM(bool can) { m_canUseCOM = can; }
    bool CanUseDriver() const { return m_canUseDriver; }
    void setCanUseDriver(bool can) { m_canUseDriver = can; }
    // The editor command list text that CommandCollection is built from.
    QString Commands() const { return m_commands; }
    void setCommands(const QString& text) { m_commands = text; }
    bool CanSetParameters() const { return m_canSetParameters; }
    void setCanSetParameters(bool can) { m_canSetParameters = can; }
    QString ParameterSet() const { return m_parameterSet; }
    void setParameterSet(const QString& text) { m_parameterSet = text; }
    // Feature bits that select model-specific windows, menu items and upload kinds.
    int32_t LegacyInterfaceFlags() const { return m_legacyInterfaceFlags; }
    void setLegacyInterfaceFlags(int32_t flags) { m_legacyInterfaceFlags = flags; }
    // The printer family code, 0 to 11.
    int32_t LegacyInterfaceEnum() const { return m_legacyInterfaceEnum; }
    void setLegacyInterfaceEnum(int32_t code) { m_legacyInterfaceEnum = code; }
    bool CanSelfTest() const { return m_canSelfTest; }
    void setCanSelfTest(bool can) { m_canSelfTest = can; }
    bool CanGraphicTest() const { return m_canGraphicTest; }
    void setCanGraphicTest(bool can) { m_canGraphicTest = can; }
    bool CanGreyTest() const { return m_canGreyTest; }
    void setCanGreyTest(bool can) { m_canGreyTest = can; }
    QString DetectCommand() const { return m_detectCommand; }
    void setDetectCommand(const QString& text) { m_detectCommand = text; }
    QString DetectReply() const { return m_detectReply; }
    void setDetectReply(const QString& text) { m_detectReply = text; }
    int32_t DetectMode() const { return m_detectMode; }
    void setDetectMode(int32_t mode) { m_detectMode = mode; }
    bool CanDetect() const { return m_canDetect; }
    void setCanDetect(bool can) { m_canDetect = can; }
    bool TestSlipsAreCompressed() const { return m_testSlipsAreCompressed; }
    void setTestSlipsAreCompressed(bool compressed) { m_testSlipsAreCompressed = compressed; }
    int32_t WidthOptionsCount() const { return m_widthOptionsCount; }
    void setWidthOptionsCount(int32_t count) { m_widthOptionsCount = count; }
    int32_t DetectCommandFormat() const { return m_detectCommandFormat; }
    void setDetectCommandFormat(int32_t format) { m_detectCommandFormat = format; }
    bool PrinterImageIsCompressed() const { return m_printerImageIsCompressed; }
    void setPrinterImageIsCompressed(bool compressed) { m_printerImageIsCompressed = compressed; }
    // The description file the profile was read from; empty for the generic profile.
    QString Filename() const { return m_filename; }
    void setFilename(const QString& name) { m_filename = name; }
    // The profile's item in the main window's printer menu.
    int16_t MenuPositionIndex() const { return m_menuPositionIndex; }
    void setMenuPositionIndex(int16_t index) { m_menuPositionIndex = index; }

    // The editor commands; null before a full load or CreateDefaultPrinter.
    std::shared_ptr<colCommands> CommandCollection() const { return m_commandCollection; }
    // The command names that the loaded file lists more than once; the collection keeps the first of each.
    QStringList RepeatedCommands() const { return m_repeatedCommands; }
    int32_t LoadState() const { return m_loadState; }

    // The picture header is always ImageHeaderSize bytes: a shorter one is
    // padded with zeros, a longer one cut.
    void SetImageHeader(const QByteArray& header);
    QByteArray GetImageHeader() const { return m_imageHeader; }
    void SetImageData(const QByteArray& data) { m_imageData = data; }
    QByteArray GetImageData() const { return m_imageData; }

    QStringList AllAvailableCOMRates() const { return m_comRates; }
    // The baud rate at the index; "" outside the list.
    QString AvailableCOMRates(int32_t index) const;
    void SetAvailableCOMRates(const QStringList& rates) { m_comRates = rates; }
    // The paper width in millimetres at the index; "" outside the list.
    QString WidthOptionsInMM(int32_t index) const;
    QStringList AllWidthOptionsInMM() const { return m_widthOptions; }
    void SetWidthOptionsInMM(const QStringList& widths) { m_widthOptions = widths; }

    // Removes every stored test slip.
    void PurgeTests();
    // Stores a slip as given (Data already in the form CompressionFormat says).
    // A slip type without a key of its own goes under the key used last;
    // raises RaisedError when no key was ever used.
    void AddTest(const QByteArray& Data, const QString& Name, const QString& IntendedWidth, int32_t SlipType,
                 int32_t CompressionFormat);
    // The first slip of the type made for that width, or with an empty width
    // the first slip of the type; null when there is none.
    std::shared_ptr<clsSingleStoredFileByt> TestByIntendedWidth(const QString& IntendedWidth, int32_t SlipType);

    // Reads a description file into the profile: LoadFull reads everything,
    // any other type the identity, USB and detection fields. The results are
    // those of PrinterDescriptionFile; an empty Filename on the generic
    // profile succeeds without reading.
    int32_t LoadPrinter(const QString& Filename, int32_t LoadType);
    // Makes this profile the generic profile.
    void CreateDefaultPrinter();

private:
    QString m_printerName;
    QString m_description;
    QString m_printerGuid;
    QString m_familyName;
    bool m_canUseUSB = false;
    QString m_usbVendorID;
    QString m_usbProductID;
    bool m_canUseLPT = false;
    bool m_hasBiDirectionalParallel = false;
    int32_t m_printerVersion = 0;
    bool m_canUseCOM = false;
    bool m_canUseDriver = false;
    QString m_commands;
    bool m_canSetParameters = false;
    QString m_parameterSet;
    int32_t m_legacyInterfaceFlags = 0;
    int32_t m_legacyInterfaceEnum = 0;
    bool m_canSelfTest = false;
    bool m_canGraphicTest = false;
    bool m_canGreyTest = false;
    QString m_detectCommand;
    QString m_detectReply;
    int32_t m_detectMode = 0;
    bool m_canDetect = false;
    bool m_testSlipsAreCompressed = false;
    int32_t m_widthOptionsCount = 0;
    int32_t m_detectCommandFormat = 0;
    bool m_printerImageIsCompressed = false;
    QString m_filename;
    int16_t m_menuPositionIndex = 0;

    std::unique_ptr<clsStoredFilesByt> m_tests;
    QByteArray m_imageHeader;
    QByteArray m_imageData;
    QStringList m_widthOptions;
    QStringList m_comRates;
    int32_t m_loadState = NothingLoaded;
    std::shared_ptr<colCommands> m_commandCollection;
    QStringList m_repeatedCommands;
};
