#pragma once
// What printer detection knows of the printer descriptions, and how it holds
// an answer against one of them.

#include "clsDetectedPrinter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One printer description that can recognise its printer's answer.
struct DetectableDescription {
    QString PrinterGUID;
    // 0: the answer equals DetectReply; 1: DetectReply occurs in the answer.
    int32_t DetectMode = 0;
    QString DetectReply;
};

namespace detection {

// The enquiry sent to a parallel port.
inline const QByteArray kParallelProbe("\x1b\x05\x63", 3);
// The enquiry sent to a serial port at each line setting.
inline const QByteArray kSerialProbe("\x1b\x05\x63\x7e\x48\x49\x18", 7);
// The most a serial answer may hold.
inline constexpr int kSerialReplyLimit = 2048;

// Whether the answer (one character per byte) is that description's printer;
// any other mode never matches.
bool AnswerMatches(const DetectableDescription& description, const QByteArray& answer);
// The GUIDs of the descriptions that recognise the answer, in their order.
QStringList MatchingGuids(const QList<DetectableDescription>& descriptions, const QByteArray& answer);
// A printer driver's device ID as the printer itself answers with it: behind
// two length bytes (high byte first) that count themselves too, so that a
// description compares it as it compares a parallel or serial answer.
QByteArray DeviceIdAnswer(const QString& deviceId);
// A filter passes a GUID that contains it, and "*" passes every GUID.
bool FilterPasses(const QString& filter, const QString& guid);
// How the user's choice between several printers names one: the profile's
// name, its port, and the serial settings it answered at.
QString ChoiceText(const QString& profileName, const clsDetectedPrinter& printer);

} // namespace detection
