#include "editor/frmUtilibarButtonSetup.h"

#include "accessory/AccessoryResults.h"
#include "accessory/clsREOObject.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "documents/DocumentResources.h"
#include "editor/frmEdit.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

constexpr int kPictureBox = 48;

QLabel* WrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmUtilibarButtonSetup::frmUtilibarButtonSetup(QWidget* parent)
    : QDialog(parent),
      fraSetup(new QGroupBox(QStringLiteral("Utilibar Button Configuration"))),
      lblButtonName(new QLabel(QStringLiteral("Button Name:"))),
      txtName(new QLineEdit),
      cmdDefault(new QPushButton(QStringLiteral("Default"))),
      lblIcon(new QLabel(QStringLiteral("Icon:"))),
      picIcon(new QLabel),
      lblNoIcon(WrappedLabel(QStringLiteral("This button has no icon."))),
      lblIconDynamic(WrappedLabel(QStringLiteral("This interface can't edit this script's Icon. "))),
      lblBadIcon(WrappedLabel(QStringLiteral("The picture for this icon is invalid."))),
      cmdSelectIcon(new QPushButton(QStringLiteral("Select Icon.."))),
      cmdRemoveIcon(new QPushButton(QStringLiteral("Clear Icon"))),
      cmdOK(new QPushButton(QStringLiteral("OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Setup Utilibar Button"));
    txtName->setObjectName(QStringLiteral("txtName"));
    picIcon->setFixedSize(kPictureBox, kPictureBox);
    picIcon->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout(fraSetup);
    grid->addWidget(lblButtonName, 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(cmdDefault, 0, 2);
    grid->addWidget(lblIcon, 1, 0);
    grid->addWidget(picIcon, 1, 1, Qt::AlignLeft);
    for (QLabel* label : {lblNoIcon, lblIconDynamic, lblBadIcon})
        grid->addWidget(label, 2, 1);
    auto* iconButtons = new QVBoxLayout;
    iconButtons->addWidget(cmdSelectIcon);
    iconButtons->addWidget(cmdRemoveIcon);
    grid->addLayout(iconButtons, 1, 2, 2, 1);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraSetup);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        CommitName();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(txtName, &QLineEdit::editingFinished, this, &frmUtilibarButtonSetup::CommitName);
    connect(cmdDefault, &QPushButton::clicked, this, &frmUtilibarButtonSetup::cmdDefault_Click);
    connect(cmdSelectIcon, &QPushButton::clicked, this, &frmUtilibarButtonSetup::cmdSelectIcon_Click);
    connect(cmdRemoveIcon, &QPushButton::clicked, this, &frmUtilibarButtonSetup::cmdRemoveIcon_Click);
}

int32_t frmUtilibarButtonSetup::Go(frmEdit& editor)
{
    const std::shared_ptr<clsREOObject> accessory = editor.REO_Object();
    if (!accessory)
        return AccessoryResult::InternalError;
    m_editor = &editor;
    m_script = std::make_unique<ButtonSetupScript>(editor.Text(), editor.FileNamePart(), *editor.StoredFilesByt,
                                                   editor.PragmaObject());
    const QString title = accessory->GetVerb(clsREOObject::VerbTitleNoun);
    setWindowTitle(QStringLiteral("Setup ") + title);
    fraSetup->setTitle(title + QStringLiteral(" Configuration"));
    lblButtonName->setText(accessory->GetVerb(clsREOObject::VerbTitleWord) + QStringLiteral(" Name:"));
    for (QWidget* control : std::initializer_list<QWidget*>{lblIcon, picIcon, cmdSelectIcon, cmdRemoveIcon})
        control->setVisible(accessory->UsesIcons());
    ShowName();
    ShowIcon();
    const QString before = editor.Text();
    const int32_t result = exec() == QDialog::Accepted ? 0 : int32_t(AccessoryResult::Canceled);
    // Cancel leaves the script as it was.
    if (result == 0) {
        DocumentResources resources = editor.Resources();
        if (!m_script->StoreIcon(resources))
            platform::MsgBox(QStringLiteral("Quorvel could not add the icon to the collection of the current form. "
                                            "This is almost always caused by an internal Quorvel problem. Please "
                                            "contact Norvale."));
        if (m_script->Script() != before)
            editor.SetText(m_script->Script());
    }
    m_script.reset();
    m_editor = nullptr;
    return result;
}

void frmUtilibarButtonSetup::ShowName()
{
    const PragmaTextLocation& name = m_script->Name();
    QFont font = txtName->font();
    if (name.bolNoEnd || name.bolTooComplex) {
        txtName->setText(name.bolNoEnd ? QStringLiteral("(The PRAGMA NAME command does not have a ENDPRAGMA)")
                                       : QStringLiteral("(The PRAGMA NAME data is too complex for this interface)"));
        txtName->setEnabled(false);
        font.setItalic(true);
    } else {
        txtName->setText(name.strText);
        txtName->setEnabled(true);
        font.setItalic(false);
    }
    txtName->setFont(font);
}

void frmUtilibarButtonSetup::ShowIcon()
{
    picIcon->clear();
    for (QLabel* label : {lblNoIcon, lblIconDynamic, lblBadIcon})
        label->hide();
    if (!m_editor->REO_Object()->UsesIcons())
        return;
    const PragmaIconLocation& icon = m_script->Icon();
    if (!icon.bolFound && !icon.bolInvalid)
        lblNoIcon->show();
    else if (icon.bolInvalid)
        lblBadIcon->show();
    else if (icon.bolTooComplex)
        lblIconDynamic->show();
    else
        picIcon->setPixmap(QPixmap::fromImage(
            m_script->Picture().value<QImage>().scaled(kPictureBox, kPictureBox, Qt::KeepAspectRatio)));
}

void frmUtilibarButtonSetup::CommitName()
{
    if (!m_script || !txtName->isEnabled() || txtName->text() == m_script->Name().strText)
        return;
    m_script->SetName(txtName->text());
    ShowName();
}

void frmUtilibarButtonSetup::cmdDefault_Click()
{
    m_script->SetName(QString());
    ShowName();
}

void frmUtilibarButtonSetup::cmdSelectIcon_Click()
{
    clsSettingsSaverLoader& store = *Globals()->objSettings->objSaverLoader;
    const QString key = QStringLiteral("LastOpenIcon");
    for (;;) {
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Open Icon File");
        request.filters = {{QStringLiteral("Icon and Bitmap files"), QStringLiteral("*.bmp;*.ico")}};
        const QString last = store.GS(key);
        request.initialFolder = last.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                               : QFileInfo(last).path();
        const platform::FileDialogAnswer answer = platform::GetOpenFileName(request);
        if (!answer.accepted || answer.fileName.isEmpty())
            return;
        store.SS(key, answer.fileName);
        QString errorText;
        switch (m_script->ChooseIcon(answer.fileName, errorText)) {
        case ButtonSetupScript::IconChoice::Unreadable:
            platform::MsgBox(QStringLiteral("Quorvel could not load the icon file you selected. The error was '") +
                             errorText + QStringLiteral("'."));
            return;
        case ButtonSetupScript::IconChoice::NoPicture:
            platform::MsgBox(QStringLiteral("Quorvel could use the file you selected as an icon because no picture "
                                            "could be found in the file. Please make sure you are selecting a bitmap "
                                            "or icon file."));
            continue;
        case ButtonSetupScript::IconChoice::Chosen:
            ShowIcon();
            return;
        }
    }
}

void frmUtilibarButtonSetup::cmdRemoveIcon_Click()
{
    m_script->ClearIcon();
    ShowIcon();
}
