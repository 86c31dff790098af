#pragma once
// The one rule for checks that need an X server of their own: a developer's
// machine without one skips them, CI (CI=true), which has one, fails them, so
// that an X server that cannot start never passes for a green suite.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace qvtest {

// Why the check cannot have its X server here: Xvfb, or one of the other
// programs it needs with it (xdotool to drive windows), is missing; empty
// when all are installed.
inline std::string MissingXPrograms(std::initializer_list<const char*> others = {})
{
    const auto missing = [](const char* program) {
        return QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()
                   ? std::string(program) + " is missing (scripts/install-deps installs it)"
                   : std::string();
    };
    std::string why = missing("Xvfb");
    for (auto program = others.begin(); why.empty() && program != others.end(); ++program)
        why = missing(*program);
    return why;
}

// Ends the running check, which cannot have its X server for the reason
// given: a failure in CI, a skip elsewhere. The caller returns at once:
// `return qvtest::WithoutXServer(why);`.
inline void WithoutXServer(const std::string& why)
{
    if (qgetenv("CI") == "true")
        FAIL() << why << " (CI runs every check that needs an X server)";
    GTEST_SKIP() << why;
}

} // namespace qvtest
