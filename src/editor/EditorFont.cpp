#include "editor/EditorFont.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont FixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch())
        return font;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family))
            continue;
        font.setFamily(family);
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    return font;
}

QFont EditorFont()
{
    const clsSettings* settings = Globals() ? Globals()->objSettings.get() : nullptr;
    if (!settings)
        return FixedPitchFont();
    QFont font =
        QFontDatabase::hasFamily(settings->EditFontName()) ? QFont(settings->EditFontName()) : FixedPitchFont();
    if (settings->EditFontSize() > 0)
        font.setPointSize(int(settings->EditFontSize()));
    font.setBold(settings->EditFontBold());
    font.setItalic(settings->EditFontItalic());
    return font;
}
