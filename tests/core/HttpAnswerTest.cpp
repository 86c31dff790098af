#include "core/HttpAnswer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Outcome {
    bool headRead = false;
    bool whole = false;
    std::string body;
    std::string refusal;
};

// The answer fed in pieces, the size of each chosen by `pieceAt` from where it
// begins, then the connection's end when `ended`.
template <typename PieceAt> Outcome ReadCut(const QByteArray& bytes, bool ended, PieceAt pieceAt)
{
    HttpAnswer answer;
    QByteArray body;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype piece = qBound<qsizetype>(1, pieceAt(at), bytes.size() - at);
        answer.Take(QByteArrayView(bytes).sliced(at, piece));
        body += answer.TakeBody();
        at += piece;
    }
    if (ended)
        answer.TakeEnd();
    body += answer.TakeBody();
    return {answer.HeadRead(), answer.Whole(), body.toStdString(), answer.Refusal().toStdString()};
}

// The answer fed in pieces of `piece` bytes.
Outcome Read(const QByteArray& bytes, qsizetype piece, bool ended)
{
    return ReadCut(bytes, ended, [piece](qsizetype) { return piece; });
}

const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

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
        // Lines that end with LF alone are taken as servers send them.
        {"sized, lines ended by LF", "HTTP/1.1 200 OK\nContent-Length: 5\nServer: x\n\nhello", false, true, "hello"},
        {"LF and CR LF mixed", "HTTP/1.1 200 OK\r\nContent-Length: 2\n\r\nok", false, true, "ok"},
        {"chunked, lines ended by LF",
         "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n5\nhello\n1\r\n!\n0\nTrailer: t\n\n", false, true, "hello!"},
        {"chunk sizes with blanks, zeros and extensions",
         kChunkedHead + "0005 ;a=\"b; c\"\r\nhello\r\n\t1\t;x\r\n!\r\n00\r\n\r\n", false, true, "hello!"},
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
        // A byte the size cannot hold ends no size: the line is refused, not read up to it.
        {kChunkedHead + QByteArray("5\0zz\r\nhello\r\n", 13), "a chunk of its answer has the size 5\\x00zz"},
        {kChunkedHead + "5 zz\r\nhello\r\n", "a chunk of its answer has the size 5 zz"},
        {kChunkedHead + "5zz\r\nhello\r\n", "a chunk of its answer has the size 5zz"},
        {kChunkedHead + "0x5\r\nhello\r\n", "a chunk of its answer has the size 0x5"},
        {kChunkedHead + "+5\r\nhello\r\n", "a chunk of its answer has the size +5"},
        {kChunkedHead + "\r\nhello\r\n", "a chunk of its answer has the size "},
        {kChunkedHead + "5;x\x01\r\nhello\r\n", "a chunk of its answer has the size 5;x\\x01"},
        {kChunkedHead + "8000000000000000\r\n", "a chunk of its answer has the size 8000000000000000"},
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

// A line as long as its bound is taken, one a byte longer is refused, and
// neither verdict depends on where the connection cut the bytes: whole, byte
// by byte, at every point around the line's end, or in random pieces.
TEST(HttpAnswerTest, ALineAtItsBoundHasOneVerdictWhereverTheBytesAreCut)
{
    const QByteArray chunkLine = "5;" + QByteArray(HttpAnswer::kMaxChunkLineBytes - 2, 'x');
    const QByteArray zeros = QByteArray(HttpAnswer::kMaxChunkLineBytes - 1, '0') + "5";
    const QByteArray trailerLine = "X: " + QByteArray(HttpAnswer::kMaxHeadBytes - 3, 'y');
    const QByteArray sizedHead = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX: ";
    const QByteArray headAtBound = sizedHead + QByteArray(HttpAnswer::kMaxHeadBytes - sizedHead.size() - 4, 'z');
    const std::string chunkRefusal = "a line of its answer's body framing is longer than 1024 bytes";
    const std::string trailerRefusal = "a line of its answer's body framing is longer than 65536 bytes";
    const struct {
        const char* name;
        QByteArray bytes;
        // Where the line at its bound ends: the CR of its CR LF.
        qsizetype lineEnd;
        bool whole;
        std::string body;
        std::string refusal;
    } cases[] = {
        {"chunk line at the bound", kChunkedHead + chunkLine + "\r\nhello\r\n0\r\n\r\n", kChunkedHead.size() + 1024,
         true, "hello", ""},
        {"chunk size of leading zeros at the bound", kChunkedHead + zeros + "\r\nhello\r\n0\r\n\r\n",
         kChunkedHead.size() + 1024, true, "hello", ""},
        {"chunk line over the bound", kChunkedHead + chunkLine + "x\r\nhello\r\n0\r\n\r\n", kChunkedHead.size() + 1025,
         false, "", chunkRefusal},
        {"trailer line at the bound", kChunkedHead + "2\r\nok\r\n0\r\n" + trailerLine + "\r\n\r\n",
         kChunkedHead.size() + 10 + 65536, true, "ok", ""},
        {"trailer line over the bound", kChunkedHead + "2\r\nok\r\n0\r\n" + trailerLine + "y\r\n\r\n",
         kChunkedHead.size() + 10 + 65537, false, "ok", trailerRefusal},
        {"head at the bound", headAtBound + "\r\n\r\nok", headAtBound.size() + 2, true, "ok", ""},
        {"head over the bound", headAtBound + "z\r\n\r\nok", headAtBound.size() + 3, false, "",
         "the header of its answer is longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        const auto check = [&c](const Outcome& outcome, const std::string& cut) {
            SCOPED_TRACE(std::string(c.name) + ", " + cut);
            EXPECT_EQ(outcome.whole, c.whole);
            EXPECT_EQ(outcome.body, c.body);
            EXPECT_EQ(outcome.refusal, c.refusal);
        };
        ASSERT_EQ(c.bytes.mid(c.lineEnd, 2), "\r\n") << c.name;
        check(Read(c.bytes, c.bytes.size(), false), "whole");
        check(Read(c.bytes, 1, false), "byte by byte");
        for (qsizetype cut = c.lineEnd - 3; cut <= c.lineEnd + 4; ++cut)
            check(ReadCut(c.bytes, false, [cut](qsizetype at) { return at < cut ? cut - at : qsizetype(1) << 30; }),
                  "cut at " + std::to_string(cut - c.lineEnd) + " from the line's CR");
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 random(seed);
            std::uniform_int_distribution<qsizetype> size(1, 3000);
            check(ReadCut(c.bytes, false, [&](qsizetype) { return size(random); }),
                  "random pieces, seed " + std::to_string(seed));
        }
    }
}
