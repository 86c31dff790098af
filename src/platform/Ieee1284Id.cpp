#include "Ieee1284Id.h"

#include "CodePage1252.h"

#include <QStringList>

namespace platform {

Ieee1284Fields ParseIeee1284Id(const QByteArray& id)
{
    Ieee1284Fields fields;
    const QStringList pieces = FromCp1252(id).split(QLatin1Char(';'));
    if (pieces.size() < 2)
        return fields;
    for (const QString& piece : pieces) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = piece.left(colon);
        const QString value = piece.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        if (key == QLatin1String("MODEL") || key == QLatin1String("MDL"))
            fields.model = value;
        else if (key == QLatin1String("MFG") || key == QLatin1String("MANUFACTURER") || key == QLatin1String("MFR"))
            fields.manufacturer = value;
        else if (key == QLatin1String("SN"))
            fields.serialNumber = value;
    }
    return fields;
}

QString Ieee1284DisplayName(const QByteArray& id)
{
    if (id.isEmpty())
        return {};
    const Ieee1284Fields fields = ParseIeee1284Id(id);
    if (fields.manufacturer.isEmpty())
        return QStringLiteral("Malformed Device Identifier");
    QString name = fields.manufacturer;
    if (!name.endsWith(QLatin1Char(' ')))
        name += QLatin1Char(' ');
    name += fields.model;
    if (!fields.serialNumber.isEmpty())
        name += QStringLiteral(" (SN:%1)").arg(fields.serialNumber);
    return name;
}

} // namespace platform
