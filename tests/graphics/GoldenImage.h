#pragma once
// Holds rows of dots against a committed golden image, a binary portable
// bitmap (a set bit dark) in tests/graphics/golden/. With QV_WRITE_GOLDEN set
// the image is written anew, to be looked at before it is committed.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace graphicstest {

inline void ExpectGoldenImage(const char* name, const QList<QByteArray>& rows, int rowBytes)
{
    const QByteArray image =
        "P4\n" + QByteArray::number(rowBytes * 8) + ' ' + QByteArray::number(rows.size()) + '\n' + rows.join();
    QFile file(QStringLiteral(QV_GRAPHICS_GOLDEN "/") + QLatin1String(name));
    if (qEnvironmentVariableIsSet("QV_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        file.close();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(image, file.readAll()) << name << ": set QV_WRITE_GOLDEN to write it again, and look at it";
}

} // namespace graphicstest
