#pragma once
// A serial printer with one canned reply per request, tried in the given order.

#include "support/ScriptedPrinters.h"

#include <QPair>

namespace uploadtest {

class PtyPrinter : public qvtest::ScriptedPtyPrinter {
public:
    using Answers = QList<QPair<QByteArray, QByteArray>>;

    explicit PtyPrinter(const Answers& answers = {})
    {
        for (const auto& [request, answer] : answers)
            Answer(request, {answer});
    }
};

} // namespace uploadtest
