#include "FrmImport.h"

#include "FontGlyphSource.h"
#include "FontImport.h"
#include "NamedWidget.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

FrmImport::FrmImport(FontDocument& font, std::array<int, 3>& markers, QWidget* parent)
    : QDialog(parent),
      TxtFontName(Named(new QLineEdit(QStringLiteral("(No Font Selected)"), this), "TxtFontName")),
      txtRange(Named(new QLineEdit(QStringLiteral("0-255"), this), "txtRange")),
      txtHMult(Named(new QLineEdit(QStringLiteral("1.00"), this), "txtHMult")),
      txtVMult(Named(new QLineEdit(QStringLiteral("1.00"), this), "txtVMult")),
      ChrOvr(Named(new QCheckBox(QStringLiteral("Overlay Imported Font"), this), "ChrOvr")),
      btnbegin{Named(new QPushButton(QStringLiteral("&Begin"), this), "btnbegin0"),
               Named(new QPushButton(QStringLiteral("&Stop"), this), "btnbegin1")},
      btnexit(Named(new QPushButton(QStringLiteral("&Exit"), this), "btnexit")),
      txtStatus(Named(new QLabel(QStringLiteral("Ready."), this), "txtStatus")),
      txtTime(Named(new QLabel(this), "txtTime")),
      PicConvert(Named(new QLabel(this), "PicConvert")),
      m_font(font),
      m_markers(markers)
{
    setWindowTitle(QStringLiteral("Import Installed Font"));
    TxtFontName->setReadOnly(true);
    TxtFontName->setMinimumWidth(240);
    btnbegin[1]->hide();
    PicConvert->setMinimumSize(160, 160);
    PicConvert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PicConvert->setAutoFillBackground(true);
    QPalette paper = PicConvert->palette();
    paper.setColor(QPalette::Window, Qt::white);
    PicConvert->setPalette(paper);

    auto* select = Named(new QPushButton(QStringLiteral("&Select Font"), this), "BtnSelectFont");
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(TxtFontName);
    chosen->addWidget(select);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font:"), chosen);
    form->addRow(QStringLiteral("Range to Import:"), txtRange);
    auto* resize = new QGroupBox(QStringLiteral("Resize"), this);
    auto* multipliers = new QFormLayout(resize);
    multipliers->addRow(QStringLiteral("Horizontal:"), txtHMult);
    multipliers->addRow(QStringLiteral("Vertical:"), txtVMult);
    form->addRow(resize);
    form->addRow(ChrOvr);
    form->addRow(txtStatus);
    form->addRow(txtTime);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnbegin[0]);
    buttons->addWidget(btnbegin[1]);
    buttons->addWidget(btnexit);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addWidget(PicConvert);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(select, &QPushButton::clicked, this, &FrmImport::BtnSelectFont_Click);
    connect(btnbegin[0], &QPushButton::clicked, this, &FrmImport::btnbegin_Click);
    connect(btnbegin[1], &QPushButton::clicked, this, &FrmImport::AskStop);
    connect(btnexit, &QPushButton::clicked, this, &FrmImport::reject);
}

void FrmImport::BtnSelectFont_Click()
{
    if (const std::optional<QFont> font = ChooseInstalledTypeface(m_sourceFont, this))
        SetSourceFont(*font);
}

void FrmImport::SetSourceFont(const QFont& font)
{
    m_fontChosen = !font.family().trimmed().isEmpty();
    if (!m_fontChosen) {
        TxtFontName->setText(QStringLiteral("(No Font Selected)"));
        return;
    }
    m_sourceFont = font;
    TxtFontName->setText(QStringLiteral("%1 %2pt").arg(font.family()).arg(font.pointSizeF()));
}

void FrmImport::btnbegin_Click()
{
    PicConvert->clear();
    txtStatus->setText(QStringLiteral("Ready."));
    txtTime->clear();
    if (!m_fontChosen) {
        platform::MsgBox(QStringLiteral("The font name is invalid. Please check your font selection and try again."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    FontImport::Settings settings;
    settings.Range = txtRange->text();
    settings.H = txtHMult->text().toDouble();
    settings.V = txtVMult->text().toDouble();
    settings.Overlay = ChrOvr->isChecked();
    settings.Name = TxtFontName->text();
    // A multiplier of 0 or less has no size to draw at.
    if (!(settings.H > 0 && settings.V > 0)) {
        platform::MsgBox(QStringLiteral("The multipliers must be numbers above 0."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return;
    }
    QFont scaled = m_sourceFont;
    scaled.setPointSizeF(m_sourceFont.pointSizeF() * std::max(settings.H, settings.V));
    FontGlyphSource source(scaled);

    btnbegin[0]->hide();
    btnbegin[1]->show();
    m_converting = true;
    FontImport::Hooks hooks;
    hooks.Progress = [this](const QString& status, const QString& time) {
        txtStatus->setText(status);
        txtTime->setText(time);
    };
    hooks.Confirm = [](const QString& question) {
        return platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::vbYes;
    };
    hooks.Step = [this](int, const GlyphImage* glyph) {
        if (glyph) {
            QImage image(glyph->Width, glyph->Height, QImage::Format_Mono);
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            for (int y = 0; y < glyph->Height; ++y)
                for (int x = 0; x < glyph->Width; ++x)
                    image.setPixel(x, y, glyph->IsInk(x, y) ? 1 : 0);
            PicConvert->setPixmap(QPixmap::fromImage(image));
        }
        QApplication::processEvents();
        return m_stop;
    };
    const FontImport::Outcome outcome = FontImport(m_font, source).Convert(settings, m_markers, hooks);
    m_converting = false;
    btnbegin[0]->show();
    btnbegin[1]->hide();
    if (outcome == FontImport::Outcome::Declined)
        PicConvert->clear();
    if (outcome == FontImport::Outcome::Stopped) {
        m_stop = false;
        QDialog::reject();
    }
}

void FrmImport::AskStop()
{
    if (platform::MsgBox(QStringLiteral("The font conversion process is not complete. If you abort now, the font "
                                        "will be partially converted. Are you sure you want to abort the conversion?"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                         QStringLiteral("Abort the font conversion?")) == platform::vbYes)
        m_stop = true;
}

void FrmImport::reject()
{
    if (m_converting)
        AskStop();
    else
        QDialog::reject();
}
