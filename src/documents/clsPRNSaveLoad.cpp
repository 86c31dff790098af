#include "clsPRNSaveLoad.h"

#include "core/BinaryToScript.h"
#include "core/FileFunctions.h"
#include "documents/SaveLoadForm.h"
#include "documents/SaveLoadScripts.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/CodePage1252.h"

#include <QElapsedTimer>
#include <QLocale>

namespace {
constexpr int32_t kLineWidth = 70;
// SimpleInToFile's answer for a file too large to report its size.
constexpr int32_t kLargerThan2GB = int32_t(0xFFFFFF00);
const QString kCrLf = QStringLiteral("\r\n");

QString Seconds(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 3);
}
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
    const double rate = double(bytes) / (seconds == 0 ? 1.0 : seconds);
    QString rateText;
    if (rate < 1024)
        rateText = Seconds(rate) + QStringLiteral(" bytes\\sec)");
    else if (rate <= 1048576)
        rateText = Seconds(rate / 1024) + QStringLiteral(" kb\\sec)");
    else
        rateText = Seconds(rate / 1048576) + QStringLiteral(" mb\\sec)");
    return GroupedNumber(bytes) + QStringLiteral(" byte") + (bytes == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" written to ") + name + QStringLiteral(" in ") + Seconds(seconds) +
           QStringLiteral(" seconds. (") + rateText + kCrLf;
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
