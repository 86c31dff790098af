#include "RunProgressLines.h"

#include "platform/DisplayHeartbeat.h"

#include <initializer_list>
#include <iterator>
#include <utility>

namespace RunProgress {
namespace {

constexpr char kShown[] = "shown";
constexpr char kBuffer[] = "buffer";
constexpr char kCounter[] = "counter";
constexpr char kHandshake[] = "handshake";
constexpr char kPort[] = "port";
constexpr char kNote[] = "note";

constexpr HandshakeBox::Port kPorts[] = {HandshakeBox::Port::HardwareSerial, HandshakeBox::Port::Network,
                                         HandshakeBox::Port::Other};

QByteArray Escaped(const QString& text)
{
    QString kept = text.left(kMaxTextChars);
    // A character of two halves is kept whole or not at all.
    if (kept.size() < text.size() && kept.back().isHighSurrogate())
        kept.chop(1);
    QByteArray escaped;
    for (const char byte : kept.toUtf8()) {
        if (byte == '\\')
            escaped += "\\\\";
        else if (byte == '\n')
            escaped += "\\n";
        else if (byte == '\r')
            escaped += "\\r";
        else
            escaped += byte;
    }
    return escaped;
}

std::optional<QString> Unescaped(const QByteArray& escaped)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < escaped.size(); ++at) {
        if (escaped[at] != '\\') {
            bytes += escaped[at];
            continue;
        }
        if (++at == escaped.size())
            return std::nullopt;
        switch (escaped[at]) {
        case '\\':
            bytes += '\\';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 'r':
            bytes += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return QString::fromUtf8(bytes);
}

char Flag(bool on) { return on ? '1' : '0'; }

// Each flag followed by a space.
QByteArray Flags(std::initializer_list<bool> flags)
{
    QByteArray text;
    for (const bool flag : flags)
        text += QByteArray(1, Flag(flag)) + ' ';
    return text;
}

std::optional<bool> FlagOf(char flag)
{
    if (flag == '0' || flag == '1')
        return flag == '1';
    return std::nullopt;
}

char PortDigit(HandshakeBox::Port port)
{
    for (size_t index = 0; index < std::size(kPorts); ++index)
        if (kPorts[index] == port)
            return char('0' + index);
    return '0';
}

std::optional<HandshakeBox::Port> PortOf(char digit)
{
    const auto index = size_t(digit - '0');
    if (digit < '0' || index >= std::size(kPorts))
        return std::nullopt;
    return kPorts[index];
}

QByteArray Line(const char* key, const QByteArray& value) { return key + (' ' + value) + '\n'; }

// "1 0 text" as two flags and the text after them.
struct FlaggedText {
    char first;
    char second;
    QByteArray text;
};

std::optional<FlaggedText> Flagged(const QByteArray& value, qsizetype flags)
{
    // The flags, each followed by a space.
    if (value.size() < 2 * flags)
        return std::nullopt;
    for (qsizetype flag = 0; flag < flags; ++flag)
        if (value[2 * flag + 1] != ' ')
            return std::nullopt;
    return FlaggedText{value[0], flags > 1 ? value[2] : '\0', value.mid(2 * flags)};
}

} // namespace

QByteArray Encode(const std::optional<State>& from, const State& to)
{
    QByteArray lines;
    const auto changed = [&from, &to](auto State::*field) { return !from || (*from).*field != to.*field; };
    if (changed(&State::transmitPort) || changed(&State::handshakePort))
        lines += Line(kPort, QByteArray(1, PortDigit(to.handshakePort)) + ' ' + Escaped(to.transmitPort));
    if (changed(&State::handshake))
        lines += Line(kHandshake, Flags({to.handshake.shown, to.handshake.ticked}) + Escaped(to.handshake.text));
    if (changed(&State::bufferCaption))
        lines += Line(kBuffer, Escaped(to.bufferCaption));
    if (changed(&State::counterCaption))
        lines += Line(kCounter, Escaped(to.counterCaption));
    if (changed(&State::note))
        lines += Line(kNote, Escaped(to.note));
    // Last, so that a window shows with what it says.
    if (changed(&State::shown))
        lines += Line(kShown, QByteArray(1, Flag(to.shown)));
    return lines;
}

QList<QByteArray> LineSplitter::Add(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    if (m_broken)
        return lines;
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; start = end + 1, end = bytes.indexOf('\n', start)) {
        m_pending.append(bytes.constData() + start, end - start);
        if (m_pending.size() > m_maxLineBytes)
            break;
        lines.append(std::exchange(m_pending, QByteArray()));
    }
    if (m_pending.size() <= m_maxLineBytes)
        m_pending.append(bytes.constData() + start, bytes.size() - start);
    if (m_pending.size() > m_maxLineBytes) {
        m_broken = true;
        m_pending.clear();
    }
    return lines;
}

bool StateReader::Add(const QByteArray& bytes)
{
    for (const QByteArray& line : m_lines.Add(bytes))
        m_broken = m_broken || !Apply(line);
    return !m_broken && !m_lines.Broken();
}

bool StateReader::Apply(const QByteArray& line)
{
    if (m_broken)
        return false;
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return false;
    const QByteArray key = line.left(space);
    const QByteArray value = line.mid(space + 1);
    State next = m_state;
    if (key == kShown) {
        const std::optional<bool> shown = value.size() == 1 ? FlagOf(value[0]) : std::nullopt;
        if (!shown)
            return false;
        next.shown = *shown;
    } else if (key == kBuffer || key == kCounter || key == kNote) {
        const std::optional<QString> text = Unescaped(value);
        if (!text)
            return false;
        (key == kBuffer ? next.bufferCaption : key == kCounter ? next.counterCaption : next.note) = *text;
    } else if (key == kHandshake) {
        const std::optional<FlaggedText> box = Flagged(value, 2);
        const std::optional<bool> shown = box ? FlagOf(box->first) : std::nullopt;
        const std::optional<bool> ticked = box ? FlagOf(box->second) : std::nullopt;
        const std::optional<QString> text = box ? Unescaped(box->text) : std::nullopt;
        if (!shown || !ticked || !text)
            return false;
        next.handshake = {*shown, *ticked, *text};
    } else if (key == kPort) {
        const std::optional<FlaggedText> port = Flagged(value, 1);
        const std::optional<HandshakeBox::Port> kind = port ? PortOf(port->first) : std::nullopt;
        const std::optional<QString> name = port ? Unescaped(port->text) : std::nullopt;
        if (!kind || !name)
            return false;
        next.handshakePort = *kind;
        next.transmitPort = *name;
    } else {
        return false;
    }
    m_state = std::move(next);
    return true;
}

std::optional<QList<Answer>> AnswerReader::Add(const QByteArray& bytes)
{
    QList<Answer> answers;
    for (const QByteArray& line : m_lines.Add(bytes)) {
        if (line == platform::kHeartbeatLine)
            answers.append(Answer::Alive);
        else if (line == kCancelLine)
            answers.append(Answer::Cancel);
        else
            m_broken = true;
    }
    if (m_broken || m_lines.Broken())
        return std::nullopt;
    return answers;
}

} // namespace RunProgress
