#include "StatusEnquiry.h"

#include "comm/clsCommuncation.h"
#include "printer/StatusEnquiries.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

StatusEnquiry::Outcome StatusEnquiry::Run(const QString& command, clsPrinter* printer, int32_t family, int32_t delayMs)
{
    m_enquiry.clear();
    if (!command.isEmpty()) {
        int32_t status = 0;
        int32_t length = 0;
        int32_t loops = 1;
        m_enquiry = m_interpreter.SimpleIn(command, printer, status, length, loops, 0);
        if (status != 0) {
            m_enquiry.clear();
            m_conversionMessage = QStringLiteral("Could not convert the query into to binary format. (") +
                                  script::ErrorString(status) + QStringLiteral(" at ") +
                                  QString::number(m_interpreter.LastErrorLocation()) + QStringLiteral(").");
            return Outcome::NotConverted;
        }
    }
    const QByteArray sent =
        StatusEnquiries::NeedsCommandPrefix(family) ? StatusEnquiries::kCommandPrefix + m_enquiry : m_enquiry;
    int32_t received = 0;
    if (m_connection.WriteDataReplyByt(sent, m_reply, delayMs, received, clsCommuncation::ReplyUntilQuiet) != 0) {
        m_reply.clear();
        return Outcome::Cancelled;
    }
    return m_reply.isEmpty() ? Outcome::NoData : Outcome::Reply;
}
