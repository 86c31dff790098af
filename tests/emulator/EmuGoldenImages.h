#pragma once
// Compares a printout with its committed picture in tests/emulator/golden, a
// one-bit PBM file (the page layout: rows from the top, most significant bit
// leftmost, a set bit black). Running the tests with QV_UPDATE_GOLDEN=1 writes
// the pictures anew instead.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray PortableBitmap(const QByteArray& image, int32_t widthBytes)
{
    const qsizetype lines = widthBytes > 0 ? image.size() / widthBytes : 0;
    return "P4\n" + QByteArray::number(widthBytes * 8) + " " + QByteArray::number(lines) + "\n" + image;
}

inline ::testing::AssertionResult MatchesGolden(const char* name, const QByteArray& image, int32_t widthBytes)
{
    const QString path = QStringLiteral(QV_EMULATOR_GOLDEN_DIR "/") + QLatin1String(name) + QStringLiteral(".pbm");
    const QByteArray picture = PortableBitmap(image, widthBytes);
    QFile file(path);
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden picture " << path.toStdString();
    const QByteArray golden = file.readAll();
    if (golden == picture)
        return ::testing::AssertionSuccess();
    const qsizetype header = picture.indexOf('\n', 3) + 1;
    for (qsizetype i = header; i < std::min(golden.size(), picture.size()); ++i)
        if (golden[i] != picture[i])
            return ::testing::AssertionFailure() << name << " differs from line " << (i - header) / widthBytes
                                                 << ", byte " << (i - header) % widthBytes;
    return ::testing::AssertionFailure() << name << " has another size: " << picture.left(header).toStdString()
                                         << " against " << golden.left(golden.indexOf('\n', 3)).toStdString();
}
