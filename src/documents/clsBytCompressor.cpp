#include "clsBytCompressor.h"

#include "CompressedForm.h"
#include "core/RaisedError.h"
#include "platform/MessageBox.h"

#include <limits>

#include <zlib.h>

bool clsBytCompressor::bolCompressionReady(int32_t& lngResult) const
{
    const QByteArray spaces(1024, ' ');
    QByteArray buffer(1047, '\0');
    uLongf written = uLongf(buffer.size());
    lngResult =
        compress2(reinterpret_cast<Bytef*>(buffer.data()), &written, reinterpret_cast<const Bytef*>(spaces.constData()),
                  uLong(spaces.size()), Z_DEFAULT_COMPRESSION);
    return lngResult == Z_OK;
}

QByteArray clsBytCompressor::bytEasyCompress(const QByteArray& bytDataToCompress, int32_t& lngResult) const
{
    std::optional<QByteArray> form = CompressedForm::Compress(bytDataToCompress, lngResult);
    if (!form) {
        ShowFailure(Failure::ByteCompress, lngResult);
        return {};
    }
    return *form;
}

QByteArray clsBytCompressor::bytEasyDecompress(const QByteArray& bytDataToDecompress, int32_t& lngResult) const
{
    // Left as it was when zlib was not called.
    constexpr int32_t kNotCalled = std::numeric_limits<int32_t>::min();
    int32_t code = kNotCalled;
    QByteArray plain = DecompressQuietly(bytDataToDecompress, code);
    if (code == kNotCalled)
        return plain;
    lngResult = code;
    if (lngResult != Z_OK)
        ShowFailure(Failure::ByteDecompress, lngResult);
    return plain;
}

QByteArray clsBytCompressor::DecompressQuietly(const QByteArray& bytDataToDecompress, int32_t& lngResult) const
{
    if (bytDataToDecompress.isEmpty())
        return {};
    const std::optional<int32_t> declared = CompressedForm::DeclaredLength(bytDataToDecompress);
    if (!declared) {
        lngResult = Z_DATA_ERROR;
        return {};
    }
    if (*declared == 0)
        return {};
    return CompressedForm::Decompress(bytDataToDecompress, *declared, '\0', lngResult);
}

int32_t clsBytCompressor::UncompressedSize(const QByteArray& bytCompressedData) const
{
    if (bytCompressedData.isEmpty())
        return 0;
    qsizetype digitCount = bytCompressedData.indexOf('\0');
    if (digitCount < 0)
        digitCount = 1;
    // Digits are not checked; every byte counts as its value above '0'.
    int64_t value = 0;
    for (qsizetype i = 0; i < digitCount; ++i) {
        value = value * 10 + (uint8_t(bytCompressedData.at(i)) - '0');
        if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
            throw RaisedError(RuntimeError::Overflow, QStringLiteral("clsBytCompressor"), QStringLiteral("Overflow"));
    }
    return int32_t(value);
}

void clsBytCompressor::ShowFailure(Failure failure, int32_t code)
{
    const QString n = QString::number(code);
    QString text;
    switch (failure) {
    case Failure::TextCompress:
        text = QStringLiteral("Compression call failed, reason code ") + n +
               QStringLiteral(". If you are trying to save a file, please retry to save as a QVF, your resources will "
                              "be lost. Please contact Norvale.");
        break;
    case Failure::TextDecompress:
        text =
            QStringLiteral("Decompression call failed, reason code ") + n + QStringLiteral(". Please contact Norvale.");
        break;
    case Failure::ByteCompress:
        text = QStringLiteral("Byte compression call failed, reason code ") + n +
               QStringLiteral(". If you are trying to save a file, please remove your resources and retry to save as "
                              "a QVF, your resources will be lost. Please contact Norvale.");
        break;
    case Failure::ByteDecompress:
        text = QStringLiteral("Byte decompression call failed, reason code ") + n +
               QStringLiteral(". Please contact Norvale.");
        break;
    }
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}
