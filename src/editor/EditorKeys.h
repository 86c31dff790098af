#pragma once
// What an editor window adds to its text box's keys and mouse: block indent
// and outdent, notation line breaks, plain-text paste, the byte-level clipboard
// commands, switching documents from the keyboard, the Edit menu as context
// menu and the caret position in the status bar.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class cMDITabs;
class frmEdit;

class EditorKeys final : public QObject {
    Q_OBJECT
public:
    // Watches the window's text box; the tab strip (may be absent) switches documents.
    EditorKeys(frmEdit& form, cMDITabs* tabs);

    // Shows where the caret is in the status bar.
    void ShowCaretPosition() const;
    // Puts the bytes the script produces on the clipboard as its text, for
    // the window owner; an error has been shown, and nothing is put.
    static void CopyScriptAsBytes(const QString& script, const QObject& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was used here.
    bool KeyDown(const QKeyEvent& key);
    bool KeyPress(const QKeyEvent& key);
    void TabBlock(bool outdent);
    void DeleteTabBeforeCaret();
    // Inserts the text, followed by a line break when the settings ask for one.
    void AddRichText(const QString& text);
    void PastePlainText();
    void CopyAsScriptBytes();
    void PasteBytesAsNotation();
    // Runs a tab strip step with the document area's drawing held.
    template <typename Step> void SwitchDocument(Step step);
    void SetMaximized(bool maximized);

    frmEdit& m_form;
    QPointer<cMDITabs> m_tabs;
};
