#pragma once
// The file kinds of the upload window: which a printer profile offers, the
// settings-file section and Add-dialog filter of each, and what the two
// multi-purpose buttons show for it.

#include "platform/FileDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The largest upload file read whole, for its report or its checks: a
// firmware image or a data file for the printer.
inline constexpr qint64 kLargestUploadFileBytes = qint64(128) << 20;

namespace UploadKinds {

inline const QString kFirmware = QStringLiteral("Firmware");
inline const QString kSpiFirmware = QStringLiteral("SPI Firmware");
inline const QString kFont = QStringLiteral("Font");
inline const QString kLogotype = QStringLiteral("Logotype");
inline const QString kRawData = QStringLiteral("Raw Data");

// Bits of the profile's flag word that offer a kind.
enum KindFlags : int32_t { FirmwareFlag = 0x01, FontFlag = 0x02, LogotypeFlag = 0x04, SpiFirmwareFlag = 0x80 };

// The kinds the flag word offers, in the order of the kind box; "Raw Data" always, last.
QStringList OfferedKinds(int32_t legacyInterfaceFlags);

// The section of the kind's list in the settings file; empty for any other text.
QString GetXMLName(const QString& kind);

// The Add dialog's filter entries for the kind.
QList<platform::FileDialogFilter> Filters(const QString& kind);

// The general setting that keeps the last file added to the kind's list.
QString LastOpenKey(const QString& kind);

// What the erase and view buttons show for a kind. An empty caption leaves
// the button's caption as it was.
struct Buttons {
    bool eraseVisible = false;
    QString eraseCaption;
    bool viewVisible = false;
    QString viewCaption;
};
// family is only consulted when the profile can print a self-test page.
Buttons ButtonsFor(const QString& kind, bool canSelfTest, int32_t family);

} // namespace UploadKinds
