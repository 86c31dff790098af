// The end of the session or the system: recovery copies of the unsaved
// documents first, then the close the user knows, and the offer of the copies
// that an ended run left at the next start.

#include "frmMain.h"

#include "core/SessionRecovery.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "documents/DocumentResources.h"
#include "editor/frmEdit.h"
#include "platform/MessageBox.h"
#include "platform/SessionEndSequence.h"
#include "platform/SessionEndWindows.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {
// How often a close without questions looks whether the work has unwound.
constexpr int kUnwindPollMs = 50;

QString RecoveryFolder() { return mdlGeneral::GetConfigurationFolder() + QStringLiteral("Recovery"); }
} // namespace

void frmMain::WatchSessionEnd()
{
    if (m_sessionEnd)
        return;
    m_recoveryCopies = std::make_unique<SessionRecovery::RunCopies>(RecoveryFolder());
    m_sessionEnd = new platform::SessionEndSequence({[this] {
                                                         if (Globals())
                                                             m_recoveryCopies->Keep(Globals()->UnsavedDocuments());
                                                     },
                                                     [this] {
                                                         if (!Busy()) {
                                                             close();
                                                             return;
                                                         }
                                                         m_closeWhenIdle = true;
                                                         m_busy.StopAll();
                                                         if (QWidget* question = QApplication::activeModalWidget())
                                                             question->close();
                                                     },
                                                     [this] { CloseWithoutQuestions(); },
                                                     {}},
                                                    this);
    platform::FollowSessionManager(*m_sessionEnd, [this] { return RequestClose(); });
    // A close the user answered has saved or discarded every document: no copy is left for the next start.
    connect(this, &frmMain::Unloaded, m_sessionEnd, [this] {
        if (!m_sessionEnd->EndsWithoutQuestions())
            m_recoveryCopies->Discard();
    });
}

void frmMain::EndSession()
{
    WatchSessionEnd();
    m_sessionEnd->Request();
}

// Work under way stops as it does for a close during it, and reports what it
// had done; the window goes once nothing runs, whatever question was open.
void frmMain::CloseWithoutQuestions()
{
    m_closeWhenIdle = true;
    m_busy.StopAll();
    auto* unwind = new QTimer(this);
    connect(unwind, &QTimer::timeout, this, [this] {
        platform::CloseOpenQuestions();
        if (Busy())
            return;
        m_closeApproved = true;
        close();
    });
    unwind->start(kUnwindPollMs);
}

void frmMain::OfferRecoveryCopies()
{
    const QString folder = RecoveryFolder();
    SessionRecovery::LeftCopies left(folder);
    if (left.Copies().isEmpty())
        return;
    QStringList names;
    for (const SessionRecovery::LeftCopy& copy : left.Copies())
        names.append(copy.name);
    const int answer = platform::MsgBox(
        QStringLiteral("Quorvel was ended before these documents had been saved: %1. Their recovery copies are kept "
                       "in %2.\r\n\r\nOpen them now? No discards the copies; Cancel keeps them for the next start.")
            .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder)),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, QStringLiteral("Recovery Copies"));
    if (answer == platform::vbNo) {
        for (const SessionRecovery::LeftCopy& copy : left.Copies())
            left.Remove(copy);
        return;
    }
    if (answer != platform::vbYes)
        return;
    QStringList unread;
    for (const SessionRecovery::LeftCopy& copy : left.Copies()) {
        const std::optional<RecoveryDocument> document = SessionRecovery::LeftCopies::Read(copy);
        frmEdit* editor = document ? CreateNewEditForm() : nullptr;
        if (!editor) {
            unread.append(copy.name);
            continue;
        }
        editor->SetText(document->Text);
        bool resourcesKept = true;
        for (const RecoveryDocument::Attachment& attachment : document->Attachments) {
            QString name = attachment.Name;
            QString key;
            resourcesKept &= editor->Resources().EasyAddResourceByDataByt(attachment.Data, name, QString(), key) >= 0;
        }
        // Nothing of it is saved anywhere but in the copy.
        editor->SetChanged(true);
        if (resourcesKept)
            left.Remove(copy);
        else
            unread.append(copy.name);
    }
    if (!unread.isEmpty())
        platform::MsgBox(QStringLiteral("These recovery copies could not be opened whole and stay in %1: %2.")
                             .arg(QDir::toNativeSeparators(folder), unread.join(QStringLiteral(", "))),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Recovery Copies"));
}
