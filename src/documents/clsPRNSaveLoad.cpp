#include "clsPRNSaveLoad.h"

#include "core/BinaryToScript.h"
#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "documents/SaveLoadForm.h"
#include "documents/SaveLoadScripts.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/CodePage1252.h"

#include <QElapsedTimer>

namespace {
constexpr int32_t kLineWidth = 70;
// SimpleInToFile's answer for a file too large to report its size.
constexpr int32_t kLargerThan2GB = int32_t(0xFFFFFF00);
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void clsPRNSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    const QString binary = QStringLiteral("Binary PRN File");
    const QString prn = QStringLiteral("PRNFile");
    if (bit & CapabilityImport) {
        AddRegistration(collection, bit, binary, QStringLiteral("*.prn"), prn);
        AddRegistration(collection, bit, QStringLiteral("RQL Binary File"), QStringLiteral("*.prn"),
                        QStringLiteral("RQLFile"));
        AddRegistration(collection, bit, binary, QStringLiteral("*.*"), prn);
    }
    if (bit & CapabilityExport) {
        AddRegistration(collection, bit, binary, QStringLiteral("*.prn"), prn);
        AddRegistration(collection, bit, QStringLiteral("KDS Label File"), QStringLiteral("*.kds"), prn);
        AddRegistration(collection, bit, QStringLiteral("MVRA Label File"), QStringLiteral("*.lbl"), prn);
        AddRegistration(collection, bit, QStringLiteral("Text File"), QStringLiteral("*.txt"), prn);
    }
}

QString clsPRNSaveLoad::ImportedText(const QByteArray& bytes, const QString& formatId)
{
    const int32_t count = int32_t(bytes.size());
    if (formatId.isEmpty() || formatId == QLatin1String("PRNFile"))
        return platform::FromCp1252(*BinaryToScript::BinaryToQuorvelSEQ(bytes, count, kLineWidth));
    if (formatId == QLatin1String("RQLFile"))
        return platform::FromCp1252(BinaryToScript::KioskPrinterBinaryToQuorvel(bytes, count, false));
    return QString();
}

int32_t clsPRNSaveLoad::ImportFile(SaveLoadForm& frmEditForm)
{
    const QString formatId = Format() ? Format()->strFormatID : QString();
    return ImportWith(frmEditForm, [&](const QByteArray& bytes) { return ImportedText(bytes, formatId); });
}

QString clsPRNSaveLoad::TransferReport(qint64 bytes, const QString& name, double seconds)
{
    if (bytes == 0)
        return QStringLiteral("No data was written to %1.").arg(name) + kCrLf;
    return GroupedNumber(bytes) + QStringLiteral(" byte") + (bytes == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" written to ") + name + QStringLiteral(" in ") +
           mdlGeneral::TransferSpeedText(seconds, double(bytes)) + kCrLf;
}

int32_t clsPRNSaveLoad::ExportFile(SaveLoadForm& frmEditForm)
{
    QElapsedTimer clock;
    clock.start();
    SaveLoadScripts& interpreter = *m_manager->Scripts();
    const QString target = frmEditForm.ExportName();
    const QString name = mdlFileFunctions::RemovePath(target);
    int32_t loops = frmEditForm.chkLoop() == 1 ? clsQuorvelCollection::LoopCount(frmEditForm.txtLoop()) : 1;
    int32_t written = 0;
    const int32_t code = interpreter.SimpleInToFile(frmEditForm.txtEdit(), target, written, loops);
    if (code == kLargerThan2GB) {
        m_resultMessage = QStringLiteral("The file %1 was created successfully, but the size could not be displayed "
                                         "because the file was larger than 2gb.")
                              .arg(name) +
                          kCrLf;
        return SaveLoadDone;
    }
    int32_t result = SaveLoadDone;
    if (code == 0) {
        m_resultMessage = QStringLiteral("Export operation complete. ");
    } else if (code == SaveLoadScripts::Cancelled) {
        m_resultMessage = QStringLiteral("Operation canceled. ");
        result = SaveLoadCancelled;
    } else {
        const int32_t location = interpreter.ShowLastError(frmEditForm);
        m_resultMessage = QStringLiteral("An error occurred. ") + interpreter.ErrorString(code) +
                          QStringLiteral(" at ") + QString::number(location) + QStringLiteral(". ");
        result = SaveLoadNotThisFormat;
    }
    m_resultMessage += TransferReport(written, name, double(clock.nsecsElapsed()) / 1e9);
    return result;
}
