// Every output format of a bitmap, held against an encoder written apart from
// the program from the formats' byte layouts (reference_encoders.py).

#include "graphics/GraphicsEncoders.h"
#include "graphics/RasterGraphicsConverter.h"
#include "graphics/mdlConversion.h"

#include "BitmapFiles.h"
#include "support/CoreFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace graphicstest;

namespace {

constexpr uint8_t kLogoNumber = 7;

// Runs of ink, literals, repeated rows, short and long white runs, ink at the right edge.
Picture Mixed()
{
    return {100, 40, [](int32_t x, int32_t y) {
                if (y == 0 || (y >= 8 && y < 11) || (y >= 12 && y < 37))
                    return false;
                if (y < 3)
                    return x >= 10 && x < 60;
                if (y == 3)
                    return x % 3 == 0 && x < 50;
                if (y < 8)
                    return x >= 20 && x < 28;
                if (y == 11)
                    return (x * 7 + y * 13) % 5 < 2;
                return x >= 92 || (x * y) % 11 == 0;
            }};
}

// Wider than logotypes, MRXM graphics and the wide head take; its ink lies
// more than 255 bytes from the left edge and its lines are longer than 255 bytes.
Picture Wide()
{
    return {2600, 5, [](int32_t x, int32_t y) { return (x >= 2400 && x < 2590 - y) || x == 2000 + y; }};
}

// 31 padding bits in every row, and a dot in the last column.
Picture Narrow()
{
    return {33, 3, [](int32_t x, int32_t y) { return x == 32 || x == y * 5; }};
}

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

class GraphicsFormatsTest : public CoreFixture {
protected:
    // The reference encodings of each file, by path and format name.
    QJsonObject Reference(const QStringList& paths)
    {
        QProcess python;
        python.start(m_python, QStringList{QStringLiteral(QV_GRAPHICS_REFERENCE), QString::number(kLogoNumber),
                                           QStringLiteral("Logo")} +
                                   paths);
        python.waitForFinished(60000);
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    void SetUp() override
    {
        CoreFixture::SetUp();
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 runs the reference encoder and is not installed";
    }

    QTemporaryDir folder;
    QString m_python;
};

} // namespace

TEST_F(GraphicsFormatsTest, EveryFormatMatchesTheReferenceForEveryRowOrderAndPalette)
{
    const struct {
        const char* name;
        Picture picture;
    } pictures[] = {{"mixed", Mixed()}, {"wide", Wide()}, {"narrow", Narrow()}};
    struct Sample {
        QString path;
        const char* name;
    };
    QList<Sample> samples;
    for (const auto& [name, picture] : pictures)
        for (const bool topDown : {false, true})
            for (const bool darkIsOne : {false, true}) {
                const QString path = folder.filePath(QStringLiteral("%1-%2-%3.bmp")
                                                         .arg(QLatin1String(name))
                                                         .arg(topDown ? "top-down" : "bottom-up")
                                                         .arg(darkIsOne ? "dark-is-one" : "dark-is-zero"));
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(BitmapFile(picture, {topDown, darkIsOne}));
                samples.append({path, name});
            }
    QStringList paths;
    for (const Sample& sample : samples)
        paths.append(sample.path);
    const QJsonObject reference = Reference(paths);
    ASSERT_EQ(reference.size(), samples.size());

    RasterGraphicsConverter converter;
    for (const auto& [path, name] : samples) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject expected = reference[path].toObject();
        MonochromeBitmap bitmap;
        ASSERT_TRUE(mdlConversion::ExtractData(path, bitmap));
        asked.clear();
        const auto page = [&](mdlConversion::GraphicsPageKind kind) {
            return Hex(mdlConversion::GraphicsPage(bitmap, kind, converter));
        };
        EXPECT_EQ(page(mdlConversion::GraphicsPageKind::Plain), expected[QStringLiteral("plain")].toString());
        EXPECT_EQ(page(mdlConversion::GraphicsPageKind::Compressed), expected[QStringLiteral("compressed")].toString());
        EXPECT_EQ(page(mdlConversion::GraphicsPageKind::WideHead), expected[QStringLiteral("widehead")].toString());
        EXPECT_EQ(Hex(converter.UlvardAdvancedGraphicsConversion(bitmap.raster, bitmap.width, bitmap.height,
                                                                 bitmap.padBits, bitmap.topDown, 0, 54, 0)),
                  expected[QStringLiteral("widehead54")].toString());
        EXPECT_EQ(Hex(mdlConversion::KDSConversion(bitmap)), expected[QStringLiteral("kds")].toString());
        EXPECT_EQ(Hex(mdlConversion::KDSGFBConversion(bitmap)), expected[QStringLiteral("kdsgfb")].toString());

        bool failed = false;
        QString logoName = QStringLiteral("Logo");
        const QByteArray logotype = mdlConversion::LogotypeConversion(bitmap, kLogoNumber, logoName, failed);
        const QByteArray mrxm = mdlConversion::MRXMGraphicsConversion(bitmap, failed);
        EXPECT_EQ(Hex(logotype), expected[QStringLiteral("logotype")].toString());
        EXPECT_EQ(Hex(mrxm), expected[QStringLiteral("mrxm")].toString());
        EXPECT_EQ(mdlConversion::GetLogotypeSize(bitmap), logotype.isEmpty() ? -1 : logotype.size());
        EXPECT_EQ(mdlConversion::GetMRXMGraphicsSize(bitmap), mrxm.isEmpty() ? -1 : mrxm.size());
        // Only the formats that refuse the wide picture say so.
        EXPECT_EQ(asked.size(), qstrcmp(name, "wide") == 0 ? 2 : 0);
    }
}
