#include "graphicsui/FrmConversionOptions.h"

#include "platform/MessageBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmConversionOptions::FrmConversionOptions(ConversionOptions& options, bool logotype, QWidget* parent)
    : QDialog(parent),
      fraGraphics(new QGroupBox(QStringLiteral("Graphics Conversion Options"), this)),
      txtheader(new QLineEdit(options.header, fraGraphics)),
      txtfooter(new QLineEdit(options.footer, fraGraphics)),
      fraLogotype(new QGroupBox(QStringLiteral("Logotype Conversion Options"), this)),
      txtLogonumber(new QLineEdit(QString::number(options.LogoNumber), fraLogotype)),
      txtLogoName(new QLineEdit(options.LogoName, fraLogotype)),
      CmdClose(new QPushButton(QStringLiteral("&Close"), this)),
      m_options(options),
      m_logotype(logotype)
{
    setWindowTitle(QStringLiteral("Conversion Options"));
    setModal(true);
    auto* graphics = new QFormLayout(fraGraphics);
    graphics->addRow(QStringLiteral("Header:"), txtheader);
    graphics->addRow(QStringLiteral("Footer:"), txtfooter);
    graphics->addRow(new QLabel(QStringLiteral("These fields use standard Quorvel nomenclature."), fraGraphics));
    auto* logo = new QFormLayout(fraLogotype);
    logo->addRow(QStringLiteral("Logotype Number (0-15):"), txtLogonumber);
    logo->addRow(QStringLiteral("Logotype Name:"), txtLogoName);
    fraGraphics->setVisible(!logotype);
    fraLogotype->setVisible(logotype);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraGraphics);
    layout->addWidget(fraLogotype);
    layout->addWidget(CmdClose, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtheader->setMinimumWidth(320);
    CmdClose->setDefault(true);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool FrmConversionOptions::StoreValues()
{
    if (m_logotype)
        return ConversionOptionChecks::StoreLogotypeOptions(txtLogonumber->text(), txtLogoName->text(), m_options);
    int32_t failed = 0;
    ScriptTextBytes run;
    if (ConversionOptionChecks::StoreGraphicsOptions(txtheader->text(), txtfooter->text(), m_options, failed, run))
        return true;
    QLineEdit* faulty = failed == 0 ? txtheader : txtfooter;
    faulty->setFocus();
    faulty->setSelection(run.location, run.length);
    return false;
}

void FrmConversionOptions::done(int result)
{
    bool stored = false;
    try {
        stored = StoreValues();
    } catch (...) {
        platform::MsgBox(QStringLiteral("Error in processing the values. Please check them and try again."));
    }
    if (stored)
        QDialog::done(result);
}
