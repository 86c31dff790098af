#include "ScanGraph.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int32_t kDocumentsFolder = 5;
const QString kLastSaveKey = QStringLiteral("LastSaveCalibBMP");

} // namespace

ScanGraph::ScanGraph(QWidget* parent) : QWidget(parent)
{
    Viewer = new QWidget(this);
    Viewer->setFixedSize(ScanPicture::kVisibleWidth, ScanPicture::kHeight);
    Viewer->setMouseTracking(true);
    Viewer->installEventFilter(this);
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setFixedWidth(ScanPicture::kVisibleWidth);
    HScroll->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Viewer);
    layout->addWidget(HScroll);
    layout->addStretch();
    connect(HScroll, &QScrollBar::valueChanged, Viewer, qOverload<>(&QWidget::update));
}

bool ScanGraph::DrawScanData(const QByteArray& data, int32_t length, bool bolClear, bool bolDirect)
{
    const std::optional<SensorImage> image = SensorImage::Parse(data, length);
    if (!image)
        return false;
    if (!m_picture.Draw(*image, bolClear, bolDirect)) {
        platform::MsgBox(QStringLiteral("The graph is full. Click Clear to start a new one."));
        return false;
    }
    if (bolClear)
        HideScroll();
    else
        ShowEnd();
    Viewer->update();
    emit Levels(image->WhiteBalance(), image->OutOfPaperLevel());
    return true;
}

void ScanGraph::ShowEnd()
{
    const int32_t hidden = m_picture.Image().width() - ScanPicture::kVisibleWidth;
    if (hidden <= 0)
        return;
    HScroll->setMaximum(hidden);
    HScroll->setPageStep(ScanPicture::kVisibleWidth);
    HScroll->setValue(hidden);
    HScroll->show();
}

void ScanGraph::HideScroll()
{
    HScroll->setValue(0);
    HScroll->hide();
}

void ScanGraph::cmdClear_Click()
{
    m_picture.Clear();
    HideScroll();
    Viewer->update();
}

void ScanGraph::cmdBMP_Click()
{
    if (m_picture.ScanEndX() == 0) {
        platform::MsgBox(QStringLiteral("You must have some data present to export to a bitmap."));
        return;
    }
    const auto& store = Globals()->objSettings->objSaverLoader;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Save Calibration Bitmap File");
    request.filters = {{QStringLiteral("Bitmap files"), QStringLiteral("*.bmp")}};
    request.initialFolder = store->GS(kLastSaveKey, platform::GetSpecialFolderPath(kDocumentsFolder));
    request.proposedName = m_picture.ProposedFileName();
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted)
        return;
    store->SS(kLastSaveKey, answer.fileName);
    if (const QString failure = m_picture.Save(answer.fileName); !failure.isEmpty())
        platform::MsgBox(QStringLiteral("The bitmap could not be written to ") + answer.fileName +
                         QStringLiteral(": ") + failure + QLatin1Char('.'));
}

bool ScanGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Viewer && event->type() == QEvent::Paint) {
        PaintViewer();
        return true;
    }
    if (watched == Viewer && event->type() == QEvent::MouseMove) {
        Viewer_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ScanGraph::PaintViewer()
{
    QPainter painter(Viewer);
    painter.fillRect(Viewer->rect(), Qt::white);
    painter.drawImage(-HScroll->value(), 0, m_picture.Image());
}

void ScanGraph::Viewer_MouseMove(const QPoint& at)
{
    const int32_t x = at.x() + HScroll->value();
    if (at.x() < 0 || at.y() < 0 || at.x() >= Viewer->width() || at.y() >= Viewer->height() ||
        x >= m_picture.Image().width()) {
        emit Readout(QString());
        Viewer->releaseMouse();
        return;
    }
    // Held while the pointer is over the graph, so that leaving it clears the readout.
    if (QWidget::mouseGrabber() != Viewer)
        Viewer->grabMouse();
    const QString text = m_picture.Readout(x);
    if (!text.isEmpty())
        emit Readout(text);
}
