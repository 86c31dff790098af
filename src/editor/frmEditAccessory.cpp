#include "editor/frmEdit.h"

#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"

#include <QHBoxLayout>
#include <QPushButton>

void frmEdit::InstallAccessoryControls()
{
    cmdButtonName = new QPushButton(QStringLiteral("Button Name and Icon..."));
    cmdButtonName->setObjectName(QStringLiteral("cmdButtonName"));
    // Only an accessory's script has a name and an icon to set up.
    cmdButtonName->setVisible(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(cmdResources->parentWidget()->layout()->itemAt(0)->layout()))
        row->insertWidget(row->indexOf(cmdResources), cmdButtonName);
    connect(cmdButtonName, &QPushButton::clicked, this, &frmEdit::cmdButtonName_Click);
    connect(&m_pragma, &clsPragmaData::GrantDefaultLogical, this, [this](int32_t key, QVariant& value) {
        if (key == clsPragmaData::Name)
            value = FileNamePart();
    });
    connect(&m_pragma, &clsPragmaData::DataChange, this,
            [this](int32_t key, QVariant& value) { objPragmaData_DataChange(key, value); });
}

void frmEdit::objPragmaData_DataChange(int32_t key, const QVariant& value)
{
    if (key == clsPragmaData::Silent)
        SetRunSilent(value.toDouble() != 0);
}

void frmEdit::SetREO_Object(std::shared_ptr<clsREOObject> object)
{
    m_reoObject = std::move(object);
    cmdButtonName->setVisible(m_reoObject != nullptr);
    UpdateTitlebar();
}

namespace {

struct EditorNaming final : AccessoryWindow::DocumentNaming {
    QString filename;
    QString displayName;
    bool changed = false;
    SaveLoadRegistration saveFormat;
};

} // namespace

std::unique_ptr<AccessoryWindow::DocumentNaming> frmEdit::KeepNaming() const
{
    auto naming = std::make_unique<EditorNaming>();
    naming->filename = m_state.Filename();
    naming->displayName = m_state.DisplayName();
    naming->changed = m_state.Changed();
    naming->saveFormat = objSaveFormat;
    return naming;
}

void frmEdit::RestoreNaming(const DocumentNaming& naming)
{
    const auto& kept = static_cast<const EditorNaming&>(naming);
    m_state.SetFilename(kept.filename);
    m_state.SetDisplayName(kept.displayName);
    m_state.SetChanged(kept.changed);
    objSaveFormat = kept.saveFormat;
    UpdateTitlebar();
}

void frmEdit::cmdButtonName_Click()
{
    if (!m_reoObject)
        return;
    static_cast<void>(m_reoObject->Manager()->ShowButtonSetup(*this));
    RefreshPragma(true);
}

namespace {

frmEdit::PragmaReader& Reader()
{
    static frmEdit::PragmaReader reader;
    return reader;
}

} // namespace

void frmEdit::SetPragmaReader(PragmaReader reader) { Reader() = std::move(reader); }

void frmEdit::RefreshPragma(bool bolForced)
{
    if (IsREOObject() && Reader())
        Reader()(*this, bolForced);
}
