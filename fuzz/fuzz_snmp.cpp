// Feeds identifier texts to the SNMP identifier reader and address bytes to the
// address text, and checks that a read identifier prints back as it was read.
#include "FuzzSupport.h"
#include "comm/SnmpValues.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const auto oid = snmpvalues::ParseOid(QString::fromLatin1(bytes));
    if (oid) {
        fuzz::Require(oid->size() >= 2 && oid->size() <= size_t(snmpvalues::kMaxOidLength));
        const QString text = snmpvalues::OidText(*oid);
        fuzz::Require(text.size() <= snmpvalues::kMaxOidText);
        if (text.size() < snmpvalues::kMaxOidText)
            fuzz::Require(snmpvalues::ParseOid(text) == oid);
    }
    const QByteArray address = snmpvalues::IpAddressText(bytes);
    fuzz::Require(address.isEmpty() == (bytes.size() != 4 && bytes.size() != 16));
    fuzz::Require(snmpvalues::NumberFromBytes(bytes) == snmpvalues::NumberFromBytes(bytes.left(4)));
    return 0;
}
