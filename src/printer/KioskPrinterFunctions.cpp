#include "printer/KioskPrinterFunctions.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/clsSettings.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "printer/XmlStatusReader.h"

#include <QFileInfo>
#include <QVariantList>

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace KioskPrinterFunctions {

namespace {

const QString kLastSaveDownload = QStringLiteral("LastSaveDownload");

// Asks the user to restart the printer, then sends the erase command.
void Erase(clsCommuncation& connection, const QString& what, const QVariantList& command)
{
    if (MsgBox(QStringLiteral("Please turn the printer off, then back on, then click OK to proceed with the %1 "
                              "erasing procedure.")
                   .arg(what),
               MsgButtons::OKCancel, MsgIcon::Information) != platform::vbOK)
        return;
    (void)connection.WriteByteSeq(command);
    if (connection.CancelPrint())
        connection.ResetCancelPrint();
    else
        MsgBox(QStringLiteral("Please wait for the presenter to spin, then click OK."));
}

} // namespace

QString BaseType(const QString& typeKey) { return typeKey.startsWith(QStringLiteral("l_")) ? typeKey.mid(2) : typeKey; }

QList<platform::FileDialogFilter> FiltersFor(const QString& typeKey)
{
    const QString type = BaseType(typeKey);
    const platform::FileDialogFilter all{QStringLiteral("All Files"), QStringLiteral("*.*")};
    if (type == QStringLiteral("firmware"))
        return {{QStringLiteral("Firmware Files"), QStringLiteral("*.hex;*.bin;*.pac")}, all};
    if (type == QStringLiteral("fonts"))
        return {{QStringLiteral("Font Files"), QStringLiteral("*.hvf")}, all};
    if (type == QStringLiteral("logotype"))
        return {{QStringLiteral("Logotype Files"), QStringLiteral("*.logo;*.prn;*.hvl")}};
    return {{QStringLiteral("Raw Data Files"), QStringLiteral("*.*")}};
}

void RunPrinterFunction(clsCommuncation& connection, XmlStatusReader& reader, int32_t family, const QString& typeKey)
{
    const QString type = BaseType(typeKey);
    if (type == QStringLiteral("fonts")) {
        Erase(connection, QStringLiteral("font"), {0x1B, 0x26, 0x43});
    } else if (type == QStringLiteral("logotype")) {
        Erase(connection, QStringLiteral("logotype"), {0x1B, 0x26, 0x4C});
    } else if (type == QStringLiteral("firmware")) {
        if (family == 11)
            (void)reader.DoXMLConfigPage(false, false, false, QString(), QString(), 0);
        else
            (void)connection.WriteByteSeq({0x1B, 0x50, 0x00});
        connection.ResetCancelPrint();
    }
}

QString SelectOpenFile(const QString& typeKey)
{
    platform::FileDialogRequest request;
    request.filters = FiltersFor(typeKey);
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(request);
    return answer.accepted ? answer.fileName : QString();
}

QString SelectSaveFile(clsSettings& settings)
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    const QString last =
        settings.objSaverLoader->GS(kLastSaveDownload, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
    // The setting holds the file chosen last; the dialog starts in its folder.
    const QFileInfo lastInfo(last);
    request.initialFolder = lastInfo.isDir() || last.isEmpty() ? last : lastInfo.absolutePath();
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return QString();
    settings.objSaverLoader->SS(kLastSaveDownload, answer.fileName);
    return answer.fileName;
}

bool DoSaveFile(const clsSingleStoredFileByt& file, const QString& path)
{
    const int32_t error = mdlFileFunctions::WriteWholeFile(path, file.GetData());
    if (error == 0)
        return true;
    MsgBox(QStringLiteral("There was an error saving the file: ") + platform::SystemErrorText(error) +
               QStringLiteral(" Save aborted."),
           MsgButtons::OK, MsgIcon::Critical);
    return false;
}

} // namespace KioskPrinterFunctions
