#include "SessionEndSequence.h"

#include "SessionEnd.h"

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
    KeepUnsavedWork();
    m_answerBound.start();
    m_steps.close();
}

bool SessionEndSequence::CommitData(bool interactionAllowed, const std::function<bool()>& ask)
{
    KeepUnsavedWork();
    return !interactionAllowed || ask();
}

void SessionEndSequence::EndWithoutQuestions()
{
    if (m_withoutQuestions)
        return;
    m_withoutQuestions = true;
    m_answerBound.stop();
    KeepUnsavedWork();
    m_unwindBound.start();
    m_steps.endWithoutQuestions();
}

void SessionEndSequence::KeepUnsavedWork()
{
    const SessionEnd::KeepingWork keeping;
    m_steps.keepUnsavedWork();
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
