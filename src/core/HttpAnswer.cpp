#include "HttpAnswer.h"

#include "TextExcerpt.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

bool IsControl(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }

int HexValue(char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

// The size a chunk's line announces: hex digits, blanks around them, and
// extensions after ";" that carry nothing this reader needs. A reader that
// stopped at a byte it cannot place (a NUL, a second word) would take a size
// the line does not say, so any such byte refuses the line.
std::optional<qint64> ChunkSize(QByteArrayView line)
{
    if (std::any_of(line.begin(), line.end(), [](char byte) { return IsControl(byte) && byte != '\t'; }))
        return std::nullopt;
    const qsizetype extensions = line.indexOf(';');
    const QByteArrayView digits = (extensions < 0 ? line : line.first(extensions)).trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 size = 0;
    for (const char digit : digits) {
        const int value = HexValue(digit);
        if (value < 0 || size > (std::numeric_limits<qint64>::max() - value) / 16)
            return std::nullopt;
        size = size * 16 + value;
    }
    return size;
}

} // namespace

void HttpAnswer::Take(QByteArrayView bytes)
{
    if (bytes.isEmpty() || m_state == State::Whole || m_state == State::Refused)
        return;
    m_begun = true;
    m_pending.append(bytes);
    if (m_state == State::Head)
        ReadHead();
    ReadBody();
}

void HttpAnswer::TakeEnd()
{
    if (m_state == State::UntilEnd)
        m_state = State::Whole;
}

QByteArray HttpAnswer::FieldValue(QByteArrayView name) const
{
    for (const Field& field : m_fields)
        if (name.compare(field.first, Qt::CaseInsensitive) == 0)
            return field.second;
    return {};
}

QByteArray HttpAnswer::TakeBody() { return std::exchange(m_body, {}); }

void HttpAnswer::ReadHead()
{
    // Interim answers (1xx) come before the real one and are passed over.
    while (m_state == State::Head) {
        const std::optional<HeadEnd> end = FindHeadEnd();
        // Without its end yet, the head is longer than what has come.
        if ((end ? end->bodyStart : m_pending.size()) > kMaxHeadBytes) {
            Refuse(QStringLiteral("the header of its answer is longer than %1 bytes").arg(kMaxHeadBytes));
            return;
        }
        if (!end)
            return;
        const QByteArray head = m_pending.left(end->lastLineEnd);
        m_pending.remove(0, end->bodyStart);
        m_headSearched = 0;
        if (!ParseHead(head))
            return;
    }
}

std::optional<HttpAnswer::HeadEnd> HttpAnswer::FindHeadEnd()
{
    // A line ends at LF, with or without a CR before it, as servers send them
    // and clients take them; the head ends at its first empty line.
    for (qsizetype lf = m_pending.indexOf('\n', m_headSearched); lf >= 0; lf = m_pending.indexOf('\n', lf + 1)) {
        const QByteArrayView after = QByteArrayView(m_pending).sliced(lf + 1);
        if (after.startsWith('\n'))
            return HeadEnd{lf, lf + 2};
        if (after.startsWith("\r\n"))
            return HeadEnd{lf, lf + 3};
    }
    // A head that trickles in is searched only where its end can be new.
    m_headSearched = std::max<qsizetype>(0, m_pending.size() - 2);
    return std::nullopt;
}

bool HttpAnswer::ParseHead(QByteArrayView head)
{
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    const QByteArray statusLine = lines.constFirst().trimmed();
    // "HTTP/1.1 200 OK": the version, three digits, and a reason that may be empty.
    const QList<QByteArray> parts = statusLine.split(' ');
    bool numeric = false;
    const int status = parts.value(1).toInt(&numeric);
    if (!statusLine.startsWith("HTTP/1.") || parts.size() < 2 || parts.value(1).size() != 3 || !numeric ||
        status < 100) {
        Refuse(QStringLiteral("its answer does not begin with an HTTP status line"));
        return false;
    }
    m_status = status;
    m_reason = statusLine.mid(parts.constFirst().size() + 1 + 3).trimmed();
    m_fields.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            Refuse(QStringLiteral("a line of its answer's header is no field: %1").arg(QString::fromLatin1(line)));
            return false;
        }
        m_fields.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    if (status < 200)
        return true;
    if (status == 204 || status == 304) {
        m_state = State::Whole;
    } else if (FieldValue("Transfer-Encoding").toLower().contains("chunked")) {
        m_state = State::ChunkLine;
    } else if (const QByteArray length = FieldValue("Content-Length"); !length.isEmpty()) {
        bool ok = false;
        m_announced = length.toLongLong(&ok);
        if (!ok || m_announced < 0) {
            Refuse(QStringLiteral("it announced a body of %1 bytes").arg(QString::fromLatin1(length)));
            return false;
        }
        m_left = m_announced;
        m_state = m_left == 0 ? State::Whole : State::Sized;
    } else {
        m_state = State::UntilEnd;
    }
    return true;
}

void HttpAnswer::ReadBody()
{
    for (;;) {
        switch (m_state) {
        case State::Head:
        case State::Whole:
        case State::Refused:
            return;
        case State::UntilEnd:
            m_body += m_pending;
            m_pending.clear();
            return;
        case State::Sized:
        case State::ChunkData: {
            if (m_pending.isEmpty())
                return;
            const qsizetype piece = qsizetype(qMin<qint64>(m_left, m_pending.size()));
            m_body += QByteArrayView(m_pending).first(piece);
            m_pending.remove(0, piece);
            m_left -= piece;
            if (m_left == 0)
                m_state = m_state == State::Sized ? State::Whole : State::ChunkEnd;
            break;
        }
        case State::ChunkLine: {
            QByteArray line;
            if (!NextLine(line, kMaxChunkLineBytes))
                return;
            const std::optional<qint64> size = ChunkSize(line);
            if (!size) {
                Refuse(QStringLiteral("a chunk of its answer has the size %1").arg(mdlGeneral::TextExcerpt(line, 0)));
                return;
            }
            m_left = *size;
            m_state = m_left == 0 ? State::Trailer : State::ChunkData;
            break;
        }
        case State::ChunkEnd: {
            QByteArray line;
            if (!NextLine(line, kMaxChunkLineBytes))
                return;
            if (!line.isEmpty()) {
                Refuse(QStringLiteral("a chunk of its answer is longer than its size"));
                return;
            }
            m_state = State::ChunkLine;
            break;
        }
        case State::Trailer: {
            QByteArray line;
            if (!NextLine(line, kMaxHeadBytes))
                return;
            if (line.isEmpty())
                m_state = State::Whole;
            break;
        }
        }
    }
}

bool HttpAnswer::NextLine(QByteArray& line, qsizetype bound)
{
    // The line's length leaves out its end, LF or CR LF. Before its LF has
    // come, a CR last may yet be part of the end: the line is judged no
    // longer than it can turn out to be, so the verdict is the same wherever
    // the connection cut the bytes.
    const qsizetype lf = m_pending.indexOf('\n');
    const qsizetype known = lf >= 0 ? lf : m_pending.size();
    const qsizetype length = known > 0 && m_pending.at(known - 1) == '\r' ? known - 1 : known;
    if (length > bound) {
        Refuse(QStringLiteral("a line of its answer's body framing is longer than %1 bytes").arg(bound));
        return false;
    }
    if (lf < 0)
        return false;
    line = m_pending.left(length);
    m_pending.remove(0, lf + 1);
    return true;
}

void HttpAnswer::Refuse(const QString& why)
{
    m_state = State::Refused;
    m_refusal = why;
    m_pending.clear();
}
