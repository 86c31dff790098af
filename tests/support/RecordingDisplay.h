#pragma once
// A progress window that records what the engine writes into it.

#include "comm/ExecuteScriptDisplay.h"

#include <QList>
#include <QStringList>

class RecordingDisplay : public ExecuteScriptDisplay {
public:
    void Show() override {}
    void DoHSUpdate() override {}
    void Unload() override {}
    QString BufferCaption() const override { return caption; }
    void SetBufferCaption(const QString& text) override
    {
        caption = text;
        shown.append(text);
    }
    void SetCounterCaption(const QString& text) override { counters.append(text); }
    void SetWaitHandshake(bool ticked) override { handshakeTicks.append(ticked); }
    void ShowWaitHandshake(bool) override {}

    QString caption = QStringLiteral("Buffer: 0");
    QStringList shown;
    QStringList counters;
    QList<bool> handshakeTicks;
};
