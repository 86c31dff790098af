#pragma once
// The detail lines of one node of the USB report: the lines of each node kind,
// each line a text under its parent line, kept in the order they were made
// (the order the text export writes them in).

#include "usb/USBNodeList.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct UsbNameTables;

struct UsbDetailLine {
    QString Text;
    // Index of an earlier line, or UsbDetailLines::TopLevel.
    qint32 Parent;
};

class UsbDetailLines {
public:
    static constexpr qint32 TopLevel = -1;

    // Adds the line as the last child of parent and returns its index.
    qint32 Add(const QString& text, qint32 parent = TopLevel);

    const QList<UsbDetailLine>& Lines() const { return m_lines; }
    // The number of ancestors of the line.
    qint32 Depth(qint32 index) const;
    // Every line in creation order behind one tab per level, each ended by CR LF, in code page 1252.
    QByteArray ExportBytes() const;

private:
    QList<UsbDetailLine> m_lines;
};

namespace UsbDetailFormat {
// The integer in decimal with the user's thousands separator.
QString Grouped(qint64 value);
QString Plain(qint64 value);
QString YesNo(bool value);
// "[None]" in place of an empty text.
QString OrNone(const QString& text);
// The hub driver's connection status in words.
QString ConnectionStatus(qint32 status);
} // namespace UsbDetailFormat

// The lines shown for the node at index of the list; none for an index or a
// record that the list does not hold.
UsbDetailLines UsbNodeDetails(const USBNodeList& list, qint32 nodeIndex, const UsbNameTables& names);
