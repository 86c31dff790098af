#pragma once
// The record a printer description file (".qpd") holds, field by field in file
// order, without the reserved fields.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One test slip of a description file.
struct TestSlipEntry {
    // The paper width the slip is made for, compared as text.
    QString IntendedWidth;
    QString Name;
    // The slip's bytes; the compressed stored-file form when the file says so.
    QByteArray Data;
};

struct PrinterDescriptionRecord {
    // Size of the picture header, a Windows BITMAPINFOHEADER.
    static constexpr qsizetype PictureHeaderSize = 40;
    // Size of the unused block after the USB flag.
    static constexpr qsizetype ReservedBlockSize = 19;

    int32_t FormatVersion = 1;
    QString PrinterName;
    int32_t PrinterVersion = 0;
    QString FamilyName;
    QString Description;
    QByteArray PictureHeader = QByteArray(PictureHeaderSize, '\0');
    QByteArray PictureData;
    QString PrinterGUID;
    QStringList WidthOptionsInMM;
    bool CanUseUSB = false;
    bool CanUseLPT = false;
    bool HasBiDirectionalParallel = false;
    bool CanUseCOM = false;
    QStringList AvailableCOMRates;
    bool CanUseDriver = false;
    QString Commands;
    bool CanSetParameters = false;
    QString ParameterSet;
    int32_t LegacyInterfaceFlags = 0;
    int32_t LegacyInterfaceEnum = 0;
    bool CanSelfTest = false;
    bool CanGraphicTest = false;
    bool CanGreyTest = false;
    QList<TestSlipEntry> SelfTestSlips;
    QList<TestSlipEntry> GraphicTestSlips;
    QList<TestSlipEntry> GreyTestSlips;
    QString DetectCommand;
    QString DetectReply;
    int32_t DetectMode = 0;
    bool CanDetect = false;
    QString USBVendorID;
    QString USBProductID;
    bool TestSlipsAreCompressed = false;
    // How many slips of each list are to be loaded; a file read never holds
    // more than its list does.
    int32_t SelfTestSlipCount = 0;
    int32_t GraphicTestSlipCount = 0;
    int32_t GreyTestSlipCount = 0;
    int32_t WidthOptionsCount = 0;
    int32_t DetectCommandFormat = 0;
    bool PrinterImageIsCompressed = false;
};
