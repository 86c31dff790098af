#pragma once
// A network printer on loopback with one canned reply per enquiry.

#include "support/ScriptedPrinters.h"

#include <QMap>

namespace qvtest {

class EnquiryPrinter : public ScriptedLoopbackPrinter {
public:
    explicit EnquiryPrinter(const QMap<QByteArray, QByteArray>& answers)
    {
        for (auto answer = answers.cbegin(); answer != answers.cend(); ++answer)
            Answer(answer.key(), {answer.value()});
    }

    QString Port() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(PortNumber()); }
};

} // namespace qvtest
