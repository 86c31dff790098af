#pragma once
// A kiosk printer on a serial line with one reply per request, which the test
// can change while it runs.

#include "support/ScriptedPrinters.h"

#include <QMap>

#include <initializer_list>

namespace qvtest {

// The bytes of the values, each 0 to 255.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

class PtyParameterPrinter : public ScriptedPtyPrinter {
public:
    explicit PtyParameterPrinter(const QMap<QByteArray, QByteArray>& answers)
    {
        for (auto answer = answers.cbegin(); answer != answers.cend(); ++answer)
            Answer(answer.key(), answer.value());
    }
    void Answer(const QByteArray& request, const QByteArray& reply) { ScriptedPtyPrinter::Answer(request, {reply}); }
};

} // namespace qvtest
