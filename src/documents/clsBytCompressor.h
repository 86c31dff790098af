#pragma once
// Compresses and decompresses data in the program's one compressed form: the
// uncompressed length as decimal digits, one 0x00 byte, then a zlib stream.

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsBytCompressor {
public:
    // A declared length is believed only up to what the stream after it can
    // hold: zlib never expands by more than this factor.
    static constexpr int64_t MaxExpansion = 1032;

    // True when the compression library answers; lngResult gets its code.
    bool bolCompressionReady(int32_t& lngResult) const;

    // The text operations convert through code page 1252 and show their
    // progress in the main window's status bar. Failures show a message box and
    // give empty text; lngResult gets zlib's code.
    QString strEasyCompress(const QString& strDataToCompress, int32_t& lngResult) const;
    QString strEasyDecompress(const QString& strDataToDecompress, int32_t& lngResult) const;

    // The plain bytes of the compressed form; empty without zlib for a declared
    // length of 0, in which case lngResult is left as it was. After a failure
    // (message box shown, lngResult not 0) the result must not be used.
    QByteArray bytEasyDecompress(const QByteArray& bytDataToDecompress, int32_t& lngResult) const;
    // The same without the message, for a caller that tells the user itself.
    QByteArray DecompressQuietly(const QByteArray& bytDataToDecompress, int32_t& lngResult) const;
    // The compressed form of the bytes, or empty after a failure (message box
    // shown, lngResult not 0).
    QByteArray bytEasyCompress(const QByteArray& bytDataToCompress, int32_t& lngResult) const;

    // The length the form declares, read without decompressing. Raises the
    // overflow error when it does not fit 32 bits.
    int32_t UncompressedSize(const QByteArray& bytCompressedData) const;

private:
    enum class Failure { TextCompress, TextDecompress, ByteCompress, ByteDecompress };
    static void ShowFailure(Failure failure, int32_t code);
};
