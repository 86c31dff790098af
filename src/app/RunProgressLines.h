#pragma once
// The lines between a command-line run and the copy of the program that shows
// its progress window (RunProgressProgram). The run writes the window's state,
// a line for each field that changed ("buffer 1,024 bytes written."); the copy
// answers "alive" after each round trip to its display
// (platform/DisplayHeartbeat.h) and "cancel" for the window's Cancel and
// close box. Text travels as UTF-8 with backslash, CR and LF escaped, so that
// every field stays one line.

#include "comm/HandshakeBox.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace RunProgress {

// What the window shows.
struct State {
    bool shown = false;
    QString bufferCaption;
    QString counterCaption;
    HandshakeBox handshake;
    // The run's port, for the window's tip and its handshake box.
    QString transmitPort;
    HandshakeBox::Port handshakePort = HandshakeBox::Port::Other;
    // Where the run's output goes, when people should know; empty for nothing.
    QString note;

    friend bool operator==(const State&, const State&) = default;
};

// Text longer than this is cut: the window shows no more of it.
inline constexpr qsizetype kMaxTextChars = 1024;
// A line from the run is never longer: a longer one is damage.
inline constexpr qsizetype kMaxStateLineBytes = 16 * 1024;
inline constexpr qsizetype kMaxAnswerLineBytes = 64;

// The lines that take a copy showing `from` to `to`; every field for none.
QByteArray Encode(const std::optional<State>& from, const State& to);

// Lines as they come, in any pieces; a line over the bound breaks the stream.
class LineSplitter {
public:
    explicit LineSplitter(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // The lines completed by bytes, without their line ends; none once broken.
    [[nodiscard]] QList<QByteArray> Add(const QByteArray& bytes);
    [[nodiscard]] bool Broken() const { return m_broken; }

private:
    qsizetype m_maxLineBytes;
    QByteArray m_pending;
    bool m_broken = false;
};

// The copy's side: the state the run's lines describe.
class StateReader {
public:
    // False once a line is none the run writes; the state then stays as it was.
    [[nodiscard]] bool Add(const QByteArray& bytes);
    const State& Current() const { return m_state; }

private:
    [[nodiscard]] bool Apply(const QByteArray& line);

    LineSplitter m_lines{kMaxStateLineBytes};
    State m_state;
    bool m_broken = false;
};

enum class Answer { Alive, Cancel };

inline constexpr char kCancelLine[] = "cancel";

// The run's side: what the copy says.
class AnswerReader {
public:
    // The answers completed by bytes; none once a line is none the copy writes.
    [[nodiscard]] std::optional<QList<Answer>> Add(const QByteArray& bytes);

private:
    LineSplitter m_lines{kMaxAnswerLineBytes};
    bool m_broken = false;
};

} // namespace RunProgress
