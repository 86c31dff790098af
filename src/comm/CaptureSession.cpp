#include "CaptureSession.h"

#include "clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "core/RaisedError.h"
#include "core/SettingsFile.h"
#include "platform/FilePaths.h"
#include "platform/ReplaceableFile.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

constexpr qsizetype kMaxFileName = 4095;

// The errno of the file's last failure, as a Windows error number.
int32_t ErrorOf(const QFile& file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return platform::ERROR_ACCESS_DENIED;
    case QFileDevice::ResourceError:
        return platform::ERROR_DISK_FULL;
    default:
        return platform::WinErrorFromErrno(errno != 0 ? errno : EIO);
    }
}

} // namespace

CaptureSession::CaptureSession(clsCommuncation& connection) : m_connection(connection) {}

CaptureSession::~CaptureSession()
{
    int32_t unreported = 0;
    (void)Stop(unreported);
}

bool CaptureSession::ValidFileName(const QString& fileName)
{
    static const QString kRefused = QStringLiteral("*?<>|\"");
    if (fileName.isEmpty() || fileName.size() > kMaxFileName)
        return false;
    return std::none_of(fileName.begin(), fileName.end(), [](QChar c) { return kRefused.contains(c); });
}

QString CaptureSession::TargetPath(const QString& fileName)
{
    return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool CaptureSession::Open(const QString& fileName, bool append, int32_t& errorNumber)
{
    Abandon();
    m_keptAfterStop.clear();
    const QFileInfo target(TargetPath(fileName));
    if (!QDir().mkpath(target.absolutePath())) {
        errorNumber = platform::ERROR_PATH_NOT_FOUND;
        return false;
    }
    const QString path = target.absoluteFilePath();
    m_path = path;
    if (!append) {
        // A link is refused as in an append, not followed to the file it names.
        if (target.isSymLink() || platform::IsIrregularFile(path)) {
            errorNumber = platform::ERROR_ACCESS_DENIED;
            return false;
        }
        // Only the rename at the end keeps the capture: asked now, before the printer sends it.
        if (const int refusal = platform::ReplaceRefusal(path); refusal != 0) {
            errorNumber = platform::WinErrorFromErrno(refusal);
            return false;
        }
        // What the printer sent cannot be had again: a capture that cannot take the file's place stays beside it.
        m_replacement =
            std::make_unique<platform::DurableFile>(path, platform::DurableFile::FailedCommit::LeaveTemporary);
        if (!m_replacement->OpenKeepingPermissions(platform::kPrivateFile)) {
            errorNumber = platform::WinErrorFromErrno(m_replacement->Error());
            m_replacement.reset();
            return false;
        }
        m_note = std::make_unique<CaptureNote>(mdlGeneral::GetConfigurationFolder(), m_replacement->TemporaryPath());
        m_output = m_replacement.get();
        return true;
    }
    errno = 0;
    switch (platform::OpenPrivateFile(m_appended, path, platform::PrivateWrite::Append)) {
    case platform::RegularFileOpen::Opened:
        m_output = &m_appended;
        m_appendedFrom = m_appended.size();
        return true;
    case platform::RegularFileOpen::NotRegular:
        errorNumber = platform::ERROR_ACCESS_DENIED;
        return false;
    case platform::RegularFileOpen::Failed:
        break;
    }
    errorNumber = platform::WinErrorFromErrno(errno != 0 ? errno : EIO);
    return false;
}

bool CaptureSession::Send(const QByteArray& request)
{
    m_connection.DataHold(true);
    m_holding = true;
    m_total = 0;
    m_speed.Clear();
    if (m_connection.WriteDataByt(request, int32_t(request.size()), true, false) == 1) {
        m_connection.DataHold(false);
        m_holding = false;
        return false;
    }
    m_blockSize = m_connection.CurrentBlockSize();
    return true;
}

bool CaptureSession::Step(int32_t& errorNumber)
{
    bool notTestable = false;
    if (!m_output || !m_connection.DataAvailableToRead(notTestable))
        return true;
    int32_t count = 0;
    const QByteArray block = m_connection.GetDataBlockByt(count, m_blockSize);
    const QByteArray received = block.left(count);
    if (received.isEmpty())
        return true;
    errno = 0;
    if (m_output->write(received) != received.size()) {
        errorNumber = m_replacement ? platform::WinErrorFromErrno(m_replacement->Error()) : ErrorOf(m_appended);
        return false;
    }
    m_total += int32_t(received.size());
    m_speed.DataIn(double(received.size()));
    try {
        m_speed.CalculateCurrentRate();
    } catch (const RaisedError&) {
        // A piece that came in no measurable time keeps the last rate.
    }
    return true;
}

bool CaptureSession::Stop(int32_t& errorNumber)
{
    const bool kept = !m_replacement || m_replacement->Commit();
    if (!kept) {
        errorNumber = platform::WinErrorFromErrno(m_replacement->Error());
        m_keptAfterStop = LeftText();
    }
    Abandon();
    return kept;
}

QString CaptureSession::KeepAfterFailure()
{
    const QString file = QDir::toNativeSeparators(m_path);
    const qint64 captured = m_replacement         ? m_replacement->size()
                            : m_appended.isOpen() ? m_appended.size() - m_appendedFrom
                                                  : 0;
    QString kept;
    if (captured <= 0)
        kept = QStringLiteral("Nothing was captured; %1 was left as it was.").arg(file);
    else if (m_replacement && !m_replacement->CommitWritten())
        kept = QStringLiteral("%1 could not be replaced either (%2). ").arg(file, m_replacement->Reason()) + LeftText();
    else
        kept = QStringLiteral("%1 holds the %2 bytes captured before the failure%3.")
                   .arg(file, mdlGeneral::CountText(captured),
                        m_replacement ? QString() : QStringLiteral(", after what it held before"));
    Abandon();
    return kept;
}

QString CaptureSession::LeftText() const
{
    return QStringLiteral("The %1 bytes captured are in %2; Quorvel leaves that file as it is: rename it to keep it, "
                          "or remove it.")
        .arg(mdlGeneral::CountText(m_replacement->size()), QDir::toNativeSeparators(m_replacement->LeftTemporary()));
}

void CaptureSession::Abandon()
{
    m_output = nullptr;
    m_replacement.reset();
    m_note.reset();
    m_appended.close();
    if (m_holding)
        m_connection.DataHold(false);
    m_holding = false;
    m_total = 0;
    m_speed.Clear();
}

QString CaptureSession::BytesText() const { return QString::number(m_total) + QStringLiteral(" bytes"); }

QString CaptureSession::RateText() const
{
    return QString::number(m_speed.LastCalculatedRate(), 'f', 1) + QStringLiteral("kb/s");
}
