#include "editor/frmEdit.h"

#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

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

void frmEdit::cmdButtonName_Click()
{
    if (!m_reoObject)
        return;
    static_cast<void>(m_reoObject->Manager()->ShowButtonSetup(*this));
    RefreshPragma(true);
}

void frmEdit::RefreshPragma(bool bolForced)
{
    clsScriptProcessor* processor = Globals() ? Globals()->objScriptProcessor.get() : nullptr;
    if (!IsREOObject() || !processor)
        return;
    if (!processor->NeedsPragmaRefresh() && !bolForced)
        return;
    mdlError::Trapped(QStringLiteral("Main:RefreshPragma"), [&] {
        emit PropertyChanged(PragmaRefreshStarting);
        const int32_t result = processor->FormIn(ScriptForm(), Globals()->objCurrentPrinter.get(),
                                                 clsScriptProcessor::RunPragmaRefresh, false);
        if (result != 0) {
            const QString report = QStringLiteral("An error occurred in the pragma data of the ") +
                                   m_reoObject->GetVerb(clsREOObject::VerbSingularLower) +
                                   QStringLiteral(" with the name ") +
                                   m_pragma.GetPragmaDataLogical(clsPragmaData::Name, true).toString() +
                                   QStringLiteral(": ") + script::ErrorString(result) + QStringLiteral(" at ") +
                                   QString::number(processor->LastErrorLocation()) + QStringLiteral(". \r\n");
            if (clsMainWindowServices* main = Globals()->objMainWindow)
                main->AddText(report, QString(), 0, false, false, false, 0, 0, false);
        }
        if (clsCommuncation* connection = processor->CommuncationsObject())
            connection->ResetCancelPrint();
        emit PropertyChanged(PragmaRefreshFinished);
    });
}
