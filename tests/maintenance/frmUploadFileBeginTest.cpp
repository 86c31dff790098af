#include "UploadPrinterFixture.h"
#include "core/clsGlobalObjects.h"
#include "maintenance/upload/frmUploadFile.h"
#include "printer/clsPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const QByteArray kReceived("Prog received\r\nErasing Flash\r\nExecuting from RAM\r\n");
const QByteArray kLoadRequest("!C\n\r!H F\n\r");
const QByteArray kLoaderReady("MRXM3 F/W load:\r\nWaiting for F/W\r\n");

class frmUploadFileBeginTest : public UploadPrinterFixture {
protected:
    // A window over a printer profile of the family and flags, listing one file
    // of the kind, selected.
    void OpenWindow(int32_t flags, int32_t family, const QString& section, const QByteArray& content)
    {
        auto profile = std::make_shared<clsPrinter>();
        profile->setLegacyInterfaceFlags(flags);
        profile->setLegacyInterfaceEnum(family);
        Globals()->objCurrentPrinter = profile;
        filePath = QDir(folder.path()).filePath(QStringLiteral("upload.bin"));
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        window = std::make_unique<frmUploadFile>(UploadWindowHost{*connection});
        window->AddFileToSettings(filePath, QStringLiteral("Listed"), section, true);
        window->Form_Activate();
        ASSERT_EQ(window->lstFiles->topLevelItemCount(), 1);
    }
    void SelectListedFile() { window->lstFiles->topLevelItem(0)->setSelected(true); }

    void TearDown() override
    {
        window.reset();
        UploadPrinterFixture::TearDown();
    }

    QTemporaryDir folder;
    QString filePath;
    std::unique_ptr<frmUploadFile> window;
};

TEST_F(frmUploadFileBeginTest, FontGoesOutBehindItsAnnounceCommand)
{
    StartPrinter();
    const QByteArray font = QByteArray("font data ") + QByteArray(3000, 'F');
    OpenWindow(0x02, 4, QStringLiteral("fonts"), font);
    ASSERT_EQ(window->cboFileType->currentText(), QStringLiteral("Font"));
    SelectListedFile();
    connection->BytesWritten = 77;
    window->cmdBegin->click();
    const QByteArray expected = QByteArray("\x1B\x26\x00", 3) + font;
    EXPECT_EQ(ReceivedAtLeast(expected.size()), expected);
    // The after-load check of a kiosk printer is the user's to watch.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Please wait for the presenter motor to spin, then click OK."));
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Upload"));
    EXPECT_EQ(connection->BytesWritten, 0);
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(frmUploadFileBeginTest, NothingSelectedOnlyAsks)
{
    StartPrinter();
    OpenWindow(0x02, 4, QStringLiteral("fonts"), "font");
    window->lstFiles->clearSelection();
    window->cmdBegin->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Please select an item to upload."));
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(printer->Received().isEmpty());
}

TEST_F(frmUploadFileBeginTest, RefusedFontLeavesTheFileUnsent)
{
    StartPrinter();
    OpenWindow(0x02, 6, QStringLiteral("fonts"), "font");
    SelectListedFile();
    window->cmdBegin->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(" does not support font uploading.")));
    EXPECT_TRUE(printer->Received().isEmpty());
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Upload"));
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(frmUploadFileBeginTest, Mrxm3FirmwareLoadIsFollowedToTheRestart)
{
    const QByteArray firmware = QByteArray("$FRM$:10000000") + QByteArray(2000, 'A') + "\r\n";
    // The printer's loader announces itself, then takes the file and reports
    // each stage while the window pauses before reading it.
    StartPrinter({{kLoadRequest, kLoaderReady}, {firmware.right(16), kReceived}});
    int pauses = 0;
    hooks->onDelay = [&](int32_t ms) {
        if (ms == 400 && ++pauses == 2)
            printer->Say("Programming\r\n");
        else if (ms == 1500)
            printer->Say("Program stored\r\n");
    };
    hooks->lineState = [calls = 0]() mutable {
        return ++calls <= 2 ? 0 : platform::PortIOInterface::SerialClearToSend;
    };
    OpenWindow(0x01, 10, QStringLiteral("firmware"), firmware);
    SelectListedFile();
    answers = {platform::vbOK};
    window->cmdBegin->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("The firmware loading process completed successfully."));
    EXPECT_EQ(ReceivedAtLeast(kLoadRequest.size() + firmware.size()), kLoadRequest + firmware);
    EXPECT_TRUE(window->lblstatus->isHidden());
    EXPECT_EQ(window->lblstatus->text(), QStringLiteral("Operation complete."));
    EXPECT_EQ(window->cmdBegin->text(), QStringLiteral("Begin Upload"));
}

} // namespace
