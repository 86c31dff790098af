#include "maintenance/upload/UploadFileReport.h"

#include "maintenance/upload/FirmwareChecksums.h"
#include "maintenance/upload/UploadKinds.h"

#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "platform/FilePaths.h"
#include "platform/SystemErrors.h"

#include <QFile>

#include <zlib.h>

#include <cerrno>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

enum TagKind : int32_t { TagFileType = 0, TagFwVersion, TagModel, TagTarget, TagVersion, TagArticle };

// The tag's value; empty when the tag or its ";" is missing.
QString Tag(const QString& text, int32_t kind) { return mdlGeneral::strGetTagData(text, kind).value_or(QString()); }

QString Crc32Text(const QByteArray& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call; the files read here are smaller.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    return QString::number(quint32(crc), 16).toUpper();
}

bool IsFirmwareKind(const QString& kind)
{
    return kind == QLatin1String("Firmware") || kind == QLatin1String("SPI Firmware");
}

// The build date a firmware image carries after "Date: ", up to the zero byte
// that ends it; nothing when no zero byte follows.
std::optional<QByteArray> CompiledDate(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf("Date: ");
    if (at < 0)
        return std::nullopt;
    const qsizetype end = bytes.indexOf('\0', at + 7);
    if (end < 0)
        return std::nullopt;
    return bytes.mid(at + 6, end - at - 6);
}

QString ChecksumVerdict(const QByteArray& bytes)
{
    if (FirmwareChecksums::IsValidHexChecksum(bytes))
        return QStringLiteral("The firmware file has a valid HEX internal checksum.");
    if (FirmwareChecksums::IsValidPacImage(bytes))
        return QStringLiteral("The firmware file has a valid PAC internal checksum.");
    return QStringLiteral("The firmware file has an INVALID internal checksum and should not be loaded.");
}

// The lines after the size, on the file's bytes.
QString ContentLines(const QByteArray& bytes, const QString& kind)
{
    QString report = QStringLiteral("CRC32: ") + Crc32Text(bytes) + kLineEnd;
    const QString text = platform::FromCp1252(bytes);
    const QString fileType = Tag(text, TagFileType);
    if (!IsFirmwareKind(kind) || fileType.isEmpty())
        return report;
    report += QStringLiteral("The file is a firmware file.") + kLineEnd;
    report += QStringLiteral("File Type:") + fileType + kLineEnd;
    report += ChecksumVerdict(bytes) + kLineEnd;
    const struct {
        int32_t kind;
        const char* label;
    } tags[] = {
        {TagFwVersion, "Firmware Version:"},
        {TagModel, "Target Model:"},
        {TagTarget, "Supported Controller Boards:"},
        {TagVersion, "Firmware Version as Reported via Software:"},
        {TagArticle, "Article Number:"},
    };
    for (const auto& tag : tags) {
        const QString value = Tag(text, tag.kind);
        if (!value.isEmpty())
            report += QLatin1String(tag.label) + value + kLineEnd;
    }
    if (const std::optional<QByteArray> date = CompiledDate(bytes))
        report += QStringLiteral("Date Compiled:") + platform::FromCp1252(*date) + kLineEnd;
    return report;
}

} // namespace

namespace UploadFileReport {

std::optional<QString> Build(const QString& path, const QString& listName, const QString& kind, QString& failure)
{
    QString report = QStringLiteral("File Name: ") + path + kLineEnd;
    report += QStringLiteral("Appears On List As: ") + listName + kLineEnd;
    if (!mdlFileFunctions::FileExists(path))
        return report + QStringLiteral("The file was not found at the location.") + kLineEnd;
    QByteArray bytes;
    QString unread;
    if (mdlFileFunctions::ReadWholeFile(path, kLargestUploadFileBytes, bytes, unread) != platform::ERROR_SUCCESS) {
        failure = QStringLiteral("The file ") + mdlFileFunctions::RemovePath(path) +
                  QStringLiteral(" could not be loaded from disk because the following error occurred: ") + unread +
                  QStringLiteral(". The request for information has been aborted.");
        return std::nullopt;
    }
    report += QStringLiteral("File Size:") + QString::number(bytes.size()) + QStringLiteral(" bytes") + kLineEnd;
    return report + ContentLines(bytes, kind);
}

} // namespace UploadFileReport
