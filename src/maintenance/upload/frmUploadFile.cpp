#include "frmUploadFile.h"

#include "UploadKinds.h"
#include "comm/FrmPortOccupied.h"
#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr int kTagRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

// Only the description is renamed in place; the file name column is shown only.
class ReadOnlyColumn final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

QPushButton* Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}
} // namespace

frmUploadFile::frmUploadFile(const UploadWindowHost& host, QWidget* parent)
    : QDialog(parent),
      m_host(host),
      m_lists(Globals()->objXMLSettings, mdlGeneral::SettingsFilePath())
{
    setWindowTitle(QStringLiteral("Upload File"));
    BuildControls();
    ConnectControls();
}

frmUploadFile::~frmUploadFile() { RestoreFamily10Settings(); }

void frmUploadFile::BuildControls()
{
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("fraLists"));
    lblFileType = new QLabel(QStringLiteral("File Type:"), upper);
    cboFileType = new QComboBox(upper);
    cboFileType->setEditable(false);
    cboFileType->setMinimumWidth(180);
    lblFileToUpload = new QLabel(QStringLiteral("File to Upload:"), upper);
    lstFiles = new QTreeWidget(upper);
    lstFiles->setColumnCount(2);
    lstFiles->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Filename")});
    lstFiles->setRootIsDecorated(false);
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFiles->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    lstFiles->setItemDelegateForColumn(1, new ReadOnlyColumn(lstFiles));
    lstFiles->header()->setSectionsClickable(true);
    lstFiles->header()->setSortIndicatorShown(false);
    lstFiles->setColumnWidth(0, 220);
    lstFiles->setMinimumSize(520, 200);
    lstFiles->setAcceptDrops(true);
    lstFiles->viewport()->setAcceptDrops(true);
    lstFiles->viewport()->installEventFilter(this);

    cmdAdd = Button(QStringLiteral("&Add"), upper);
    cmdRemove = Button(QStringLiteral("&Remove"), upper);
    cmdUp = Button(QStringLiteral("Up"), upper);
    cmdDOwn = Button(QStringLiteral("Down"), upper);
    cmdInsert = Button(QStringLiteral("Insert"), upper);
    cmdInformation = Button(QStringLiteral("&Info"), upper);
    cmdView = Button(QString(), upper);
    btnErase = Button(QString(), upper);
    cmdView->hide();
    btnErase->hide();
    lblfw = new QLabel(upper);
    lblfw->setWordWrap(true);

    auto* kind = new QHBoxLayout;
    kind->addWidget(lblFileType);
    kind->addWidget(cboFileType, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAdd, cmdRemove, cmdUp, cmdDOwn, cmdInsert, cmdInformation, cmdView, btnErase})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(kind, 0, 0);
    grid->addWidget(lblFileToUpload, 1, 0);
    grid->addWidget(lstFiles, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(lblfw, 3, 0, 1, 2);

    fraProgress = new QGroupBox(QStringLiteral("Upload Progress"), this);
    lblProgress = new QLabel(QStringLiteral("Upload Progress:"), fraProgress);
    lblUploadProgress = new QLabel(fraProgress);
    lblFileSize = new QLabel(QStringLiteral("File Size:"), fraProgress);
    lblTotalBytes = new QLabel(fraProgress);
    ProgressBar1 = new QProgressBar(fraProgress);
    ProgressBar1->setRange(0, UploadTransfer::kProgressSteps);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lblstatus = new QLabel(fraProgress);
    lblstatus->hide();
    lblPleaseWait = new QLabel(fraProgress);
    lblPleaseWait->hide();
    cmdBegin = Button(QStringLiteral("Begin Upload"), fraProgress);
    for (QLabel* count : {lblUploadProgress, lblTotalBytes})
        count->setMinimumWidth(140);
    auto* progress = new QGridLayout(fraProgress);
    progress->addWidget(lblProgress, 0, 0);
    progress->addWidget(lblUploadProgress, 0, 1);
    progress->addWidget(lblFileSize, 1, 0);
    progress->addWidget(lblTotalBytes, 1, 1);
    progress->addWidget(cmdBegin, 0, 2, 2, 1);
    progress->addWidget(ProgressBar1, 2, 0, 1, 3);
    progress->addWidget(lblPleaseWait, 3, 0, 1, 3);
    progress->addWidget(lblstatus, 4, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    // A dialog of fixed size: a window manager draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(upper, 1);
    layout->addWidget(fraProgress);

    mnuUploadContext = new QMenu(QStringLiteral("Upload Context"), this);
    mnuInsert = {mnuUploadContext->addAction(QStringLiteral("Insert as Resource")),
                 mnuUploadContext->addAction(QStringLiteral("Insert as <FILE> Reference"))};
}

void frmUploadFile::ConnectControls()
{
    connect(cboFileType, &QComboBox::activated, this, [this] { cboFileType_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { MoveSelectedItem(-1); });
    connect(cmdDOwn, &QPushButton::clicked, this, [this] { MoveSelectedItem(1); });
    connect(lstFiles->header(), &QHeaderView::sectionClicked, this, [this](int column) { LV_ColumnSort(column); });
    connect(lstFiles, &QTreeWidget::itemChanged, this, &frmUploadFile::lstFiles_AfterLabelEdit);
    ConnectBeginUpload();
    ConnectInfoControls();
}

QString frmUploadFile::Tag(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kTagRole).toString() : QString();
}

std::shared_ptr<clsPrinter> frmUploadFile::CurrentPrinter() const
{
    std::shared_ptr<clsPrinter> printer = Globals()->objCurrentPrinter;
    return printer ? printer : std::make_shared<clsPrinter>();
}

QString frmUploadFile::GetXMLName(QString& kind) const
{
    if (kind.isEmpty())
        kind = cboFileType->currentText();
    return UploadKinds::GetXMLName(kind);
}

QString frmUploadFile::CurrentSection() const
{
    QString kind;
    return GetXMLName(kind);
}

void frmUploadFile::AddFileToSettings(const QString& path, const QString& displayName, const QString& section,
                                      bool save)
{
    m_lists.AddFileToSettings(path, displayName, section, save);
}

// Kinds

void frmUploadFile::cboFileType_Click()
{
    mdlError::Trapped(QStringLiteral("UploadFile:cboFileType.Click"), [&] {
        // Only a kind the user changed is stored: showing the kept one writes nothing.
        if (const auto kind = uint8_t(std::max(cboFileType->currentIndex(), 0));
            Globals()->objSettings && Globals()->objSettings->UploadFileType() != kind)
            Globals()->objSettings->UploadFileType = kind;
        const QString section = CurrentSection();
        if (section != m_section) {
            UpdateXMLTree(m_section, true);
            m_section = section;
        }
        const QString kind = cboFileType->currentText();
        cdgDialog.filters = UploadKinds::Filters(kind);
        cdgDialog.filterIndex = 1;
        const std::shared_ptr<clsPrinter> printer = CurrentPrinter();
        const bool canSelfTest = printer->CanSelfTest();
        const UploadKinds::Buttons shown =
            UploadKinds::ButtonsFor(kind, canSelfTest, canSelfTest ? printer->LegacyInterfaceEnum() : 0);
        btnErase->setVisible(shown.eraseVisible);
        if (!shown.eraseCaption.isEmpty())
            btnErase->setText(shown.eraseCaption);
        cmdView->setVisible(shown.viewVisible);
        if (!shown.viewCaption.isEmpty())
            cmdView->setText(shown.viewCaption);
        LoadList(section);
    });
}

void frmUploadFile::LoadList(const QString& section)
{
    m_loading = true;
    lstFiles->clear();
    m_elements.clear();
    for (const UploadFileList::Entry& entry : m_lists.Entries(section)) {
        QTreeWidgetItem* item = AddListItem(entry.displayName, entry.path, entry.element);
        if (entry.selected) {
            item->setSelected(true);
            lstFiles->setCurrentItem(item);
            lstFiles->scrollToItem(item);
        }
    }
    KeepSorted();
    m_loading = false;
}

QTreeWidgetItem* frmUploadFile::AddListItem(const QString& text, const QString& path, const pugi::xml_node& element)
{
    const bool loading = std::exchange(m_loading, true);
    auto* item = new QTreeWidgetItem(lstFiles, {text, mdlFileFunctions::ExpandAppPath(path)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, kTagRole, path);
    item->setData(0, kKeyRole, mdlGeneral::GetGUID());
    m_elements.insert(item, element);
    m_loading = loading;
    return item;
}

QList<UploadFileList::Entry> frmUploadFile::ShownEntries() const
{
    QList<UploadFileList::Entry> entries;
    for (int i = 0; i < lstFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstFiles->topLevelItem(i);
        entries.append(
            {m_elements.value(const_cast<QTreeWidgetItem*>(item)), item->text(0), Tag(item), item->isSelected()});
    }
    return entries;
}

void frmUploadFile::UpdateXMLTree(const QString& section, bool save)
{
    if (section.isEmpty())
        return;
    QList<UploadFileList::Entry> entries = ShownEntries();
    m_lists.UpdateXMLTree(section, entries, save);
    for (int i = 0; i < entries.size() && i < lstFiles->topLevelItemCount(); ++i)
        m_elements.insert(lstFiles->topLevelItem(i), entries[i].element);
}

void frmUploadFile::ReloadFilesFromXML()
{
    if (!cboFileType->isHidden())
        cboFileType_Click();
}

// Activation

void frmUploadFile::Form_Activate()
{
    mdlError::Trapped(QStringLiteral("UploadFile:Activate"), [&] {
        const bool direct = objDataModeObject != nullptr;
        if (bolSkipActivate) {
            bolSkipActivate = false;
            return;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool refused = TransferRunning() || std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) {
                                 return w->isVisible() && qobject_cast<const FrmPortOccupied*>(w);
                             });
        if (refused) {
            // A direct upload that cannot run now must not look sent to its caller.
            if (direct)
                objDataModeObject->SetGeneralLongValue(UploadTransfer::DirectWriteFailed);
            return;
        }
        if (direct)
            DirectUpload(*objDataModeObject);
        else
            SetUpForPrinter();
    });
}

void frmUploadFile::SetUpForPrinter()
{
    if (lstFiles->selectedItems().isEmpty()) {
        cboFileType->clear();
        cboFileType->addItems(UploadKinds::OfferedKinds(CurrentPrinter()->LegacyInterfaceFlags()));
        cboFileType->show();
        lblFileType->show();
        const int kept = Globals()->objSettings ? Globals()->objSettings->UploadFileType() : 0;
        cboFileType->setCurrentIndex(kept < cboFileType->count() ? kept : 0);
        cboFileType_Click();
    }
    const QString type = Globals()->objSettings ? Globals()->objSettings->PrinterType() : QString();
    setWindowTitle(QStringLiteral("Upload File - ") + mdlPrinterDecFunctions::GetPrinterNameFromGUID(type));
    if (isVisible() && lstFiles->isVisible())
        lstFiles->setFocus();
}

void frmUploadFile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!objDataModeObject)
        Form_Activate();
}

void frmUploadFile::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !objDataModeObject)
        Form_Activate();
}

// Closing

void frmUploadFile::closeEvent(QCloseEvent* event)
{
    m_userClose = event->spontaneous();
    QDialog::closeEvent(event);
    m_userClose = false;
}

void frmUploadFile::reject()
{
    if (TransferRunning()) {
        if (m_userClose && platform::MsgBox(QStringLiteral("There is a print operation in progress. Do you want to "
                                                           "cancel it?"),
                                            platform::MsgButtons::YesNoCancel) != platform::vbYes)
            return;
        // The transfer waits in this window's handler: it is cancelled, and the
        // window closes once the transfer has returned.
        CancelTransfer();
        m_closePending = true;
        return;
    }
    Form_Unload();
    QDialog::reject();
}

void frmUploadFile::Form_Unload()
{
    UpdateXMLTree(m_section, true);
    RestoreFamily10Settings();
}
