// The upload window's commands on the selected entry that send nothing of it:
// Info, View (logotype preview or the printer's firmware), Insert into the
// active script, and the housekeeping button.

#include "frmUploadFile.h"
#include "maintenance/upload/UploadKinds.h"

#include "CurrentFirmware.h"
#include "PrinterHousekeeping.h"
#include "UploadFileReport.h"
#include "UploadScriptInsertion.h"
#include "frmFileInformation.h"

#include "core/FileFunctions.h"
#include "documents/DocumentResources.h"
#include "editor/frmEdit.h"
#include "graphicsui/frmViewLogotype.h"
#include "platform/MessageBox.h"
#include "printer/XmlStatusReader.h"
#include "printer/clsPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
const QString kInsertAsResource = QStringLiteral("Insert as Resource");
const QString kViewLogotype = QStringLiteral("&View Logotype...");
const QString kShowFirmware = QStringLiteral("Show &Current Firmware");
constexpr int32_t kPvsFamily = 11;
} // namespace

void frmUploadFile::ConnectInfoControls()
{
    connect(cmdInformation, &QPushButton::clicked, this, [this] { cmdInformation_Click(); });
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { mnuUploadContext->popup(QCursor::pos()); });
    for (QAction* item : mnuInsert)
        connect(item, &QAction::triggered, this, [this, item] { mnuInsert_Click(item->text()); });
    connect(btnErase, &QPushButton::clicked, this, [this] { btnErase_Click(); });
}

void frmUploadFile::cmdInformation_Click()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("You must select a file get information on."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical);
        return;
    }
    QString failure;
    // "%app%" means the shared data folder here as everywhere, so the report is on the file that is sent.
    const std::optional<QString> report = UploadFileReport::Build(mdlFileFunctions::ExpandAppPath(Tag(item)),
                                                                  item->text(0), cboFileType->currentText(), failure);
    if (!report) {
        platform::MsgBox(failure);
        return;
    }
    frmFileInformation window(this);
    window.txtInfo->setPlainText(*report);
    window.exec();
}

void frmUploadFile::cmdView_Click()
{
    if (cmdView->text() == kViewLogotype)
        PreviewLogotype();
    else if (cmdView->text() == kShowFirmware)
        ShowCurrentFirmware();
}

void frmUploadFile::PreviewLogotype()
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("Please select a logotype to preview."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical);
        return;
    }
    const QString path = mdlFileFunctions::ExpandAppPath(Tag(item));
    int32_t size = -1;
    const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(path, kLargestUploadFileBytes, size, false,
                                                                    mdlFileFunctions::kLoadBlockSize);
    if (bytes.isEmpty()) {
        platform::MsgBox(QLatin1Char('"') + path +
                             QStringLiteral("\" could not be opened or was zero bytes. Please make sure the file is "
                                            "not in use by another program."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    frmViewLogotype::PreviewLogoType(bytes, this);
    bolSkipActivate = true;
}

void frmUploadFile::ShowCurrentFirmware()
{
    const int32_t family = CurrentPrinter()->LegacyInterfaceEnum();
    if (family == kPvsFamily) {
        lblfw->setText(QStringLiteral("Please wait..."));
        lblfw->repaint();
    }
    const CurrentFirmware::Answer answer = CurrentFirmware::Ask(m_host.io, family);
    lblfw->setText(answer.text);
    if (answer.noCommunication)
        platform::MsgBox(QStringLiteral("Quorvel could not communicate with the printer. Please check the "
                                        "communication settings."));
}

void frmUploadFile::mnuInsert_Click(const QString& caption)
{
    const QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("Please select a list item to insert."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical);
        return;
    }
    frmEdit* editor = ActiveEditor ? ActiveEditor() : nullptr;
    if (!editor) {
        platform::MsgBox(QStringLiteral("You must have an edit form active in the main window in order to insert."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return;
    }
    const QString path = mdlFileFunctions::ExpandAppPath(Tag(item));
    if (caption != kInsertAsResource) {
        editor->txtEdit->insertPlainText(UploadScriptInsertion::FileReference(path));
        return;
    }
    int32_t size = -1;
    const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(path, kLargestUploadFileBytes, size, true,
                                                                    mdlFileFunctions::kLoadBlockSize);
    // A missing file, a failed read (the user was told) and a cancelled load insert nothing.
    if (size < 0 || bytes.size() != size)
        return;
    DocumentResources resources = editor->Resources();
    const QString text = UploadScriptInsertion::AddAsResource(resources, bytes, path);
    if (!text.isEmpty())
        editor->txtEdit->insertPlainText(text);
}

void frmUploadFile::btnErase_Click()
{
    PrinterHousekeeping::Run(
        PrinterHousekeeping::ForKind(cboFileType->currentText(), CurrentPrinter()->LegacyInterfaceEnum()), m_host.io,
        *objXMLProc);
}
