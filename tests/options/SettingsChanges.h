#pragma once
// Which settings a step wrote: the entries that differ between two versions of
// the settings file.

#include <QMap>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace optionstest {

// Every "Setting" entry of the file as "branch/Name" -> text.
inline QMap<QString, QString> SettingEntries(const QString& fileText)
{
    QMap<QString, QString> entries;
    pugi::xml_document document;
    const QByteArray bytes = fileText.toUtf8();
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size())))
        return entries;
    for (const pugi::xpath_node& found : document.select_nodes("/*/*/Setting")) {
        const pugi::xml_node setting = found.node();
        entries.insert(QString::fromUtf8(setting.parent().name()) + QLatin1Char('/') +
                           QString::fromUtf8(setting.attribute("Name").value()),
                       QString::fromUtf8(setting.text().get()));
    }
    return entries;
}

// The entries that are new or changed, as "branch/Name=text", and those that
// went, as "branch/Name".
inline QStringList ChangedSettings(const QString& before, const QString& after)
{
    const QMap<QString, QString> old = SettingEntries(before);
    const QMap<QString, QString> now = SettingEntries(after);
    QStringList changes;
    for (auto entry = now.cbegin(); entry != now.cend(); ++entry)
        if (!old.contains(entry.key()) || old.value(entry.key()) != entry.value())
            changes << entry.key() + QLatin1Char('=') + entry.value();
    for (auto entry = old.cbegin(); entry != old.cend(); ++entry)
        if (!now.contains(entry.key()))
            changes << entry.key();
    return changes;
}

} // namespace optionstest
