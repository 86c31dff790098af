// The end of the session or the system: the unsaved font is kept as a
// recovery file first, and the next start offers what an ended run left.

#include "FrmMain.h"

#include "ErrorHandler.h"
#include "FontFile.h"
#include "platform/DurableFile.h"
#include "platform/MessageBox.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/SessionEndSequence.h"
#include "platform/SessionEndWindows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

namespace {
// How often a close without the question looks whether the open windows went.
constexpr int kClosePollMs = 50;

QString MarkOf(const QString& recoveryFile) { return recoveryFile + QStringLiteral(".lock"); }

// A run ended in the middle of a keep leaves the keep's temporary behind; once
// its run's mark is taken over, nobody writes it any more.
void RemoveTemporariesOfEndedRuns(const QDir& folder)
{
    const QRegularExpression temporary(
        QStringLiteral("^(recovery-[0-9a-f-]{36}\\.gyf)%1[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(QLatin1String(platform::DurableFile::kTemporaryMark))));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = temporary.match(name);
        if (match.hasMatch() && platform::ClaimForThisRun(MarkOf(folder.filePath(match.captured(1)))))
            QFile::remove(folder.filePath(name));
    }
}
} // namespace

void FrmMain::WatchSessionEnd()
{
    if (m_sessionEnd)
        return;
    m_sessionEnd = new platform::SessionEndSequence(
        {[this] {
             if (!m_font.FontChanged)
                 return QString();
             if (m_recoveryFile.isEmpty()) {
                 m_recoveryFile = GlyphoraError::ErrorLogFolder() + QStringLiteral("/recovery-") +
                                  QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".gyf");
                 m_recoveryMark = platform::ClaimForThisRun(MarkOf(m_recoveryFile));
             }
             return GlyphoraError::SaveRecoveryCopy(m_recoveryFile);
         },
         [this] {
             platform::CloseOpenQuestions();
             close();
         },
         [this] {
             m_closeWithoutQuestion = true;
             auto* closing = new QTimer(this);
             connect(closing, &QTimer::timeout, this, [this] {
                 platform::CloseOpenQuestions();
                 // Exit, not quit: a quit is refused while any window refuses its close.
                 if (!QApplication::activeModalWidget() && close())
                     QCoreApplication::exit(0);
             });
             closing->start(kClosePollMs);
         },
         {}},
        this);
    platform::FollowSessionManager(*m_sessionEnd, [this] { return PromptSaveChanges() != SavePrompt::Cancel; });
}

void FrmMain::EndSession()
{
    WatchSessionEnd();
    m_sessionEnd->Request();
}

void FrmMain::OfferRecoveredFont()
{
    const QString folderPath = GlyphoraError::ErrorLogFolder();
    if (!QFileInfo::exists(folderPath) && !QFileInfo(folderPath).isSymLink())
        return;
    // Nothing is read or removed through a link or in a folder of someone else's.
    if (const QString refusal = platform::PreparePrivatePath(folderPath, folderPath); !refusal.isEmpty()) {
        platform::MsgBox(QStringLiteral("No recovered font is read: %1.").arg(refusal), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("Recovered Font"));
        return;
    }
    const QDir folder(folderPath);
    RemoveTemporariesOfEndedRuns(folder);
    // The newest first: one font is open at a time, the others wait for later starts.
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("recovery*.gyf")}, QDir::Files | QDir::NoSymLinks, QDir::Time)) {
        const std::unique_ptr<QLockFile> mark = platform::ClaimForThisRun(MarkOf(file.filePath()));
        if (!mark)
            continue;
        const QString path = QDir::toNativeSeparators(file.filePath());
        const int answer = platform::MsgBox(
            QStringLiteral("Glyphora was ended before the font it held had been saved. Its recovery copy is kept as "
                           "%1.\r\n\r\nLoad the recovered font now? No discards the copy; Cancel keeps it for the "
                           "next start.")
                .arg(path),
            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, QStringLiteral("Recovered Font"));
        if (answer == platform::vbNo)
            QFile::remove(file.filePath());
        if (answer != platform::vbYes || !DeclareModule::ReadFontFile(m_font, file.filePath()))
            return;
        QFile::remove(file.filePath());
        // The copy is no file of the user's: a save asks where the font goes.
        m_font.FontPath.clear();
        m_font.FontChanged = true;
        m_drawing.DropUndo();
        ShowDocumentWindows();
        return;
    }
}
