#include "fonteditor/FontFile.h"
#include "MessageLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A font with one drawn character "A" and a record unlike the defaults.
void DrawSample(FontDocument& font)
{
    font.Record.FontNumber = 7;
    font.Record.CharSetNumber = 2;
    font.Record.ByteWide = 3;
    font.Record.Pitch = 12;
    font.Record.High = 20;
    font.SetName(QStringLiteral("Kiosk"));
    font.Width(65) = 10;
    font.Height(65) = 20;
    font.SetDefined(65, true);
    font.Dot(0, 0, 65) = 255;
    font.Dot(127, 255, 65) = 255;
    font.Dot(5, 9, 65) = 255;
}

void PutLE(QByteArray& bytes, qsizetype at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

TEST(FontFileTest, AWrittenFontHasTheFileLayoutByteForByte)
{
    QTemporaryDir dir;
    FontDocument font;
    DrawSample(font);
    font.FontPath = dir.filePath(QStringLiteral("a.gyf"));
    font.FontChanged = true;
    ASSERT_TRUE(DeclareModule::WriteFontFile(font));

    QByteArray expected(8391200, '\0');
    expected.replace(0, 5, "GY*LF");
    PutLE(expected, 5, 0x3F800000, 4);
    PutLE(expected, 9, 0x3F800000, 4);
    PutLE(expected, 13, 127, 4);
    PutLE(expected, 17, 255, 4);
    expected.replace(1024, 5, QByteArray("\x07\x02\x03\x0C\x14", 5));
    expected.replace(1029, 27, QByteArray("Kiosk").leftJustified(27, ' '));
    for (int c = 0; c < 256; ++c) {
        PutLE(expected, 1056 + 4 * c, c == 65 ? 10 : 0, 2);
        PutLE(expected, 1056 + 4 * c + 2, c == 65 ? 20 : 0, 2);
    }
    PutLE(expected, 2080 + 2 * 65, 0xFFFF, 2);
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 255}, {5, 9}})
        expected[2592 + 65 * 32768 + y * 128 + x] = char(0xFF);

    const QByteArray written = ReadAll(font.FontPath);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    EXPECT_FALSE(font.FontChanged);
    EXPECT_EQ(font.Title(), QStringLiteral("Glyphora - Kiosk (a.gyf)"));
}

TEST(FontFileTest, AFontReadBackEqualsTheOneWrittenWhateverTheCanvas)
{
    QTemporaryDir dir;
    FontDocument written;
    DrawSample(written);
    written.MaxX = 23;
    written.MaxY = 35;
    written.FontPath = dir.filePath(QStringLiteral("a.gyf"));
    ASSERT_TRUE(DeclareModule::WriteFontFile(written));

    FontDocument read;
    read.CurrentChar = 9;
    read.FontChanged = true;
    ASSERT_TRUE(DeclareModule::ReadFontFile(read, written.FontPath));
    EXPECT_TRUE(GyfFile::Encode(read) == GyfFile::Encode(written));
    EXPECT_EQ(read.FontPath, written.FontPath);
    EXPECT_FALSE(read.FontChanged);
    EXPECT_EQ(read.CurrentChar, 9);
    EXPECT_EQ(read.MaxX, 127);
    EXPECT_EQ(read.Title(), QStringLiteral("Glyphora - Kiosk (a.gyf)"));
}

TEST(FontFileTest, RefusedFilesLeaveTheOpenFontAsItWas)
{
    FontDocument source;
    DrawSample(source);
    const QByteArray good = GyfFile::Encode(source);
    const QString damaged = QStringLiteral(
        "This font file is damaged - its character sizes, flags or dots hold values a Glyphora font never has.");
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> spoil;
        QString message;
    };
    const Case cases[] = {
        {"signature", [](QByteArray& b) { b[2] = '-'; },
         QStringLiteral("This font file is not valid - it has an invalid signautre.")},
        {"narrower buffer", [](QByteArray& b) { PutLE(b, 13, 63, 4); },
         QStringLiteral("This Glyphora File was created with version 1 of Glyphora and is not compatible with this "
                        "version because the size constants of the primary buffer array have changed. (X:63->127) "
                        "(Y:255->255). Please contact Norvale.")},
        {"format version 2", [](QByteArray& b) { PutLE(b, 9, 0x40000000, 4); },
         QStringLiteral("This Glyphora File has format version 2, which this version of Glyphora cannot read.")},
        {"shorter than the header", [](QByteArray& b) { b.truncate(100); },
         QStringLiteral("This font file is damaged - it is too short to be a Glyphora font file.")},
        {"cut short", [](QByteArray& b) { b.chop(1); },
         QStringLiteral("This font file is damaged - it is 8391199 bytes long where a Glyphora font file has "
                        "8391200 bytes.")},
        {"one byte too long", [](QByteArray& b) { b.append('\0'); },
         QStringLiteral("This font file is damaged - it is 8391201 bytes long where a Glyphora font file has "
                        "8391200 bytes.")},
        {"negative width", [](QByteArray& b) { PutLE(b, 1056 + 4 * 3, 0xFFFF, 2); }, damaged},
        {"width beyond the buffer", [](QByteArray& b) { PutLE(b, 1056 + 4 * 3, 129, 2); }, damaged},
        {"defined flag 5", [](QByteArray& b) { PutLE(b, 2080 + 2 * 200, 5, 2); }, damaged},
        {"half-set dot", [](QByteArray& b) { b[b.size() - 1] = 7; }, damaged},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.gyf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.spoil(bytes);
        ASSERT_TRUE(WriteAll(path, bytes));

        FontDocument open;
        open.Dot(1, 1, 0) = 255;
        open.FontPath = QStringLiteral("/somewhere/open.gyf");
        open.FontChanged = true;
        const QByteArray before = GyfFile::Encode(open);
        fonttest::MessageLog messages;
        EXPECT_FALSE(DeclareModule::ReadFontFile(open, path));
        EXPECT_EQ(messages.texts, QStringList{c.message});
        EXPECT_TRUE(GyfFile::Encode(open) == before);
        EXPECT_EQ(open.FontPath, QStringLiteral("/somewhere/open.gyf"));
        EXPECT_TRUE(open.FontChanged);
    }
}

TEST(FontFileTest, SavingWithoutAFileNameWritesNothing)
{
    QTemporaryDir dir;
    FontDocument font;
    font.FontChanged = true;
    EXPECT_FALSE(DeclareModule::WriteFontFile(font));
    EXPECT_TRUE(font.FontChanged);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(FontFileTest, AnInterruptedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    FontDocument font;
    DrawSample(font);
    font.FontPath = dir.filePath(QStringLiteral("font.gyf"));
    ASSERT_TRUE(DeclareModule::WriteFontFile(font));
    const QByteArray old = ReadAll(font.FontPath);

    // The system stops the save after a megabyte, as a full disk would.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 1 << 20;
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    font.Dot(50, 50, 66) = 255;
    font.FontChanged = true;
    fonttest::MessageLog messages;
    const bool saved = DeclareModule::WriteFontFile(font);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(
        messages.texts.first().startsWith(QStringLiteral("There was an error writing to file. The error was: ")));
    EXPECT_TRUE(font.FontChanged);
    EXPECT_TRUE(ReadAll(font.FontPath) == old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("font.gyf")});
}
