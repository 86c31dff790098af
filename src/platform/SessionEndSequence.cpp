#include "SessionEndSequence.h"

#include "SessionEnd.h"

#include <QCoreApplication>
#include <QLockFile>

#include <cstdio>
#include <cstdlib>

namespace platform {

SessionEndSequence::SessionEndSequence(Steps steps, QObject* parent, std::chrono::milliseconds answerBound,
                                       std::chrono::milliseconds unwindBound)
    : QObject(parent),
      m_steps(std::move(steps))
{
    if (!m_steps.endProcess)
        m_steps.endProcess = [] {
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        };
    m_answerBound.setSingleShot(true);
    m_answerBound.setInterval(answerBound);
    m_unwindBound.setSingleShot(true);
    m_unwindBound.setInterval(unwindBound);
    connect(&m_answerBound, &QTimer::timeout, this, &SessionEndSequence::EndWithoutQuestions);
    connect(&m_unwindBound, &QTimer::timeout, this, [this] { m_steps.endProcess(); });
}

void SessionEndSequence::Request()
{
    if (m_requested) {
        EndWithoutQuestions();
        return;
    }
    m_requested = true;
    KeepWork();
    m_answerBound.start();
    m_steps.close();
}

bool SessionEndSequence::CommitData(bool interactionAllowed, const std::function<bool()>& ask)
{
    KeepWork();
    return !interactionAllowed || ask();
}

QString SessionEndSequence::QuestionNote() const
{
    const QString program = QCoreApplication::applicationName();
    if (!m_keepFailure.isEmpty())
        return QStringLiteral("No recovery copy of the unsaved work could be kept (%2): what is not saved now is lost "
                              "when %1 ends.")
            .arg(program, m_keepFailure);
    if (!m_requested)
        return {};
    return QStringLiteral("%1 was asked to end and has kept recovery copies of the unsaved work. Without an answer "
                          "within %2 seconds, or at a second request, it ends without further questions, even after "
                          "Cancel; the next start offers the copies.")
        .arg(program)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(m_answerBound.intervalAsDuration()).count());
}

QString SessionEndSequence::WithQuestionNote(const QString& question) const
{
    const QString note = QuestionNote();
    return note.isEmpty() ? question : question + QStringLiteral("\r\n\r\n") + note;
}

bool SessionEndSequence::KeepWork()
{
    {
        const SessionEnd::KeepingWork keeping;
        m_keepFailure = m_steps.keepUnsavedWork();
    }
    if (m_keepFailure.isEmpty())
        return true;
    std::fprintf(stderr, "%s: no recovery copy could be kept: %s.\n",
                 qUtf8Printable(QCoreApplication::applicationName()), qUtf8Printable(m_keepFailure));
    return false;
}

void SessionEndSequence::EndWithoutQuestions()
{
    if (m_withoutQuestions)
        return;
    m_answerBound.stop();
    // Without a copy an end would lose the work: the question stays, telling why.
    if (!KeepWork())
        return;
    m_withoutQuestions = true;
    m_unwindBound.start();
    m_steps.endWithoutQuestions();
}

std::unique_ptr<QLockFile> ClaimForThisRun(const QString& lockPath)
{
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A mark is given up only by the end of its run, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace platform
