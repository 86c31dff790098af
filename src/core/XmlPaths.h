#pragma once
// Finding elements of the settings document by walking it, never by pasting
// text into a query: keys and paths may hold any character.

#include <QString>

#include <pugixml.hpp>

namespace XmlPaths {

// The element at an absolute path of element names ("/Quorvel/generalsettings");
// an empty node when any step is missing.
pugi::xml_node NodeAtPath(const pugi::xml_document& document, const QString& absolutePath);

// The first child element `Setting` of the branch whose `Name` equals the key exactly.
pugi::xml_node FindSetting(const pugi::xml_node& branch, const QString& key);

inline QString Text(const pugi::xml_node& node) { return QString::fromUtf8(node.text().get()); }
inline void SetText(pugi::xml_node node, const QString& text) { node.text().set(text.toUtf8().constData()); }

} // namespace XmlPaths
