#include "editor/frmUtilibarButtonSetup.h"

#include "accessory/AccessoryPicture.h"
#include "accessory/AccessoryResults.h"
#include "accessory/clsREOObject.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFile>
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

const QString kNameWord = QStringLiteral("NAME");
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
    m_script = editor.Text();
    m_defaultName = editor.FileNamePart();
    m_newIcon.clear();
    m_newIconFile.clear();
    m_name = PragmaLines::ReadTextLine(m_script, kNameWord, m_defaultName);
    ReadIcon();
    m_initialResource = m_icon.strResourceName;
    const QString title = accessory->GetVerb(clsREOObject::VerbTitleNoun);
    setWindowTitle(QStringLiteral("Setup ") + title);
    fraSetup->setTitle(title + QStringLiteral(" Configuration"));
    lblButtonName->setText(accessory->GetVerb(clsREOObject::VerbTitleWord) + QStringLiteral(" Name:"));
    for (QWidget* control : std::initializer_list<QWidget*>{lblIcon, picIcon, cmdSelectIcon, cmdRemoveIcon})
        control->setVisible(accessory->UsesIcons());
    ShowName();
    ShowIcon();
    const QString before = m_script;
    const int32_t result = exec() == QDialog::Accepted ? 0 : int32_t(AccessoryResult::Canceled);
    // Cancel leaves the script as it was.
    if (result == 0) {
        ApplyIcon();
        if (m_script != before)
            editor.SetText(m_script);
    }
    m_editor = nullptr;
    return result;
}

// Shows the dialog for an accessory's script window: 0 after OK, 4097 otherwise.
int32_t Go(frmEdit& editor);
void frmUtilibarButtonSetup::ReadIcon()
{
    m_icon = PragmaLines::ReadIconLine(m_script);
    m_picture = QImage();
    if (!m_icon.bolFound || m_icon.bolTooComplex)
        return;
    if (!m_newIconFile.isEmpty() && m_icon.strResourceName == QFileInfo(m_newIconFile).fileName()) {
        m_picture = AccessoryPicture(m_newIcon).value<QImage>();
        return;
    }
    clsStoredFilesByt& files = *m_editor->StoredFilesByt;
    if (!files.SelectFirstOccuranceByName(m_icon.strResourceName) || !files.WorkingObject()) {
        m_icon.bolTooComplex = true;
        return;
    }
    m_picture = AccessoryPicture(files.WorkingObject()->UncompressedData()).value<QImage>();
    m_icon.bolInvalid = m_picture.isNull();
}

void frmUtilibarButtonSetup::ShowName()
{
    QFont font = txtName->font();
    if (m_name.bolNoEnd || m_name.bolTooComplex) {
        txtName->setText(m_name.bolNoEnd ? QStringLiteral("(The PRAGMA NAME command does not have a ENDPRAGMA)")
                                         : QStringLiteral("(The PRAGMA NAME data is too complex for this interface)"));
        txtName->setEnabled(false);
        font.setItalic(true);
    } else {
        txtName->setText(m_name.strText);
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
    if (!m_icon.bolFound && !m_icon.bolInvalid)
        lblNoIcon->show();
    else if (m_icon.bolInvalid)
        lblBadIcon->show();
    else if (m_icon.bolTooComplex)
        lblIconDynamic->show();
    else
        picIcon->setPixmap(QPixmap::fromImage(m_picture.scaled(kPictureBox, kPictureBox, Qt::KeepAspectRatio)));
}

void frmUtilibarButtonSetup::CommitName()
{
    if (!txtName->isEnabled() || txtName->text() == m_name.strText)
        return;
    m_script = PragmaLines::WriteTextLine(m_script, m_name, txtName->text(), kNameWord);
    m_name = PragmaLines::ReadTextLine(m_script, kNameWord, m_defaultName);
    ReadIcon();
    ShowName();
}

void frmUtilibarButtonSetup::cmdDefault_Click()
{
    m_script = PragmaLines::WriteTextLine(m_script, m_name, QString(), kNameWord);
    m_name = PragmaLines::ReadTextLine(m_script, kNameWord, m_defaultName);
    ReadIcon();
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
        QFile file(answer.fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            platform::MsgBox(QStringLiteral("Quorvel could not load the icon file you selected. The error was '") +
                             file.errorString() + QStringLiteral("'."));
            return;
        }
        const QByteArray bytes = file.readAll();
        if (AccessoryPicture(bytes).isNull()) {
            platform::MsgBox(QStringLiteral("Quorvel could use the file you selected as an icon because no picture "
                                            "could be found in the file. Please make sure you are selecting a bitmap "
                                            "or icon file."));
            continue;
        }
        m_newIcon = bytes;
        m_newIconFile = answer.fileName;
        m_script = PragmaLines::WriteIconLine(m_script, m_icon, QFileInfo(answer.fileName).fileName());
        m_name = PragmaLines::ReadTextLine(m_script, kNameWord, m_defaultName);
        ReadIcon();
        ShowIcon();
        return;
    }
}

void frmUtilibarButtonSetup::cmdRemoveIcon_Click()
{
    m_newIcon.clear();
    m_newIconFile.clear();
    m_script = PragmaLines::WriteIconLine(m_script, m_icon, QString());
    m_name = PragmaLines::ReadTextLine(m_script, kNameWord, m_defaultName);
    ReadIcon();
    ShowIcon();
}

void frmUtilibarButtonSetup::ApplyIcon()
{
    clsStoredFilesByt& files = *m_editor->StoredFilesByt;
    if (!m_newIcon.isEmpty()) {
        QString name = QFileInfo(m_newIconFile).fileName();
        QString personalKey;
        const int32_t added =
            m_editor->Resources().EasyAddResourceByDataByt(m_newIcon, name, m_newIconFile, personalKey);
        if (added != 0 && added != 1) {
            platform::MsgBox(QStringLiteral("Quorvel could not add the icon to the collection of the current form. "
                                            "This is almost always caused by an internal Quorvel problem. Please "
                                            "contact Norvale."));
            m_script = PragmaLines::WriteIconLine(m_script, PragmaLines::ReadIconLine(m_script), QString());
        } else {
            // The name the resource got, made unique or that of equal data.
            m_script = PragmaLines::WriteIconLine(m_script, PragmaLines::ReadIconLine(m_script), name);
        }
    }
    // The icon's old resource goes only when nothing in the script still uses it.
    const QString old = m_initialResource;
    if (old.isEmpty() || PragmaLines::RefersToResource(m_script, old))
        return;
    if (files.SelectFirstOccuranceByName(old) && files.WorkingObject())
        files.DestroyPersonalKey(files.WorkingObject()->PersonalKey());
}
