#pragma once
// Answers the message boxes of one test and keeps their texts.

#include "platform/MessageBox.h"

#include <QStringList>

namespace fonttest {

class MessageLog {
public:
    explicit MessageLog(int answer = platform::vbOK)
        : m_previous(platform::SetMessageBoxHandler([this, answer](const platform::MessageRequest& request) {
              texts.append(request.text);
              items.append(request.items);
              return answer;
          }))
    {
    }
    ~MessageLog() { platform::SetMessageBoxHandler(m_previous); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QStringList texts;
    // The lines of every box's list, one box after the other.
    QStringList items;

private:
    platform::MessageBoxHandler m_previous;
};

} // namespace fonttest
