// The editor window's resources: the add operations, the resource list
// window behind its button, and what is dropped on its text.
#include "frmEdit.h"

#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "documents/clsSaveLoadManager.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/DisplayLines.h"
#include "editor/EditorDrop.h"
#include "editor/PastedText.h"
#include "editor/frmResources.h"

#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

clsMainWindowServices* MainWindow() { return Globals() ? Globals()->objMainWindow : nullptr; }

// Takes drops on the editor's text in place of the text box's own handling.
class EditWindowDrop final : public QObject, public EditorDropTarget {
public:
    explicit EditWindowDrop(frmEdit& editor) : QObject(&editor), m_editor(editor)
    {
        m_editor.txtEdit->viewport()->installEventFilter(this);
    }

    void ReplaceSelection(const QString& text) override { m_editor.ReplaceSelection(text); }
    bool IsVirgin() const override { return m_editor.IsVirgin(); }
    DocumentResources Resources() override { return m_editor.Resources(); }
    clsStoredFilesByt& StoredFiles() override { return *m_editor.StoredFilesByt; }
    QString ImportText(const QString& path, const QString& formatId) override
    {
        int32_t result = 0;
        return Globals()->objSaveLoadManager->GetImportDataToString(path, formatId, result);
    }
    bool OpenFile(const QString& path) override
    {
        SaveLoadForm* form = &m_editor.DocumentForm();
        const int32_t result = Globals()->objSaveLoadManager->OpenByFilename(path, form);
        if (result != SaveLoadDone)
            return false;
        if (clsMainWindowServices* main = MainWindow())
            main->AfterFileOpen(result, form);
        return true;
    }
    void NameAfterAttachment(const QString& name) override
    {
        m_editor.SetFilename(name);
        m_editor.SetForceSaveAs(true);
        m_editor.FileChanged();
    }
    void SetStatusText(const QString& text) override
    {
        if (clsMainWindowServices* main = MainWindow())
            main->SetStatusText(text);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FromTheScript(event))
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (EditorDrop::Accepts(*drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The drop lands at the caret, as the script's other insertions do.
            const bool controlHeld = drop->modifiers().testFlag(Qt::ControlModifier);
            mdlError::Trapped(QStringLiteral("Edit:OLEDragDrop"), [&] {
                if (EditorDrop(*this).Drop(*drop->mimeData(), controlHeld))
                    drop->acceptProposedAction();
            });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Text dragged within the script moves as the text box moves it.
    bool FromTheScript(const QEvent* event) const
    {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return false;
        const auto* source = qobject_cast<const QWidget*>(static_cast<const QDropEvent*>(event)->source());
        return source && (source == m_editor.txtEdit || m_editor.txtEdit->isAncestorOf(source));
    }

    frmEdit& m_editor;
};

} // namespace

DocumentResources frmEdit::Resources()
{
    return DocumentResources(*StoredFilesByt, [this] { FileChanged(); });
}

void frmEdit::ReplaceSelection(const QString& text)
{
    QTextCursor cursor = txtEdit->textCursor();
    DisplayLines::Insert(cursor, PastedText::AsScript(text));
    txtEdit->setTextCursor(cursor);
    txtEdit->ensureCursorVisible();
}

void frmEdit::DropFiles(const QList<EditorDrop::Item>& items, bool asText)
{
    mdlError::Trapped(QStringLiteral("Edit:OLEDragDrop"), [&] { EditorDrop(*m_dropTarget).DropFiles(items, asText); });
}

void frmEdit::InstallResourceControls()
{
    m_dropTarget = new EditWindowDrop(*this);
    connect(cmdResources, &QPushButton::clicked, this, &frmEdit::cmdResources_Click);
}

void frmEdit::cmdResources_Click()
{
    frmResources window(*this, this);
    window.exec();
}
