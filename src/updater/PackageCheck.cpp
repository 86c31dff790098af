#include "PackageCheck.h"

#include "core/UpdateCheck.h"

#include <QString>

#include <cstring>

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

bool IsCorePackage(const pugi::xml_node& file)
{
    return std::strcmp(file.attribute("Type").value(), "AppEXE") == 0 ||
           mdlUpdChk::kCorePackageUUID == QString::fromUtf8(file.attribute("UUID").value());
}

QString CoreInstallRefusal(const pugi::xml_node& file, const QString& programFolder, bool programFolderWritable)
{
    if (programFolderWritable || !IsCorePackage(file))
        return {};
    return QStringLiteral("This core package cannot be installed: the programs' folder %1 belongs to the "
                          "system, and this user may not change it. Quorvel was installed by the system's package "
                          "manager; install the new version the same way (for example \"sudo apt install "
                          "./quorvel_VERSION_amd64.deb\"). Packages of plain files still install here.")
        .arg(programFolder);
}

} // namespace PackageCheck
