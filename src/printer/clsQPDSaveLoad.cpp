#include "clsQPDSaveLoad.h"

#include "core/BinaryToScript.h"
#include "core/FileFunctions.h"
#include "core/PickFromList.h"
#include "core/RaisedError.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsBytCompressor.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"
#include "printer/PrinterDescriptionFile.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// A file this short cannot hold the signature and the version after it.
constexpr qsizetype kShortestDescription = 5;
constexpr qsizetype kVersionEnd = 7;
constexpr int32_t kNewestVersion = 3;

struct SlipKind {
    QString title;
    // The word of the "no slips" message.
    QString noun;
    const QList<TestSlipEntry>* slips;
    // Only graphic and grey slips are ever held compressed.
    bool mayBeCompressed;
};

QString Aborted(const QString& text) { return text + QStringLiteral(" Import aborted."); }

} // namespace

void clsQPDSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    if (!(bit & CapabilityImport))
        return;
    AddRegistration(collection, bit, QStringLiteral("Quorvel Printer Description"), QStringLiteral("*.qpd"),
                    QStringLiteral("QPDFile"));
}

QByteArray clsQPDSaveLoad::SlipData(const TestSlipEntry& slip, bool stored, bool& bolFailed)
{
    bolFailed = false;
    if (stored)
        return slip.Data;
    int32_t code = Z_OK;
    const QString plain = clsBytCompressor().strEasyDecompress(platform::FromCp1252(slip.Data), code);
    if (code != Z_OK) {
        bolFailed = true;
        return {};
    }
    return platform::ToCp1252(plain);
}

int32_t clsQPDSaveLoad::ImportFile(SaveLoadForm& frmEditForm)
{
    const QString file = frmEditForm.ExportName();
    QByteArray bytes;
    QString failure;
    if (const int32_t readError =
            mdlFileFunctions::ReadWholeFile(file, PrinterDescriptionFile::LargestFile, bytes, failure);
        readError != platform::ERROR_SUCCESS) {
        SetError(readError, failure);
        return SaveLoadFailedWithError;
    }
    if (bytes.size() <= kShortestDescription || !bytes.startsWith(PrinterDescriptionFile::Magic)) {
        platform::MsgBox(QStringLiteral("The printer description file ") + file +
                         Aborted(QStringLiteral(" doesn't seem to be a Quorvel Printer Description File.")));
        return SaveLoadCancelled;
    }
    if (bytes.size() < kVersionEnd) {
        SetError(RuntimeError::InputPastEndOfFile, QStringLiteral("Input past end of file"));
        return SaveLoadFailedWithError;
    }
    if (qFromLittleEndian<int32_t>(bytes.constData() + 3) > kNewestVersion) {
        platform::MsgBox(QStringLiteral("The printer description file ") + file +
                         Aborted(QStringLiteral(" is designed for a newer version of the Quorvel application.")));
        return SaveLoadCancelled;
    }
    PrinterDescriptionRecord record;
    if (PrinterDescriptionFile::ParsePrinterDescription(bytes, record) != PrinterDescriptionFile::DescriptionLoaded) {
        SetError(RuntimeError::InputPastEndOfFile, QStringLiteral("Input past end of file"));
        return SaveLoadFailedWithError;
    }

    QList<SlipKind> kinds;
    if (record.CanSelfTest)
        kinds.append({QStringLiteral("Self Test Pages"), QStringLiteral("self test"), &record.SelfTestSlips, false});
    if (record.CanGraphicTest)
        kinds.append(
            {QStringLiteral("Graphic Test Pages"), QStringLiteral("graphic test"), &record.GraphicTestSlips, true});
    if (record.CanGreyTest)
        kinds.append({QStringLiteral("Grey Test Pages"), QStringLiteral("grey test"), &record.GreyTestSlips, true});
    if (kinds.isEmpty()) {
        platform::MsgBox(
            Aborted(QStringLiteral("The printer description file you selected has no slips that can be imported.")));
        return SaveLoadCancelled;
    }

    int32_t kindIndex = 0;
    if (kinds.size() > 1) {
        mdlGeneral::PickListRequest request;
        for (const SlipKind& kind : kinds)
            request.Items.append(kind.title);
        request.Caption = QStringLiteral("Select Type of Slip");
        request.Prompt = QStringLiteral("Select the type of slip you would like to import from this QPD file.");
        request.ShowCancel = true;
        kindIndex = mdlGeneral::PickFromList(request);
        if (kindIndex < 0 || kindIndex >= kinds.size())
            return SaveLoadCancelled;
    }
    const SlipKind& kind = kinds[kindIndex];
    if (kind.slips->isEmpty() || kind.slips->first().Name.isEmpty()) {
        platform::MsgBox(Aborted(QStringLiteral("There are no %1 pages to import.").arg(kind.noun)));
        return SaveLoadCancelled;
    }

    mdlGeneral::PickListRequest request;
    for (const TestSlipEntry& slip : *kind.slips)
        request.Items.append(slip.Name);
    request.Caption = QStringLiteral("Select Slip to Import");
    request.Prompt = QStringLiteral("Select the slip you would like to import.");
    request.ShowCancel = true;
    const int32_t slipIndex = mdlGeneral::PickFromList(request);
    if (slipIndex < 0 || slipIndex >= kind.slips->size())
        return SaveLoadCancelled;
    const TestSlipEntry& slip = (*kind.slips)[slipIndex];

    bool failed = false;
    const QByteArray data = SlipData(slip, !(kind.mayBeCompressed && record.TestSlipsAreCompressed), failed);
    if (failed) {
        platform::MsgBox(QStringLiteral("Import failed due to compression system error."));
        return SaveLoadCancelled;
    }
    const QString text = platform::FromCp1252(
        BinaryToScript::KioskPrinterBinaryToQuorvel(data, static_cast<int32_t>(data.size()), false));
    frmEditForm.SetTxtEdit(text);
    const QString name = mdlFileFunctions::RemovePath(file);
    m_resultMessage =
        text.isEmpty()
            ? QStringLiteral("The test slip '%1' from %2 was imported, but no data resulted.").arg(slip.Name, name)
            : QStringLiteral("The test slip '%1' from %2 was successfully imported. %3 bytes imported.")
                  .arg(slip.Name, name, GroupedNumber(data.size()));
    m_resultMessage += QStringLiteral("\r\n");
    return SaveLoadDone;
}
