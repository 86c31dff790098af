// GUID texts live apart from the other general procedures so that the stored-file
// classes can use them without the rest of the module.
#include "GeneralUtilities.h"

#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace mdlGeneral {

QString GetGUID() { return GetGUID(QUuid::createUuid()); }

QString GetGUID(const QUuid& guid)
{
    QByteArray bytes(16, Qt::Uninitialized);
    qToLittleEndian(guid.data1, bytes.data());
    qToLittleEndian(guid.data2, bytes.data() + 4);
    qToLittleEndian(guid.data3, bytes.data() + 6);
    std::copy(std::begin(guid.data4), std::end(guid.data4), bytes.begin() + 8);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace mdlGeneral
