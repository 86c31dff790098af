// The setting tree: a recorded setting list becomes nodes by their dotted
// names, bad lists fail, the custom root goes first, and the find box walks
// the nodes' lines as patterns or as plain text.

#include "vkq/VkqTree.h"
#include "RecordedReply.h"
#include "vkq/VkqNodeView.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QList<VkqTree::Node*>& nodes)
{
    QStringList texts;
    for (const VkqTree::Node* node : nodes)
        texts.append(node->text);
    return texts;
}

bool Parse(VkqTree& tree, const QByteArray& list)
{
    VkqTree::Node* previous = nullptr;
    VkqTree::Relationship relationship = VkqTree::Relationship::Next;
    return tree.ParseSettingList(list, previous, relationship);
}

} // namespace

TEST(VkqTreeTest, ARecordedListBecomesTheTreeOfItsDottedNames)
{
    VkqTree tree;
    ASSERT_TRUE(Parse(tree, RecordedAllcv()));
    EXPECT_EQ(Texts(tree.Roots()), QStringList({"comm", "device", "media"}));

    const VkqTree::Node* comm = tree.Find(QStringLiteral("comm"));
    ASSERT_TRUE(comm);
    EXPECT_EQ(comm->tag, QStringLiteral("comm."));
    EXPECT_EQ(Texts(comm->children), QStringList({"baud [9600 , Choices: 9600,19200,38400,57600,115200]",
                                                  "parity [N , Choices: N,E,O]", "halt [0 , Choices: 0-1]"}));
    EXPECT_EQ(comm->children.first()->key, QStringLiteral("comm.baud"));
    EXPECT_EQ(comm->children.first()->tag, QStringLiteral("comm.baud : 9600 , Choices: 9600,19200,38400,57600,115200"));

    // A value without choices is trimmed; an empty one shows as [].
    EXPECT_EQ(Texts(tree.Find(QStringLiteral("device"))->children),
              QStringList({"friendly_name [KIOSK 1]", "languages [line_print , Choices: line_print,hybrid_xml]",
                           "reset []", "uptime [0 days 01 hours]"}));

    // A deeper section hangs below its parent under its last part.
    const VkqTree::Node* sense = tree.Find(QStringLiteral("media.sense"));
    ASSERT_TRUE(sense);
    EXPECT_EQ(sense->text, QStringLiteral("sense"));
    EXPECT_EQ(sense->tag, QStringLiteral("media.sense."));
    EXPECT_EQ(sense->parent, tree.Find(QStringLiteral("media")));
    EXPECT_EQ(Texts(sense->children),
              QStringList({"mode [bar , Choices: bar,gap]", "offset [-5 , Choices: -120-120]"}));
    EXPECT_EQ(Texts(tree.Find(QStringLiteral("media"))->children),
              QStringList({"sense", "darkness [12.0 , Choices: 0.0-30.0]"}));
    EXPECT_EQ(tree.Count(), 14);
}

TEST(VkqTreeTest, ListsThatNameAMissingParentOrARepeatedKeyFailKeepingWhatCameBefore)
{
    const struct {
        const char* list;
        qsizetype nodesKept;
    } cases[] = {
        {"a.b : 1\r\n", 0},                    // setting before its section
        {"a.\r\nname : 1.5\r\n", 1},           // a one-part name (its "." is in the value)
        {"a.\r\na.b : 1\r\na.b : 2\r\n", 2},   // a key twice
        {"a.\r\na.\r\n", 1},                   // a section twice
        {"a.\r\nb.c.\r\n", 1},                 // a deeper section without its parent
        {"a.\r\na.b : 1\r\nb.x.y : 1\r\n", 2}, // a setting whose section is missing
    };
    for (const auto& c : cases) {
        VkqTree tree;
        EXPECT_FALSE(Parse(tree, c.list)) << c.list;
        EXPECT_EQ(tree.Count(), c.nodesKept) << c.list;
    }
}

TEST(VkqTreeTest, LinesThatAreNeitherSectionNorSettingAreSkipped)
{
    VkqTree tree;
    EXPECT_TRUE(Parse(tree, "\"\r\n\r\nno separator.here\r\nplain : value\r\n\"\""));
    EXPECT_TRUE(tree.IsEmpty());
}

TEST(VkqTreeTest, ARefreshedSectionReturnsToItsPlace)
{
    VkqTree tree;
    ASSERT_TRUE(Parse(tree, RecordedAllcv()));
    for (const QString& key : {QStringLiteral("comm"), QStringLiteral("device"), QStringLiteral("media")}) {
        VkqTree::Node* section = tree.Find(key);
        VkqTree::Node* previous = tree.PreviousSibling(section);
        tree.Remove(section);
        EXPECT_FALSE(tree.Find(key + QStringLiteral(".baud")));
        VkqTree::Relationship relationship = previous ? VkqTree::Relationship::Next : VkqTree::Relationship::First;
        VkqTree::Node* top = previous ? previous : tree.FirstRootNode();
        ASSERT_TRUE(tree.ParseSettingList(key.toLatin1() + ".\r\n" + key.toLatin1() + ".x : 1\r\n", top, relationship));
        EXPECT_EQ(Texts(tree.Roots()), QStringList({"comm", "device", "media"})) << key.toStdString();
        EXPECT_EQ(tree.Find(key)->children.size(), 1);
    }
}

TEST(VkqTreeTest, TheCustomRootGoesFirstAndClearingForgetsIt)
{
    VkqTree tree;
    ASSERT_TRUE(Parse(tree, RecordedAllcv()));
    VkqTree::Node* entry = tree.AddCustomEntry(QStringLiteral("comm.baud"));
    EXPECT_EQ(tree.FirstRootNode(), tree.CustomRoot());
    EXPECT_EQ(tree.CustomRoot()->text, QStringLiteral("Custom VKQs"));
    EXPECT_EQ(entry->key, QStringLiteral("~~!CUST#comm.baud"));
    EXPECT_EQ(entry->text, QStringLiteral("comm.baud (Out of date)"));
    EXPECT_EQ(entry->tag, QStringLiteral("comm.baud"));
    EXPECT_TRUE(tree.IsCustomEntry(entry));
    EXPECT_FALSE(tree.IsCustomEntry(tree.Find(QStringLiteral("comm.baud"))));
    tree.AddCustomEntry(QStringLiteral("x.y"));
    EXPECT_EQ(tree.CustomRoot()->children.size(), 2);

    tree.Select(entry);
    tree.Remove(entry);
    EXPECT_FALSE(tree.Selected());
    EXPECT_FALSE(tree.Find(QStringLiteral("~~!CUST#comm.baud")));
    tree.Clear();
    EXPECT_FALSE(tree.CustomRoot());
    EXPECT_FALSE(tree.FirstRootNode());
}

TEST(VkqTreeTest, FindMatchesPatternsOrPlainTextInAnyCase)
{
    VkqTree tree;
    ASSERT_TRUE(Parse(tree, RecordedAllcv()));
    const struct {
        const char* find;
        int n;
        const char* key; // empty: none
    } cases[] = {
        {"BAUD", 1, "comm.baud"},
        {"media.", 1, "media"},
        {"media.", 2, "media.sense"},
        {"*.sense.* : gap*", 1, ""},
        {"*.sense.* : bar*", 1, "media.sense.mode"},
        {"comm.?a*", 1, "comm.baud"},
        {"comm.?a*", 2, "comm.parity"},
        {"comm.[!b]*", 1, "comm.parity"},
        {"*darkness : ##.#*", 1, "media.darkness"},
        {"comm.[a-c]aud*", 1, "comm.baud"},
        {"nothing here", 1, ""},
        {"comm.[", 1, ""},
        {"BAUD", 2, ""},
    };
    for (const auto& c : cases) {
        const VkqTree::Node* found = tree.FindNode(QString::fromLatin1(c.find), c.n);
        EXPECT_EQ(found ? found->key : QString(), QString::fromLatin1(c.key)) << c.find << " #" << c.n;
    }
}

TEST(VkqTreeTest, PatternsMatchTheWholeTextWithoutRunawayBacktracking)
{
    EXPECT_TRUE(VkqLike(QStringLiteral("abc"), QStringLiteral("a*c")));
    EXPECT_FALSE(VkqLike(QStringLiteral("abcd"), QStringLiteral("a*c")));
    EXPECT_TRUE(VkqLike(QStringLiteral(""), QStringLiteral("*")));
    EXPECT_FALSE(VkqLike(QStringLiteral("a1"), QStringLiteral("a#b")));
    const QString text(20000, QLatin1Char('a'));
    EXPECT_FALSE(VkqLike(text, QStringLiteral("*a*a*a*a*a*a*a*a*a*b")));
}

TEST(VkqTreeTest, ANodeLineShowsItsValueAndChoices)
{
    const struct {
        const char* line;
        const char* name;
        QStringList options;
        int selected;
        bool enabled;
        const char* value; // null: the manual value stays
    } cases[] = {
        {"comm.baud : 9600 , Choices: 9600,19200", "comm.baud", {"9600", "19200"}, 0, true, "9600"},
        {"comm.parity : X , Choices: N, E ,O", "comm.parity", {"N", "E", "O"}, -1, true, nullptr},
        {"comm.halt : 1 , Choices: 0-1", "comm.halt", {"Numeric Values: 0 to 1"}, 0, false, "1"},
        // Only the first "-" becomes " to ".
        {"m.offset : -5 , Choices: -120-120", "m.offset", {"Numeric Values:  to 120-120"}, 0, false, "-5"},
        {"device.uptime : 0 days", "device.uptime", {"No options provided"}, 0, false, "0 days"},
        {"media.", "media.", {"No options provided"}, 0, false, ""},
    };
    for (const auto& c : cases) {
        const VkqNodeView view = VkqNodeView::OfLine(QString::fromLatin1(c.line));
        EXPECT_EQ(view.fullLine, QString::fromLatin1(c.line));
        EXPECT_EQ(view.name, QString::fromLatin1(c.name)) << c.line;
        EXPECT_EQ(view.options, c.options) << c.line;
        EXPECT_EQ(view.selected, c.selected) << c.line;
        EXPECT_EQ(view.optionsEnabled, c.enabled) << c.line;
        EXPECT_EQ(view.value, c.value ? std::optional<QString>(QString::fromLatin1(c.value)) : std::nullopt) << c.line;
    }
}
