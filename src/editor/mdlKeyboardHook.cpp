#include "mdlKeyboardHook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <utility>

namespace mdlKeyboardHook {
namespace {

struct MenuCaption {
    const char* menu;
    int index;
    const char* standard;
    const char* ctrl;
};
constexpr MenuCaption kCaptions[] = {
    {"mnuTools", 0, "&Upload File to Printer...", "&Upload File Directly to Printer..."},
    {"mnuReturnData", 13, "Save Last Posted Data as Binary File...", "Create Resource From Last Posted Data..."},
    {"mnuTools", 4, "&Launch Font Editor", "Tag Management..."},
};

// The X keysym of Break: Ctrl+Pause on a PC keyboard, which Qt passes on without a key of its own.
constexpr quint32 kBreakKeySym = 0xff6b;

KeyboardHookHost* g_host = nullptr;
bool g_controlCaptions = false;
// Ctrl as the last poll found it.
bool g_ctrlPolled = false;
int g_installed = 0;

void ShowCaptions(bool ctrl)
{
    if (g_host)
        for (const MenuCaption& caption : kCaptions)
            g_host->SetMenuCaption(QString::fromLatin1(caption.menu), caption.index,
                                   QString::fromLatin1(ctrl ? caption.ctrl : caption.standard));
    g_controlCaptions = ctrl;
}

class KeyWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control) {
            ShowCaptions(event->type() == QEvent::KeyPress);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !g_host || !g_host->ScriptRunning())
            return false;
        // Break arrives as Pause with Ctrl held, as Cancel, or as the bare Break keysym.
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool breakKey = key->key() == Qt::Key_Cancel || (key->key() == Qt::Key_Pause && ctrl) ||
                              (key->key() == 0 && key->nativeVirtualKey() == kBreakKeySym);
        if (breakKey)
            g_host->CancelPrint();
        else if (key->key() == Qt::Key_Pause)
            g_host->PauseScript();
        return false;
    }
};

QPointer<KeyWatch>& Watch()
{
    static QPointer<KeyWatch> watch;
    return watch;
}

} // namespace

void SetHost(KeyboardHookHost* host) { g_host = host; }

void InstallKeyboardHook()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (!Watch()) {
        Watch() = new KeyWatch(application);
        g_installed = 0;
    }
    if (g_installed++ == 0)
        application->installEventFilter(Watch());
}

void RemoveKeyboardHook()
{
    if (g_installed == 0 || !Watch())
        return;
    if (--g_installed == 0)
        QCoreApplication::instance()->removeEventFilter(Watch());
}

bool IsKeyboardHookInstalled() { return g_installed > 0 && Watch(); }

void ShowStandardMenuCaptions() { ShowCaptions(false); }

void ShowCtrlMenuCaptions() { ShowCaptions(true); }

bool bolControlCaptions() { return g_controlCaptions; }

void PollControlKeys()
{
    // Only a change counts, so that the poll never undoes what the key watch
    // has just shown from a key event.
    const bool held = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (held != std::exchange(g_ctrlPolled, held))
        ShowCaptions(held);
}

} // namespace mdlKeyboardHook
