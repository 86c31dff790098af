#include "graphicsui/frmViewLogotype.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>

namespace {

QLineEdit* Fact(QFormLayout* layout, const QString& label, const QString& value)
{
    auto* box = new QLineEdit(value);
    box->setReadOnly(true);
    layout->addRow(label, box);
    return box;
}

QImage Picture(const LogotypePreview& preview)
{
    QImage image(preview.Width(), preview.Y(), QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const QByteArray& rows = preview.Picture();
    for (int y = 0; y < preview.Y(); ++y)
        std::memcpy(image.scanLine(y), rows.constData() + qsizetype(y) * preview.X(), size_t(preview.X()));
    return image;
}

} // namespace

frmViewLogotype::frmViewLogotype(const LogotypePreview& preview, QWidget* parent)
    : QDialog(parent),
      Container(new QFrame(this)),
      Viewer(new QLabel(Container)),
      HScroll(new QScrollBar(Qt::Horizontal, this)),
      fraInfo(new QGroupBox(QStringLiteral("Logotype Information"), this)),
      cmdMakeBMP(new QPushButton(QStringLiteral("Make BMP"), this)),
      cmdClose(new QPushButton(QStringLiteral("Close"), this)),
      m_preview(preview)
{
    setWindowTitle(QStringLiteral("View Logotype"));
    setModal(true);
    auto* facts = new QFormLayout(fraInfo);
    txtName = Fact(facts, QStringLiteral("Logotype Name:"), preview.Name());
    txtPosition = Fact(facts, QStringLiteral("Position:"), QString::number(preview.Position()));
    txtX = Fact(facts, QStringLiteral("X Size (Bytes):"), QString::number(preview.X()));
    txtY = Fact(facts, QStringLiteral("Y Size (Pixels):"), QString::number(preview.Y()));
    txtSize = Fact(facts, QStringLiteral("Size In Printer:"), QString::number(preview.SizeInPrinter()));
    txtCRC32 = Fact(facts, QStringLiteral("CRC32:"), preview.CRC32Text());

    Viewer->setPixmap(QPixmap::fromImage(Picture(preview)));
    Viewer->setGeometry(0, 0, preview.Width(), preview.Y());
    Container->setFrameShape(QFrame::Box);
    const int frame = 2 * Container->frameWidth();
    const int area = std::max(std::min(preview.Width(), MaxPictureArea), fraInfo->sizeHint().width());
    Container->setFixedSize(area + frame, preview.Y() + frame);
    Viewer->move(Container->frameWidth(), Container->frameWidth());
    const int excess = preview.Width() - area;
    HScroll->setVisible(excess > 0);
    HScroll->setRange(0, std::max(excess, 0));
    HScroll->setPageStep(area);
    connect(HScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Viewer->move(Container->frameWidth() - value, Container->frameWidth()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdMakeBMP);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Container);
    layout->addWidget(HScroll);
    layout->addWidget(fraInfo);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdMakeBMP, &QPushButton::clicked, this, [this] { SaveLogotypeBitmap(m_preview); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmViewLogotype::PreviewLogoType(const QByteArray& logotype, QWidget* parent)
{
    const std::optional<LogotypePreview> preview = LogotypePreview::FromLogotype(logotype);
    if (!preview)
        return;
    frmViewLogotype window(*preview, parent);
    window.exec();
}
