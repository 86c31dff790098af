#pragma once
// The main window's return-data panel as the engine reaches it, keeping each
// line it is given.

#include "core/clsMainWindowServices.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

class RecordingPanel : public clsMainWindowServices {
public:
    void AddText(const QString& text, const QString&, int16_t, bool, bool, bool, int32_t, int16_t, bool) override
    {
        lines.append(text);
    }
    void RefreshComStatus() override {}
    bool QueryUnload() override { return true; }
    void EmergencyExit() override {}

    // The counts of every "Output to the device was stopped." line, in order.
    QList<qint64> StoppedOutputCounts() const
    {
        static const QRegularExpression stopped(
            QStringLiteral("^Output to the device was stopped\\. The device acknowledged (\\d+) bytes?\\.$"));
        QList<qint64> counts;
        for (const QString& text : lines)
            if (const QRegularExpressionMatch match = stopped.match(text); match.hasMatch())
                counts.append(match.captured(1).toLongLong());
        return counts;
    }

    QStringList lines;
};
