#include "FrmBind.h"

#include "FontTools.h"
#include "FrmWait.h"
#include "NamedWidget.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int OptimizeHeight = int(FontTools::BindOption::OptimizeHeight);

} // namespace

FrmBind::FrmBind(FontDocument& font, QWidget* parent)
    : QDialog(parent),
      txtData(Named(new QLineEdit(QStringLiteral("0"), this), "txtData")),
      ChkIva(Named(new QCheckBox(QStringLiteral("If calculation makes bound invaild, do not apply"), this), "ChkIva")),
      ChkZeroUdef(Named(new QCheckBox(QStringLiteral("Undefine Characters with Zero Height"), this), "ChkZeroUdef")),
      ChkNonDefined(Named(new QCheckBox(QStringLiteral("Ignore undefined characters"), this), "ChkNonDefined")),
      txtRange(Named(new QLineEdit(QStringLiteral("0-255"), this), "txtRange")),
      m_font(font)
{
    setWindowTitle(QStringLiteral("Bind and Optimize"));
    const char* captions[] = {"Bind to each character width plus..",
                              "Bind to fixed width based on character set plus...",
                              "Adjust the exsting vertical bound by...",
                              "Adjust the exsting horizantal bound by...",
                              "Optimize Height (Ignores ASCII 32)",
                              "Set vertical bound to..",
                              "Set horizantal bound to.."};
    auto* group = new QGroupBox(QStringLiteral("Bind and Optimize Options"), this);
    auto* form = new QFormLayout(group);
    for (size_t i = 0; i < BindOption.size(); ++i) {
        BindOption[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        form->addRow(BindOption[i]);
        connect(BindOption[i], &QRadioButton::toggled, this, &FrmBind::EnableOptions);
    }
    BindOption[OptimizeHeight]->setChecked(true);
    form->addRow(txtData);
    for (QCheckBox* option : {ChkIva, ChkZeroUdef, ChkNonDefined})
        form->addRow(option);
    form->addRow(QStringLiteral("Range of characters to process:"), txtRange);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* execute =
        Named(buttons->addButton(QStringLiteral("Execute"), QDialogButtonBox::ActionRole), "cmdExecute");
    QPushButton* exit = buttons->addButton(QStringLiteral("Exit"), QDialogButtonBox::RejectRole);
    connect(execute, &QPushButton::clicked, this, &FrmBind::Execute_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void FrmBind::EnableOptions()
{
    const bool optimize = BindOption[OptimizeHeight]->isChecked();
    ChkZeroUdef->setEnabled(optimize);
    txtData->setEnabled(!optimize);
    ChkIva->setEnabled(!optimize);
}

void FrmBind::Execute_Click()
{
    FontTools::BindSettings settings;
    for (size_t i = 0; i < BindOption.size(); ++i)
        if (BindOption[i]->isChecked())
            settings.Option = FontTools::BindOption(i);
    settings.N = int(std::lround(txtData->text().toDouble()));
    settings.KeepInvalid = ChkIva->isChecked();
    settings.UndefineZeroHeight = ChkZeroUdef->isChecked();
    settings.IgnoreUndefined = ChkNonDefined->isChecked();
    settings.Range = txtRange->text();
    QString refusal;
    {
        FrmWait wait(FontDocument::CharCount - 1, this);
        refusal = FontTools::Bind(m_font, settings, [&wait](int c) { wait.Step(c); });
    }
    if (!refusal.isEmpty())
        platform::MsgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}
