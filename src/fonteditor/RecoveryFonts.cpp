#include "RecoveryFonts.h"

#include "ErrorHandler.h"
#include "FontFile.h"
#include "platform/DurableFile.h"
#include "platform/SessionEndSequence.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>

namespace RecoveryFonts {
namespace {

QString MarkName(const QString& copyName) { return copyName + QStringLiteral(".lock"); }

bool IsCopyName(const QString& name)
{
    return name.startsWith(QStringLiteral("recovery")) && name.endsWith(QStringLiteral(".gyf"));
}

// A run ended in the middle of a keep leaves the keep's temporary behind,
// named after its copy.
const QRegularExpression& TemporaryName()
{
    static const QRegularExpression temporary(
        QStringLiteral("^(recovery-[0-9a-f-]{36}\\.gyf)%1[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(QLatin1String(platform::DurableFile::kTemporaryMark))));
    return temporary;
}

bool EntryExists(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

} // namespace

RunFont::RunFont() = default;

RunFont::~RunFont() = default;

QString RunFont::Keep()
{
    if (!m_mark) {
        // Marked where the copy will be, before it is: unmarked, even for a
        // moment, it would look like an ended run's to another start.
        if (QString refusal = GlyphoraError::PrepareLogFolder(); !refusal.isEmpty())
            return refusal;
        const QString path = GlyphoraError::ErrorLogFolder() + QStringLiteral("/recovery-") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".gyf");
        m_mark = platform::ClaimForThisRun(MarkName(path));
        if (!m_mark)
            return path + QStringLiteral(" could not be marked as this run's");
        m_path = path;
    }
    return GlyphoraError::SaveRecoveryCopy(m_path);
}

void RunFont::Discard()
{
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    m_mark.reset();
    m_path.clear();
}

LeftFonts::LeftFonts()
{
    const QString path = GlyphoraError::ErrorLogFolder();
    if (!EntryExists(path))
        return;
    QString refusal;
    m_folder = platform::PrivateFolder::Open(path, refusal);
    if (!m_folder.IsOpen()) {
        m_refusals.append(refusal);
        return;
    }
    for (const platform::PrivateFolder::Entry& entry : m_folder.Entries()) {
        const QRegularExpressionMatch temporary = TemporaryName().match(entry.name);
        const bool copy = IsCopyName(entry.name);
        // A link or a device under a copy's name is no copy: it is left unread, as any other entry.
        if ((!copy && !temporary.hasMatch()) || !S_ISREG(entry.mode))
            continue;
        const QString entryPath = m_folder.Path() + QLatin1Char('/') + entry.name;
        if (const QString fault = entry.OwnFileFault(); !fault.isEmpty()) {
            if (copy)
                m_refusals.append(entryPath + QStringLiteral(" is not read: ") + fault);
            continue;
        }
        if (!Claim(copy ? entry.name : temporary.captured(1)))
            continue;
        if (copy)
            m_fonts.append(entryPath);
        else
            m_folder.Remove(entry.name);
    }
    // One font is open at a time: the newest first, the others wait for later starts.
    std::stable_sort(m_fonts.begin(), m_fonts.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).lastModified() > QFileInfo(b).lastModified();
    });
}

LeftFonts::~LeftFonts() = default;

bool LeftFonts::Claim(const QString& name)
{
    const auto [mark, first] = m_marks.try_emplace(name);
    if (first)
        mark->second = platform::ClaimForThisRun(m_folder.Through(MarkName(name)));
    return mark->second != nullptr;
}

std::optional<QByteArray> LeftFonts::Read(const QString& font, QString& refusal) const
{
    if (!m_fonts.contains(font)) {
        refusal = font + QStringLiteral(" is no recovered font this start has listed");
        return std::nullopt;
    }
    // One byte more than a font file holds lets the decoder tell a longer file from a whole one.
    return m_folder.Read(QFileInfo(font).fileName(), GyfFile::FileSize + 1, refusal);
}

void LeftFonts::Remove(const QString& font)
{
    if (m_fonts.removeOne(font))
        m_folder.Remove(QFileInfo(font).fileName());
}

} // namespace RecoveryFonts
