#include "FrmFontName.h"

#include "FontTools.h"
#include "NamedWidget.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmFontName::FrmFontName(FontDocument& font, QWidget* parent)
    : QDialog(parent),
      txtFontName(Named(new QLineEdit(this), "txtFontName")),
      txtNum1(Named(new QLineEdit(this), "txtNum1")),
      txtNum2(Named(new QLineEdit(this), "txtNum2")),
      m_font(font)
{
    setWindowTitle(QStringLiteral("Font Naming Options"));
    auto* group = new QGroupBox(QStringLiteral("Font Options"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Name of font as displayed in printer:"), txtFontName);
    form->addRow(QStringLiteral("Font Number:"), txtNum1);
    form->addRow(QStringLiteral("Character Set Number:"), txtNum2);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Named(buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole), "cmdOk");
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &FrmFontName::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void FrmFontName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const FontRecord& record = m_font.Record;
    txtFontName->setText(QString::fromLatin1(record.Name.data(), qsizetype(record.Name.size())));
    txtNum1->setText(QString::number(record.FontNumber));
    txtNum2->setText(QString::number(record.CharSetNumber));
}

void FrmFontName::cmdOk_Click()
{
    const QString refusal =
        FontTools::SetFontName(m_font, txtFontName->text(), txtNum1->text().toDouble(), txtNum2->text().toDouble());
    if (refusal.isEmpty())
        accept();
    else
        platform::MsgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}
