#include "core/HttpAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Outcome {
    bool headRead = false;
    bool whole = false;
    std::string body;
    std::string refusal;
};

// The answer fed in pieces of `piece` bytes, then the connection's end when `ended`.
Outcome Read(const QByteArray& bytes, qsizetype piece, bool ended)
{
    HttpAnswer answer;
    QByteArray body;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        answer.Take(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
        body += answer.TakeBody();
    }
    if (ended)
        answer.TakeEnd();
    body += answer.TakeBody();
    return {answer.HeadRead(), answer.Whole(), body.toStdString(), answer.Refusal().toStdString()};
}

} // namespace

// However the connection cuts the bytes, the same body comes out and the
// answer is whole exactly when its framing says so.
TEST(HttpAnswerTest, TheBodyComesOutTheSameHoweverTheBytesAreCut)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool ended;
        bool whole;
        std::string body;
    } cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", false, true, "hello"},
        {"sized, cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", true, false, "hello"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;name=x\r\nhello\r\nA\r\n, 10 bytes\r\n0\r\nTrailer: "
         "t\r\n\r\n",
         false, true, "hello, 10 bytes"},
        {"chunked, last chunk missing", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true,
         false, "hello"},
        {"to the connection's end", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nall of it", true, true, "all of it"},
        {"not yet at the connection's end", "HTTP/1.1 200 OK\r\n\r\nso far", false, false, "so far"},
        {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
         true, "ok"},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), c.bytes.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const Outcome outcome = Read(c.bytes, piece, c.ended);
            EXPECT_TRUE(outcome.headRead);
            EXPECT_EQ(outcome.whole, c.whole);
            EXPECT_EQ(outcome.body, c.body);
            EXPECT_EQ(outcome.refusal, "");
        }
    }
}

// Bytes that are no answer, and framing that would make the reader hold
// without bound, are refused with the reason.
TEST(HttpAnswerTest, WhatIsNoAnswerOrHasNoBoundIsRefused)
{
    const QByteArray longHead = "HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpAnswer::kMaxHeadBytes, 'x');
    const QByteArray longChunkLine =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray(HttpAnswer::kMaxChunkLineBytes + 1, '0');
    const struct {
        QByteArray bytes;
        const char* refusal;
    } cases[] = {
        {"SSH-2.0-server\r\n\r\n", "its answer does not begin with an HTTP status line"},
        {"HTTP/1.1 2000 OK\r\n\r\n", "its answer does not begin with an HTTP status line"},
        {"HTTP/1.1 200 OK\r\nno field here\r\n\r\n", "a line of its answer's header is no field: no field here"},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "it announced a body of -1 bytes"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "a chunk of its answer has the size zz"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n",
         "a chunk of its answer is longer than its size"},
        {longHead, "the header of its answer is longer than 65536 bytes"},
        {longChunkLine, "a line of its answer's body framing is longer than 1024 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const Outcome outcome = Read(c.bytes, 4096, false);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_FALSE(outcome.whole);
    }
}
