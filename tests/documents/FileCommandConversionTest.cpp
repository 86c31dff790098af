// "<FILE name>" references of a script become resources of its document,
// with real files in a temporary folder.
#include "documents/FileCommandConversion.h"

#include "FakeSaveLoadForm.h"
#include "documents/clsSingleStoredFileByt.h"
#include "support/CoreFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class FileCommandConversionTest : public CoreFixture {
protected:
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder;
    FakeSaveLoadForm form;
};

TEST_F(FileCommandConversionTest, ReferencesBecomeOneResourceEachAndEqualDataReuseTheirs)
{
    const QString logo = Write("logo.bmp", "BM logo bytes");
    const QString copy = Write("copy.bmp", "BM logo bytes");
    form.script = QStringLiteral("<ESC>@<FILE \"%1\"><LF><file \"%1\"><FILE %2>").arg(logo, copy);
    EXPECT_EQ(FileCommandConversion::ConvertFileCommandsToResources(&form), 0);
    const QString resource = QStringLiteral("<RESOURCE \"%1\">").arg(logo);
    EXPECT_EQ(form.script, "<ESC>@" + resource + "<LF>" + resource + resource);
    const auto files = form.files->NewEnum();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0]->Name(), logo);
    EXPECT_EQ(files[0]->OriginalFileName(), logo);
    EXPECT_EQ(files[0]->CompressionFormat(), clsSingleStoredFileByt::FormatCompressed);
    EXPECT_EQ(files[0]->UncompressedData(), "BM logo bytes");
    EXPECT_TRUE(form.changed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "The operation was successful. 1 file(s) were converted to resources. 1 file reference "
                             "was converted to existing resources.");
}

TEST_F(FileCommandConversionTest, StoppingErrorsKeepWhatWasConvertedAndSayWhere)
{
    const QString logo = Write("logo.bmp", "data");
    struct Case {
        QString script;
        QString expectedScript;
        QString message;
    };
    const QString resource = QStringLiteral("<RESOURCE \"%1\">").arg(logo);
    const QList<Case> cases = {
        {"<FILE " + logo + "><FILE missing.bin>", resource + "<FILE missing.bin>",
         "Quorvel cannot find the file missing.bin located in the script at position " +
             QString::number(resource.size() + 1) +
             ". Please repair or remove the file references and retry the process. The process may have already "
             "been partly completed."},
        {"ab<FILE " + logo, "ab<FILE " + logo,
         "There is a malformed FILE command in the script at position 3. Please correct it and retry the process. "
         "The process may have already been partly completed."},
        {"<FILE>", "<FILE>",
         "There is a malformed FILE command in the script at position 1. Please correct it and retry the process. "
         "The process may have already been partly completed."},
    };
    for (const Case& c : cases) {
        FakeSaveLoadForm target;
        target.script = c.script;
        asked.clear();
        EXPECT_EQ(FileCommandConversion::ConvertFileCommandsToResources(&target), -1) << c.script.toStdString();
        EXPECT_EQ(target.script, c.expectedScript);
        ASSERT_EQ(asked.size(), 2) << c.script.toStdString();
        EXPECT_EQ(asked[0].text, c.message);
    }
}

TEST_F(FileCommandConversionTest, NothingToConvertAndNoWindowAreSaid)
{
    form.script = QStringLiteral("<FILENAME is no reference> plain text");
    EXPECT_EQ(FileCommandConversion::ConvertFileCommandsToResources(&form), -1)
        << "a command that only begins with FILE names no file";
    form.script = QStringLiteral("plain text");
    asked.clear();
    EXPECT_EQ(FileCommandConversion::ConvertFileCommandsToResources(&form), 0);
    EXPECT_EQ(asked.value(0).text, "There were no items requiring conversion in this script.");
    EXPECT_EQ(FileCommandConversion::ConvertFileCommandsToResources(nullptr), 0);
    EXPECT_EQ(asked.value(1).text, "You must have an edit form open to perform this operation.");
}

} // namespace
