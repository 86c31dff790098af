#include "SessionEndWindows.h"

#include "SessionEndSequence.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>

namespace platform {

void CloseOpenQuestions()
{
    // A window that refuses its close is left; the loop does not spin on it.
    for (int left = 16; left > 0; --left) {
        QWidget* question = QApplication::activeModalWidget();
        if (!question || !question->close())
            return;
    }
}

void FollowSessionManager(SessionEndSequence& sequence, std::function<bool()> ask)
{
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &sequence,
                     [&sequence, ask = std::move(ask)](QSessionManager& manager) {
                         const bool interaction = manager.allowsInteraction();
                         if (!sequence.CommitData(interaction, ask))
                             manager.cancel();
                         if (interaction)
                             manager.release();
                     });
}

} // namespace platform
