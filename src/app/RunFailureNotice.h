#pragma once
// What a command-line run said on standard error in place of its questions
// and failures (platform::WatchUnasked), kept to be shown again on the display
// when the run fails: the newest of it, within a bound that a box and an
// argument list take.

#include <QString>

#include <deque>

class RunFailureNotice {
public:
    static constexpr qsizetype kMaxChars = 16 * 1024;

    void Add(const QString& said);
    [[nodiscard]] bool IsEmpty() const { return m_said.empty(); }
    // In the order it was said, a blank line between; the oldest gives way
    // first, and one alone over the bound keeps its beginning.
    QString Text() const;

private:
    std::deque<QString> m_said;
    qsizetype m_chars = 0;
};
