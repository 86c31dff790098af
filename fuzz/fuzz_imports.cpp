// Feeds printer and text files to the import conversions of every import format.
#include "FuzzSupport.h"
#include "app/SaveLoadInterpreter.h"
#include "core/BinaryToScript.h"
#include "documents/clsPRNSaveLoad.h"
#include "documents/clsTXTSaveLoad.h"

#include <array>

namespace {
// The formatter of the program, without the registry's settings.
class FormatterOnly final : public SaveLoadInterpreter {
public:
    explicit FormatterOnly(int32_t asciiFormat) : m_asciiFormat(asciiFormat) {}
    int32_t ASCIIFormatID() const override { return m_asciiFormat; }

private:
    int32_t m_asciiFormat;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the format and the padded decimal forms, then the file.
    if (size < 1)
        return 0;
    static const std::array<QString, 5> kFormats = {QStringLiteral("PRNFile"), QStringLiteral("RQLFile"),
                                                    QStringLiteral("TXTFile"), QStringLiteral("MRXFile"),
                                                    QStringLiteral("KDSFile")};
    const QString& format = kFormats[data[0] % kFormats.size()];
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    const qsizetype n = bytes.size();
    if (format == QLatin1String("PRNFile") || format == QLatin1String("RQLFile")) {
        const QString text = clsPRNSaveLoad::ImportedText(bytes, format);
        if (format == QLatin1String("PRNFile"))
            fuzz::Require(text.size() == 2 * n + 7 * ((n + 31) / 32));
        // No byte is spelled with more than a mnemonic and a line break.
        const QByteArray padded = BinaryToScript::KioskPrinterBinaryToQuorvel(bytes, int32_t(n), (data[0] & 0x80) != 0);
        fuzz::Require(padded.size() <= 7 * n);
        fuzz::Require(n == 0 || !text.isEmpty());
    } else {
        clsTXTSaveLoad::ImportedText(bytes, format, FormatterOnly((data[0] & 0x80) ? 14 : 8));
    }
    return 0;
}
