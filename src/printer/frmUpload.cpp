#include "printer/frmUpload.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/mdlError.h"
#include "documents/clsStoredFilesByt.h"
#include "platform/MessageBox.h"
#include "printer/KioskPrinterFunctions.h"
#include "printer/KioskUploadList.h"
#include "printer/clsMRXPrinterFileInterface.h"
#include "printer/clsPrinter.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kBeginUpload = QStringLiteral("Begin Upload");
const QString kBeginDownload = QStringLiteral("Begin Download");
const QString kSelectFile = QStringLiteral("Select File...");
const QString kCancel = QStringLiteral("Cancel");
const QString kAddFile = QStringLiteral("&Add File...");
const QString kPrinterRoot = QStringLiteral("printer");

// The tree's images by number (the window's image list).
QIcon TreeImage(int32_t image)
{
    static const QMap<int32_t, QStyle::StandardPixmap> kImages = {
        {1, QStyle::SP_DirClosedIcon},      {2, QStyle::SP_DirOpenIcon},        {3, QStyle::SP_DriveHDIcon},
        {7, QStyle::SP_FileDialogListView}, {8, QStyle::SP_FileDialogInfoView}, {9, QStyle::SP_FileIcon},
        {10, QStyle::SP_ComputerIcon},      {11, QStyle::SP_MessageBoxWarning}, {12, QStyle::SP_DriveCDIcon},
        {13, QStyle::SP_DirHomeIcon},
    };
    return kImages.contains(image) ? QApplication::style()->standardIcon(kImages.value(image)) : QIcon();
}

QString ByteCount(qint64 count) { return QLocale().toString(count) + QStringLiteral(" bytes"); }

// True when an ancestor of the node has the key.
bool NodeIsUnder(const QTreeWidgetItem* node, const QString& key)
{
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        if (frmUpload::Key(up) == key)
            return true;
    return false;
}

} // namespace

frmUpload::frmUpload(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, const QString& printerName,
                     std::unique_ptr<clsMRXPrinterFileInterface> printerFiles, KioskWorkAccount::Owner owner,
                     QWidget* parent)
    : QDialog(parent),
      m_connection(connection),
      m_printer(std::move(printer)),
      m_printerName(printerName),
      objPrinterCom(std::move(printerFiles)),
      objListFiles(std::make_unique<clsStoredFilesByt>()),
      m_account(connection, owner),
      m_upload(connection, *this, [this] { return m_printer ? m_printer->LegacyInterfaceEnum() : 0; }),
      m_procedure(
          connection, m_account, m_upload, objXMLProc,
          {[this] { return m_printer ? m_printer->LegacyInterfaceEnum() : 0; }, [this] { return m_printerName; }})
{
    setWindowTitle(QStringLiteral("Transfer File"));
    BuildControls();
    objXMLProc.objCommObject = &m_connection;
    if (objPrinterCom) {
        objPrinterCom->setCommuncationsObject(&m_connection);
        connect(objPrinterCom.get(), &clsMRXPrinterFileInterface::UploadProgress, this,
                &frmUpload::objPrinterCom_UploadProgress);
    }
    BuildTree();
}

frmUpload::~frmUpload()
{
    objListFiles->DestroyAll();
    if (objPrinterFiles)
        objPrinterFiles->DestroyAll();
}

void frmUpload::BuildControls()
{
    tvFiles = new QTreeWidget(this);
    tvFiles->setHeaderHidden(true);
    tvFiles->setMinimumSize(320, 300);
    cmdAdd = new QPushButton(kAddFile, this);
    cmdRemove = new QPushButton(QStringLiteral("&Remove File..."), this);
    cmdInformation = new QPushButton(QStringLiteral("File Information..."), this);
    cmdInsert = new QPushButton(QStringLiteral("Insert in Script..."), this);
    cmdView = new QPushButton(QStringLiteral("&View File"), this);
    cmdFunction = new QPushButton(QStringLiteral("Function Button"), this);
    cmdView->hide();
    cmdFunction->hide();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAdd, cmdRemove, cmdInformation, cmdInsert, cmdView, cmdFunction})
        buttons->addWidget(button);
    buttons->addStretch();

    fraProgress = new QGroupBox(QStringLiteral("Transfer Progress"), this);
    lblFileSize = new QLabel(QStringLiteral("File Size:"), fraProgress);
    lblProgress = new QLabel(QStringLiteral("Transfer Progress:"), fraProgress);
    lblTotalBytes = new QLabel(fraProgress);
    lblUploadProgress = new QLabel(fraProgress);
    ProgressBar1 = new QProgressBar(fraProgress);
    ProgressBar1->setRange(0, KioskFileUpload::kBarMaximum);
    ProgressBar1->setValue(0);
    lblPleaseWait = new QLabel(QStringLiteral("Please wait while the Quorvel monitors your upload."), fraProgress);
    lblPleaseWait->hide();
    lblstatus = new QLabel(fraProgress);
    cmdBegin = new QPushButton(kBeginUpload, fraProgress);
    cmdBegin->setEnabled(false);
    auto* progress = new QGridLayout(fraProgress);
    progress->addWidget(lblFileSize, 0, 0);
    progress->addWidget(lblTotalBytes, 0, 1);
    progress->addWidget(lblProgress, 1, 0);
    progress->addWidget(lblUploadProgress, 1, 1);
    progress->addWidget(ProgressBar1, 2, 0, 1, 2);
    progress->addWidget(lblPleaseWait, 3, 0, 1, 2);
    progress->addWidget(lblstatus, 4, 0, 1, 2);
    progress->addWidget(cmdBegin, 0, 2, 2, 1);
    progress->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(tvFiles, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    mnuFile = menus->addMenu(QStringLiteral("File"));
    QAction* descriptions = mnuFile->addAction(QStringLiteral("Use File Information Instead of Descriptions"));
    descriptions->setCheckable(true);
    descriptions->setChecked(true);
    mnuFile->addAction(QStringLiteral("Remove Missing Files From List"));
    mnuFile->addMenu(QStringLiteral("Categorize"))->addAction(QStringLiteral("By Article Number"));
    layout->setMenuBar(menus);
    layout->addLayout(top, 1);
    layout->addWidget(fraProgress);

    connect(tvFiles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvFiles_NodeClick(node); });
    connect(cmdBegin, &QPushButton::clicked, this, &frmUpload::cmdBegin_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmUpload::cmdAdd_Click);
    connect(cmdFunction, &QPushButton::clicked, this, &frmUpload::cmdFunction_Click);
}

QTreeWidgetItem* frmUpload::AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int32_t image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvFiles);
    node->setData(0, Qt::UserRole, key);
    node->setText(0, text);
    node->setIcon(0, TreeImage(image));
    return node;
}

void frmUpload::BuildTree()
{
    auto folder = [this](QTreeWidgetItem* parent, const QString& key, const QString& text) {
        QTreeWidgetItem* node = AddNode(parent, key, text, 1);
        QIcon icon = node->icon(0);
        icon.addPixmap(TreeImage(2).pixmap(16), QIcon::Selected);
        node->setIcon(0, icon);
        return node;
    };
    QTreeWidgetItem* quorvel = folder(nullptr, QStringLiteral("quorvel"), QStringLiteral("Quorvel"));
    const QStringList texts = {QStringLiteral("Firmware"), QStringLiteral("Fonts"), QStringLiteral("Logotypes"),
                               QStringLiteral("Raw Data")};
    QList<QTreeWidgetItem*> typeNodes;
    for (qsizetype i = 0; i < KioskUploadList::kTypeKeys.size(); ++i)
        typeNodes.append(folder(quorvel, KioskUploadList::kTypeKeys[i], texts[i]));
    QTreeWidgetItem* local = AddNode(nullptr, QStringLiteral("local"), QStringLiteral("Local File"), 13);
    AddNode(local, QStringLiteral("l_firmware"), QStringLiteral("Select Firmware..."), 3);
    AddNode(local, QStringLiteral("l_fonts"), QStringLiteral("Select Font..."), 7);
    AddNode(local, QStringLiteral("l_logotype"), QStringLiteral("Select Logotype..."), 8);
    AddNode(local, QStringLiteral("l_rawdata"), QStringLiteral("Select Raw Data..."), 9);
    AddNode(nullptr, kPrinterRoot, QStringLiteral("Printer"), 10);

    const clsGlobalObjects* globals = Globals();
    if (!globals || !globals->objXMLSettings)
        return;
    for (qsizetype i = 0; i < KioskUploadList::kTypeKeys.size(); ++i)
        for (const KioskUploadList::Entry& entry : KioskUploadList::LoadFileListBranch(
                 *globals->objXMLSettings, KioskUploadList::kTypeKeys[i], *objListFiles))
            AddNode(typeNodes[i], entry.key, entry.text, entry.image);
}

QString frmUpload::Key(const QTreeWidgetItem* node) { return node->data(0, Qt::UserRole).toString(); }

QTreeWidgetItem* frmUpload::NodeByKey(const QString& key) const
{
    for (QTreeWidgetItemIterator it(tvFiles); *it; ++it)
        if (Key(*it) == key)
            return *it;
    return nullptr;
}

void frmUpload::ClickNode(QTreeWidgetItem* node)
{
    tvFiles->setCurrentItem(node);
    tvFiles_NodeClick(node);
}

void frmUpload::SetButtonsEnabled(std::initializer_list<QPushButton*> buttons, bool enabled)
{
    for (QPushButton* button : buttons)
        button->setEnabled(enabled);
}

void frmUpload::tvFiles_NodeClick(QTreeWidgetItem* node)
{
    cmdView->hide();
    cmdFunction->hide();
    cmdBegin->setEnabled(false);
    const QString key = Key(node);
    // The rows of a program list type and of its local node.
    auto typeRow = [&](const QString& type) { return key == QStringLiteral("l_") + type || NodeIsUnder(node, type); };
    auto listRow = [&](const QString& type, const QString& function) {
        if (!function.isEmpty()) {
            cmdFunction->setText(function);
            cmdFunction->show();
        }
        SetButtonsEnabled({cmdAdd, cmdBegin, cmdInformation, cmdInsert}, true);
        cmdRemove->setEnabled(NodeIsUnder(node, type));
    };
    if (key == QStringLiteral("quorvel")) {
        SetButtonsEnabled({cmdRemove, cmdAdd, cmdInformation, cmdInsert}, false);
        cmdAdd->setText(kAddFile);
        cmdBegin->setText(kBeginUpload);
    } else if (key == QStringLiteral("errormessage")) {
    } else if (typeRow(QStringLiteral("firmware"))) {
        const bool selfTest = m_printer && m_printer->CanSelfTest();
        const bool configPage = m_printer && m_printer->LegacyInterfaceEnum() == KioskFileUpload::kPVSFamily;
        listRow(QStringLiteral("firmware"), !selfTest    ? QString()
                                            : configPage ? QStringLiteral("&Print Config Page")
                                                         : QStringLiteral("&Print Self Test Page"));
    } else if (typeRow(QStringLiteral("fonts"))) {
        listRow(QStringLiteral("fonts"), QStringLiteral("&Erase all Fonts"));
    } else if (typeRow(QStringLiteral("logotype"))) {
        listRow(QStringLiteral("logotype"), QStringLiteral("&Erase all Logotypes"));
        cmdView->show();
    } else if (typeRow(QStringLiteral("rawdata"))) {
        listRow(QStringLiteral("rawdata"), QString());
    } else if (NodeIsUnder(node, QStringLiteral("quorvel"))) {
        cmdAdd->setEnabled(true);
        SetButtonsEnabled({cmdRemove, cmdInsert, cmdInformation}, false);
    } else if (key == QStringLiteral("local")) {
        cmdBegin->setText(kSelectFile);
        cmdAdd->setText(kSelectFile);
        SetButtonsEnabled({cmdAdd, cmdRemove, cmdInformation, cmdInsert}, false);
    } else if (NodeIsUnder(node, kPrinterRoot)) {
        SetButtonsEnabled({cmdBegin, cmdInsert}, true);
        cmdInformation->setEnabled(false);
    } else if (key == kPrinterRoot) {
        ReadPrinterDirectory(node);
    }
}

void frmUpload::ReadPrinterDirectory(QTreeWidgetItem* printerNode)
{
    SetButtonsEnabled({cmdAdd, cmdRemove, cmdInformation, cmdInsert}, false);
    cmdBegin->setText(kBeginDownload);
    qDeleteAll(printerNode->takeChildren());
    printerNode->setText(0, QStringLiteral("Printer (Trying to get file listing, please wait...)"));
    tvFiles->repaint();
    QString message = clsMRXPrinterFileInterface::kUnreadable;
    if (objPrinterFiles)
        objPrinterFiles->DestroyAll();
    objPrinterFiles = objPrinterCom ? objPrinterCom->GetPrinterDirectory(message) : nullptr;
    printerNode->setText(0, QStringLiteral("Printer"));
    QList<KioskUploadList::Entry> entries = {{QStringLiteral("errormessage"), message, 11}};
    if (objPrinterFiles)
        entries = KioskUploadList::PrinterDirectoryEntries(*objPrinterFiles);
    for (const KioskUploadList::Entry& entry : entries)
        AddNode(printerNode, entry.key, entry.text, entry.image);
    printerNode->setExpanded(true);
    if (printerNode->childCount() > 0)
        tvFiles->scrollToItem(printerNode->child(0));
}

QString frmUpload::TypeKey() const
{
    const QTreeWidgetItem* node = tvFiles->currentItem();
    if (!node)
        return QString();
    while (node->parent() && node->parent()->parent())
        node = node->parent();
    return Key(node);
}

void frmUpload::cmdAdd_Click()
{
    if (cmdAdd->text() == kSelectFile)
        cmdBegin_Click();
}

void frmUpload::cmdBegin_Click()
{
    mdlError::Trapped(QStringLiteral("UploadFile:cmdBegin.Click"), [&] {
        const QString caption = cmdBegin->text();
        if (caption == kCancel) {
            m_connection.RequestCancelPrint();
        } else if (caption == kSelectFile) {
            m_openFileName = KioskPrinterFunctions::SelectOpenFile(TypeKey());
            if (m_openFileName.isEmpty())
                return;
            cmdBegin->setText(kBeginUpload);
            cmdBegin_Click();
            cmdBegin->setText(kSelectFile);
        } else if (caption == kBeginUpload) {
            BeginUpload();
        } else if (caption == kBeginDownload) {
            BeginDownload();
        }
    });
    CloseIfRunStopped();
}

void frmUpload::BeginUpload()
{
    const QString type = TypeKey();
    QString fileName = m_openFileName;
    if (!type.startsWith(QStringLiteral("l_"))) {
        objListFiles->SetCollectionKey(type);
        objListFiles->SetPersonalKey(Key(tvFiles->currentItem()));
        const auto record = KioskUploadList::kTypeKeys.contains(type) ? objListFiles->WorkingObject() : nullptr;
        if (!record) {
            platform::MsgBox(QStringLiteral("Please select a file of the program's list or a local file to upload."));
            return;
        }
        fileName = record->OriginalFileName();
    }
    m_procedure.BeginUpload(type, fileName);
}

void frmUpload::BeginDownload()
{
    std::shared_ptr<clsSingleStoredFileByt> file;
    const QString key = tvFiles->currentItem() ? Key(tvFiles->currentItem()) : QString();
    if (objPrinterFiles)
        for (const auto& listed : objPrinterFiles->NewEnum())
            if (listed->PersonalKey() == key)
                file = listed;
    if (!file || !objPrinterCom) {
        platform::MsgBox(QStringLiteral("Internal Error: Could not find key within printer stored files collection."));
        m_account.ClearCount();
        return;
    }
    cmdBegin->setText(kCancel);
    m_procedure.Download(*objPrinterCom, *file, *Globals()->objSettings);
    cmdBegin->setText(kBeginDownload);
}

void frmUpload::cmdFunction_Click()
{
    mdlError::Trapped(QStringLiteral("UploadFile:btnErase.Click"), [&] {
        KioskPrinterFunctions::RunPrinterFunction(m_connection, objXMLProc,
                                                  m_printer ? m_printer->LegacyInterfaceEnum() : 0, TypeKey());
    });
    CloseIfRunStopped();
}

void frmUpload::CloseIfRunStopped()
{
    if (m_account.RunStopped())
        done(QDialog::Rejected);
}

void frmUpload::objPrinterCom_UploadProgress(int32_t lngProgress, int32_t lngTotal, bool bolReset, bool& bolCancel)
{
    if (bolReset) {
        ProgressBar1->setValue(0);
        lblTotalBytes->clear();
        lblUploadProgress->clear();
    } else {
        if (ProgressBar1->maximum() != lngTotal) {
            ProgressBar1->setMaximum(lngTotal);
            lblTotalBytes->setText(ByteCount(lngTotal));
        }
        ProgressBar1->setValue(lngProgress);
        lblUploadProgress->setText(ByteCount(lngProgress));
        QCoreApplication::processEvents();
    }
    bolCancel = m_connection.CancelPrint();
}

void frmUpload::reject()
{
    if (cmdBegin->text() == kCancel) {
        m_connection.RequestCancelPrint();
        return;
    }
    QDialog::reject();
}

void frmUpload::TransferStarted(qint64 fileSize)
{
    tvFiles->setEnabled(false);
    SetButtonsEnabled({cmdAdd, cmdRemove}, false);
    ProgressBar1->setRange(0, KioskFileUpload::kBarMaximum);
    ProgressBar1->setValue(0);
    lblTotalBytes->setText(ByteCount(fileSize));
    lblUploadProgress->setText(ByteCount(0));
    cmdBegin->setText(kCancel);
    fraProgress->repaint();
}

void frmUpload::TransferProgress(qint64 sent, int32_t bar)
{
    lblUploadProgress->setText(ByteCount(sent));
    if (ProgressBar1->value() != bar)
        ProgressBar1->setValue(bar);
    fraProgress->repaint();
}

void frmUpload::MonitorStarted(const QString& pleaseWait)
{
    lblPleaseWait->setText(pleaseWait);
    lblPleaseWait->show();
    ProgressBar1->hide();
    lblstatus->show();
}

void frmUpload::MonitorState(const QString& state)
{
    lblstatus->setText(state);
    lblstatus->repaint();
}

void frmUpload::TransferEnded()
{
    lblPleaseWait->hide();
    ProgressBar1->show();
    lblstatus->hide();
    tvFiles->setEnabled(true);
    SetButtonsEnabled({cmdAdd, cmdRemove}, true);
    ProgressBar1->setValue(0);
    lblTotalBytes->clear();
    lblUploadProgress->clear();
    cmdBegin->setText(kBeginUpload);
}
