#include "FontDialog.h"

#include <QFontDialog>

namespace platform {
namespace {
FontDialogHandler& Handler()
{
    static FontDialogHandler handler;
    return handler;
}
} // namespace

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner)
{
    return Handler() ? Handler()(initial, owner) : std::nullopt;
}

FontDialogHandler SetFontDialogHandler(FontDialogHandler handler)
{
    FontDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasFontDialogHandler() { return bool(Handler()); }

void InstallFontDialog()
{
    SetFontDialogHandler([](const QFont& initial, QWidget* owner) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, owner);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    });
}

} // namespace platform
