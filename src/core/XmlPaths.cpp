#include "XmlPaths.h"

#include <QStringList>

#include <cstring>

namespace XmlPaths {

pugi::xml_node NodeAtPath(const pugi::xml_document& document, const QString& absolutePath)
{
    pugi::xml_node node = document;
    const QStringList steps = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (steps.isEmpty())
        return {};
    for (const QString& step : steps) {
        node = node.child(step.toUtf8().constData());
        if (!node)
            return {};
    }
    return node;
}

pugi::xml_node FindSetting(const pugi::xml_node& branch, const QString& key)
{
    const QByteArray name = key.toUtf8();
    for (pugi::xml_node entry : branch.children("Setting"))
        if (std::strcmp(entry.attribute("Name").value(), name.constData()) == 0)
            return entry;
    return {};
}

} // namespace XmlPaths
