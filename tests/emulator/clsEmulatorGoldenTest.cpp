#include "EmuCommands.h"
#include "EmuFlashFixture.h"
#include "EmuGoldenImages.h"

namespace {

const QByteArray kFixedMode("\x1B&P\x24\x00", 5);

QByteArray Logo(uint8_t slot)
{
    QByteArray header(16, '\0');
    header[0] = char(slot);
    header[1] = 3;
    header[2] = 12;
    header.replace(3, 5, "Arrow");
    QByteArray rows;
    for (int r = 0; r < 12; ++r)
        rows += QByteArray(1, char(0xFF >> (r % 8))) + char(0x80 >> (r % 8)) + char(r < 6 ? 0xF0 : 0x0F);
    return QByteArray("\x1B&\x01", 3) + header + rows;
}

// Every kind of picture on the fixed page, turned by the orientation.
QByteArray FixedPage(uint8_t orientation)
{
    return Logo(7) + kFixedMode + "\x1Bo" + char(orientation) + "\x1Bt" + Word(24) + Word(40) + QByteArray(1, '\0') +
           "Fixed page" + QByteArray(1, '\0') + "\x1Bg\x07" + Word(100) + Word(120) + "\x1Br" + Word(10) + Word(200) +
           Word(300) + Word(230) + char(1) + "Text line\n" + "\x1Bp";
}

class GoldenPages : public EmuFlashFixture {
protected:
    // The first printout of the input on a fresh emulator, progress off.
    QByteArray Printout(const QByteArray& input)
    {
        QFile::remove(clsEmulator::StateFilePath());
        Recreate();
        emulator->SetSendProgress(false);
        Feed(input);
        EXPECT_FALSE(recorder->printouts.isEmpty());
        return recorder->printouts.isEmpty() ? QByteArray() : recorder->printouts.last().image;
    }
};

TEST_F(GoldenPages, StylesReachableByCommands)
{
    const QByteArray styles = "\x1B"
                              "B\x01Hello\n\x1B"
                              "B\x00"_qba +
                              "\x1Bi\x01Italic\x1Bi\x00 and \x1Bu\x02underlined\x1Bu\x00\n"_qba +
                              "\x1BT\x01Reverse\x1BT\x00\n"_qba +
                              "\x1BN\x01"
                              "Centre\n\x1BN\x02Right\n"_qba +
                              "\x1Bw\x01\x1Bh\x01"
                              "Double\x1Bw\x00\x1Bh\x00\n"_qba +
                              Logo(3) + "Logo \x1BL\x03 inline\n"_qba + "Left\x1BN\x02right\n"_qba + "\x1E";
    EXPECT_TRUE(MatchesGolden("styles", Printout(styles), 80));
}

TEST_F(GoldenPages, FixedPageInFourOrientations)
{
    for (uint8_t orientation = 0; orientation < 4; ++orientation) {
        const std::string name = "fixed-page-" + std::to_string(orientation * 90);
        EXPECT_TRUE(MatchesGolden(name.c_str(), Printout(FixedPage(orientation) + "\x1E"), 80));
    }
}

TEST_F(GoldenPages, TestPages)
{
    EXPECT_TRUE(MatchesGolden("self-test", Printout("\x1BP"_qba + '\0'), 80));
    EXPECT_TRUE(MatchesGolden("font-test", Printout("\x1BP\x01"), 80));
    EXPECT_TRUE(MatchesGolden("emulator-information", Printout("\x1BP\xF7"), 80));
    EXPECT_TRUE(MatchesGolden("self-test-narrow-with-logo", Printout(Logo(0) + "\x1B&P\x30\x36\x1BP"_qba + '\0'), 80));
}

} // namespace
