#pragma once
// One status enquiry: the notation converted to bytes, sent, and the reply
// read back until the printer falls silent.

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsCommuncation;
class clsPrinter;
class clsScriptProcessor;

class StatusEnquiry {
public:
    enum class Outcome { Reply, NoData, Cancelled, NotConverted };

    StatusEnquiry(clsCommuncation& connection, clsScriptProcessor& interpreter)
        : m_connection(connection),
          m_interpreter(interpreter)
    {
    }

    // Converts the command with the printer's profile and sends it (after the
    // family's prefix), waiting delayMs before the reply is read.
    Outcome Run(const QString& command, clsPrinter* printer, int32_t family, int32_t delayMs);

    // The bytes last sent, without the prefix; the decoder reads the reply by them.
    const QByteArray& CurrentEnquiry() const { return m_enquiry; }
    // Empty after a cancelled or silent exchange.
    const QByteArray& LastReply() const { return m_reply; }
    // Why the last command could not be converted.
    const QString& ConversionMessage() const { return m_conversionMessage; }

private:
    clsCommuncation& m_connection;
    clsScriptProcessor& m_interpreter;
    QByteArray m_enquiry;
    QByteArray m_reply;
    QString m_conversionMessage;
};
