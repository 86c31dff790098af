#include "accessory/frmManageREOObjects.h"

#include "accessory/AccessoryResults.h"
#include "accessory/AccessoryWindow.h"
#include "accessory/PragmaLines.h"
#include "accessory/clsPragmaData.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

frmManageREOObjects::frmManageREOObjects(QWidget* parent)
    : QDialog(parent),
      fraCreateNewFrame(new QGroupBox(QStringLiteral("Fill This In"))),
      cmbEntries(new QComboBox),
      txtSourceFolder(new QLineEdit),
      cmdGoto(new QPushButton(QStringLiteral("..."))),
      lstObject(new QTreeWidget),
      txtNewFileName(new QLineEdit),
      cmdOK(new QPushButton(QStringLiteral("OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Fill This In"));
    txtNewFileName->setObjectName(QStringLiteral("txtNewFileName"));
    txtSourceFolder->setReadOnly(true);
    cmdGoto->setToolTip(QStringLiteral("Open the storage folder"));
    lstObject->setRootIsDecorated(false);
    lstObject->setHeaderLabels({QStringLiteral("Button Name"), QStringLiteral("File Name")});
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtSourceFolder, 1);
    folderRow->addWidget(cmdGoto);
    auto* form = new QFormLayout(fraCreateNewFrame);
    form->addRow(QStringLiteral("Object Category:"), cmbEntries);
    form->addRow(QStringLiteral("Storage Folder:"), folderRow);
    form->addRow(lstObject);
    form->addRow(QStringLiteral("Filename:"), txtNewFileName);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    cmdOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraCreateNewFrame);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmManageREOObjects::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Opened as a location, never through a command line.
    connect(cmdGoto, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(txtSourceFolder->text())); });
    connect(lstObject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            txtNewFileName->setText(item->text(1));
    });
}

void frmManageREOObjects::SetREOManager(clsREOManager& manager)
{
    m_manager = &manager;
    cmbEntries->clear();
    for (const auto& entry : manager.RegisteredObjects())
        cmbEntries->addItem(entry->strGroupKey());
}

void frmManageREOObjects::SetDefaultType(clsREOManagerEntry& entry)
{
    m_entry = &entry;
    cmbEntries->setCurrentText(entry.strGroupKey());
    txtSourceFolder->setText(entry.strStoragePath());
    lstObject->clear();
    for (const auto& [key, object] : entry.objCollectionOfObjects) {
        const QString path = object->EditForm()->Filename();
        auto* row = new QTreeWidgetItem(
            lstObject, {object->PragmaData()->GetPragmaDataLogical(clsPragmaData::Name, true).toString(),
                        path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)});
        row->setData(0, Qt::UserRole, key);
    }
    lstObject->resizeColumnToContents(0);
    lstObject->resizeColumnToContents(1);
}

void frmManageREOObjects::ConfigureFor(int32_t mode)
{
    m_mode = mode;
    if (mode == 0 || mode == 1)
        cmbEntries->setEnabled(mode == 1);
}

QString frmManageREOObjects::CompletedName() const
{
    const QString typed = txtNewFileName->text();
    return typed.endsWith(QStringLiteral(".qvc"), Qt::CaseInsensitive) ? typed : typed + QStringLiteral(".qvc");
}

int32_t frmManageREOObjects::Go(AccessoryWindow& window)
{
    txtNewFileName->clear();
    txtNewFileName->setFocus();
    if (exec() != QDialog::Accepted)
        return AccessoryResult::Canceled;
    window.SetFilename(m_entry->strStoragePath() + QLatin1Char('/') + CompletedName());
    return 0;
}

void frmManageREOObjects::cmdOK_Click()
{
    const clsREOObject& words = *m_entry->objReferenceREOObject;
    const QString typed = txtNewFileName->text();
    if (!PragmaLines::IsValidFileName(typed)) {
        platform::MsgBox(typed.isEmpty()
                             ? QStringLiteral("Please type in a name for the new ") +
                                   words.GetVerb(clsREOObject::VerbSingularLower) +
                                   QStringLiteral(" in the Filename field. The name must be a valid filename.")
                             : QStringLiteral("The name you entered in the Filename field is not valid. It must not "
                                              "contain any paths or drive letters."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("Invalid Filename"));
        txtNewFileName->setFocus();
        return;
    }
    const QString path = m_entry->strStoragePath() + QLatin1Char('/') + CompletedName();
    bool loaded = false;
    for (const auto& [key, object] : m_entry->objCollectionOfObjects)
        loaded = loaded || object->EditForm()->Filename() == path;
    if (!loaded) {
        accept();
        return;
    }
    const QString w5 = words.GetVerb(clsREOObject::VerbSingularLower);
    const QString w7 = words.GetVerb(clsREOObject::VerbNounLower);
    const int answer = platform::MsgBox(
        QStringLiteral("The file name you selected (") + typed + QStringLiteral(") is already a loaded ") + w5 +
            QStringLiteral(". Quorvel cannot create a new ") + w7 +
            QStringLiteral(" if the file name is the same as an existing ") + w7 +
            QStringLiteral(" that is already loaded in memory.\r\n\r\nWould you like to unload and permanently delete "
                           "the existing ") +
            w7 + QStringLiteral(" and add this one instead?"),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::None,
        QStringLiteral("Selected Filename is Already a Loaded ") + words.GetVerb(clsREOObject::VerbTitleNoun));
    if (answer != platform::vbYes)
        return;
    // The new script may not take a file that a live accessory still holds.
    if (const int32_t code = m_manager->DeleteByFileName(path); code != 0) {
        platform::MsgBox(QStringLiteral("There was an error deleting the specified ") + w7 +
                         QStringLiteral(" . The internal error was number ") + QString::number(code) +
                         QStringLiteral("."));
        return;
    }
    accept();
}
