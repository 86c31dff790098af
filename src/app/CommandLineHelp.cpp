#include "CommandLineHelp.h"

#include <cstdio>
#include <string_view>
#include <strings.h>

namespace CommandLineHelp {
namespace {

constexpr std::string_view kQuorvelUsage =
    "Usage: quorvel [[-FILE] FILE [-WORKSPACE]] [-DEBUG]\n"
    "       quorvel -EXE -FILE FILE [-PARMS TEXT]\n"
    "\n"
    "The workbench for kiosk and label printers: write command scripts, send them\n"
    "to a printer and read its replies.\n"
    "\n"
    "  -FILE FILE     open FILE in a window of its own; with the setting \"Create\n"
    "                 new instance\" off, a running copy opens it in its window;\n"
    "                 a FILE named without -FILE opens the same way\n"
    "  -WORKSPACE     FILE is a workspace\n"
    "  -EXE           run the script of FILE to the transmit port kept in the\n"
    "                 settings without a window; the status is 0 when it ran to its\n"
    "                 end, 1 otherwise\n"
    "  -PARMS TEXT    parameter values handed to the script\n"
    "  -DEBUG         debugging mode\n"
    "  --help         show this text and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Switches count only as whole arguments, in any letter case; an unknown one is\n"
    "named on standard error and ignored. Without a display\n"
    "(QT_QPA_PLATFORM=offscreen) every question goes to standard error and takes\n"
    "its cautious answer. See quorvel(1).\n";

constexpr std::string_view kQVUpdateUsage =
    "Usage: qvupdate\n"
    "\n"
    "The package updater of Quorvel: fetches the update list from the server named\n"
    "in the settings file, and installs and removes packages.\n"
    "\n"
    "  --help         show this text and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Without a display it fetches the list, says how that went and ends with status\n"
    "0 when the list came, 1 otherwise. See qvupdate(1).\n";

constexpr std::string_view kGlyphoraUsage = "Usage: glyphora [FILE.gyf]\n"
                                            "\n"
                                            "The bitmap font editor for GYF font files; opens FILE when one is given.\n"
                                            "\n"
                                            "  --help         show this text and end\n"
                                            "  --version      show the version and end\n"
                                            "\n"
                                            "See glyphora(1).\n";

const char* Name(Program program)
{
    switch (program) {
    case Program::Quorvel:
        return "quorvel";
    case Program::QVUpdate:
        return "qvupdate";
    case Program::Glyphora:
        return "glyphora";
    }
    return "";
}

// The switches whose next argument is their value, which may be any text.
bool TakesValue(Program program, const char* argument)
{
    return program == Program::Quorvel &&
           (::strcasecmp(argument, "-FILE") == 0 || ::strcasecmp(argument, "-PARMS") == 0);
}

std::string_view Usage(Program program)
{
    switch (program) {
    case Program::Quorvel:
        return kQuorvelUsage;
    case Program::QVUpdate:
        return kQVUpdateUsage;
    case Program::Glyphora:
        return kGlyphoraUsage;
    }
    return {};
}

} // namespace

std::optional<int> Answer(Program program, int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            const std::string_view usage = Usage(program);
            std::fwrite(usage.data(), 1, usage.size(), stdout);
        } else if (argument == "--version") {
            std::printf("%s %d.%d.%d\n", Name(program), QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION);
        } else {
            if (TakesValue(program, argv[i]))
                ++i;
            continue;
        }
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return std::nullopt;
}

} // namespace CommandLineHelp
