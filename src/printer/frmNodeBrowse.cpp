#include "printer/frmNodeBrowse.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "printer/NodeBitmap.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

const QString kRefresh = QStringLiteral("Refresh");
const QString kCancelDownload = QStringLiteral("Cancel Download");
const QString kNotLocated = QStringLiteral("Failed to locate node. Process aborted.");
const QString kLastSaveNode = QStringLiteral("LastSaveNode");

// The picture of displayed node data: height x 8 dots wide, width rows, set bits black.
QImage NodePicture(const NodeRecord& node)
{
    QImage picture(node.height * 8, node.width, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const QByteArray rows = NodeBitmap::PaddedRows(node.pixelData, node.height, node.width);
    const int32_t stride = NodeBitmap::RowStride(node.height);
    for (int32_t row = 0; row < node.width; ++row)
        std::memcpy(picture.scanLine(row), rows.constData() + qsizetype(row) * stride, size_t(node.height));
    return picture;
}

} // namespace

frmNodeBrowse::frmNodeBrowse(clsCommuncation& connection, clsSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_connection(connection),
      m_settings(settings),
      m_port(connection),
      m_walk(m_port)
{
    setWindowTitle(QStringLiteral("Node Browser"));
    BuildControls();
    objMemReader.setCommuncationsObject(&m_connection);
    connect(&objMemReader, &clsMRXPrinterFileInterface::UploadProgress, this,
            &frmNodeBrowse::objMemReader_UploadProgress);
    m_connection.TempDisablePolling(false);
}

frmNodeBrowse::~frmNodeBrowse() { m_connection.TempDisablePolling(true); }

void frmNodeBrowse::BuildControls()
{
    cmdRefresh = new QPushButton(kRefresh, this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    fraFrame = new QGroupBox(QStringLiteral("Configuration"), this);
    txtMem = new QLineEdit(fraFrame);
    txtCRC = new QLineEdit(fraFrame);
    txtConfig = new QLineEdit(fraFrame);
    auto* configuration = new QGridLayout(fraFrame);
    const QList<std::pair<QString, QLineEdit*>> boxes = {{QStringLiteral("Memory Used/Total:"), txtMem},
                                                         {QStringLiteral("Node CRC:"), txtCRC},
                                                         {QStringLiteral("Firmware Version:"), txtConfig}};
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i].second->setReadOnly(true);
        configuration->addWidget(new QLabel(boxes[i].first, fraFrame), i, 0);
        configuration->addWidget(boxes[i].second, i, 1);
    }
    lstView = new QTreeWidget(this);
    lstView->setRootIsDecorated(false);
    lstView->setHeaderLabels({QStringLiteral("Height"), QStringLiteral("Width"), QStringLiteral("Type"),
                              QStringLiteral("Next Node"), QStringLiteral("Progressive CRC")});
    lblNodePrg = new QLabel(QStringLiteral("Node Image Data (Double Click Data Node To Retrieve):"), this);
    Container = new QWidget(this);
    Container->setMinimumSize(320, 160);
    Container->setAutoFillBackground(true);
    Viewer = new QLabel(Container);
    Viewer->resize(0, 0);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        bar->setRange(0, 100);
        bar->setEnabled(false);
        connect(bar, &QScrollBar::valueChanged, this, &frmNodeBrowse::PlaceViewer);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    mnuPopUp = new QMenu(QStringLiteral("Popup Menu"), this);
    connect(mnuPopUp->addAction(QStringLiteral("Save this node as a BMP file...")), &QAction::triggered, this,
            &frmNodeBrowse::mnuSaveNode_Click);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(fraFrame, 1);
    top->addLayout(buttons);
    auto* picture = new QGridLayout;
    picture->addWidget(Container, 0, 0);
    picture->addWidget(VScroll1, 0, 1);
    picture->addWidget(HScroll1, 1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstView, 1);
    layout->addWidget(lblNodePrg);
    layout->addLayout(picture, 1);
    layout->addWidget(ProgressBar1);

    Container->installEventFilter(this);
    Viewer->installEventFilter(this);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmNodeBrowse::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { ShowNode(row); });
}

bool frmNodeBrowse::Load()
{
    Viewer->clear();
    Viewer->setGeometry(0, 0, 0, 0);
    lstView->clear();
    const NodeWalk::Outcome outcome = m_walk.Run();
    txtCRC->setText(m_walk.nodeCrc);
    txtConfig->setText(m_walk.firmwareVersion);
    txtMem->setText(m_walk.memoryUse);
    for (const NodeRecord& node : m_walk.nodes) {
        auto* row = new QTreeWidgetItem(lstView, node.Row());
        row->setData(0, Qt::UserRole, node.key);
    }
    if (!outcome.message.isEmpty())
        platform::MsgBox(outcome.message);
    if (outcome.closeWindow) {
        reject();
        return false;
    }
    return true;
}

void frmNodeBrowse::cmdRefresh_Click()
{
    if (cmdRefresh->text() == kCancelDownload)
        m_cancel = true;
    else
        Load();
}

NodeRecord* frmNodeBrowse::NodeOf(const QTreeWidgetItem* row)
{
    if (!row)
        return nullptr;
    const QString key = row->data(0, Qt::UserRole).toString();
    for (NodeRecord& node : m_walk.nodes)
        if (node.key == key)
            return &node;
    return nullptr;
}

void frmNodeBrowse::ShowNode(QTreeWidgetItem* row)
{
    // A cancel belongs to the read it was clicked in, never to a later one.
    m_cancel = false;
    lstView->setEnabled(false);
    cmdRefresh->setText(kCancelDownload);
    NodeRecord* node = NodeOf(row);
    Viewer->clear();
    Viewer->resize(0, 0);
    if (!node) {
        platform::MsgBox(kNotLocated);
    } else if (node->IsPixelNode()) {
        if (!node->dataLoaded) {
            QByteArray data;
            if (objMemReader.ReadMemoryDirect(data, MRXPrinterMemory::AddressBytes(node->dataAddress),
                                              int32_t(node->dataLength), true) == 0) {
                node->pixelData = NodeBitmap::DisplayBytes(data);
                node->dataLoaded = true;
            } else {
                platform::MsgBox(QStringLiteral("Failed to read node from printer."));
                m_connection.ResetCancelPrint();
            }
        }
        if (node->dataLoaded)
            ShowPicture(*node);
    }
    // A Cancel clicked during the last block is still on its way: it must reach
    // the button while it cancels, not once it walks the nodes again.
    QCoreApplication::processEvents();
    m_cancel = false;
    cmdRefresh->setText(kRefresh);
    lstView->setEnabled(true);
}

void frmNodeBrowse::ShowPicture(const NodeRecord& node)
{
    const QImage picture = NodePicture(node);
    Viewer->setPixmap(QPixmap::fromImage(picture));
    Viewer->resize(picture.size());
    VScroll1->setEnabled(Viewer->height() > Container->height());
    HScroll1->setEnabled(Viewer->width() > Container->width());
    PlaceViewer();
}

void frmNodeBrowse::PlaceViewer()
{
    const int top = Viewer->height() > Container->height()
                        ? -(VScroll1->value() * (Viewer->height() - Container->height()) / 100)
                        : 0;
    const int left =
        Viewer->width() > Container->width() ? -(HScroll1->value() * (Viewer->width() - Container->width()) / 100) : 0;
    Viewer->move(left, top);
}

void frmNodeBrowse::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    VScroll1->setEnabled(Viewer->height() > Container->height());
    HScroll1->setEnabled(Viewer->width() > Container->width());
    PlaceViewer();
}

bool frmNodeBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Container || watched == Viewer) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Viewer->height() != 0) {
        mnuPopUp->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmNodeBrowse::mnuSaveNode_Click()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.filters = {{QStringLiteral("Monochrome bitmap files"), QStringLiteral("*.bmp")}};
    request.initialFolder =
        m_settings.objSaverLoader->GS(kLastSaveNode, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return;
    m_settings.objSaverLoader->SS(kLastSaveNode, answer.fileName);
    const NodeRecord* node = NodeOf(lstView->currentItem());
    if (!node) {
        platform::MsgBox(kNotLocated);
        return;
    }
    auto failed = [](const QString& description) {
        platform::MsgBox(QStringLiteral("An error occurred saving the file to disk: ") + description +
                         QStringLiteral(". The file was not saved."));
    };
    // A node whose data were never read leaves the chosen file as it was.
    if (!node->dataLoaded) {
        failed(QStringLiteral("The node's data have not been read from the printer"));
        return;
    }
    const int32_t error = mdlFileFunctions::WriteWholeFile(
        answer.fileName, NodeBitmap::BmpFile(node->pixelData, node->height, node->width));
    if (error != 0)
        failed(platform::SystemErrorText(error));
}

void frmNodeBrowse::objMemReader_UploadProgress(int32_t lngProgress, int32_t lngTotal, bool bolReset, bool& bolCancel)
{
    if (bolReset) {
        ProgressBar1->setValue(0);
        return;
    }
    ProgressBar1->setValue(lngTotal > 0 ? int(int64_t(lngProgress) * 100 / lngTotal) : 0);
    QCoreApplication::processEvents();
    bolCancel = m_cancel;
    m_cancel = false;
}
