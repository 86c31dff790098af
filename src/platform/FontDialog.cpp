#include "FontDialog.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>

namespace platform {
namespace {
FontDialogHandler& Handler()
{
    static FontDialogHandler handler;
    return handler;
}
} // namespace

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner, const FontPreview& preview)
{
    return Handler() ? Handler()(initial, owner, preview) : std::nullopt;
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
    SetFontDialogHandler([](const QFont& initial, QWidget* owner, const FontPreview& preview) -> std::optional<QFont> {
        QFontDialog dialog(initial, owner);
        // A dialog the desktop draws has no Apply button to preview with.
        dialog.setOption(QFontDialog::DontUseNativeDialog, bool(preview));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (preview && buttons) {
            QPushButton* apply = buttons->addButton(QDialogButtonBox::Apply);
            QObject::connect(apply, &QPushButton::clicked, &dialog,
                             [&dialog, &preview] { preview(dialog.currentFont()); });
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFont();
    });
}

} // namespace platform
