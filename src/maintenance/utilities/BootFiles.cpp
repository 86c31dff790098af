#include "BootFiles.h"

#include "core/GeneralUtilities.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace BootFiles {
namespace {

constexpr int32_t kFileTypeTag = 0;
// The progress bars count to one more than the file's length.
constexpr qsizetype kLargestImage = std::numeric_limits<int32_t>::max() - 1;

// Up to limit + 1 bytes of the file, so that a longer file shows as too long
// without being read whole; nothing when it is missing or unreadable.
std::optional<QByteArray> ReadUpTo(const QString& fileName, qsizetype limit)
{
    QFile file(fileName);
    if (fileName.isEmpty() || platform::OpenRegularFile(file) != platform::RegularFileOpen::Opened)
        return std::nullopt;
    // The read sizes its buffer to what is asked, so ask no more than the file holds.
    return file.read(std::min(limit, file.size()) + 1);
}

bool HasFileType(const QByteArray& data, const QString& type)
{
    return mdlGeneral::strGetTagData(QString::fromLatin1(data), kFileTypeTag) == type;
}

} // namespace

Image ReadRamLoader(const QString& fileName)
{
    const auto data = ReadUpTo(fileName, kRamLoaderLimit);
    if (!data)
        return {{}, QStringLiteral("The file specified for the RAM Loader was not found. Please select another file.")};
    if (data->size() > kRamLoaderLimit)
        return {{},
                QStringLiteral("The RAM Loader file you selected is too large. The maximum size is 14k. Please select "
                               "another file.")};
    if (data->isEmpty())
        return {{}, QStringLiteral("The RAM Loader file you selected contains no data. Please select another file.")};
    if (!HasFileType(*data, QStringLiteral("RAMBOOT")))
        return {{},
                QStringLiteral("The file you selected as the RAM Loader is not a RAM Loader. Please select a RAM "
                               "Loader.")};
    return {*data, {}};
}

Image ReadFirmware(const QString& fileName)
{
    const auto data = ReadUpTo(fileName, kLargestImage);
    if (!data)
        return {{},
                QStringLiteral("The file specified for the printer firmware was not found. Please select another "
                               "file.")};
    if (data->isEmpty())
        return {{}, QStringLiteral("The firmware file you selected contains no data. Please select another file.")};
    if (data->size() > kLargestImage || !HasFileType(*data, QStringLiteral("APP")))
        return {{},
                QStringLiteral("The file you selected as the printer firmware is not a firmware file. Please select a "
                               "firmware file.")};
    return {*data, {}};
}

Image ReadMRXMFirmware(const QString& fileName)
{
    const auto data = ReadUpTo(fileName, kLargestImage);
    if (!data)
        return {{},
                QStringLiteral("The file specified for the MRXM3 firmware file was not found. Please select another "
                               "file.")};
    if (data->isEmpty())
        return {{},
                QStringLiteral("The MRXM3 firmware file you selected contains no data. Please select another file.")};
    if (data->size() > kLargestImage || !data->startsWith("$FRM$"))
        return {{},
                QStringLiteral("The file you as the MRXM3 firmware file does not contain the correct header. Please "
                               "select a valid firmware file.")};
    if (!data->contains(':'))
        return {{},
                QStringLiteral("The file you selected as the MRXM3 firmware file is in the wrong format. Please select "
                               "a valid firmware file.")};
    return {*data, {}};
}

QByteArray MRXMBootware(const QByteArray& firmware)
{
    const qsizetype start = firmware.indexOf(':');
    if (start < 0)
        return {};
    QByteArray bootware = firmware.mid(start);
    if (bootware.endsWith('\n'))
        bootware.chop(1);
    return bootware;
}

} // namespace BootFiles
