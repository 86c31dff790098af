#include "updater/UpdateList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const QByteArray kList = R"(<Quorvel><quorvelupdatelist>
<File Dest="Fonts\Big" UUID="0A" Ver="1.2.10" Type="SimpleFiles" Desc="Big fonts"/>
<File Dest="Fonts\Small" UUID="0B" Ver="1.2.0" Type="SimpleFiles" Desc="Small fonts"/>
<File Dest="Tools\Old" UUID="0C" Type="SimpleFiles"/>
<File Dest="Tools\Fresh" UUID="0D" Type="SimpleFiles" Desc="New tool"/>
<File Dest="Core\Quorvel" UUID="0E" Ver="2.0" Type="AppEXE"/>
<File Dest="About\Readme" UUID="0F" Type="DescOnly" Desc="Read me"/>
<File Dest="Hidden\NoType" UUID="10"/>
<File UUID="11" Type="SimpleFiles"/>
</quorvelupdatelist></Quorvel>)";

const char* const kInstalled = R"(<Quorvel><packages>
<Package UUID="0A" Ver="1.2.3"/><Package UUID="0B" Ver="1.2"/><Package UUID="0C" Ver="1.0"/><Package UUID="0E" Ver="1.9.9"/>
</packages></Quorvel>)";

class UpdateListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        int line = 0;
        ASSERT_TRUE(list.Load(kList, reason, line)) << reason.toStdString();
        ASSERT_TRUE(settings.load_string(kInstalled));
    }
    UpdateList list;
    pugi::xml_document settings;
};
} // namespace

TEST_F(UpdateListTest, LevelsOfDestBecomeNodesKeyedUpToTheirBackslash)
{
    const QList<PackageNode> nodes = list.PackageTree(settings, false);
    QStringList lines;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const PackageNode& node = nodes[i];
        lines.append(QStringLiteral("%1|%2|%3|%4")
                         .arg(PackageKey(nodes, i), node.Text(),
                              node.parent < 0 ? QString() : PackageKey(nodes, node.parent),
                              node.package ? (node.bold ? "bold" : "grey") : "level"));
    }
    EXPECT_EQ(lines, QStringList({
                         "Fonts\\|Fonts||level",
                         "Fonts\\Big|Big|Fonts\\|bold",
                         "Fonts\\Small|Small|Fonts\\|grey",
                         "Tools\\|Tools||level",
                         "Tools\\Old|Old|Tools\\|grey",
                         "Tools\\Fresh|Fresh|Tools\\|bold",
                         "Core\\|Core||level",
                         "Core\\Quorvel|Quorvel|Core\\|bold",
                         "About\\|About||level",
                         "About\\Readme|Readme|About\\|bold",
                     }));
}

// A tree opens level by level only as far as its shown rows stay within the
// bound, whatever its length; a real list opens whole.
TEST(UpdateListTree, TheTreeOpensLevelByLevelWhileItsShownRowsStayWithinTheBound)
{
    // Fonts (0) holds Big (1) and Sets (2); Sets holds three (3, 4, 5); Tools (6) holds Old (7).
    const QList<PackageNode> nodes = {
        {QStringLiteral("Fonts\\"), -1}, {QStringLiteral("Big"), 0}, {QStringLiteral("Sets\\"), 0},
        {QStringLiteral("A"), 2},        {QStringLiteral("B"), 2},   {QStringLiteral("C"), 2},
        {QStringLiteral("Tools\\"), -1}, {QStringLiteral("Old"), 6},
    };
    const struct {
        qsizetype maxRows;
        QList<qsizetype> opened;
    } cases[] = {
        {8, {0, 6, 2}}, {7, {0, 6}}, {4, {0}}, {3, {6}}, {2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxRows);
        EXPECT_EQ(NodesOpenedAtFirst(nodes, c.maxRows), c.opened);
    }

    QList<PackageNode> wide = {{QStringLiteral("Fonts\\"), -1}};
    for (int i = 0; i < 58000; ++i)
        wide.append({QStringLiteral("Set%1").arg(i), 0});
    EXPECT_TRUE(NodesOpenedAtFirst(wide, 4096).isEmpty()) << "58,000 rows are opened on demand";
}

TEST_F(UpdateListTest, CoreUpdatesAreHiddenWhileTheyAreSwitchedOff)
{
    const QList<PackageNode> nodes = list.PackageTree(settings, true);
    for (qsizetype i = 0; i < nodes.size(); ++i)
        EXPECT_FALSE(PackageKey(nodes, i).startsWith(QStringLiteral("Core"))) << PackageKey(nodes, i).toStdString();
}

TEST_F(UpdateListTest, SelectingANodeOffersWhatItsPackageAllows)
{
    struct Case {
        const char* key;
        bool bold;
        const char* caption;
        bool enabled;
        const char* note;
    };
    const Case cases[] = {
        {"Fonts\\Big", true, "Uninstall Version 1.2.3 and install version 1.2.10.", true, "A new version"},
        {"Fonts\\Small", false, "Uninstall the Selected Package", true, "This package is already installed"},
        {"Tools\\Fresh", true, "Download and Install Selected Package", true, ""},
        {"About\\Readme", true, "Download and Install Selected Package", false, ""},
        {"Fonts\\", false, "Select an Item From the Above List to Install or Remove", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PackageOffer offer = list.Offer(QString::fromLatin1(c.key), c.bold, settings, false);
        EXPECT_EQ(offer.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(offer.buttonEnabled, c.enabled);
        EXPECT_EQ(offer.note.left(qsizetype(std::strlen(c.note))), QString::fromLatin1(c.note));
    }
    EXPECT_FALSE(list.Offer(QStringLiteral("Fonts\\"), false, settings, false).isPackage);
    EXPECT_TRUE(list.Offer(QStringLiteral("Tools\\Old"), false, settings, false).keepDescription);
}

TEST_F(UpdateListTest, AListThatDoesNotParseIsReportedWithItsLineAndTheOldListStays)
{
    QString reason;
    int line = 0;
    EXPECT_FALSE(list.Load("<Quorvel>\n<quorvelupdatelist>\n<File Dest=\"x\" \n</Quorvel>", reason, line));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(line, 4);
    EXPECT_TRUE(list.FindByDest(QStringLiteral("Fonts\\Big"), false));
    EXPECT_FALSE(list.Load("", reason, line));
}

TEST_F(UpdateListTest, InstalledVersionsAreReadByExactIdentifier)
{
    EXPECT_EQ(GetPackVersion(settings, QStringLiteral("0A")), QStringLiteral("1.2.3"));
    EXPECT_EQ(GetPackVersion(settings, QStringLiteral("0a")), QString());
    EXPECT_EQ(GetPackVersion(settings, QStringLiteral("\"] | //*[@UUID=\"0A")), QString());
}

TEST(UpdateListEntries, ASelectedPackageNodeOffersTheEntryItWasShownFor)
{
    struct Case {
        const char* name;
        QByteArray entries;
        bool disableCoreUpdate;
    };
    const Case cases[] = {
        {"an earlier entry of the same Dest that is not shown",
         R"(<File Dest="Docs\Guide" UUID="20" Desc="Not shown"/>
<File Dest="Docs\Guide" UUID="21" Type="DescOnly" Desc="The guide"/>)",
         false},
        {"an earlier program entry of the same Dest while core updates are off",
         R"(<File Dest="Docs\Guide" UUID="20" Type="AppEXE" Desc="The program"/>
<File Dest="Docs\Guide" UUID="21" Type="DescOnly" Desc="The guide"/>)",
         true},
        {"a Dest that is not valid UTF-8",
         "<File Dest=\"Docs\\G\xF4\x90uide\" UUID=\"21\" Type=\"DescOnly\" Desc=\"The guide\"/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateList list;
        QString reason;
        int line = 0;
        ASSERT_TRUE(
            list.Load("<Quorvel><quorvelupdatelist>" + c.entries + "</quorvelupdatelist></Quorvel>", reason, line));
        pugi::xml_document settings;
        const QList<PackageNode> nodes = list.PackageTree(settings, c.disableCoreUpdate);
        ASSERT_EQ(nodes.size(), 2);
        ASSERT_TRUE(nodes[1].package);
        EXPECT_EQ(
            QString::fromUtf8(list.FindByDest(PackageKey(nodes, 1), c.disableCoreUpdate).attribute("UUID").value()),
            QStringLiteral("21"));
        const PackageOffer offer = list.Offer(PackageKey(nodes, 1), nodes[1].bold, settings, c.disableCoreUpdate);
        EXPECT_TRUE(offer.isPackage);
        EXPECT_EQ(offer.description, QStringLiteral("The guide"));
        EXPECT_FALSE(offer.buttonEnabled);
    }
}

namespace {
// A Dest of that many levels: "a\a\...\z".
QByteArray DestOfLevels(qsizetype levels) { return QByteArray("a\\").repeated(levels - 1) + "z"; }
} // namespace

TEST(UpdateListLimits, EntriesTheTreeCannotTakeAreLeftOutAndNamedAndThoseWithinTheLimitsAreShown)
{
    const qsizetype deepest = UpdateList::kMaxDestLevels;
    QList<QByteArray> filling;
    for (int i = 0; i < 32; ++i)
        filling.append("p" + QByteArray::number(i) + "\\" + DestOfLevels(deepest - 1));
    struct Case {
        const char* name;
        QList<QByteArray> dests;
        // How many of the dests, from the first, the tree shows.
        qsizetype shown;
        const char* refused;
    };
    const Case cases[] = {
        {"at the deepest", {DestOfLevels(deepest)}, 1, ""},
        {"at the deepest, closed by a backslash", {DestOfLevels(deepest) + "\\"}, 1, ""},
        {"one level deeper",
         {DestOfLevels(deepest + 1)},
         0,
         "The entry at line 3 of the package data, Dest \"a\\a\\a\\a"},
        {"empty levels", {QByteArray("\\").repeated(deepest + 1)}, 0, "The entry at line 3 of the package data, Dest"},
        {"two too deep among others",
         {DestOfLevels(deepest), DestOfLevels(50000), DestOfLevels(deepest + 1)},
         1,
         "2 entries of the package data are placed deeper than 2048 levels, more than any path can hold, and are left "
         "out. The first is at line 4, Dest \"a\\a\\a"},
        {"more levels than the tree takes", filling, 31,
         "The entries of the package data bring more than 65536 levels together, more than the list takes; the "
         "entries from line 34 on are left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text =
            "<Quorvel><quorvelupdatelist>\n<File Dest=\"Fonts\\Big\" UUID=\"0A\" Type=\"SimpleFiles\"/>\n";
        for (const QByteArray& dest : c.dests)
            text += "<File Dest=\"" + dest + "\" UUID=\"1\" Type=\"SimpleFiles\"/>\n";
        UpdateList list;
        QString reason;
        int line = 0;
        ASSERT_TRUE(list.Load(text + "</quorvelupdatelist></Quorvel>", reason, line)) << reason.toStdString();
        EXPECT_EQ(list.Refused().left(qsizetype(std::strlen(c.refused))), QString::fromLatin1(c.refused))
            << list.Refused().toStdString();
        EXPECT_EQ(list.Refused().isEmpty(), c.shown == c.dests.size());

        QStringList expected{QStringLiteral("Fonts\\Big")};
        for (qsizetype i = 0; i < c.shown; ++i)
            expected.append(QString::fromLatin1(c.dests[i]));
        QStringList packages;
        const QList<PackageNode> nodes = list.PackageTree(pugi::xml_document(), false);
        for (qsizetype i = 0; i < nodes.size(); ++i)
            if (nodes[i].package)
                packages.append(PackageKey(nodes, i));
        EXPECT_EQ(packages, expected);
        for (const QString& dest : std::as_const(packages))
            EXPECT_TRUE(list.FindByDest(dest, false)) << dest.left(20).toStdString();
        if (c.shown < c.dests.size()) {
            EXPECT_FALSE(list.FindByDest(QString::fromLatin1(c.dests.back()), false));
        }
    }
}
