#pragma once
// The configuration page of the kiosk printers that answer in XML: the page
// text written from the printer's configuration and parameter documents.

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace XmlConfigPage {

// "1w 1d 1h 1m 1s": the units from weeks to minutes that are not 0, then the
// seconds, of Count ticks of TickMicroseconds each.
QString FormatUptime(int32_t TickMicroseconds, double Count);

// The page's heading for the model element.
void Heading(QByteArray& page, const pugi::xml_node& model);
// The mode, serial number, versions, CPU and uptime lines of a configuration
// document's root; nothing when it names no model.
void VersionPart(QByteArray& page, const pugi::xml_node& root);
// A block per parameters element of a parameter document's root, counting the
// lines across the blocks; nothing when it names no model.
void ParameterPart(QByteArray& page, const pugi::xml_node& root);

} // namespace XmlConfigPage
