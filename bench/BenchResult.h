#pragma once
// The one line each benchmark prints for scripts to read:
//   RESULT <name> <key>=<value> <key>=<value> ...
// Figures are printed with enough digits to compare runs; keys hold no spaces.

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace bench {

struct Figure {
    std::string_view key;
    double value;
};

inline void PrintResult(std::string_view name, std::initializer_list<Figure> figures)
{
    std::printf("RESULT %.*s", int(name.size()), name.data());
    for (const Figure& figure : figures)
        std::printf(" %.*s=%.6g", int(figure.key.size()), figure.key.data(), figure.value);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace bench
