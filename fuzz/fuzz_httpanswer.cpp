// Feeds a server's answer to the HTTP answer reader, once whole and once in
// pieces as a slow connection delivers it: the first byte chooses the size of
// the pieces. Both readings must agree on everything they make of the bytes.
#include "FuzzSupport.h"
#include "core/HttpAnswer.h"

#include <algorithm>

namespace {

struct Reading {
    HttpAnswer answer;
    QByteArray body;
};

void Read(Reading& reading, QByteArrayView bytes, qsizetype piece)
{
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reading.answer.Take(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        reading.body += reading.answer.TakeBody();
    }
    reading.answer.TakeEnd();
    reading.body += reading.answer.TakeBody();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    Reading whole;
    Reading pieces;
    Read(whole, bytes, std::max<qsizetype>(1, bytes.size()));
    Read(pieces, bytes, 1 + data[0] % 16);

    const HttpAnswer& a = whole.answer;
    const HttpAnswer& b = pieces.answer;
    fuzz::Require(a.Refusal() == b.Refusal());
    fuzz::Require(a.HeadRead() == b.HeadRead() && a.Whole() == b.Whole());
    fuzz::Require(a.Status() == b.Status() && a.Fields() == b.Fields());
    fuzz::Require(a.AnnouncedLength() == b.AnnouncedLength());
    fuzz::Require(whole.body == pieces.body);
    // A whole answer has a status line; a refused one is never whole.
    fuzz::Require(!a.Whole() || (a.HeadRead() && a.Status() >= 200 && a.Status() <= 999));
    fuzz::Require(a.Refusal().isEmpty() || !a.Whole());
    return 0;
}
