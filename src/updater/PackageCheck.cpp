#include "PackageCheck.h"

#include <QString>

#include <zlib.h>

namespace PackageCheck {
namespace {
std::optional<uint32_t> StatedCrc(const pugi::xml_node& file)
{
    const QString text = QString::fromUtf8(file.attribute("CRC32").value()).trimmed();
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    if (!ok || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}
} // namespace

std::optional<qint64> StatedSize(const pugi::xml_node& file)
{
    const QString text = QString::fromUtf8(file.attribute("Size").value()).trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

qint64 TransferLimit(const pugi::xml_node& file)
{
    const std::optional<qint64> size = StatedSize(file);
    return size ? qMin(*size, kMaxPackageBytes) : kMaxPackageBytes;
}

Result CheckPackage(const QByteArray& bytes, const pugi::xml_node& file)
{
    if (bytes.isEmpty())
        return Result::Empty;
    const std::optional<uint32_t> crc = StatedCrc(file);
    if (!crc)
        return Result::Mismatch;
    if (file.attribute("Size") && StatedSize(file) != qint64(bytes.size()))
        return Result::Mismatch;
    uLong computed = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    for (qsizetype at = 0; at < bytes.size();) {
        const uInt piece = uInt(qMin<qsizetype>(bytes.size() - at, 1 << 30));
        computed = crc32(computed, reinterpret_cast<const Bytef*>(bytes.constData() + at), piece);
        at += piece;
    }
    return uint32_t(computed) == *crc ? Result::Good : Result::Mismatch;
}

} // namespace PackageCheck
