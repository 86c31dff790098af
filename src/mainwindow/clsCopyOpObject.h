#pragma once
// A pending operation that another running copy handed to this one (a file to
// open), kept until the main window's timer carries it out.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct clsCopyOpObject {
    // The copy-data kind.
    int32_t ID = 0;
    // The bytes as received: UTF-16 characters for a file name.
    QByteArray Data;

    QString AsString() const { return QString(reinterpret_cast<const QChar*>(Data.constData()), Data.size() / 2); }
};
