#include "FrmCharSize.h"

#include "FontTools.h"
#include "NamedWidget.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

FrmCharSize::FrmCharSize(FontDocument& font, QWidget* parent)
    : QDialog(parent),
      optLarge(Named(new QRadioButton(QStringLiteral("Large (127x255)"), this), "optLarge")),
      optMedium(Named(new QRadioButton(QStringLiteral("Medium (127x127)"), this), "optMedium")),
      optSmall(Named(new QRadioButton(QStringLiteral("Small (23x35)"), this), "optSmall")),
      optCustom(Named(new QRadioButton(QStringLiteral("Custom Canvas Size"), this), "optCustom")),
      txtX(Named(new QLineEdit(QStringLiteral("63"), this), "txtX")),
      txtY(Named(new QLineEdit(QStringLiteral("63"), this), "txtY")),
      m_font(font)
{
    setWindowTitle(QStringLiteral("Character Canvas Size"));
    auto* group = new QGroupBox(QStringLiteral("Canvas Size"), this);
    auto* form = new QFormLayout(group);
    for (QRadioButton* option : {optLarge, optMedium, optSmall, optCustom})
        form->addRow(option);
    form->addRow(QStringLiteral("X:"), txtX);
    form->addRow(QStringLiteral("Y:"), txtY);
    for (QLineEdit* edit : {txtX, txtY})
        connect(edit, &QLineEdit::textEdited, optCustom, [this] { optCustom->setChecked(true); });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Named(buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole), "cmdOk");
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &FrmCharSize::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void FrmCharSize::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_font.MaxY == 255)
        optLarge->setChecked(true);
    else if (m_font.MaxY == 127)
        optMedium->setChecked(true);
    else if (m_font.MaxY == 35)
        optSmall->setChecked(true);
}

void FrmCharSize::cmdOk_Click()
{
    int x = 127, y = 255;
    if (optMedium->isChecked())
        y = 127;
    else if (optSmall->isChecked()) {
        x = 23;
        y = 35;
    } else if (optCustom->isChecked()) {
        x = int(std::lround(txtX->text().toDouble()));
        y = int(std::lround(txtY->text().toDouble()));
    }
    const QString refusal = FontTools::CanvasSizeRefusal(x, y);
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    const bool shrinking = x < m_font.MaxX || y < m_font.MaxY;
    if (!shrinking ||
        platform::MsgBox(QStringLiteral("The canvas size is shrinking in size from %1,%2 to %3,%4. Data outside this "
                                        "area will be lost. Are you sure you want to do this?")
                             .arg(m_font.MaxX)
                             .arg(m_font.MaxY)
                             .arg(x)
                             .arg(y),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::vbYes)
        (void)FontTools::SetCanvasSize(m_font, x, y);
    accept();
}
