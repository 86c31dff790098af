#include "support/CoreFixture.h"

#include "app/Startup.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"

#include "SettingsFileWrites.h"

#include <QFile>

namespace {
// A general settings object bound and loaded as start-up does it.
std::shared_ptr<clsSettings> LoadedSettings()
{
    auto settings = std::make_shared<clsSettings>();
    Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
    return settings;
}
} // namespace

class SettingsStoreTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        bool justCreated = false;
        ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
        store.SettingsObject(Globals()->objXMLSettings);
        store.setSettingsXPath(QStringLiteral("/Quorvel/generalsettings"));
        store.setSettingsFileName(mdlGeneral::SettingsFilePath());
    }
    void RemoveFile() { QFile::remove(mdlGeneral::SettingsFilePath()); }

    clsSettingsSaverLoader store;
};

TEST_F(SettingsStoreTest, StoresOnlyChangedValuesAndAppendsNewKeys)
{
    store.SS(QStringLiteral("First"), QStringLiteral("1"));
    store.SS(QStringLiteral("It's"), QStringLiteral("apostrophe"));
    EXPECT_TRUE(SettingsFileText().contains(
        QStringLiteral("<generalsettings><Setting Name=\"First\">1</Setting><Setting Name=\"It's\">apostrophe</Setting>"
                       "</generalsettings>")))
        << qPrintable(SettingsFileText());
    EXPECT_EQ(store.GS(QStringLiteral("It's")), QStringLiteral("apostrophe"));

    RemoveFile();
    store.SS(QStringLiteral("First"), QStringLiteral("1"));
    store.SS(QStringLiteral("Empty"), QString());
    EXPECT_FALSE(QFile::exists(mdlGeneral::SettingsFilePath())) << "same value or a new empty key writes nothing";

    store.SS(QStringLiteral("First"), QStringLiteral("2"), true);
    EXPECT_FALSE(QFile::exists(mdlGeneral::SettingsFilePath()));
    store.ForceSave();
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"First\">2</Setting>")));
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"Empty\"/>")));
}

TEST_F(SettingsStoreTest, ReadsDefaultsAndRemovesWithoutWriting)
{
    store.SS(QStringLiteral("Blank"), QStringLiteral("x"));
    store.SS(QStringLiteral("Blank"), QString());
    EXPECT_EQ(store.GS(QStringLiteral("Absent"), QStringLiteral("26")), QStringLiteral("26"));
    EXPECT_EQ(store.GS(QStringLiteral("Absent")), QString());
    EXPECT_EQ(store.GS(QStringLiteral("Blank"), QStringLiteral("26")), QString()) << "an empty entry is a value";

    store.RS(QStringLiteral("Blank"));
    EXPECT_EQ(store.GS(QStringLiteral("Blank"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("Name=\"Blank\"")))
        << "the file follows with the next write";
}

TEST_F(SettingsStoreTest, FollowsTheDocumentWhenTheFileIsReadAgain)
{
    store.SS(QStringLiteral("Key"), QStringLiteral("before"));
    QFile file(mdlGeneral::SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Quorvel><generalsettings><Setting Name=\"Key\">after</Setting></generalsettings></Quorvel>");
    file.close();
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, true));
    EXPECT_EQ(store.GS(QStringLiteral("Key")), QStringLiteral("after"));
}

TEST_F(SettingsStoreTest, MissingBranchIsReportedToTheErrorHandler)
{
    store.setSettingsXPath(QStringLiteral("/Quorvel/nosuchbranch"));
    store.SS(QStringLiteral("Key"), QStringLiteral("v"));
    ASSERT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(shownRecords.at(0).contains(QStringLiteral("Error Location: clsSettingsSaverLoader:SS")));
}

TEST_F(SettingsStoreTest, GeneralSettingsLoadDefaultsWithoutWriting)
{
    RemoveFile();
    auto settings = LoadedSettings();
    EXPECT_FALSE(QFile::exists(mdlGeneral::SettingsFilePath()));
    EXPECT_EQ(settings->Fields().size(), 59u);
    EXPECT_TRUE(settings->EnableSavingOfSettings());
    EXPECT_EQ(settings->ReturnData(), 7);
    EXPECT_FLOAT_EQ(settings->Percent(), 26.0f);
    EXPECT_EQ(settings->EditFontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(settings->MDIWidth(), 10485);
    EXPECT_EQ(settings->MDIWindowState(), clsSettings::WindowStateMaximized);
    EXPECT_EQ(settings->RDPBkgColor(), int32_t(0x80000018u));
    EXPECT_TRUE(settings->ShowUtilibar());
    EXPECT_TRUE(settings->UseTabs());
}

TEST_F(SettingsStoreTest, GeneralSettingsStoreAtOnceInTheirForms)
{
    auto settings = LoadedSettings();
    settings->UseTabs = false;
    settings->LogWindow = true;
    settings->Percent = 33.5f;
    settings->UploadFileType = 200;
    settings->LastSavePath = QStringLiteral("/never/stored");
    const QString text = SettingsFileText();
    for (const char* entry :
         {"<Setting Name=\"UseTabs\">False</Setting>", "<Setting Name=\"LogWindow\">-1</Setting>",
          "<Setting Name=\"Percent\">33.5</Setting>", "<Setting Name=\"UploadFileType\">200</Setting>"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(entry))) << entry;
    EXPECT_FALSE(text.contains(QStringLiteral("LastSavePath")));

    RemoveFile();
    settings->UseTabs = false;
    EXPECT_FALSE(QFile::exists(mdlGeneral::SettingsFilePath())) << "an unchanged value writes nothing";

    auto again = LoadedSettings();
    EXPECT_FALSE(again->UseTabs());
    EXPECT_TRUE(again->LogWindow());
    EXPECT_FLOAT_EQ(again->Percent(), 33.5f);
    EXPECT_EQ(again->UploadFileType(), 200);
}

TEST_F(SettingsStoreTest, UnconvertibleValuesFallBackToTheirDefaults)
{
    const struct {
        const char* key;
        const char* stored;
    } damaged[] = {{"EditFontSize", "large"},
                   {"UploadFileType", "300"},
                   {"ReturnData", "70000"},
                   {"UseTabs", "maybe"},
                   {"Percent", "1e99"}};
    for (const auto& entry : damaged)
        store.SS(QString::fromLatin1(entry.key), QString::fromLatin1(entry.stored));
    store.SS(QStringLiteral("MDIWidth"), QStringLiteral("12000"));
    store.SS(QStringLiteral("LogWindow"), QStringLiteral("tRUE"));
    store.SS(QStringLiteral("InsertBreak"), QStringLiteral("0"));

    auto settings = LoadedSettings();
    EXPECT_EQ(settings->EditFontSize(), 10);
    EXPECT_EQ(settings->UploadFileType(), 0);
    EXPECT_EQ(settings->ReturnData(), 7);
    EXPECT_TRUE(settings->UseTabs());
    EXPECT_FLOAT_EQ(settings->Percent(), 26.0f);
    EXPECT_EQ(settings->MDIWidth(), 12000) << "loading goes on after a damaged value";
    EXPECT_TRUE(settings->LogWindow());
    EXPECT_FALSE(settings->InsertBreak());
}

TEST_F(SettingsStoreTest, SetToDefaultRemovesTheEntry)
{
    auto settings = LoadedSettings();
    settings->MDIWidth = 5000;
    settings->MDIHeight = 6000;
    SettingsFileWrites writes;
    settings->SetToDefault(QStringLiteral("MDIWidth"));
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(settings->MDIWidth(), 10485);
    EXPECT_EQ(settings->MDIHeight(), 6000);
    EXPECT_FALSE(SettingsFileText().contains(QStringLiteral("\"MDIWidth\"")));
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"MDIHeight\">6000</Setting>")));
}

TEST_F(SettingsStoreTest, CloneCopiesAllButPortStatusAndWritesOnlyWhenAsked)
{
    auto source = LoadedSettings();
    source->Timestamp = true;
    source->ShowPortStatus = false;
    source->LastSavePath = QStringLiteral("/kept");

    clsSettings target;
    source->Clone(target, false);
    EXPECT_TRUE(target.Timestamp());
    EXPECT_TRUE(target.ShowPortStatus());
    EXPECT_EQ(target.LastSavePath(), QStringLiteral("/kept"));
    EXPECT_FALSE(target.EnableSavingOfSettings());

    source->Timestamp = false;
    auto loaded = LoadedSettings();
    loaded->Timestamp = true;
    SettingsFileWrites writes;
    source->Clone(*loaded, true);
    EXPECT_EQ(writes.Count(), 1) << "one action, one write";
    EXPECT_TRUE(loaded->EnableSavingOfSettings());
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"Timestamp\">False</Setting>")));
}

TEST_F(SettingsStoreTest, TextListsReplaceTheirItems)
{
    auto settings = LoadedSettings();
    QStringList items;
    settings->LoadMRU(QStringLiteral("/Quorvel/mrunetlist"), items);
    EXPECT_TRUE(items.isEmpty());

    bool created = false;
    settings->SaveMRU(QStringLiteral("/Quorvel/mrunetlist"), QStringLiteral("mrunetlist"),
                      QStringLiteral("AddressEntry"), {QStringLiteral("10.0.0.1"), QStringLiteral("printer")}, created);
    EXPECT_TRUE(created);
    EXPECT_TRUE(SettingsFileText().endsWith(QStringLiteral(
        "<mrunetlist><AddressEntry>10.0.0.1</AddressEntry><AddressEntry>printer</AddressEntry></mrunetlist>"
        "</Quorvel>")));

    created = false;
    settings->SaveMRU(QStringLiteral("/Quorvel/mrunetlist"), QStringLiteral("mrunetlist"),
                      QStringLiteral("AddressEntry"), {QStringLiteral("only")}, created);
    EXPECT_FALSE(created);
    items = {QStringLiteral("existing")};
    settings->LoadMRU(QStringLiteral("/Quorvel/mrunetlist"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("existing"), QStringLiteral("only")}));
}
