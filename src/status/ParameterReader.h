#pragma once
// Reads the working values from the printer: all of them in the window's mode
// (text, PVS or dump), or the selected one.

#include "ParameterSession.h"

#include <optional>

class ParameterReader {
public:
    explicit ParameterReader(ParameterSession& session) : m_session(session) {}

    struct AllOutcome {
        bool Success = false;
        // The values came out of an XML report.
        bool ViaXML = false;
        // The read reached its end and the values shown are to be refreshed.
        bool Finished = false;
    };
    // Reads every parameter of the list.
    AllOutcome RetrieveAllValues();
    // The same, reported for the status bar.
    StatusReport RetrieveAll(AllOutcome* outcome = nullptr);
    // The read of the window's load, which starts the session afresh. A PVS
    // printer is asked for its XML report first; when it does not answer the
    // user is told and nothing is read (no report then).
    std::optional<StatusReport> ReadAtLoad(AllOutcome& outcome);

    struct OneOutcome {
        std::optional<StatusReport> Report;
        bool Obtained = false;
        bool Finished = false;
    };
    OneOutcome RetrieveOne(int32_t number);

private:
    enum class End { Stop, Finish };
    End ReadText(int32_t& count);
    End ReadDump(int32_t& count);
    End ReadPvs(int32_t& count, bool& viaXML);
    End ReadHeldReport(int32_t& count);
    End ReadParameterBlock(const QByteArray& reply, int32_t& count);
    End ReadOneByOne(int32_t& count, bool& viaXML);
    // Sends the request and takes the reply until the printer falls silent; false when nothing was sent.
    bool Ask(const QByteArray& request, int32_t delayMs, QByteArray& reply);
    // The parameter's current value in the XML report held now.
    std::optional<double> FromReport(int32_t number);

    ParameterSession& m_session;
};
