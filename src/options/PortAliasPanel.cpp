#include "options/PortAliasPanel.h"

#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/frmEdit.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"
#include "options/OptionsMainWindow.h"
#include "options/PortAliasScript.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const QString kAliasGroup = QStringLiteral("Port Aliases");

QLabel* Note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

PortAliasPanel::PortAliasPanel(OptionsContext& context, QWidget* parent)
    : QWidget(parent),
      fraCommAliases(Named(new QGroupBox(QStringLiteral("Aliases")), "fraCommAliases")),
      chkAdvOopts(Named(new QCheckBox(QStringLiteral("Include Advanced Communication Options")), "chkAdvOopts")),
      cmdCreateAlias(Named(new QPushButton(QStringLiteral("Create Alias From Current Selection")), "cmdCreateAlias")),
      fraAlias(Named(new QGroupBox, "fraAlias")),
      cmdEditAlias(Named(new QPushButton(QStringLiteral("Edit Alias Script (Advanced)")), "cmdEditAlias")),
      cmdDeleteAlias(Named(new QPushButton(QStringLiteral("Delete Alias")), "cmdDeleteAlias")),
      m_context(context)
{
    auto* create = new QVBoxLayout(fraCommAliases);
    create->addWidget(Note(QStringLiteral("You can create an Alias to a set of communication settings, which will show "
                                          "on the Ports list. To edit or remove one, select it from the list above.")));
    create->addWidget(chkAdvOopts);
    create->addWidget(cmdCreateAlias, 0, Qt::AlignLeft);
    auto* chosen = new QVBoxLayout(fraAlias);
    chosen->addWidget(Note(QStringLiteral("This item is an alias to a set of port configuration information.")));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdEditAlias);
    buttons->addWidget(cmdDeleteAlias);
    buttons->addStretch();
    chosen->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fraAlias);
    layout->addWidget(fraCommAliases);
    fraAlias->hide();
    // Without accessory folders there is nowhere to keep an alias.
    cmdCreateAlias->setEnabled(m_context.reoManager != nullptr);

    connect(chkAdvOopts, &QCheckBox::clicked, this, &PortAliasPanel::chkAdvOopts_Click);
    connect(cmdCreateAlias, &QPushButton::clicked, this, &PortAliasPanel::cmdCreateAlias_Click);
    connect(cmdEditAlias, &QPushButton::clicked, this, &PortAliasPanel::cmdEditAlias_Click);
    connect(cmdDeleteAlias, &QPushButton::clicked, this, &PortAliasPanel::cmdDeleteAlias_Click);
}

void PortAliasPanel::Fill() { chkAdvOopts->setChecked(std::abs(m_context.globals.objSettings->PAAddAdvanced()) == 1); }

void PortAliasPanel::PortChosen(int32_t listIndex)
{
    m_chosenIndex = listIndex;
    fraAlias->setVisible(m_context.colAliasEntries.contains(listIndex));
}

void PortAliasPanel::chkAdvOopts_Click()
{
    if (!m_context.gate.IsOpen())
        return;
    m_context.globals.objSettings->PAAddAdvanced = chkAdvOopts->isChecked() ? -1 : 0;
}

void PortAliasPanel::cmdCreateAlias_Click()
{
    clsREOManager* manager = m_context.reoManager;
    if (!manager)
        return;
    mdlError::Trapped(QStringLiteral("Options:cmdCreateAlias.Click"), [&] {
        const PortAliasScript settings = PortAliasScripts::Build(*m_context.io.CommSettings, chkAdvOopts->isChecked());
        if (!settings.refusal.isEmpty()) {
            platform::MsgBox(settings.refusal);
            return;
        }
        frmEdit* editor = m_context.mainWindow.NewAccessoryWindow();
        AccessoryWindow* input = editor;
        if (!editor || manager->CreateNewEntryUsingUI(kAliasGroup, input, false) != 0)
            return;
        editor->SetText(editor->Text() + settings.lines);
        bool saveAs = false;
        if (m_context.globals.objSaveLoadManager->HandleSave(saveAs, editor->DocumentForm()) != 0)
            platform::MsgBox(QStringLiteral("The alias was created, but its settings could not be saved into its "
                                            "script file. Choose the alias in the Ports list and use \"Edit Alias "
                                            "Script (Advanced)\" to check and save its script."));
        emit AliasesChanged();
    });
}

frmEdit* PortAliasPanel::ChosenAliasWindow() const
{
    const std::shared_ptr<clsREOObject> alias = m_context.colAliasEntries.value(m_chosenIndex);
    return alias ? dynamic_cast<frmEdit*>(alias->EditForm()) : nullptr;
}

void PortAliasPanel::cmdEditAlias_Click()
{
    frmEdit* editor = ChosenAliasWindow();
    if (!editor)
        return;
    m_context.mainWindow.DisplayREOObject(*editor);
    emit HideOptionsRequested();
}

void PortAliasPanel::cmdDeleteAlias_Click()
{
    frmEdit* editor = ChosenAliasWindow();
    if (editor && m_context.reoManager && m_context.reoManager->DeleteUsingUI(kAliasGroup, *editor) == 0)
        emit AliasesChanged();
}
