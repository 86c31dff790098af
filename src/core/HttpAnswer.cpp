#include "HttpAnswer.h"

#include <algorithm>

namespace {
const QByteArray kCrLf("\r\n");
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
        // A head that trickles in is searched only where its end can be new.
        const qsizetype end = m_pending.indexOf("\r\n\r\n", m_headSearched);
        if (end < 0) {
            m_headSearched = std::max<qsizetype>(0, m_pending.size() - 3);
            if (m_pending.size() > kMaxHeadBytes)
                Refuse(QStringLiteral("the header of its answer is longer than %1 bytes").arg(kMaxHeadBytes));
            return;
        }
        if (end + 4 > kMaxHeadBytes) {
            Refuse(QStringLiteral("the header of its answer is longer than %1 bytes").arg(kMaxHeadBytes));
            return;
        }
        const QByteArray head = m_pending.left(end);
        m_pending.remove(0, end + 4);
        m_headSearched = 0;
        if (!ParseHead(head))
            return;
    }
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
            // Extensions after ";" carry nothing this reader needs.
            const qsizetype extensions = line.indexOf(';');
            const QByteArray size = (extensions < 0 ? line : line.left(extensions)).trimmed();
            bool ok = false;
            m_left = size.toLongLong(&ok, 16);
            if (!ok || m_left < 0 || size.startsWith('-') || size.startsWith('+')) {
                Refuse(QStringLiteral("a chunk of its answer has the size %1").arg(QString::fromLatin1(size)));
                return;
            }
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
    const qsizetype end = m_pending.indexOf(kCrLf);
    if (end < 0 || end > bound) {
        if (end > bound || m_pending.size() > bound)
            Refuse(QStringLiteral("a line of its answer's body framing is longer than %1 bytes").arg(bound));
        return false;
    }
    line = m_pending.left(end);
    m_pending.remove(0, end + kCrLf.size());
    return true;
}

void HttpAnswer::Refuse(const QString& why)
{
    m_state = State::Refused;
    m_refusal = why;
    m_pending.clear();
}
