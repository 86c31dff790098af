#include "DisplayEnvironment.h"

#include <QtGlobal>

namespace platform {

bool EnvironmentOffersDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

OffscreenArguments::OffscreenArguments(int argc, char** argv) : m_values(argv, argv + argc)
{
    // Qt takes the switch out of the arguments again, so that the program never sees it.
    static char platformSwitch[] = "-platform";
    static char offscreen[] = "offscreen";
    m_values.insert(m_values.begin() + (argc > 0 ? 1 : 0), {platformSwitch, offscreen});
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}

} // namespace platform
