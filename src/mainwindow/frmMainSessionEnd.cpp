// The end of the session or the system: recovery copies of the unsaved
// documents first, then the close the user knows, and the offer of the copies
// that an ended run left at the next start.

#include "frmMain.h"

#include "core/RecoveryOffer.h"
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

const QString kRecoveryTitle = QStringLiteral("Recovery Copies");

QStringList Names(const QList<SessionRecovery::LeftCopy>& copies)
{
    QStringList names;
    for (const SessionRecovery::LeftCopy& copy : copies)
        names.append(copy.name);
    return names;
}

// A question about recovery copies, with the copies in its list.
platform::MessageRequest ListRequest(const QString& text, const QStringList& items, platform::MsgButtons buttons,
                                     platform::MsgIcon icon)
{
    platform::MessageRequest request;
    request.text = text;
    request.items = items;
    request.title = kRecoveryTitle;
    request.buttons = buttons;
    request.icon = icon;
    return request;
}

// Names the copies that cannot be opened, and the folders and links not read,
// and sets the copies aside when the user says so.
void AskToSetRefusedCopiesAside(const SessionRecovery::RecoveryOffer& offer, const QStringList& notRead,
                                const QString& folder)
{
    const QStringList refusals = notRead + offer.Refusals();
    platform::MessageRequest request = ListRequest(
        QStringLiteral("Quorvel cannot open these recovery copies (%1 in all); each is named with the reason, as is "
                       "any folder or file it does not read. They stay as they are in %2.\r\n\r\nStop asking about "
                       "them? Yes leaves them there, and no later start names them again; No names them again at the "
                       "next start.")
            .arg(offer.Refused().size())
            .arg(folder),
        refusals, platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation);
    request.title = QStringLiteral("Recovery Copies Not Opened");
    if (platform::MsgBox(request) != platform::vbYes)
        return;
    if (const QString failure = offer.StopAsking(); !failure.isEmpty())
        platform::MsgBox(QStringLiteral("The refused recovery copies could not be set aside: %1. The next start "
                                        "names them again.")
                             .arg(failure),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kRecoveryTitle);
}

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

// The refused copies stay where they are; the user may have them named again
// at each start, or set them aside for good.
void frmMain::OfferRecoveryCopies()
{
    const QString configuration = mdlGeneral::GetConfigurationFolder();
    SessionRecovery::LeftCopies left(configuration);
    const QString folder = QDir::toNativeSeparators(SessionRecovery::RecoveryFolder(configuration));
    // A refused folder or link may hold nothing at all: the start names it without holding up the window.
    for (const QString& refusal : left.Refusals())
        std::fprintf(stderr, "Quorvel: %s: nothing in it is read.\n", qUtf8Printable(refusal));
    const SessionRecovery::RecoveryOffer offer(configuration, left);
    if (const QString& leftOut = offer.NotAskedLeftOut(); !leftOut.isEmpty())
        std::fprintf(stderr, "Quorvel: %s.\n", qUtf8Printable(leftOut));
    if (!offer.Refused().isEmpty())
        AskToSetRefusedCopiesAside(offer, left.Refusals(), folder);
    if (offer.Openable().isEmpty())
        return;
    const int answer = platform::MsgBox(
        ListRequest(QStringLiteral("Quorvel was ended before these documents had been saved (%1 in all). Their "
                                   "recovery copies are kept in %2.\r\n\r\nOpen them now? No discards the copies; "
                                   "Cancel keeps them for the next start.")
                        .arg(offer.Openable().size())
                        .arg(folder),
                    Names(offer.Openable()), platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question));
    if (answer == platform::vbNo) {
        for (const SessionRecovery::LeftCopy& copy : offer.Openable())
            left.Remove(copy);
        return;
    }
    if (answer != platform::vbYes)
        return;
    QStringList unread;
    for (const SessionRecovery::LeftCopy& copy : offer.Openable()) {
        // Read only now, and let go before the next: one copy's text is held at a time besides its editor's.
        if (QString refusal = OpenRecoveryCopy(left, copy); refusal.isEmpty())
            left.Remove(copy);
        else
            unread.append(refusal);
    }
    if (!unread.isEmpty())
        platform::MsgBox(
            ListRequest(QStringLiteral("These recovery copies could not be opened whole (%1 in all) and stay in %2.")
                            .arg(unread.size())
                            .arg(folder),
                        unread, platform::MsgButtons::OK, platform::MsgIcon::Exclamation));
}

QString frmMain::OpenRecoveryCopy(const SessionRecovery::LeftCopies& left, const SessionRecovery::LeftCopy& copy)
{
    QString refusal;
    const std::optional<RecoveryDocument> document = left.Read(copy, refusal);
    if (!document)
        return refusal;
    frmEdit* editor = CreateNewEditForm();
    if (!editor)
        return copy.name + QStringLiteral(": no window could be made for it");
    editor->SetText(document->Text);
    bool resourcesKept = true;
    for (const RecoveryDocument::Attachment& attachment : document->Attachments) {
        QString name = attachment.Name;
        QString key;
        resourcesKept &= editor->Resources().EasyAddResourceByDataByt(attachment.Data, name, QString(), key) >= 0;
    }
    // Nothing of it is saved anywhere but in the copy.
    editor->SetChanged(true);
    return resourcesKept ? QString() : copy.name + QStringLiteral(": not every stored file could be added to it");
}
