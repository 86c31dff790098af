#include "clsDataLogger.h"

#include "LogFolder.h"
#include "LogRecordBody.h"
#include "core/BinaryToScript.h"
#include "core/RaisedError.h"
#include "core/SettingsFile.h"
#include "platform/CodePage1252.h"
#include "platform/FilePaths.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {
constexpr int32_t kLastSequenceNumber = 9999;

QString SequencePart(int32_t number) { return QStringLiteral("_%1").arg(number, 4, 10, QLatin1Char('0')); }

int32_t FailureCode(const QFileDevice& file)
{
    return file.error() == QFileDevice::ResourceError ? clsDataLogger::LogDiskFull : clsDataLogger::LogWriteFailed;
}
} // namespace

clsDataLogger::clsDataLogger(NotationConverter converter) : m_converter(std::move(converter))
{
    SetLogDirectory(mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs"));
    SetLogNameFormat(QStringLiteral("Log_<DATE 8>_<TIME 8>"));
    SetRawModeRecordDelim(QStringLiteral("<CR><LF>"));
    SetRawModeInputDelim(QStringLiteral("INPUT:<CR><LF>"));
    SetRawModeOutputDelim(QStringLiteral("OUTPUT:<CR><LF>"));
    SetHexDelimFormat(QStringLiteral("<CR><LF>"));
}

clsDataLogger::~clsDataLogger() { PurgeCache(); }

void clsDataLogger::setCacheMode(bool bolUseCache)
{
    if (bolUseCache != m_cacheMode)
        PurgeCache();
    m_cacheMode = bolUseCache;
}

void clsDataLogger::setUseSequenceNumbers(bool bolUseSeq)
{
    if (bolUseSeq != m_useSequenceNumbers)
        CloseLogs();
    m_useSequenceNumbers = bolUseSeq;
}

int32_t clsDataLogger::CloseLogs()
{
    m_sentFile.close();
    m_receivedFile.close();
    return LogDone;
}

int32_t clsDataLogger::SetLogFormat(int32_t enuFormat)
{
    if (enuFormat < FormatRaw || enuFormat > FormatXml)
        return LogBadArgument;
    if (enuFormat != m_format)
        CloseLogs();
    m_format = enuFormat;
    return LogDone;
}

int32_t clsDataLogger::SetMultiFile(int32_t enuMulti)
{
    if (enuMulti != 0 && enuMulti != 1)
        return LogBadArgument;
    if (enuMulti != m_multiFile)
        CloseLogs();
    m_multiFile = enuMulti;
    return LogDone;
}

int32_t clsDataLogger::SetMultiFileForLogMode(int32_t logMode) { return SetMultiFile(logMode == 3 ? 0 : 1); }

int32_t clsDataLogger::LogOutput(const QByteArray& bytData, int32_t lngDataLen)
{
    return Log(clsLogItem::WriteOutput, bytData, lngDataLen);
}

int32_t clsDataLogger::LogInput(const QByteArray& bytData, int32_t lngDataLen)
{
    return Log(clsLogItem::WriteInput, bytData, lngDataLen);
}

int32_t clsDataLogger::PurgeCache()
{
    int32_t code = LogDone;
    while (code == LogDone) {
        const std::optional<clsLogItem> record = m_cache.Pop();
        if (!record)
            break;
        code = WriteRecord(*record);
    }
    return code;
}

int32_t clsDataLogger::SetLogNameFormat(const QString& strName)
{
    QByteArray check;
    if (const int32_t code = Expand(strName, check))
        return code;
    // A name that climbs out of the folder or into another would let the log
    // files land, and the folder limit prune, where the user never chose.
    if (check.contains('/') || check.contains('\\') || check.contains(".."))
        return LogBadArgument;
    m_namePattern = strName;
    return LogDone;
}

int32_t clsDataLogger::SetLogDirectory(const QString& strName)
{
    const QString path = platform::SystemPath(strName);
    if (path.isEmpty())
        return LogFolderMissing;
    try {
        // Each new level is private: the logs hold what the printer said.
        mdlGeneral::CreateFolderPath(path);
    } catch (const RaisedError&) {
        return LogFolderMissing;
    }
    m_folder = strName;
    return LogDone;
}

int32_t clsDataLogger::Expand(const QString& text, QByteArray& bytes)
{
    if (!m_converter)
        return LogBadArgument;
    int32_t status = 0;
    QByteArray expansion = m_converter(text, status);
    if (status != 0)
        return LogBadArgument;
    bytes = std::move(expansion);
    return LogDone;
}

int32_t clsDataLogger::SetNotation(NotationText& target, const QString& text)
{
    QByteArray bytes;
    if (const int32_t code = Expand(text, bytes))
        return code;
    target = {text, bytes};
    return LogDone;
}

QString clsDataLogger::NewStamp()
{
    QByteArray bytes;
    Expand(m_namePattern, bytes);
    return platform::FromCp1252(bytes);
}

int32_t clsDataLogger::Log(Direction direction, const QByteArray& data, int32_t length)
{
    if (const int32_t code = EnsureOpen(direction))
        return code;
    NotationText& start = StartMarker(direction);
    if (m_updateMarkers) {
        // A marker that no longer expands keeps its last bytes.
        Expand(start.text, start.bytes);
        Expand(m_endMarker.text, m_endMarker.bytes);
        if (m_format == FormatHex)
            Expand(m_hexLineDelim.text, m_hexLineDelim.bytes);
    }
    clsLogItem record{length, direction, data, start.bytes, m_endMarker.bytes};
    if (!m_cacheMode)
        return WriteRecord(record);
    if (m_cache.State() == clsFIFOStack::StateFull) {
        if (const int32_t code = PurgeCache())
            return code;
    }
    m_cache.Push(std::move(record));
    return LogDone;
}

int32_t clsDataLogger::WriteRecord(const clsLogItem& record)
{
    const Direction direction = record.enuWriteType;
    // Files closed while records were queued are opened again for them.
    if (const int32_t code = EnsureOpen(direction))
        return code;
    if (record.lngDataLen <= 0)
        return LogDone;
    const QByteArray body = Body(record.bytData, record.lngDataLen);
    if (const int32_t code = ApplyLimits(record, body))
        return code;
    const QByteArray bytes = record.bytStartMarker + body + record.bytEndMarker;
    QFile& file = FileOf(direction);
    return file.write(bytes) == bytes.size() ? LogDone : FailureCode(file);
}

int32_t clsDataLogger::ApplyLimits(const clsLogItem& record, const QByteArray& body)
{
    const Direction direction = record.enuWriteType;
    // The size test counts the data length the caller gave, not the converted body.
    const int64_t size =
        1 + FileOf(direction).size() + record.lngDataLen + record.bytStartMarker.size() + record.bytEndMarker.size();
    if (lngMaxLogSize > 0 && size > lngMaxLogSize) {
        if (const int32_t code = Roll(direction))
            return code;
    }
    if (lngMaxLineCount > 0) {
        // Each part is counted on its own: a pair split between two parts is no line.
        const QByteArrayView lineEnd("\r\n");
        const int64_t lines =
            record.bytStartMarker.count(lineEnd) + body.count(lineEnd) + record.bytEndMarker.count(lineEnd);
        if (m_lineCount + lines > lngMaxLineCount) {
            if (const int32_t code = Roll(direction))
                return code;
        }
        m_lineCount += lines;
    }
    return LogDone;
}

QByteArray clsDataLogger::Body(const QByteArray& data, int32_t length) const
{
    switch (m_format) {
    case FormatHex:
        // A width the settings file made too small still gives one byte a line
        // instead of no lines at all.
        return *BinaryToScript::BinaryToQuorvelSEQ(data, length, std::max<int32_t>(HexLineWidth, 8),
                                                   m_hexLineDelim.bytes.isEmpty() ? QByteArray("\n")
                                                                                  : m_hexLineDelim.bytes);
    case FormatNotation:
        return LogRecordBody::Notation(data);
    default:
        // The XML format has no record layout of its own yet; its records keep
        // the data as the raw format does rather than dropping it.
        return data;
    }
}

int32_t clsDataLogger::EnsureOpen(Direction direction)
{
    return FileOf(direction).isOpen() ? LogDone : OpenNext(direction);
}

int32_t clsDataLogger::Roll(Direction direction)
{
    m_lineCount = 0;
    QFile& file = FileOf(direction);
    // A record above a limit gets a file of its own instead of leaving an empty one behind.
    if (file.size() == 0)
        return LogDone;
    file.close();
    return OpenNext(direction);
}

int32_t clsDataLogger::OpenNext(Direction direction)
{
    if (m_namePattern.isEmpty())
        return LogNoNamePattern;
    if (m_folder.isEmpty())
        return LogNoFolder;
    if (lngMaxDirSize > 0)
        LogFolder::ApplySizeLimit(platform::SystemPath(m_folder), LogFolder::OwnFileNames(NewStamp()), lngMaxDirSize,
                                  OpenFilePaths());
    const QString unsequencedStamp = m_useSequenceNumbers ? QString() : NewStamp();
    const QString suffix = UsesReceivedFile(direction) ? QStringLiteral("_RX")
                           : m_multiFile == 1          ? QStringLiteral("_TX")
                                                       : QString();
    const QString extension = m_format == FormatXml ? QStringLiteral(".xml") : QStringLiteral(".log");
    QFile& file = FileOf(direction);
    // A name that is taken is never written over: the next number is tried.
    for (int32_t attempt = 0; attempt < kLastSequenceNumber; ++attempt) {
        const QString name = NameStem(direction, unsequencedStamp, attempt) + suffix + extension;
        if (!LogFolder::IsValidFileName(name))
            return LogBadFileName;
        const QString path = FullPath(name);
        if (!LogFolder::IsValidPath(path))
            return LogBadPath;
        errno = 0;
        const platform::RegularFileOpen opened =
            platform::OpenPrivateFile(file, platform::SystemPath(path), platform::PrivateWrite::CreateNew);
        if (opened == platform::RegularFileOpen::Opened)
            return LogDone;
        if (opened == platform::RegularFileOpen::Failed && errno != EEXIST)
            return errno == ENOSPC ? LogDiskFull : LogWriteFailed;
    }
    return LogWriteFailed;
}

QString clsDataLogger::NameStem(Direction direction, const QString& unsequencedStamp, int32_t attempt)
{
    if (!m_useSequenceNumbers)
        return attempt == 0 ? unsequencedStamp : unsequencedStamp + SequencePart(attempt);
    Sequence& sequence = SequenceOf(direction);
    if (!sequence.stampMade || sequence.counter >= kLastSequenceNumber)
        sequence = {NewStamp(), true, 0};
    ++sequence.counter;
    return sequence.stamp + SequencePart(sequence.counter);
}

QString clsDataLogger::FullPath(const QString& name) const
{
    const bool separated = m_folder.endsWith(QLatin1Char('/')) || m_folder.endsWith(QLatin1Char('\\'));
    return separated ? m_folder + name : m_folder + QLatin1Char('/') + name;
}

QStringList clsDataLogger::OpenFilePaths() const
{
    QStringList paths;
    for (const QFile* file : {&m_sentFile, &m_receivedFile}) {
        // Opened by descriptor, a file has no name of its own: the system says what it is.
        if (file->isOpen())
            paths.append(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(file->handle())).canonicalFilePath());
    }
    return paths;
}

bool clsDataLogger::UsesReceivedFile(Direction direction) const
{
    return direction == clsLogItem::WriteInput && m_multiFile == 1;
}

QFile& clsDataLogger::FileOf(Direction direction) { return UsesReceivedFile(direction) ? m_receivedFile : m_sentFile; }

clsDataLogger::Sequence& clsDataLogger::SequenceOf(Direction direction)
{
    return UsesReceivedFile(direction) ? m_receivedSequence : m_sentSequence;
}

clsDataLogger::NotationText& clsDataLogger::StartMarker(Direction direction)
{
    return direction == clsLogItem::WriteOutput ? m_outputMarker : m_inputMarker;
}
