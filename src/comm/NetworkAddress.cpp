#include "NetworkAddress.h"

#include "core/GeneralUtilities.h"

#include <QRegularExpression>

namespace NetworkAddress {

QString TransmitPortFor(const QString& address, const QString& port)
{
    return kTransmitPortPrefix + address + QLatin1Char(':') + port;
}

std::optional<Entry> FromTransmitPort(const QString& transmitPort)
{
    if (!transmitPort.startsWith(kTransmitPortPrefix))
        return std::nullopt;
    const QString rest = transmitPort.mid(kTransmitPortPrefix.size());
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return Entry{rest, QString()};
    return Entry{rest.left(colon), rest.mid(colon + 1)};
}

PortCheck CheckPort(const QString& portText, QString& normalised)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = portText.trimmed();
    if (!wholeNumber.match(text).hasMatch())
        return PortCheck::NotANumber;
    bool converted = false;
    const qlonglong port = text.toLongLong(&converted);
    // Too many digits to convert is out of range too.
    if (!converted || port < 1 || port > 65535)
        return PortCheck::OutOfRange;
    normalised = QString::number(port);
    return PortCheck::Accepted;
}

QStringList PromoteRecent(QStringList recent, const QString& address)
{
    return mdlGeneral::PromoteToFront(std::move(recent), address.trimmed(), kRecentAddressCount);
}

} // namespace NetworkAddress
