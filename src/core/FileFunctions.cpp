#include "FileFunctions.h"

#include "FileLoadProgress.h"

#include "RaisedError.h"
#include "SettingsFile.h"
#include "mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/DurableFile.h"
#include "platform/FilePaths.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <limits>
#include <numeric>
#include <utility>

namespace mdlFileFunctions {
namespace {
constexpr qint64 kLargestSize = std::numeric_limits<int32_t>::max();

RaisedError FileFailure(int32_t number, const QString& description)
{
    return RaisedError(number, QStringLiteral("mdlFileFunctions"), description);
}
// The Windows number of the failure the last system call reported.
int32_t SystemError(QFileDevice::FileError error)
{
    if (errno != 0)
        return platform::WinErrorFromErrno(errno);
    return error == QFileDevice::ResourceError ? platform::ERROR_DISK_FULL : platform::ERROR_GEN_FAILURE;
}

FileLoadProgressFactory& ProgressFactory()
{
    static FileLoadProgressFactory factory;
    return factory;
}

// The load speed over the last blocks, as the progress display shows it.
class BlockSpeed {
public:
    QString Add(qint64 nanoseconds, int32_t blockSize)
    {
        m_times.push_back(nanoseconds);
        if (m_times.size() > kKeptBlocks)
            m_times.pop_front();
        const double average = double(std::accumulate(m_times.begin(), m_times.end(), qint64(0))) / m_times.size();
        // Blocks read faster than the clock can tell have no speed to show.
        if (average <= 0)
            return {};
        const double kilobytesPerSecond = blockSize / (average / 1e9) / 1024.0;
        return QLocale::c().toString(kilobytesPerSecond, 'f', 1) + QStringLiteral("kb\\s");
    }

private:
    static constexpr size_t kKeptBlocks = 15;
    std::deque<qint64> m_times;
};
} // namespace

bool FileExists(const QString& name)
{
    const QFileInfo where(platform::SystemPath(name));
    const QString entry = where.fileName();
    if (!entry.contains(QLatin1Char('*')) && !entry.contains(QLatin1Char('?')))
        return where.exists();
    const auto everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    return !QDir(where.path()).entryList({entry}, everyEntry, QDir::Unsorted).isEmpty();
}

QString strGetTextFileData(const QString& fileName, int32_t& length)
{
    if (!FileExists(fileName))
        return QString();
    try {
        if (length < -1)
            throw FileFailure(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        QFile file(platform::SystemPath(fileName));
        // A FIFO or a device named here must not hold the caller until a writer comes.
        errno = 0;
        switch (platform::OpenRegularFile(file)) {
        case platform::RegularFileOpen::Opened:
            break;
        case platform::RegularFileOpen::NotRegular:
            throw FileFailure(RuntimeError::PathFileAccessError, QStringLiteral("it is not a regular file"));
        case platform::RegularFileOpen::Failed:
            throw FileFailure(RuntimeError::PathFileAccessError, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (length == -1) {
            if (file.size() > kLargestSize)
                throw FileFailure(RuntimeError::Overflow, QStringLiteral("Overflow"));
            length = static_cast<int32_t>(file.size());
        }
        const QByteArray bytes = file.read(length);
        if (file.error() != QFileDevice::NoError)
            throw FileFailure(RuntimeError::PathFileAccessError, file.errorString());
        return platform::FromCp1252(bytes);
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("File:strGetTextFileData"));
        return QString();
    }
}

QString RemovePath(const QString& fileName)
{
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    return fileName.mid(separator + 1);
}

QString ExpandAppPath(const QString& path)
{
    return QString(path).replace(QStringLiteral("%app%"), mdlGeneral::GetSharedDataFolder());
}

int32_t GetFileSizeByName(const QString& fileName)
{
    QFile file(platform::SystemPath(fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestSize)
        return 0;
    return static_cast<int32_t>(file.size());
}

int32_t WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    const QString path = platform::SystemPath(fileName);
    if (!QFileInfo(path).absoluteDir().exists())
        return platform::ERROR_PATH_NOT_FOUND;
    platform::DurableFile file(path);
    return file.Replace(bytes) ? platform::ERROR_SUCCESS : platform::WinErrorFromErrno(file.Error());
}

int32_t ReadWholeFile(const QString& fileName, qint64 bound, QByteArray& bytes, QString& failure)
{
    const QString path = platform::SystemPath(fileName);
    const auto refuse = [&](int32_t error, const QString& reason) {
        failure = path + QStringLiteral(": ") + reason;
        return error;
    };
    const auto failed = [&](QFileDevice::FileError fileError) {
        const int32_t error = SystemError(fileError);
        return refuse(error, platform::SystemErrorText(error));
    };
    errno = 0;
    QFile file(path);
    switch (platform::OpenRegularFile(file)) {
    case platform::RegularFileOpen::NotRegular:
        return refuse(platform::ERROR_ACCESS_DENIED, QStringLiteral("it is not a regular file"));
    case platform::RegularFileOpen::Failed:
        return failed(QFileDevice::OpenError);
    case platform::RegularFileOpen::Opened:
        break;
    }
    if (file.size() > bound)
        return refuse(platform::ERROR_NOT_ENOUGH_MEMORY, platform::LargerThan(bound));
    // One byte past what the file holds tells whether it grew past the bound meanwhile.
    QByteArray read = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(file.error());
    if (read.size() > bound)
        return refuse(platform::ERROR_NOT_ENOUGH_MEMORY, platform::LargerThan(bound));
    bytes = std::move(read);
    return platform::ERROR_SUCCESS;
}

FileLoadProgressFactory SetFileLoadProgressFactory(FileLoadProgressFactory factory)
{
    return std::exchange(ProgressFactory(), std::move(factory));
}

QByteArray LoadFileWithProgress(const QString& fileName, qint64 bound, int32_t& size, bool showProgress,
                                int32_t blockSize)
{
    if (!FileExists(fileName))
        return {};
    const auto failed = [&](const QString& description) {
        platform::MsgBox(QStringLiteral("Quorvel could not load the file ") + RemovePath(fileName) +
                         QStringLiteral(" from disk because the following error occurred: ") + description +
                         QStringLiteral(". The read operation has been aborted."));
        size = -1;
        return QByteArray();
    };
    errno = 0;
    QFile file(platform::SystemPath(fileName));
    switch (platform::OpenRegularFile(file)) {
    case platform::RegularFileOpen::NotRegular:
        return failed(QStringLiteral("it is not a regular file"));
    case platform::RegularFileOpen::Failed:
        return failed(platform::SystemErrorText(SystemError(QFileDevice::OpenError)));
    case platform::RegularFileOpen::Opened:
        break;
    }
    const qint64 largest = std::min(bound, kLargestSize);
    const qint64 wanted = size < 0 ? file.size() : size;
    if (wanted > largest)
        return failed(platform::LargerThan(largest));
    size = static_cast<int32_t>(wanted);
    QByteArray bytes(size, Qt::Uninitialized);
    // Empty, or what went wrong; a file shorter than asked reads past its end.
    const auto readAt = [&](qint64 offset, qint64 count) {
        errno = 0;
        if (file.seek(offset) && file.read(bytes.data() + offset, count) == count)
            return QString();
        return file.error() == QFileDevice::NoError ? QStringLiteral("Input past end of file")
                                                    : platform::SystemErrorText(SystemError(file.error()));
    };

    if (!showProgress || blockSize <= 0) {
        const QString failure = readAt(0, size);
        return failure.isEmpty() ? bytes : failed(failure);
    }
    const int32_t blocks = size / blockSize;
    const int32_t rest = size % blockSize;
    std::unique_ptr<FileLoadProgress> progress;
    if (blocks > 8 && ProgressFactory()) {
        progress = ProgressFactory()();
        progress->Show(QStringLiteral("Quorvel is loading the file '") + RemovePath(fileName) +
                           QStringLiteral("'. Click Cancel to abort the load."),
                       blocks);
    }
    BlockSpeed speed;
    for (int32_t block = blocks - 1; block >= 0; --block) {
        QElapsedTimer timer;
        timer.start();
        const QString failure = readAt(qint64(block) * blockSize, blockSize);
        if (!failure.isEmpty())
            return failed(failure);
        if (!progress)
            continue;
        if (progress->CancelRequested())
            return {};
        progress->SetProgress(block + 1, speed.Add(timer.nsecsElapsed(), blockSize));
    }
    progress.reset();
    const QString failure = rest > 0 ? readAt(qint64(blocks) * blockSize, rest) : QString();
    return failure.isEmpty() ? bytes : failed(failure);
}

} // namespace mdlFileFunctions
