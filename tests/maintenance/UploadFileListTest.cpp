// The per-kind file lists in the settings file: appended, rewritten in list
// order with their selection, removed and renamed by their own element, and
// read back by a fresh start.

#include "maintenance/upload/UploadFileList.h"

#include "core/SettingsFile.h"
#include "core/XmlPaths.h"
#include "core/clsGlobalObjects.h"
#include "support/CoreFixture.h"

class UploadFileListTest : public CoreFixture {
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
        lists = std::make_unique<UploadFileList>(Globals()->objXMLSettings, mdlGeneral::SettingsFilePath());
    }
    QStringList Names(const QString& section) const
    {
        QStringList names;
        for (const UploadFileList::Entry& entry : lists->Entries(section))
            names << entry.displayName + (entry.selected ? QStringLiteral("*") : QString());
        return names;
    }
    QString Branch() const
    {
        const QString text = SettingsFileText();
        const qsizetype start = text.indexOf(QStringLiteral("<quorvelfilelist"));
        const qsizetype end = text.indexOf(QStringLiteral("</quorvelfilelist>"));
        return start < 0 || end < 0 ? QString() : text.mid(start, end - start + 18);
    }
    std::unique_ptr<UploadFileList> lists;
};

TEST_F(UploadFileListTest, AddedEntriesReachTheFileInANewSectionAtTheEndOfTheBranch)
{
    lists->AddFileToSettings(QStringLiteral("/fw/a.hex"), QStringLiteral("Version 1"), QStringLiteral("firmware"),
                             true);
    lists->AddFileToSettings(QStringLiteral("%app%fonts/b.hvf"), QStringLiteral("Big \"Bold\""),
                             QStringLiteral("fonts"), true);
    lists->AddFileToSettings(QStringLiteral("/fw/a.hex"), QStringLiteral("Version 1"), QStringLiteral("firmware"),
                             false);
    EXPECT_EQ(Branch(), QStringLiteral("<quorvelfilelist><firmware><File Display_Name=\"Version 1\">/fw/a.hex</File>"
                                       "</firmware><fonts><File Display_Name=\"Big &quot;Bold&quot;\">%app%fonts/"
                                       "b.hvf</File></fonts></quorvelfilelist>"));
    Restart();
    EXPECT_EQ(Names(QStringLiteral("firmware")), QStringList({"Version 1"}));
    const QList<UploadFileList::Entry> fonts = lists->Entries(QStringLiteral("fonts"));
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0].path, QStringLiteral("%app%fonts/b.hvf")) << "the token is kept as stored";
    EXPECT_TRUE(lists->Entries(QStringLiteral("logotype")).isEmpty());
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(UploadFileListTest, AWriteBackKeepsUnlistedEntriesInFrontAndStoresTheListOrderAndSelection)
{
    const QString section = QStringLiteral("rawdata");
    lists->AddFileToSettings(QStringLiteral("/a"), QStringLiteral("same"), section, false);
    lists->AddFileToSettings(QStringLiteral("/b"), QStringLiteral("same"), section, false);
    lists->AddFileToSettings(QStringLiteral("/c"), QStringLiteral("c"), section, false);
    // An entry without a description is never listed and never lost.
    XmlPaths::NodeAtPath(*Globals()->objXMLSettings, UploadFileList::kBranchPath + QStringLiteral("/rawdata"))
        .append_child("File")
        .text()
        .set("/hidden");

    QList<UploadFileList::Entry> shown = lists->Entries(section);
    ASSERT_EQ(shown.size(), 3);
    // The list shows the second "same" first, selected, and drops "c" from view.
    QList<UploadFileList::Entry> written = {shown[1], shown[0]};
    written[0].selected = true;
    lists->UpdateXMLTree(section, written, true);

    EXPECT_EQ(Branch(), QStringLiteral("<quorvelfilelist><rawdata><File Display_Name=\"c\">/c</File><File>/hidden"
                                       "</File><File Display_Name=\"same\" Selected=\"True\">/b</File><File "
                                       "Display_Name=\"same\" Selected=\"False\">/a</File></rawdata>"
                                       "</quorvelfilelist>"));
    lists->UpdateXMLTree(QString(), written, true);
    Restart();
    EXPECT_EQ(Names(section), QStringList({"c", "same*", "same"}));
}

TEST_F(UploadFileListTest, RemovalAndRenameActOnTheEntrysOwnElementEvenWhenNamesRepeat)
{
    const QString section = QStringLiteral("logotype");
    for (const char* path : {"/one", "/two", "/three"})
        lists->AddFileToSettings(QString::fromLatin1(path), QStringLiteral("logo"), section, true);
    QList<UploadFileList::Entry> shown = lists->Entries(section);
    lists->RemoveEntry(section, shown[1].element);
    lists->RenameEntry(section, shown[2].element, QStringLiteral("third"));
    Restart();
    shown = lists->Entries(section);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].path, QStringLiteral("/one"));
    EXPECT_EQ(shown[0].displayName, QStringLiteral("logo"));
    EXPECT_EQ(shown[1].path, QStringLiteral("/three"));
    EXPECT_EQ(shown[1].displayName, QStringLiteral("third")) << "the rename is saved at once";
}

TEST_F(UploadFileListTest, EntriesOfAReloadedDocumentFindTheirEntriesAgainWithoutDuplicates)
{
    const QString section = QStringLiteral("firmware");
    lists->AddFileToSettings(QStringLiteral("/fw.hex"), QStringLiteral("fw"), section, true);
    lists->AddFileToSettings(QStringLiteral("/fw.hex"), QStringLiteral("fw"), section, true);
    lists->AddFileToSettings(QStringLiteral("/other.hex"), QStringLiteral("fw"), section, true);
    QList<UploadFileList::Entry> shown = lists->Entries(section);
    shown.removeLast();
    shown.append({pugi::xml_node(), QStringLiteral("new"), QStringLiteral("/new.hex"), true});
    // Another copy changed the file: the document is read again in place.
    bool created = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(created, true));
    lists->RemoveEntry(section, shown[0].element);
    lists->RenameEntry(section, shown[0].element, QStringLiteral("gone"));
    EXPECT_EQ(Names(section), QStringList({"fw", "fw", "fw"})) << "elements of the old document are never touched";
    lists->UpdateXMLTree(section, shown, true);
    Restart();
    QStringList paths;
    for (const UploadFileList::Entry& entry : lists->Entries(section))
        paths << entry.path;
    EXPECT_EQ(paths, QStringList({"/other.hex", "/fw.hex", "/fw.hex", "/new.hex"}));
}

TEST_F(UploadFileListTest, AMissingBranchIsReportedAndNothingIsAdded)
{
    pugi::xml_node root = XmlPaths::NodeAtPath(*Globals()->objXMLSettings, QStringLiteral("/Quorvel"));
    root.remove_child("quorvelfilelist");
    EXPECT_FALSE(lists->AddFileToSettings(QStringLiteral("/a"), QStringLiteral("a"), QStringLiteral("fonts"), true));
    EXPECT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(lists->Entries(QStringLiteral("fonts")).isEmpty());
}

TEST(UploadFileListQuoting, NamesBecomeXPathLiterals)
{
    const struct {
        QString name;
        QString literal;
    } cases[] = {
        {"plain", "\"plain\""},
        {"it's", "\"it's\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"a'b\"c", "concat(\"a'b\", '\"', \"c\")"},
        {"a\"'", "concat(\"a\", '\"', \"'\")"},
        {"'\"x\"", "concat(\"'\", '\"', \"x\", '\"')"},
        {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadFileList::FixXPathStupidity(c.name), c.literal) << c.name.toStdString();
}
