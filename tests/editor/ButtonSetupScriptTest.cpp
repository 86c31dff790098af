#include "editor/ButtonSetupScript.h"

#include "accessory/clsPragmaData.h"
#include "documents/DocumentResources.h"
#include "documents/clsStoredFilesByt.h"
#include "support/CoreFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class ButtonSetupScriptTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        files.SetCollectionKey(QStringLiteral("WINDOW"));
    }
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A stored file of the script, as an earlier set-up left it.
    void Store(const QString& name, const QByteArray& bytes)
    {
        QString stored = name;
        QString key;
        ASSERT_EQ(resources.EasyAddResourceByDataByt(bytes, stored, name, key), DocumentResources::ResAdded);
    }
    QStringList StoredNames() const { return files.EnumStoredFileNames(); }

    QTemporaryDir folder;
    clsStoredFilesByt files;
    DocumentResources resources{files, [] {}};
    // Bitmaps are pictures, anything else is not.
    clsPragmaData pictures{
        [](const QByteArray& bytes) { return bytes.startsWith("BM") ? QVariant(bytes) : QVariant(); }};
};

} // namespace

TEST_F(ButtonSetupScriptTest, TheNameLineIsWrittenAndRemovedForTheDefault)
{
    ButtonSetupScript script(QStringLiteral("<1B>i"), QStringLiteral("feed"), files, pictures);
    EXPECT_EQ(script.Name().strText, QStringLiteral("feed"));
    EXPECT_FALSE(script.Name().bolFound);
    script.SetName(QStringLiteral("A<B>"));
    EXPECT_EQ(script.Script(), QStringLiteral("<PRAGMA NAME>A<LT>B<GT><ENDPRAGMA><1B>i"));
    EXPECT_EQ(script.Name().strText, QStringLiteral("A<B>"));
    script.SetName(QString());
    EXPECT_EQ(script.Script(), QStringLiteral("<1B>i"));
    EXPECT_EQ(script.Name().strText, QStringLiteral("feed"));
}

TEST_F(ButtonSetupScriptTest, AnIconFileMustBeReadableAndHoldAPicture)
{
    ButtonSetupScript script(QStringLiteral("x"), QStringLiteral("feed"), files, pictures);
    QString errorText;
    EXPECT_EQ(script.ChooseIcon(folder.filePath(QStringLiteral("missing.bmp")), errorText),
              ButtonSetupScript::IconChoice::Unreadable);
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_EQ(script.ChooseIcon(WriteFile(QStringLiteral("notes.ico"), "text"), errorText),
              ButtonSetupScript::IconChoice::NoPicture);
    EXPECT_EQ(script.Script(), QStringLiteral("x"));

    EXPECT_EQ(script.ChooseIcon(WriteFile(QStringLiteral("logo.bmp"), "BM-logo"), errorText),
              ButtonSetupScript::IconChoice::Chosen);
    EXPECT_EQ(script.Script(), QStringLiteral("<PRAGMA ICON><RESOURCE \"logo.bmp\"><ENDPRAGMA>x"));
    EXPECT_EQ(script.Picture().toByteArray(), "BM-logo");
    EXPECT_TRUE(StoredNames().isEmpty()) << "nothing is stored before the set-up is confirmed";
    ASSERT_TRUE(script.StoreIcon(resources));
    EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("logo.bmp")});
}

TEST_F(ButtonSetupScriptTest, AReplacedIconFileGoesOnlyWhenNothingElseUsesIt)
{
    struct Case {
        const char* rest;
        bool kept;
    };
    const Case cases[] = {{"x", false}, {"<RESOURCE \"old.bmp\">", true}};
    for (const Case& c : cases) {
        Store(QStringLiteral("old.bmp"), "BM-old");
        ButtonSetupScript script(QStringLiteral("<PRAGMA ICON><RESOURCE \"old.bmp\"><ENDPRAGMA>") +
                                     QString::fromLatin1(c.rest),
                                 QStringLiteral("feed"), files, pictures);
        EXPECT_EQ(script.Picture().toByteArray(), "BM-old") << c.rest;
        QString errorText;
        ASSERT_EQ(script.ChooseIcon(WriteFile(QStringLiteral("new.bmp"), "BM-new"), errorText),
                  ButtonSetupScript::IconChoice::Chosen);
        ASSERT_TRUE(script.StoreIcon(resources));
        EXPECT_EQ(StoredNames().contains(QStringLiteral("old.bmp")), c.kept) << c.rest;
        EXPECT_TRUE(StoredNames().contains(QStringLiteral("new.bmp"))) << c.rest;
    }

    Store(QStringLiteral("same.bmp"), "BM-same");
    ButtonSetupScript script(QStringLiteral("<PRAGMA ICON><RESOURCE \"gone.bmp\"><ENDPRAGMA>"), QStringLiteral("feed"),
                             files, pictures);
    EXPECT_TRUE(script.Icon().bolTooComplex) << "a line naming no stored file";
    QString errorText;
    ASSERT_EQ(script.ChooseIcon(WriteFile(QStringLiteral("copy.bmp"), "BM-same"), errorText),
              ButtonSetupScript::IconChoice::Chosen);
    ASSERT_TRUE(script.StoreIcon(resources));
    EXPECT_EQ(script.Script(), QStringLiteral("<PRAGMA ICON><RESOURCE \"same.bmp\"><ENDPRAGMA>"))
        << "equal data already stored is used";
    script.ClearIcon();
    EXPECT_EQ(script.Script(), QString());
    EXPECT_TRUE(script.Picture().isNull());
}
