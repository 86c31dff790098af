// The end of the session or the system: the unsaved font is kept as a
// recovery file first, and the next start offers what an ended run left.

#include "FrmMain.h"

#include "FontFile.h"
#include "RecoveryFonts.h"
#include "platform/MessageBox.h"
#include "platform/SessionEndSequence.h"
#include "platform/SessionEndWindows.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {
// How often a close without the question looks whether the open windows went.
constexpr int kClosePollMs = 50;
} // namespace

void FrmMain::WatchSessionEnd()
{
    if (m_sessionEnd)
        return;
    m_recoveryFont = std::make_unique<RecoveryFonts::RunFont>();
    m_sessionEnd =
        new platform::SessionEndSequence({[this] { return m_font.FontChanged ? m_recoveryFont->Keep() : QString(); },
                                          [this] {
                                              platform::CloseOpenQuestions();
                                              close();
                                          },
                                          [this] {
                                              m_closeWithoutQuestion = true;
                                              auto* closing = new QTimer(this);
                                              connect(closing, &QTimer::timeout, this, [this] {
                                                  platform::CloseOpenQuestions();
                                                  // Exit, not quit: a quit is refused while any window refuses its
                                                  // close.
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
    RecoveryFonts::LeftFonts left;
    // What is not read stays as it is, named with the reason at every start until the user takes it away.
    if (!left.Refusals().isEmpty()) {
        platform::MessageRequest request;
        request.text = QStringLiteral("Glyphora reads no recovered font from these; each is named with the reason, "
                                      "and stays as it is.");
        request.items = left.Refusals();
        request.title = QStringLiteral("Recovered Font");
        request.icon = platform::MsgIcon::Exclamation;
        platform::MsgBox(request);
    }
    if (left.Fonts().isEmpty())
        return;
    const QString font = left.Fonts().constFirst();
    const int answer = platform::MsgBox(
        QStringLiteral("Glyphora was ended before the font it held had been saved. Its recovery copy is kept as "
                       "%1.\r\n\r\nLoad the recovered font now? No discards the copy; Cancel keeps it for the "
                       "next start.")
            .arg(QDir::toNativeSeparators(font)),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, QStringLiteral("Recovered Font"));
    if (answer == platform::vbNo)
        left.Remove(font);
    if (answer != platform::vbYes)
        return;
    QString refusal;
    const std::optional<QByteArray> bytes = left.Read(font, refusal);
    if (!bytes) {
        platform::MsgBox(QStringLiteral("The recovered font could not be read: ") + refusal, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return;
    }
    if (!DeclareModule::DecodeFontFile(m_font, *bytes))
        return;
    left.Remove(font);
    // The copy is no file of the user's: a save asks where the font goes.
    m_font.FontPath.clear();
    m_font.FontChanged = true;
    m_drawing.DropUndo();
    ShowDocumentWindows();
}
