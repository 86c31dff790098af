// The custom entries in the settings file: written at once, read back by a
// fresh start, removed by comparing names in the document.

#include "support/CoreFixture.h"

#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "vkq/VkqCustomEntries.h"

#include <QFile>

class VkqCustomEntriesTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Restart();
    }
    // The settings document as a new start reads it from the file.
    void Restart()
    {
        bool created = false;
        ASSERT_TRUE(mdlGeneral::LoadSettings(created, false));
        entries = std::make_unique<VkqCustomEntries>(Globals()->objXMLSettings, mdlGeneral::SettingsFilePath());
    }
    std::unique_ptr<VkqCustomEntries> entries;
};

TEST_F(VkqCustomEntriesTest, EntriesSurviveARestartInTheOrderAdded)
{
    entries->SaveCustomNodeToXML(QStringLiteral("media.sense.mode"), true);
    entries->SaveCustomNodeToXML(QStringLiteral("comm.baud"), true);
    EXPECT_TRUE(SettingsFileText().contains(
        QStringLiteral("<customvkqs><VKQ VKQ_Name=\"media.sense.mode\"/><VKQ VKQ_Name=\"comm.baud\"/></customvkqs>")))
        << SettingsFileText().toStdString();
    Restart();
    EXPECT_EQ(entries->Names(), QStringList({"media.sense.mode", "comm.baud"}));
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(VkqCustomEntriesTest, AnEntryNotSavedStaysOutOfTheFile)
{
    entries->SaveCustomNodeToXML(QStringLiteral("comm.baud"), false);
    EXPECT_EQ(entries->Names(), QStringList({"comm.baud"}));
    Restart();
    EXPECT_TRUE(entries->Names().isEmpty());
}

TEST_F(VkqCustomEntriesTest, RemovalComparesNamesAndTakesOnlyTheFirstMatch)
{
    // Quotes and brackets in a name must not reach any query.
    const QStringList names = {"a.b", "x.y']|//VKQ[@VKQ_Name='a.b", "a.b", "c.d"};
    for (const QString& name : names)
        entries->SaveCustomNodeToXML(name, true);
    entries->Remove(QStringLiteral("a.b"));
    entries->Remove(QStringLiteral("x.y']|//VKQ[@VKQ_Name='a.b"));
    entries->Remove(QStringLiteral("not.there"));
    Restart();
    EXPECT_EQ(entries->Names(), QStringList({"a.b", "c.d"}));
}

TEST_F(VkqCustomEntriesTest, ElementsWithoutTheAttributeArePassedOver)
{
    QFile file(mdlGeneral::SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("<customvkqs/>", "<customvkqs><VKQ/><VKQ VKQ_Name=\"a.b\"/><Other VKQ_Name=\"c.d\"/></customvkqs>");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    Restart();
    EXPECT_EQ(entries->Names(), QStringList({"a.b"}));
}

TEST_F(VkqCustomEntriesTest, ASettingsFileWithoutTheBranchIsReportedNotCrashed)
{
    Globals()->objXMLSettings->document_element().remove_child("customvkqs");
    entries->SaveCustomNodeToXML(QStringLiteral("a.b"), true);
    EXPECT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(entries->Names().isEmpty());
}
