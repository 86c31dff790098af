#include "FrmBetterImport.h"

#include "FontGlyphSource.h"
#include "NamedWidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFirstShown = 66;
constexpr int kLargestPitch = 2160;
} // namespace

FrmBetterImport::FrmBetterImport(QWidget* parent)
    : QDialog(parent),
      CmbChars(Named(new QComboBox(this), "CmbChars")),
      PicPreview(Named(new QLabel(this), "PicPreview")),
      txtSetName(Named(new QLineEdit(QStringLiteral("Arial"), this), "txtSetName")),
      txtStyle(Named(new QLineEdit(this), "txtStyle")),
      txtPitch(Named(new QLineEdit(QStringLiteral("36"), this), "txtPitch")),
      txtRot(Named(new QLineEdit(QStringLiteral("0"), this), "txtRot")),
      txtScX(Named(new QLineEdit(QStringLiteral("1"), this), "txtScX")),
      txtScY(Named(new QLineEdit(QStringLiteral("1"), this), "txtScY")),
      MatrixBoxes{Named(new QLineEdit(QStringLiteral("1"), this), "M11"),
                  Named(new QLineEdit(QStringLiteral("0"), this), "M12"),
                  Named(new QLineEdit(QStringLiteral("0"), this), "M21"),
                  Named(new QLineEdit(QStringLiteral("1"), this), "M22")},
      Text2(Named(new QPlainTextEdit(this), "Text2")),
      Text3(Named(new QPlainTextEdit(this), "Text3")),
      m_font(QStringLiteral("Arial"), 36)
{
    setObjectName(QStringLiteral("FrmBetterImport"));
    setWindowTitle(QStringLiteral("Improved TTF Import"));
    for (int c = 0; c < 256; ++c)
        CmbChars->addItem(QStringLiteral("%1(%2)").arg(c).arg(QChar(c)));
    txtSetName->setReadOnly(true);
    txtStyle->setReadOnly(true);
    Text2->setReadOnly(true);
    Text3->setReadOnly(true);
    PicPreview->setMinimumSize(200, 200);
    PicPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PicPreview->setAutoFillBackground(true);
    QPalette paper = PicPreview->palette();
    paper.setColor(QPalette::Window, Qt::white);
    PicPreview->setPalette(paper);

    auto* select = Named(new QPushButton(QStringLiteral("&Select Font"), this), "BtnSelect");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Character:"), CmbChars);
    form->addRow(QStringLiteral("Font:"), txtSetName);
    form->addRow(QStringLiteral("Style:"), txtStyle);
    form->addRow(QStringLiteral("Size:"), txtPitch);
    form->addRow(select);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(txtRot);
    rotation->addWidget(new QLabel(QStringLiteral("degrees"), this));
    form->addRow(QStringLiteral("Rotate:"), rotation);
    form->addRow(QStringLiteral("Scale X:"), txtScX);
    form->addRow(QStringLiteral("Scale Y:"), txtScY);
    auto* matrix = new QGridLayout;
    for (size_t box = 0; box < MatrixBoxes.size(); ++box) {
        auto* go = new QPushButton(QStringLiteral("Go"), this);
        go->setObjectName(QStringLiteral("Go") + MatrixBoxes[box]->objectName());
        matrix->addWidget(MatrixBoxes[box], int(box / 2), int(box % 2) * 2);
        matrix->addWidget(go, int(box / 2), int(box % 2) * 2 + 1);
        connect(go, &QPushButton::clicked, this, &FrmBetterImport::Go);
    }
    form->addRow(new QLabel(QStringLiteral("Transform Matrix (3x3):"), this));
    form->addRow(matrix);
    form->addRow(Text2);
    form->addRow(Text3);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(PicPreview, 1);

    connect(select, &QPushButton::clicked, this, &FrmBetterImport::BtnSelect_Click);
    connect(CmbChars, &QComboBox::currentIndexChanged, this, &FrmBetterImport::UpdateMatrix);
    connect(txtPitch, &QLineEdit::textEdited, this, [this](const QString& text) {
        const double pitch = text.toDouble();
        if (pitch > 0 && pitch <= kLargestPitch) {
            m_font.setPointSizeF(pitch);
            UpdatePreview();
        }
    });
    connect(txtRot, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double degrees = text.toDouble(&ok);
        if (ok && m_matrix.SetRotation(degrees))
            UpdateMatrix();
    });
    connect(txtScX, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_matrix.SetScaleX(text.toDouble()))
            UpdateMatrix();
    });
    connect(txtScY, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_matrix.SetScaleY(text.toDouble()))
            UpdateMatrix();
    });
    CmbChars->setCurrentIndex(kFirstShown);
    UpdateMatrix();
}

void FrmBetterImport::BtnSelect_Click()
{
    if (const std::optional<QFont> chosen = ChooseInstalledTypeface(m_font, this))
        TakeFont(*chosen);
}

void FrmBetterImport::TakeFont(const QFont& font)
{
    m_font = font;
    txtSetName->setText(font.family());
    txtPitch->setText(QString::number(font.pointSizeF()));
    txtStyle->setText(QString(font.bold() ? QStringLiteral("Bold") : QString()) +
                      (font.italic() ? QStringLiteral("Italic") : QString()));
    UpdatePreview();
}

void FrmBetterImport::Go()
{
    std::array<double, 4> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = MatrixBoxes[i]->text().toDouble();
    m_matrix.SetManual(values[0], values[1], values[2], values[3]);
    UpdateMatrix();
}

void FrmBetterImport::UpdateMatrix()
{
    Text2->setPlainText(m_matrix.RotationText());
    for (size_t box = 0; box < MatrixBoxes.size(); ++box)
        MatrixBoxes[box]->setText(m_matrix.BoxText(int(box / 2) + 1, int(box % 2) + 1));
    Text3->setPlainText(m_matrix.FixedPointText());
    UpdatePreview();
}

void FrmBetterImport::UpdatePreview()
{
    const QImage glyph = RenderGlyph(m_font, CmbChars->currentIndex(), m_matrix);
    PicPreview->setPixmap(glyph.isNull() ? QPixmap() : QPixmap::fromImage(glyph));
}

QImage FrmBetterImport::RenderGlyph(const QFont& font, int code, const GlyphMatrix& matrix)
{
    QPainterPath outline;
    outline.addText(0, 0, font, QString(QChar(code)));
    const QTransform transform(matrix.M(1, 1), matrix.M(1, 2), matrix.M(2, 1), matrix.M(2, 2), 0, 0);
    const QPainterPath shaped = transform.map(outline);
    const QRect box = shaped.boundingRect().toAlignedRect();
    if (box.isEmpty())
        return {};
    // Rows of whole four-byte groups, as the outline service hands them out.
    const qint64 rowBytes = (qint64(box.width()) + 31) / 32 * 4;
    if (rowBytes * box.height() > kPreviewBytes)
        return {};
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(-box.topLeft());
        painter.fillPath(shaped, Qt::black);
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}
