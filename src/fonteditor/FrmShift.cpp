#include "FrmShift.h"

#include "FontTools.h"
#include "NamedWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A whole count of one-dot shifts; a fraction runs as many whole times as fit.
int Count(const QLineEdit* edit) { return int(edit->text().toDouble()); }

} // namespace

FrmShift::FrmShift(FontDocument& font, QWidget* parent)
    : QDialog(parent),
      txtHS(Named(new QLineEdit(QStringLiteral("0"), this), "txtHS")),
      txtVS(Named(new QLineEdit(QStringLiteral("0"), this), "txtVS")),
      chkNonDefined(Named(new QCheckBox(QStringLiteral("Ignore Undefined Characters"), this), "chkNonDefined")),
      chkWrap(Named(new QCheckBox(QStringLiteral("Wrap Character Data"), this), "chkWrap")),
      txtRange(Named(new QLineEdit(QStringLiteral("0-255"), this), "txtRange")),
      m_font(font)
{
    setWindowTitle(QStringLiteral("Shift Characters"));
    chkNonDefined->setChecked(true);
    auto* group = new QGroupBox(QStringLiteral("Shift Characters"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Horizantal Shift:"), txtHS);
    form->addRow(QStringLiteral("Vertical Shift:"), txtVS);
    form->addRow(chkNonDefined);
    form->addRow(chkWrap);
    form->addRow(QStringLiteral("Character Range:"), txtRange);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* execute =
        Named(buttons->addButton(QStringLiteral("E&xecute"), QDialogButtonBox::ActionRole), "cmdExecute");
    QPushButton* exit = buttons->addButton(QStringLiteral("&Exit"), QDialogButtonBox::RejectRole);
    connect(execute, &QPushButton::clicked, this, &FrmShift::Execute_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void FrmShift::Execute_Click()
{
    FontTools::ShiftCharacters(m_font, txtRange->text(), Count(txtHS), Count(txtVS), chkNonDefined->isChecked(),
                               chkWrap->isChecked());
}
