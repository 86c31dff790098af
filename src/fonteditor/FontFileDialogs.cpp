#include "FontFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace FontFileDialogs {

namespace {

Handler& Installed()
{
    static Handler handler;
    return handler;
}

// "Glyphora File(*.GYF)|*.GYF|…" becomes Qt's filter list: "Glyphora File(*.GYF *.gyf)".
QStringList QtFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts.at(i + 1);
        filters.append(parts.at(i).section(QLatin1Char('('), 0, 0) + QStringLiteral("(") + pattern + QLatin1Char(' ') +
                       pattern.toLower() + QLatin1Char(')'));
    }
    return filters;
}

} // namespace

Choice Ask(const Request& request)
{
    if (Installed())
        return Installed()(request);
    QFileDialog dialog;
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

Handler SetHandler(Handler handler) { return std::exchange(Installed(), std::move(handler)); }

} // namespace FontFileDialogs
