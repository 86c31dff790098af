#include "frmResources.h"

#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "core/mdlError.h"
#include "documents/DocumentResources.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/EditorDrop.h"
#include "editor/ResourceListDrop.h"
#include "editor/frmEdit.h"
#include "editor/frmResourceEdit.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "platform/WindowUnits.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Initial column widths in twips.
constexpr int kColumnTwips[] = {4304, 2540, 2540, 2910};
const QString kLastSaveExportResource = QStringLiteral("LastSaveExportResource");
// The key of the resource a row stands for.
constexpr int kKeyRole = Qt::UserRole;

QString RowKey(const QTreeWidgetItem& row) { return row.data(frmResources::ColumnName, kKeyRole).toString(); }

} // namespace

frmResources::frmResources(frmEdit& editor, QWidget* parent)
    : QDialog(parent),
      lblResourcesContainted(new QLabel(QStringLiteral("Resources contained in this script:"))),
      lstView(new QTreeWidget),
      cmdAdd(new QPushButton(QStringLiteral("&Add"))),
      cmdEdit(new QPushButton(QStringLiteral("&Edit"))),
      cmdRemove(new QPushButton(QStringLiteral("&Remove"))),
      cmdInsert(new QPushButton(QStringLiteral("&Insert"))),
      cmdExport(new QPushButton(QStringLiteral("Export"))),
      cmdClose(new QPushButton(QStringLiteral("Close"))),
      Label1(new QLabel(QStringLiteral("Script Description (Interop ID): "))),
      txtInterOp(new QLineEdit),
      mnuContext(new QMenu(QStringLiteral("Context Menu"), this)),
      ResourceEdit(new frmResourceEdit(this)),
      m_editor(editor)
{
    setWindowTitle(QStringLiteral("Resources"));
    lstView->setRootIsDecorated(false);
    lstView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstView->setHeaderLabels({QStringLiteral("Resource Name"), QStringLiteral("Data Size"),
                              QStringLiteral("Size in Collection"), QStringLiteral("Original File Name")});
    int listWidth = 2 * lstView->frameWidth();
    for (int column = 0; column < lstView->columnCount(); ++column) {
        lstView->setColumnWidth(column, platform::PixelsFromTwips(kColumnTwips[column]));
        listWidth += lstView->columnWidth(column);
    }
    // Every column shows whole at the start.
    lstView->setMinimumWidth(listWidth);
    lstView->header()->setSectionsClickable(true);
    lstView->header()->setSortIndicatorShown(false);
    lstView->viewport()->setAcceptDrops(true);
    lstView->viewport()->installEventFilter(this);
    txtInterOp->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuContext->addAction(QStringLiteral("Generate Unique Interop ID"), this,
                          [this] { txtInterOp->setText(mdlGeneral::GetGUID()); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAdd, cmdEdit, cmdRemove, cmdInsert, cmdExport})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QGridLayout(this);
    // A dialog of fixed size: a window manager draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblResourcesContainted, 0, 0);
    layout->addWidget(lstView, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(Label1, 2, 0, 1, 2);
    layout->addWidget(txtInterOp, 3, 0, 1, 2);

    connect(cmdAdd, &QPushButton::clicked, this, &frmResources::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmResources::cmdEdit_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmResources::cmdRemove_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmResources::cmdInsert_Click);
    connect(lstView, &QTreeWidget::itemDoubleClicked, this, &frmResources::cmdInsert_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmResources::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(lstView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        QHeaderView* header = lstView->header();
        const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
        const Qt::SortOrder order =
            again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
        lstView->sortItems(column, order);
    });
    connect(txtInterOp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuContext->popup(txtInterOp->mapToGlobal(at)); });
    Form_Load();
}

frmResources::~frmResources() = default;

void frmResources::Form_Load()
{
    clsStoredFilesByt& files = *m_editor.StoredFilesByt;
    m_collectionKey = files.CollectionKey();
    QString key = m_collectionKey;
    for (const QString& personalKey : files.EnumPersonalKeys(key))
        AddRow(personalKey);
    m_interOpAtLoad = m_editor.strInterOpID();
    txtInterOp->setText(m_interOpAtLoad);
}

void frmResources::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmResources::Form_Unload()
{
    if (txtInterOp->text() != m_interOpAtLoad) {
        m_editor.FileChanged();
        m_editor.SetStrInterOpID(txtInterOp->text());
        m_interOpAtLoad = txtInterOp->text();
    }
    // An accessory's icon is one of the resources: its pragma data is read again.
    m_editor.RefreshPragma(true);
}

std::shared_ptr<clsSingleStoredFileByt> frmResources::Select(const QString& personalKey)
{
    clsStoredFilesByt& files = *m_editor.StoredFilesByt;
    files.SetCollectionKey(m_collectionKey);
    files.SetPersonalKey(personalKey);
    return files.WorkingObject();
}

void frmResources::AddRow(const QString& personalKey)
{
    const std::shared_ptr<clsSingleStoredFileByt> record = Select(personalKey);
    if (!record)
        return;
    auto* row = new QTreeWidgetItem(lstView);
    row->setData(ColumnName, kKeyRole, personalKey);
    ShowRecord(*row, *record);
}

void frmResources::ShowRecord(QTreeWidgetItem& row, const clsSingleStoredFileByt& record)
{
    row.setText(ColumnName, record.Name());
    // Sizes are numbers, so that a sort by them is by value.
    row.setData(ColumnDataSize, Qt::DisplayRole, record.DataLength());
    row.setData(ColumnStoredSize, Qt::DisplayRole, record.CompressedLength());
    row.setText(ColumnOriginalFile, record.OriginalFileName());
}

bool frmResources::MakeNameUnique(std::shared_ptr<clsSingleStoredFileByt>& record, bool cancel,
                                  const QString& exemptKey)
{
    m_editor.StoredFilesByt->SetCollectionKey(m_collectionKey);
    while (!cancel) {
        const QString exemptCollection = exemptKey.isEmpty() ? QString() : m_collectionKey;
        if (m_editor.StoredFilesByt->IsUniqueName(record->Name(), exemptCollection, exemptKey))
            return true;
        platform::MsgBox(QStringLiteral(
            "Each resource must have a unique name. Please edit the name of this resource to be unique."));
        record = ResourceEdit->EditResource(record, cancel);
    }
    return false;
}

QList<QTreeWidgetItem*> frmResources::SelectedRows(const QString& noSelectionMessage) const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < lstView->topLevelItemCount(); ++i)
        if (lstView->topLevelItem(i)->isSelected())
            rows.append(lstView->topLevelItem(i));
    if (rows.isEmpty())
        platform::MsgBox(noSelectionMessage);
    return rows;
}

void frmResources::cmdAdd_Click()
{
    bool cancel = false;
    std::shared_ptr<clsSingleStoredFileByt> record = ResourceEdit->AddResource(cancel);
    if (!MakeNameUnique(record, cancel, QString()))
        return;
    clsStoredFilesByt& files = *m_editor.StoredFilesByt;
    QString collectionKey;
    QString key = mdlGeneral::GetGUID();
    files.CreateStoredFile(collectionKey, key);
    record->SetPersonalKey(key);
    record->SetCollectionKey(m_collectionKey);
    files.SetWorkingObject(record);
    AddRow(key);
    files.FileComplete();
}

void frmResources::cmdEdit_Click()
{
    const QList<QTreeWidgetItem*> rows = SelectedRows(QStringLiteral("Select an item from the list to edit."));
    if (rows.isEmpty())
        return;
    if (rows.size() > 1) {
        platform::MsgBox(
            QStringLiteral("You cannot edit multiple items at once. Please select a single resource and select Edit."));
        return;
    }
    const QString key = RowKey(*rows.first());
    const std::shared_ptr<clsSingleStoredFileByt> stored = Select(key);
    if (!stored)
        return;
    // The dialog changes a copy: the document's file stays as it was until the edit is confirmed.
    auto record = std::make_shared<clsSingleStoredFileByt>(*stored);
    bool cancel = false;
    record = ResourceEdit->EditResource(record, cancel);
    if (!MakeNameUnique(record, cancel, key))
        return;
    Select(key);
    m_editor.StoredFilesByt->SetWorkingObject(record);
    ShowRecord(*rows.first(), *record);
    m_editor.FileChanged();
}

void frmResources::cmdRemove_Click()
{
    const QList<QTreeWidgetItem*> rows = SelectedRows(QStringLiteral("Select an item from the list to remove."));
    for (QTreeWidgetItem* row : rows) {
        m_editor.StoredFilesByt->DestroyPersonalKey(RowKey(*row));
        delete row;
    }
}

void frmResources::cmdInsert_Click()
{
    for (const QTreeWidgetItem* row : SelectedRows(QStringLiteral("Select an item from the list to insert.")))
        m_editor.ReplaceSelection(DocumentResources::ResourceCommand(row->text(ColumnName)));
}

void frmResources::cmdExport_Click()
{
    clsSettingsSaverLoader& store = *Globals()->objSettings->objSaverLoader;
    for (const QTreeWidgetItem* row : SelectedRows(QStringLiteral("Select an item from the list to export."))) {
        const std::shared_ptr<clsSingleStoredFileByt> record = Select(RowKey(*row));
        if (!record)
            continue;
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Save;
        request.filters = {{QStringLiteral("All Files"), QStringLiteral("*.*")}};
        request.proposedName = ResourceListDrop::ExportProposal(record->OriginalFileName());
        request.initialFolder =
            store.GS(kLastSaveExportResource, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
        const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
        if (!answer.accepted)
            return;
        store.SS(kLastSaveExportResource, answer.fileName);
        if (const int32_t error = mdlFileFunctions::WriteWholeFile(answer.fileName, record->UncompressedData())) {
            platform::MsgBox(QStringLiteral("The resource could not be exported to ") + answer.fileName +
                             QStringLiteral(": ") + platform::SystemErrorText(error));
            return;
        }
    }
}

bool frmResources::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lstView->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (EditorDrop::Accepts(*drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        lstView_OLEDragDrop(*drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmResources::lstView_OLEDragDrop(const QMimeData& data)
{
    mdlError::Trapped(QStringLiteral("frmResource:lstview.OLEDragDrop"), [&] {
        DocumentResources resources = m_editor.Resources();
        for (const QString& key : ResourceListDrop::AddDropped(data, resources))
            AddRow(key);
    });
}
