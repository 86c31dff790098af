#include "maintenance/upload/BeginUpload.h"
#include "UploadPrinterFixture.h"

namespace {

TEST(BeginUploadRules, FamiliesThatTakeEachKind)
{
    const QList<int32_t> fonts{2, 3, 4, 5, 7, 8, 9};
    const QList<int32_t> logotypes{4, 5, 7, 8, 9};
    for (int32_t family = 0; family <= 12; ++family) {
        EXPECT_EQ(BeginUpload::FamilyTakes(QStringLiteral("Font"), family), fonts.contains(family)) << family;
        EXPECT_EQ(BeginUpload::FamilyTakes(QStringLiteral("Logotype"), family), logotypes.contains(family)) << family;
        for (const char* kind : {"Firmware", "SPI Firmware", "Raw Data"})
            EXPECT_TRUE(BeginUpload::FamilyTakes(QString::fromLatin1(kind), family)) << kind << family;
    }
}

class BeginUploadTest : public UploadPrinterFixture {
protected:
    bool Prepare(const QString& kind, int32_t family)
    {
        return BeginUpload(*connection, xml, bootLoadPending)
            .Prepare(kind, family, QStringLiteral("K80 Kiosk"), QStringLiteral("/unused"));
    }
};

TEST_F(BeginUploadTest, EachKindAnnouncesItsData)
{
    const struct {
        const char* kind;
        int32_t family;
        QByteArray announce;
    } cases[] = {
        {"Font", 4, QByteArray("\x1B\x26\x00", 3)},
        {"Logotype", 4, QByteArray("\x1B\x26\x01", 3)},
        {"SPI Firmware", 0, QByteArray(640, '\0') + "\x1B\x26\x73\x0A"},
        {"Raw Data", 11, QByteArray()},
    };
    for (const auto& c : cases) {
        StartPrinter();
        EXPECT_TRUE(Prepare(QString::fromLatin1(c.kind), c.family)) << c.kind;
        EXPECT_EQ(ReceivedAtLeast(c.announce.size()), c.announce) << c.kind;
        EXPECT_TRUE(asked.isEmpty()) << c.kind;
        connection->ClosePorts(true);
    }
}

TEST_F(BeginUploadTest, RefusedFamilySendsNothingAndLeavesNoCancel)
{
    StartPrinter();
    const struct {
        const char* kind;
        int32_t family;
        const char* message;
    } cases[] = {
        {"Font", 6, "The K80 Kiosk does not support font uploading."},
        {"Font", 11, "The K80 Kiosk does not support font uploading."},
        {"Logotype", 3, "The K80 Kiosk does not support logotype uploading."},
    };
    for (const auto& c : cases) {
        asked.clear();
        EXPECT_FALSE(Prepare(QString::fromLatin1(c.kind), c.family)) << c.kind << c.family;
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
        EXPECT_FALSE(connection->CancelPrint());
    }
    EXPECT_TRUE(printer->Received().isEmpty());
}

TEST_F(BeginUploadTest, CancelDuringThePreparationSendsNoFileAndClearsTheCancel)
{
    StartPrinter();
    connection->RequestCancelPrint();
    EXPECT_FALSE(Prepare(QStringLiteral("Raw Data"), 4));
    EXPECT_FALSE(connection->CancelPrint());
}

} // namespace
