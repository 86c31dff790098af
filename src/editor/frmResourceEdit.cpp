#include "frmResourceEdit.h"
#include "documents/DocumentBounds.h"

#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace {

constexpr int kMaxFieldLength = 1024;
constexpr int kMaxCommandLength = 1000;
const QString kLastOpenResource = QStringLiteral("LastOpenResource");

} // namespace

frmResourceEdit::frmResourceEdit(QWidget* parent)
    : QDialog(parent),
      lblResName(new QLabel(QStringLiteral("Resource Name:"))),
      txtResName(new QLineEdit),
      lblResDesc(new QLabel(QStringLiteral("Resource Description:"))),
      txtResDesc(new QPlainTextEdit),
      Label1(new QLabel(QStringLiteral("Resource Source File:"))),
      txtFileName(new QLineEdit),
      cmdSelectFile(new QPushButton(QStringLiteral("Select File"))),
      Label2(new QLabel(QStringLiteral("Activation Command (Optional):"))),
      txtActivationCommand(new QLineEdit),
      cmdOK(new QPushButton(QStringLiteral("&OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      m_record(std::make_shared<clsSingleStoredFileByt>())
{
    setWindowTitle(QStringLiteral("Add or Edit Resource"));
    txtResName->setMaxLength(kMaxFieldLength);
    txtFileName->setMaxLength(kMaxFieldLength);
    txtFileName->setReadOnly(true);
    txtActivationCommand->setMaxLength(kMaxCommandLength);
    txtResDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResDesc->setTabChangesFocus(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblResName, 0, 0, 1, 2);
    layout->addWidget(txtResName, 1, 0, 1, 2);
    layout->addWidget(lblResDesc, 2, 0, 1, 2);
    layout->addWidget(txtResDesc, 3, 0, 1, 2);
    layout->addWidget(Label1, 4, 0, 1, 2);
    layout->addWidget(txtFileName, 5, 0);
    layout->addWidget(cmdSelectFile, 5, 1);
    layout->addWidget(Label2, 6, 0, 1, 2);
    layout->addWidget(txtActivationCommand, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 8, 0, 1, 2);
    setTabOrder(txtResName, txtResDesc);
    setTabOrder(txtResDesc, txtFileName);
    setTabOrder(txtFileName, cmdSelectFile);
    setTabOrder(cmdSelectFile, txtActivationCommand);
    setTabOrder(txtActivationCommand, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    cmdOK->setDefault(true);

    connect(txtResName, &QLineEdit::textChanged, this, [this](const QString& text) { m_record->SetName(text); });
    connect(txtResDesc, &QPlainTextEdit::textChanged, this, &frmResourceEdit::txtResDesc_Change);
    connect(txtActivationCommand, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_record->SetGeneralByteArrayAsString(text); });
    connect(cmdSelectFile, &QPushButton::clicked, this, &frmResourceEdit::cmdSelectFile_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmResourceEdit::cmdOK_Click);
    // Every other way out, the close box included, is Cancel.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmResourceEdit::~frmResourceEdit() = default;

std::shared_ptr<clsSingleStoredFileByt> frmResourceEdit::AddResource(bool& cancel)
{
    m_loaded = false;
    m_record = std::make_shared<clsSingleStoredFileByt>();
    Fill();
    setWindowTitle(QStringLiteral("Add Resource"));
    cmdSelectFile_Click();
    if (!m_loaded || exec() != QDialog::Accepted) {
        cancel = true;
        return nullptr;
    }
    return std::exchange(m_record, std::make_shared<clsSingleStoredFileByt>());
}

std::shared_ptr<clsSingleStoredFileByt> frmResourceEdit::EditResource(std::shared_ptr<clsSingleStoredFileByt> record,
                                                                      bool& cancel)
{
    setWindowTitle(QStringLiteral("Edit Resource"));
    m_record = std::move(record);
    Fill();
    m_loaded = true;
    if (exec() != QDialog::Accepted)
        cancel = true;
    return std::exchange(m_record, std::make_shared<clsSingleStoredFileByt>());
}

void frmResourceEdit::Fill()
{
    // Read every field before showing any: showing one writes it back.
    const QString command = m_record->GeneralByteArrayAsString();
    const QString description = m_record->Description();
    const QString name = m_record->Name();
    const QString original = m_record->OriginalFileName();
    txtActivationCommand->setText(command);
    txtResDesc->setPlainText(description);
    txtResName->setText(name);
    txtFileName->setText(original);
}

void frmResourceEdit::txtResDesc_Change()
{
    const QString text = txtResDesc->toPlainText();
    if (text.size() > kMaxFieldLength) {
        txtResDesc->setPlainText(text.left(kMaxFieldLength));
        return;
    }
    m_record->SetDescription(text);
}

void frmResourceEdit::cmdSelectFile_Click()
{
    clsSettingsSaverLoader& store = *Globals()->objSettings->objSaverLoader;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Open;
    request.title = QStringLiteral("Select File to Load Into Resource");
    request.filters = {{QStringLiteral("All Files"), QStringLiteral("*.*")}};
    request.initialFolder = store.GS(kLastOpenResource, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(request);
    if (!answer.accepted)
        return;
    store.SS(kLastOpenResource, answer.fileName);
    // A file that is gone, unreadable or empty gives the resource no data.
    int32_t size = -1;
    const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(answer.fileName, kLargestStoredFileBytes, size,
                                                                    false, mdlFileFunctions::kLoadBlockSize);
    if (bytes.isEmpty())
        return;
    m_record->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    m_record->SetUncompressedData(bytes);
    const QString name = mdlFileFunctions::RemovePath(answer.fileName);
    m_record->SetOriginalFileName(name);
    txtFileName->setText(name);
    m_loaded = true;
}

void frmResourceEdit::cmdOK_Click()
{
    if (!m_loaded) {
        platform::MsgBox(QStringLiteral("The selection of a file is required to create a resource. Select a file, or "
                                        "click cancel to abort."));
        return;
    }
    if (txtResName->text().isEmpty())
        txtResName->setText(m_record->OriginalFileName());
    m_record->SetIsDefined(true);
    accept();
}
