#pragma once
// The readable texts of the kiosk printers' replies to the status enquiries,
// one decoder per enquiry.

#include <QByteArray>
#include <QString>

#include <optional>

namespace printer {

struct KioskDecoding {
    // The enquiry is one the decoders know.
    bool known = false;
    // The decoder's text; none when the reply does not fit the enquiry.
    std::optional<QString> text;
};

// Picks the decoder by the enquiry's exact bytes and decodes the reply with it.
KioskDecoding DecodeKioskReply(const QByteArray& enquiry, const QByteArray& reply);

// The text of a NAK code in a reply to the status enquiry.
QString NakCodeText(uint8_t code);

// Each byte as two upper-case hexadecimal digits and a space.
QString HexBytes(const QByteArray& bytes);

} // namespace printer
