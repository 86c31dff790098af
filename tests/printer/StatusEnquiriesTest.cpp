// The enquiry lists of the kiosk families, the value placeholder, and the
// poll status bits of each family.

#include "printer/StatusEnquiries.h"
#include "printer/PollStatusGroups.h"

#include <gtest/gtest.h>

namespace {

QStringList Commands(int32_t family, int32_t flags)
{
    QStringList commands;
    for (const QString& entry : StatusEnquiries::EntriesFor(family, flags))
        commands << StatusEnquiries::CommandOf(entry);
    return commands;
}

} // namespace

TEST(StatusEnquiriesTest, EachFamilyListsItsOwnEnquiries)
{
    struct Case {
        int32_t family;
        int32_t flags;
        qsizetype count;
        bool sensors;
        bool spi;
    };
    for (const Case& c : {Case{2, 0, 15, true, false}, Case{5, 0x80, 19, true, true}, Case{7, 0, 13, false, false},
                          Case{8, 0x80, 17, false, true}, Case{9, 0, 15, true, false}}) {
        SCOPED_TRACE(c.family);
        const QStringList entries = StatusEnquiries::EntriesFor(c.family, c.flags);
        EXPECT_EQ(entries.size(), c.count);
        EXPECT_EQ(entries.first(), QStringLiteral("<ESC><ENQ><1>: Status Enquiry"));
        EXPECT_EQ(entries.last(), StatusEnquiries::kCustomEntry);
        EXPECT_EQ(Commands(c.family, c.flags).contains(QStringLiteral("<ESC><ENQ><5>")), c.sensors);
        EXPECT_EQ(Commands(c.family, c.flags).contains(QStringLiteral("<ESC><ENQ>=?")), c.sensors);
        EXPECT_EQ(Commands(c.family, c.flags).contains(QStringLiteral("<ESC>R<10><202><1>")), c.spi);
        if (c.spi) {
            EXPECT_EQ(
                entries.indexOf(QStringLiteral("<ESC><ENQ>P<0>: Parameter Enquiry")) + 1,
                entries.indexOf(QStringLiteral("<ESC>R<10><200><1><ESC>R<10><201><1>: Request SPI Firmware Version")));
        }
    }
    EXPECT_TRUE(StatusEnquiries::EntriesFor(2, 0).contains(QStringLiteral("<ESC><ENQ><4>: Font Enquiry")));
    EXPECT_TRUE(StatusEnquiries::EntriesFor(9, 0).contains(QStringLiteral("<ESC><ENQ><4>: Font And Logotype Enquiry")));
    EXPECT_EQ(StatusEnquiries::EntriesFor(6, 0x80).size(), 3) << "the SPI flag adds nothing to a text family";
    EXPECT_EQ(StatusEnquiries::EntriesFor(10, 0).size(), 8);
    EXPECT_EQ(StatusEnquiries::EntriesFor(11, 0).size(), 6);
    for (int32_t family : {0, 3, 4, 12})
        EXPECT_EQ(StatusEnquiries::EntriesFor(family, 0x80), QStringList{StatusEnquiries::kCustomEntry});
}

TEST(StatusEnquiriesTest, APlaceholderIsFilledInTheWholeEntryWithOneByte)
{
    const QString entry = QStringLiteral("<ESC><ENQ><5></sensor number>: Sensor Enquiry </sensor number>");
    const auto name = StatusEnquiries::PlaceholderName(StatusEnquiries::CommandOf(entry));
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, QStringLiteral("sensor number"));
    EXPECT_EQ(StatusEnquiries::PlaceholderPrompt(*name),
              QStringLiteral("Please enter a sensor number to complete the command, or click cancel to abort."));
    EXPECT_EQ(StatusEnquiries::FillPlaceholder(entry, *name, 3),
              QStringLiteral("<ESC><ENQ><5><3>: Sensor Enquiry <3>"));
    EXPECT_FALSE(StatusEnquiries::PlaceholderName(QStringLiteral("<ESC><ENQ><1>")));

    struct Case {
        const char* answer;
        std::optional<int32_t> value;
    };
    for (const Case& c : {Case{"3", 3}, Case{"abc", 0}, Case{"12x", 12}, Case{"255", 255}, Case{"256", std::nullopt},
                          Case{"300", std::nullopt}, Case{"-1", std::nullopt}, Case{"2.5", 2}}) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(StatusEnquiries::PlaceholderValue(QString::fromLatin1(c.answer)), c.value);
    }
}

TEST(StatusEnquiriesTest, ColonsAndDelaysAreKeptInBounds)
{
    EXPECT_EQ(StatusEnquiries::EscapeColons(QStringLiteral("<ESC><ENQ>:")), QStringLiteral("<ESC><ENQ><58>"));
    EXPECT_EQ(StatusEnquiries::CommandOf(QStringLiteral("<ESC><ENQ><58>: Custom Query")),
              QStringLiteral("<ESC><ENQ><58>"));
    struct Case {
        const char* text;
        int32_t bounded;
        int32_t sent;
    };
    for (const Case& c : {Case{"10", 20, 10}, Case{"", 20, 0}, Case{"x", 20, 0}, Case{"1000", 1000, 1000},
                          Case{"70000", 65535, 65535}, Case{"-5", 20, 0}, Case{"0", 20, 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StatusEnquiries::BoundedDelay(QString::fromLatin1(c.text)), c.bounded);
        EXPECT_EQ(StatusEnquiries::SendDelay(QString::fromLatin1(c.text)), c.sent);
    }
}

TEST(PollStatusGroupsTest, EveryBitOfEveryGroupLightsItsOwnBox)
{
    struct Case {
        int32_t family;
        int32_t group;
        QByteArray lastCommand;
    };
    const QByteArray report("\x1b\x05\x06", 3);
    for (const Case& c :
         {Case{2, 2, report}, Case{3, 2, report}, Case{4, 4, report}, Case{5, 5, report},
          Case{6, 6, QByteArrayLiteral("!S\r\n")}, Case{7, 7, report}, Case{8, 7, report}, Case{9, 9, report}}) {
        SCOPED_TRACE(c.family);
        const auto group = PollStatusGroups::GroupFor(c.family);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->Group, c.group);
        EXPECT_EQ(group->Captions.size(), 16);
        EXPECT_EQ(group->Commands.last(), c.lastCommand);
        for (int bit = 0; bit < 16; ++bit) {
            SCOPED_TRACE(bit);
            const auto first = uint8_t(bit < 8 ? 1 << bit : 0);
            const auto second = uint8_t(bit < 8 ? 0 : 1 << (bit - 8));
            const auto states = PollStatusGroups::Indicators(*group, first, second);
            const auto cleared = PollStatusGroups::Indicators(*group, uint8_t(~first), uint8_t(~second));
            for (int box = 0; box < 16; ++box) {
                if (group->FirstByteOnly && box >= 8) {
                    EXPECT_FALSE(states[size_t(box)].has_value());
                    continue;
                }
                ASSERT_TRUE(states[size_t(box)].has_value());
                EXPECT_EQ(*states[size_t(box)], box == bit);
                EXPECT_EQ(*cleared[size_t(box)], box != bit);
            }
        }
    }
    for (int32_t family : {0, 1, 10, 11})
        EXPECT_FALSE(PollStatusGroups::GroupFor(family));
    EXPECT_EQ(PollStatusGroups::GroupFor(6)->Commands.first(), QByteArrayLiteral("!C\r\n"));
}

TEST(PollStatusGroupsTest, CaptionsFollowTheFamily)
{
    const auto mrx4700 = PollStatusGroups::GroupFor(9);
    const auto states = PollStatusGroups::Indicators(*mrx4700, 0x80, 0x01);
    EXPECT_EQ(mrx4700->Captions[7], QStringLiteral("Status code available"));
    EXPECT_EQ(mrx4700->Captions[8], QStringLiteral("Out of paper"));
    EXPECT_EQ(std::count(states.begin(), states.end(), std::optional<bool>(true)), 2);
    EXPECT_EQ(PollStatusGroups::GroupFor(4)->Captions[15],
              QStringLiteral("Out of memory during character set download"));
    EXPECT_EQ(PollStatusGroups::GroupFor(3)->Captions[13], QStringLiteral("Print head lifted"));
    EXPECT_EQ(PollStatusGroups::GroupFor(8)->Captions[15], QStringLiteral("Paper in waste bin"));
    EXPECT_EQ(PollStatusGroups::GroupFor(6)->Captions[6], QStringLiteral("Print head OK"));
}
