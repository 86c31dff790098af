#include "ParameterSession.h"

#include "comm/clsCommuncation.h"

#include <utility>

ParameterSession::ParameterSession(clsCommuncation& connection, const ParameterProfile& profile,
                                   ParameterValueTable& values)
    : m_connection(connection),
      m_profile(profile),
      m_values(values)
{
    m_xml.objCommObject = &connection;
}

ParameterMode ParameterSession::Mode() const
{
    if (m_profile.MRXMAsciiMode)
        return ParameterMode::Text;
    return m_profile.PVSSeriesMode ? ParameterMode::Pvs : ParameterMode::Dump;
}

void ParameterSession::Reset()
{
    SystemChangePending.fill(false);
    m_read.fill(false);
    m_freshReport = false;
    m_xml.Invalidate();
}

bool ParameterSession::ConfirmPvsPrinter()
{
    const int32_t result = m_xml.GetXMLData(XmlStatusReader::RequestConfiguration, 0, 0, false);
    m_freshReport = result == XmlStatusReader::ResultDone || result == XmlStatusReader::ResultNotInXMLMode;
    return m_freshReport;
}

bool ParameterSession::TakeFreshReport() { return std::exchange(m_freshReport, false); }

void ParameterSession::MarkSystemChanges(int32_t number)
{
    for (size_t kind = 0; kind < SystemChangePending.size(); ++kind)
        if (number != 0 && m_profile.SystemChangeParameters[kind] == number)
            SystemChangePending[kind] = true;
}

void ParameterSession::Obtained(int32_t number, double value)
{
    m_values[size_t(number)] = value;
    m_read[size_t(number)] = true;
}
