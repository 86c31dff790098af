#include "core/FileFunctions.h"

#include "core/SettingsFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mdlFileFunctions;

namespace {

class FileFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("sub")));
        Write(QStringLiteral("ten.txt"), QByteArray("0123456789"));
        Write(QStringLiteral(".hidden"), QByteArray("h"));
        Write(QStringLiteral("sub/ansi.txt"), QByteArray("\x80 caf\xE9"));
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(FileFunctionsTest, FileExistsFindsFilesFoldersAndWildcardMatches)
{
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"ten.txt", true},      {"TEN.TXT", false}, {"sub", true},      {R"(sub\ansi.txt)", true},
        {"sub/ansi.txt", true}, {"*.txt", true},    {"t?n.*", true},    {"*.bin", false},
        {"s*", true},           {".hid*", true},    {"missing", false}, {"missing/*.txt", false},
        {R"(sub\*.txt)", true}, {"sub/x*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(Path(QString::fromLatin1(c.name))), c.exists) << c.name;
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileFunctionsTest, TextFileDataReadsAllOrTheFirstBytes)
{
    int32_t length = -1;
    EXPECT_EQ(strGetTextFileData(Path(QStringLiteral("ten.txt")), length), QStringLiteral("0123456789"));
    EXPECT_EQ(length, 10);

    length = 4;
    EXPECT_EQ(strGetTextFileData(Path(QStringLiteral("ten.txt")), length), QStringLiteral("0123"));
    EXPECT_EQ(length, 4);

    length = 0;
    EXPECT_EQ(strGetTextFileData(Path(QStringLiteral("ten.txt")), length), QString());

    length = 20;
    EXPECT_EQ(strGetTextFileData(Path(QStringLiteral("ten.txt")), length), QStringLiteral("0123456789"));
}

TEST_F(FileFunctionsTest, TextFileDataIsCodePage1252)
{
    int32_t length = -1;
    EXPECT_EQ(strGetTextFileData(Path(QStringLiteral(R"(sub\ansi.txt)")), length), QStringLiteral(u"\u20AC caf\u00E9"));
    EXPECT_EQ(length, 6);
}

TEST_F(FileFunctionsTest, TextFileDataOfAMissingFileIsEmptyAndKeepsTheLength)
{
    int32_t length = -1;
    EXPECT_EQ(strGetTextFileData(Path(QStringLiteral("missing.txt")), length), QString());
    EXPECT_EQ(length, -1);
}

TEST_F(FileFunctionsTest, RemovePathKeepsTheNameAfterTheLastSeparator)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {R"(C:\labels\x.prn)", "x.prn"},
        {R"(\x.prn)", "x.prn"},
        {"x.prn", "x.prn"},
        {"/srv/x.prn", "x.prn"},
        {R"(a/b\c)", "c"},
        {R"(a\b/c)", "c"},
        {R"(folder\)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemovePath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
}

TEST_F(FileFunctionsTest, ExpandAppPathReplacesEveryLowerCaseToken)
{
    const QString shared = mdlGeneral::GetSharedDataFolder();
    EXPECT_EQ(ExpandAppPath(QStringLiteral("%app%fw.bin")), shared + QStringLiteral("fw.bin"));
    EXPECT_EQ(ExpandAppPath(QStringLiteral("%app%a;%APP%b;%app%c")),
              shared + QStringLiteral("a;%APP%b;") + shared + QStringLiteral("c"));
    EXPECT_EQ(ExpandAppPath(QStringLiteral("/plain/path")), QStringLiteral("/plain/path"));
}

TEST_F(FileFunctionsTest, FileSizeByNameIsZeroUnlessAReadableFile)
{
    EXPECT_EQ(GetFileSizeByName(Path(QStringLiteral("ten.txt"))), 10);
    EXPECT_EQ(GetFileSizeByName(Path(QStringLiteral(R"(sub\ansi.txt)"))), 6);
    EXPECT_EQ(GetFileSizeByName(Path(QStringLiteral("missing.txt"))), 0);
    EXPECT_EQ(GetFileSizeByName(Path(QStringLiteral("sub"))), 0);
}

} // namespace
