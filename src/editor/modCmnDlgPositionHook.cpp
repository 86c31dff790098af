#include "editor/modCmnDlgPositionHook.h"

#include "core/FileFunctions.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>

namespace modCmnDlgPositionHook {
namespace {

// Centres its dialog each time the dialog is shown.
class CentreOnShow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            CentreDialog(*static_cast<QWidget*>(watched), nullptr);
        return false;
    }
};

QRect WorkArea(const QWidget& dialog)
{
    const QScreen* screen = dialog.screen();
    if (!screen)
        return {};
    const QRect available = screen->availableGeometry();
    return available.isEmpty() ? screen->geometry() : available;
}

// The first pattern of a filter entry such as "Quorvel Collection (*.qvc *.qve)".
QString FirstPattern(const QString& nameFilter)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^)\\s]*)[^)]*\\)\\s*$"));
    const QRegularExpressionMatch match = patterns.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : nameFilter.trimmed();
}

} // namespace

QRect CentredOn(const QRect& dialog, const QRect& reference)
{
    const int left = reference.left() + (reference.width() - dialog.width()) / 2;
    const int top = reference.top() + (reference.height() - dialog.height()) / 2;
    return {left, top, dialog.width(), dialog.height()};
}

void CentreDialog(QWidget& dialog, const QWidget* owner)
{
    const QRect reference = owner && owner->windowHandle() ? owner->frameGeometry() : WorkArea(dialog);
    dialog.move(CentredOn(dialog.frameGeometry(), reference).topLeft());
}

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Only a dot of the name itself ends it: a dot in a folder's name is no
// extension, and a name such as ".x" keeps its dot.
QString NameForFileType(const QString& path, const QString& pattern)
{
    const QString name = mdlFileFunctions::RemovePath(path);
    const QString extension = pattern.mid(1);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot >= 2 ? name.left(dot) : name) + extension;
}

void OnCdnTypeChange(QFileDialog& dialog, const QString& nameFilter)
{
    const auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameBox ? nameBox->text() : QString();
    if (typed.isEmpty() || FolderExists(dialog.directory().filePath(typed)))
        return;
    const QString name = NameForFileType(typed, FirstPattern(nameFilter));
    if (name != mdlFileFunctions::RemovePath(typed))
        dialog.selectFile(name);
}

void SaveHook(QFileDialog& dialog)
{
    OpenHook(dialog);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& nameFilter) { OnCdnTypeChange(dialog, nameFilter); });
}

void OpenHook(QFileDialog& dialog) { dialog.installEventFilter(new CentreOnShow(&dialog)); }

} // namespace modCmnDlgPositionHook
