#pragma once
// What the environment offers the windows before Qt chooses its platform,
// which ends the program when the display it looks for is missing.

#include <vector>

namespace platform {

// True when the environment names a display server, or a platform chosen on purpose.
bool EnvironmentOffersDisplay();

// The program's arguments with the platform that needs no display chosen,
// for a program that has work to do without one; argv[argc] stays null.
class OffscreenArguments {
public:
    OffscreenArguments(int argc, char** argv);

    int& Count() { return m_count; }
    char** Values() { return m_values.data(); }

private:
    std::vector<char*> m_values;
    int m_count;
};

} // namespace platform
