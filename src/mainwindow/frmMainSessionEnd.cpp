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

#include <cstdio>

namespace {
// How often a close without questions looks whether the work has unwound.
constexpr int kUnwindPollMs = 50;

QString Listed(const QStringList& lines) { return QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")); }
} // namespace

void frmMain::WatchSessionEnd()
{
    if (m_sessionEnd)
        return;
    m_recoveryCopies = std::make_unique<SessionRecovery::RunCopies>(mdlGeneral::GetConfigurationFolder());
    m_sessionEnd = new platform::SessionEndSequence(
        {[this] { return Globals() ? m_recoveryCopies->Keep(Globals()->UnsavedDocuments()) : QString(); },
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
    SessionRecovery::LeftCopies left(mdlGeneral::GetConfigurationFolder());
    const QString folder =
        QDir::toNativeSeparators(SessionRecovery::RecoveryFolder(mdlGeneral::GetConfigurationFolder()));
    // A refused folder or link may hold nothing at all: the start names it without holding up the window.
    for (const QString& refusal : left.Refusals())
        std::fprintf(stderr, "Quorvel: %s: nothing in it is read.\n", qUtf8Printable(refusal));
    // Each copy is read before the offer, so that it names what cannot be opened whole.
    QList<std::pair<SessionRecovery::LeftCopy, RecoveryDocument>> readable;
    QStringList names;
    QStringList unreadable;
    for (const SessionRecovery::LeftCopy& copy : left.Copies()) {
        QString refusal;
        if (std::optional<RecoveryDocument> document = SessionRecovery::LeftCopies::Read(copy, refusal)) {
            readable.append({copy, std::move(*document)});
            names.append(copy.name);
        } else {
            unreadable.append(refusal);
        }
    }
    const QStringList refused = left.Refusals() + unreadable;
    const QString refusedNote =
        refused.isEmpty() ? QString()
                          : QStringLiteral("\r\n\r\nThese are not opened and stay as they are:") + Listed(refused);
    if (readable.isEmpty()) {
        if (!unreadable.isEmpty())
            platform::MsgBox(QStringLiteral("Quorvel found recovery copies it cannot open.") + refusedNote,
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral("Recovery Copies"));
        return;
    }
    const int answer = platform::MsgBox(
        QStringLiteral("Quorvel was ended before these documents had been saved: %1. Their recovery copies are kept "
                       "in %2.\r\n\r\nOpen them now? No discards the copies; Cancel keeps them for the next start.")
                .arg(names.join(QStringLiteral(", ")), folder) +
            refusedNote,
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, QStringLiteral("Recovery Copies"));
    if (answer == platform::vbNo) {
        for (const auto& [copy, document] : readable)
            left.Remove(copy);
        return;
    }
    if (answer != platform::vbYes)
        return;
    QStringList unread;
    for (const auto& [copy, document] : readable) {
        frmEdit* editor = CreateNewEditForm();
        if (!editor) {
            unread.append(copy.name);
            continue;
        }
        editor->SetText(document.Text);
        bool resourcesKept = true;
        for (const RecoveryDocument::Attachment& attachment : document.Attachments) {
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
                             .arg(folder, unread.join(QStringLiteral(", "))),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Recovery Copies"));
}
