#pragma once
// How a window program ends when the session or the system asks it to. Nobody
// may be there to answer a question, and whoever asked follows up with a kill
// when its patience runs out: the unsaved work is kept first, before anything
// shows. Then the program closes as it always does, questions included; a
// second request, or no answer within the bound, ends it without them.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QLockFile;

namespace platform {

class SessionEndSequence final : public QObject {
    Q_OBJECT
public:
    struct Steps {
        // Keeps what is unsaved where the next start finds it; runs again on a
        // later request, as the work may have changed meanwhile.
        std::function<void()> keepUnsavedWork;
        // The program's own close, with its questions.
        std::function<void()> close;
        // Stops running work and closes without questions; the end may follow
        // once the work has unwound.
        std::function<void()> endWithoutQuestions;
        // The last resort when the program has not ended by the second bound.
        std::function<void()> endProcess;
    };

    // How long a question may wait for an answer, and how long the work may
    // take to unwind after that.
    static constexpr std::chrono::milliseconds kAnswerBound{30000};
    static constexpr std::chrono::milliseconds kUnwindBound{10000};

    explicit SessionEndSequence(Steps steps, QObject* parent = nullptr,
                                std::chrono::milliseconds answerBound = kAnswerBound,
                                std::chrono::milliseconds unwindBound = kUnwindBound);

    // One request to end (a signal).
    void Request();
    // The session manager asks for the data to be kept; only with interaction
    // allowed may ask() put a question. False when the user cancelled the end.
    [[nodiscard]] bool CommitData(bool interactionAllowed, const std::function<bool()>& ask);

    bool EndsWithoutQuestions() const { return m_withoutQuestions; }

private:
    void EndWithoutQuestions();
    void KeepUnsavedWork();

    Steps m_steps;
    QTimer m_answerBound;
    QTimer m_unwindBound;
    bool m_requested = false;
    bool m_withoutQuestions = false;
};

// Marks what is kept for the next start (recovery copies) as this run's, so
// that another start leaves it alone while this run lives; the mark of a run
// that has ended is taken over. Null while a running program holds the mark,
// or when it cannot be made.
std::unique_ptr<QLockFile> ClaimForThisRun(const QString& lockPath);

} // namespace platform
