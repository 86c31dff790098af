#include "BusyState.h"

#include <algorithm>

BusyState::Scope::Scope(BusyState& state, Work work, const QString& port, std::function<void()> stop)
    : m_state(state),
      m_id(state.Add(work, port, std::move(stop)))
{
}

BusyState::Scope::~Scope() { m_state.Remove(m_id); }

QString BusyState::Description() const { return m_works.empty() ? QString() : m_works.front().description; }

void BusyState::StopAll()
{
    // A stop may close a window whose work then ends at once: the list is not walked while it changes.
    std::vector<std::function<void()>> stops;
    for (auto work = m_works.rbegin(); work != m_works.rend(); ++work)
        stops.push_back(work->stop);
    for (const std::function<void()>& stop : stops)
        if (stop)
            stop();
}

QString BusyState::Describe(Work work, const QString& port)
{
    switch (work) {
    case Work::Run:
        return QStringLiteral("A job is running on %1.").arg(port);
    case Work::QuickCommand:
        return QStringLiteral("A quick command is running on %1.").arg(port);
    case Work::Accessory:
        return QStringLiteral("An accessory script is running on %1.").arg(port);
    case Work::DirectUpload:
        return QStringLiteral("A file is being uploaded to %1.").arg(port);
    case Work::TestSlip:
        return QStringLiteral("A test slip is being sent to %1.").arg(port);
    case Work::FileLoad:
        return QStringLiteral("A file is being loaded.");
    case Work::ConfigurationPage:
        return QStringLiteral("A configuration page is being printed on %1.").arg(port);
    case Work::Capture:
        return QStringLiteral("A capture window is open on %1.").arg(port);
    case Work::UploadWindow:
        return QStringLiteral("An upload window is open on %1.").arg(port);
    case Work::PrinterMemoryRead:
        return QStringLiteral("The printer's memory is being read on %1.").arg(port);
    case Work::PrinterExchange:
        return QStringLiteral("A tool window is exchanging data with the printer on %1.").arg(port);
    case Work::GraphicsSend:
        return QStringLiteral("Graphics are being sent to %1.").arg(port);
    case Work::Detect:
        return QStringLiteral("The ports are being searched for a printer.");
    case Work::FileDrop:
        return QStringLiteral("Dropped files are being opened.");
    case Work::PortReopen:
        return QStringLiteral("The transmit port %1 is being reopened.").arg(port);
    }
    return {};
}

uint64_t BusyState::Add(Work work, const QString& port, std::function<void()> stop)
{
    m_works.push_back({m_nextId, Describe(work, port), std::move(stop)});
    if (m_works.size() == 1)
        emit Begun();
    return m_nextId++;
}

void BusyState::Remove(uint64_t id)
{
    std::erase_if(m_works, [id](const Entry& entry) { return entry.id == id; });
    if (m_works.empty())
        emit Idle();
}
