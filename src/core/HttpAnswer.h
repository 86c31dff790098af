#pragma once
// An HTTP/1.1 answer read from its bytes as they arrive: the head, then the
// body with its framing (a length, chunks or the connection's end) taken off.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class HttpAnswer {
public:
    using Field = QPair<QByteArray, QByteArray>;

    // The longest head taken, and the longest line of a chunked body's framing.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qsizetype kMaxChunkLineBytes = 1024;

    // Takes the next bytes of the connection. Body bytes are kept until
    // TakeBody; the rest of the bytes are looked at once.
    void Take(QByteArrayView bytes);
    // The connection has ended: an answer framed by the end is whole now.
    void TakeEnd();

    // Some bytes have arrived.
    bool Begun() const { return m_begun; }
    bool HeadRead() const { return m_state > State::Head; }
    // The body has been read to its end.
    bool Whole() const { return m_state == State::Whole; }
    // Why the bytes are no HTTP answer; empty while they are.
    const QString& Refusal() const { return m_refusal; }

    int Status() const { return m_status; }
    const QByteArray& Reason() const { return m_reason; }
    const QList<Field>& Fields() const { return m_fields; }
    // The first field of the name (compared without case); empty when there is none.
    QByteArray FieldValue(QByteArrayView name) const;
    // The body's length as the head announces it; -1 when it does not.
    qint64 AnnouncedLength() const { return m_announced; }

    // The body bytes read since the last call.
    QByteArray TakeBody();

private:
    enum class State { Head, Sized, ChunkLine, ChunkData, ChunkEnd, Trailer, UntilEnd, Whole, Refused };

    // Where the head at the start of the pending bytes ends: its last line
    // ends at lastLineEnd (that line's LF), the body begins at bodyStart.
    struct HeadEnd {
        qsizetype lastLineEnd;
        qsizetype bodyStart;
    };

    void ReadHead();
    // The end of the head once its empty line has come.
    std::optional<HeadEnd> FindHeadEnd();
    bool ParseHead(QByteArrayView head);
    void ReadBody();
    // The next line of the pending bytes without its end (LF or CR LF); false
    // while it has not ended, and when it is refused for being longer than bound.
    bool NextLine(QByteArray& line, qsizetype bound);
    void Refuse(const QString& why);

    QByteArray m_pending;
    // Where the search for the head's end goes on from.
    qsizetype m_headSearched = 0;
    QByteArray m_body;
    State m_state = State::Head;
    bool m_begun = false;
    QString m_refusal;
    int m_status = 0;
    QByteArray m_reason;
    QList<Field> m_fields;
    qint64 m_announced = -1;
    // Bytes still to come of the sized body or of the current chunk.
    qint64 m_left = 0;
};
