#pragma once
// Has the printer keep its written parameters in flash memory, brings the
// program's serial settings into line with written interface parameters, and
// asks for the self-test or configuration page.

#include "ParameterSession.h"

#include <optional>

class ParameterStore {
public:
    explicit ParameterStore(ParameterSession& session) : m_session(session) {}

    // None when the store was sent; a failure leaves the serial settings and the pending changes alone.
    std::optional<StatusReport> Store();
    // None when the page is the printer's XML configuration page (which reports for itself).
    std::optional<StatusReport> PrintSelfTest();

private:
    void FollowSerialSettings();

    ParameterSession& m_session;
};
