// The main window's share of the script's printer dialogue: posted data in the
// return-data panel, and the explainer of the Edit menu.

#include "frmMain.h"

#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/clsExplain.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// The selection of a script editor, as the explainer reads and replaces it.
class EditorSelection final : public ExplainSelection {
public:
    explicit EditorSelection(frmEdit& editor) : m_editor(editor) {}
    QString SelText() const override { return m_editor.SelText(); }
    int32_t SelStart() const override { return m_editor.SelStart(); }
    void Select(int32_t start, int32_t length) override { m_editor.SetSelection(start, length); }
    void ReplaceSelection(const QString& text) override
    {
        QTextCursor cursor = m_editor.txtEdit->textCursor();
        cursor.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m_editor.txtEdit->setTextCursor(cursor);
    }

private:
    frmEdit& m_editor;
};

} // namespace

void frmMain::ConnectScriptDialogue()
{
    connect(objScriptProcessor.get(), &clsScriptProcessor::PostData, this,
            [this](const QByteArray& data, int32_t length, const QString& caption, const QByteArray& commandText,
                   int32_t format, int32_t& errorCode) {
                PostDataByt(data, length, caption, platform::FromCp1252(commandText), format);
                errorCode = 0;
            });
    for (QAction* menu : menuBar()->actions()) {
        if (menu->text() != QLatin1String("&Edit") || !menu->menu())
            continue;
        menu->menu()->addSeparator();
        menu->menu()->addAction(QStringLiteral("E&xplain"), this, &frmMain::ExplainSelection);
    }
}

void frmMain::ExplainSelection()
{
    frmEdit* editor = ActiveEditor();
    if (!editor) {
        platform::MsgBox(QStringLiteral("You must have an edit form selected to perform this operation."));
        return;
    }
    if (editor->SelLength() == 0) {
        platform::MsgBox(
            QStringLiteral("You must have a selection highlighted in the active edit window to use this function."));
        return;
    }
    if (!m_explain)
        m_explain = std::make_unique<clsExplain>();
    EditorSelection selection(*editor);
    m_explain->Explain(selection, Globals()->objCurrentPrinter.get());
}
