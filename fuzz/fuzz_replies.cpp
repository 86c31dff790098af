// Feeds printer replies to the reply decoder in every display format, with the
// enquiry that picks a kiosk decoder, and to the XML status reader.
#include "FuzzSupport.h"
#include "platform/CodePage1252.h"
#include "printer/KioskReplyTexts.h"
#include "printer/PrinterReplyDecoder.h"
#include "printer/XmlStatusReader.h"

#include <array>

namespace {

// The enquiries whose replies the decoders know, and one they do not.
const std::array<QByteArray, 26> kEnquiries{
    QByteArray("\x1b\x05\x01"),
    QByteArray("\x1b\x05\x02"),
    QByteArray("\x1bR\x0a\xca\x01"),
    QByteArray("\x1bR\x0a\xd4\x01\x1bR\x0a\xd5\x01"),
    QByteArray("\x1bR\x0a\xd6\x01\x1bR\x0a\xd7\x01"),
    QByteArray("\x1bR\x0a\xc8\x01\x1bR\x0a\xc9\x01"),
    QByteArray("\x1b\x05\x04"),
    QByteArray("\x1b\x05\x05"),
    QByteArray("\x1b\x05\x06"),
    QByteArray("\x1b\x05\x07"),
    QByteArray("\x1b\x05\x09"),
    QByteArray("\x1b\x05\x0a"),
    QByteArray("\x1b\x05\x0b"),
    QByteArray("\x1b\x05\x0c"),
    QByteArray("\x1b\x05=?"),
    QByteArray("\x1b\x05"
               "c"),
    QByteArray("\x1b\x05"
               "E"),
    QByteArray("!S\r\n"),
    QByteArray("!S R\r\n"),
    QByteArray("!U\r\n"),
    QByteArray("!S P 0 1\r\n"),
    QByteArray("!Y\r\n"),
    QByteArray("!Y 1\r\n"),
    QByteArray("!W\r\n"),
    QByteArray(),
    QByteArray("\x1b@"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The enquiry and the display format, then the reply.
    constexpr size_t kChoices = 2;
    if (size < kChoices)
        return 0;
    const QByteArray& enquiry = kEnquiries[data[0] % kEnquiries.size()];
    const int32_t format = int32_t(data[1] % 10) - 1;
    const QByteArray reply = fuzz::Bytes(data + kChoices, size - kChoices);

    static PrinterReplyDecoder decoder;
    const QString text = decoder.FormatPrinterResponse(reply, format, enquiry);
    fuzz::Require(!reply.isEmpty() || text.isEmpty());
    if (format == PrinterReplyDecoder::Text)
        fuzz::Require(text == QString::fromLatin1(reply));

    XmlStatusReader reader;
    if (reader.LoadXMLData(platform::FromCp1252(reply))) {
        QString rendered;
        reader.GetFormattedStringFromXML(rendered);
        int32_t count = 0;
        int32_t result = 0;
        fuzz::Require(reader.GetCurrentStatus(count, result).size() == count);
        double value = 0;
        reader.GetParmResult(48, 0, value);
        QString version;
        reader.GetFWVersion(version);
        reader.GetApplMode();
        (void)reader.XMLData();
    }
    return 0;
}
