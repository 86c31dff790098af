// The fixed-table parameter window on the offscreen platform: its editors, its
// defaults, its settings files and its transfers to a printer on loopback.

#include "status/frmParameters.h"

#include "printer/FixedParameterFiles.h"
#include "printer/clsPrinter.h"
#include "status/ParameterBatchExport.h"
#include "support/ConnectionFixture.h"
#include "support/EnquiryPrinter.h"
#include "support/TempFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::EnquiryPrinter;

namespace {

std::shared_ptr<clsPrinter> Family(int32_t family)
{
    auto printer = std::make_shared<clsPrinter>();
    printer->setLegacyInterfaceEnum(family);
    return printer;
}

} // namespace

class ParametersWindowTest : public ConnectionFixture {
protected:
    std::unique_ptr<frmParameters> Open(int32_t family = 4)
    {
        auto window = std::make_unique<frmParameters>(*connection, Family(family), QStringLiteral("K6800"),
                                                      [this](const QString& command) {
                                                          inserted << command;
                                                          return true;
                                                      });
        window->show();
        return window;
    }
    // Types the text into the box and leaves it.
    static void Type(frmParameters& window, int row, const QString& text)
    {
        window.lstParams->setCurrentRow(row);
        window.txtNewValue->setText(text);
        emit window.txtNewValue->editingFinished();
    }
    QStringList inserted;
};

TEST_F(ParametersWindowTest, TheWindowOpensOnPrinterWidthWithTheShortList)
{
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Parameter Settings - K6800"));
    EXPECT_EQ(window->lstParams->count(), 41);
    EXPECT_EQ(window->lstParams->currentRow(), 0);
    EXPECT_EQ(window->cboNewValue->currentText(), QStringLiteral("80 mm"));
    EXPECT_EQ(window->lblCurrentValue->text(), QStringLiteral("80"));
    EXPECT_TRUE(window->cmdSetOneDefault->isEnabled());
    EXPECT_EQ(window->FindByItemData(112), 2);
    EXPECT_EQ(window->FindByItemData(7), 0);

    QTest::mouseClick(window->chk6800NewFirmware, Qt::LeftButton);
    EXPECT_EQ(window->lstParams->count(), 46);
    EXPECT_EQ(window->lstParams->item(45)->text(), QStringLiteral("046 Holdback if receipt not taken"));
    EXPECT_TRUE(window->lstParams->selectedItems().isEmpty());
    window->cboNewValue->setCurrentIndex(0);
    emit window->cboNewValue->activated(0);
    EXPECT_EQ(window->State().Value(1), 80) << "a pick with no parameter selected stores nothing";
}

TEST_F(ParametersWindowTest, ShowingABitParameterNeverChangesItsByte)
{
    auto window = Open();
    window->lstParams->setCurrentRow(8);
    EXPECT_TRUE(window->chkBit[0]->isChecked());
    EXPECT_EQ(window->chkBit[0]->text(), QStringLiteral("XON/XOFF"));
    EXPECT_EQ(window->chkBit[1]->text(), QStringLiteral("ACK/NAK"));
    EXPECT_EQ(window->chkBit[2]->text(), QStringLiteral("Computer"));
    EXPECT_FALSE(window->chkBit[3]->isVisibleTo(window.get()));
    EXPECT_EQ(window->State().Value(9), 3);
    QTest::mouseClick(window->chkBit[2], Qt::LeftButton);
    EXPECT_EQ(window->State().Value(9), 7);
    EXPECT_EQ(window->chkBit[2]->text(), QStringLiteral("Presenter Wait"));
    EXPECT_EQ(window->txtNewValue->text(), QStringLiteral("7"));

    Type(*window, 1, QStringLiteral("255"));
    EXPECT_EQ(window->State().Value(2), 248);
    EXPECT_FALSE(window->chkBit[0]->isVisibleTo(window.get()));
    EXPECT_TRUE(window->chkBit[7]->isChecked());
    QTest::mouseClick(window->chkBit[6], Qt::LeftButton);
    EXPECT_EQ(window->State().Value(2), 184);
}

TEST_F(ParametersWindowTest, ARefusedValueGivesItsMessageAndKeepsTheByte)
{
    auto window = Open();
    Type(*window, 9, QStringLiteral("24"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Invalid value. Values range from 25 to 160."));
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(window->State().Value(10), 128);
    Type(*window, 6, QStringLiteral("7"));
    EXPECT_EQ(asked.last().text, QStringLiteral("The Data Bits parameter must be set to 8."));
    EXPECT_EQ(window->txtNewValue->text(), QStringLiteral("8"));
    Type(*window, 11, QStringLiteral("9"));
    EXPECT_EQ(window->State().Value(12), 9);
    QTest::mouseClick(window->cmdSetOneDefault, Qt::LeftButton);
    EXPECT_EQ(window->State().Value(12), 5);
    EXPECT_EQ(window->txtNewValue->text(), QStringLiteral("5"));
}

TEST_F(ParametersWindowTest, SettingsFilesRoundTripAndRefuseAnotherPrinter)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiosk.6800param"));
    auto window = Open();
    Type(*window, 11, QStringLiteral("9"));
    files.Choose(path);
    window->fileIndex[1]->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Parameter Settings - K6800 - kiosk.6800param"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes, FixedParameterFiles::SettingsFile(QStringLiteral("K6800"), window->State().bytCurrentValues(),
                                                       window->State().intNewValues()));

    QTest::mouseClick(window->cmdSetAllDefault, Qt::LeftButton);
    EXPECT_EQ(window->State().Value(12), 5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Parameter Settings - K6800"));
    files.Choose(path);
    window->fileIndex[0]->trigger();
    EXPECT_EQ(window->State().Value(12), 9);
    EXPECT_EQ(FixedParameterFiles::SettingsFile(QStringLiteral("K6800"), window->State().bytCurrentValues(),
                                                window->State().intNewValues()),
              bytes);

    auto other = std::make_unique<frmParameters>(*connection, Family(4), QStringLiteral("k6800"), nullptr);
    files.Choose(path);
    other->fileIndex[0]->trigger();
    EXPECT_EQ(asked.last().text, QStringLiteral("Not a valid k6800 parameter file."));
    EXPECT_EQ(other->State().Value(12), 5);
}

TEST_F(ParametersWindowTest, ExportBatchSaysItNeedsWindowsAndWritesBothFiles)
{
    QTemporaryDir folder;
    const QString batch = folder.filePath(QStringLiteral("send.bat"));
    // As the port list stores a described port.
    connection->CommSettings->TransmitPort = QStringLiteral("COM1: (/dev/ttyS0)");
    auto window = Open();
    files.Choose(batch);
    QTest::mouseClick(window->cmdExportAsFile, Qt::LeftButton);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked[0].text.endsWith(ParameterBatchExport::kFormsNotice));
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Windows computer only")));
    QFile written(batch);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("copy /B data.dat COM1:"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("data.dat"))));
}

TEST_F(ParametersWindowTest, UploadAndInsertCarryTheListedBytes)
{
    EnquiryPrinter printer({});
    UsePort(printer.Port(), true);
    auto window = Open();
    QTest::mouseClick(window->cmdUploadAll, Qt::LeftButton);
    const QByteArray block = FixedParameterFiles::ParameterBlock(FixedParameterState().bytCurrentValues(), 41, false);
    ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= block.size(); }));
    EXPECT_EQ(printer.Received(), block);
    EXPECT_EQ(asked.last().text, QStringLiteral("Please wait for the presenter motor to spin, then click OK."));

    QTest::mouseClick(window->cmdInsert, Qt::LeftButton);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_TRUE(inserted[0].startsWith(QStringLiteral("<ESC>&<2><80><0>")));
    EXPECT_EQ(asked.last().text, QStringLiteral("The K6800 automatically writes parameter settings to the flash PROM. "
                                                "No insertion of a Store Values to Flash PROM command is necessary."));
}

TEST_F(ParametersWindowTest, AShortRetrieveReplyChangesNothingAndSaysSo)
{
    EnquiryPrinter printer({{FixedParameterFiles::kEnquiry, QByteArray(40, '\x11')}});
    UsePort(printer.Port(), true);
    auto window = Open();
    QTest::mouseClick(window->cmdRetrieveAll, Qt::LeftButton);
    EXPECT_EQ(asked.last().text,
              QStringLiteral("The printer did not send all 41 parameter values; nothing was changed."));
    EXPECT_EQ(window->State().Value(1), 80);
    EXPECT_EQ(window->lblCurrentValue->text(), QStringLiteral("80"));
}

TEST_F(ParametersWindowTest, AnotherFamilyHasNoListAndNoOperations)
{
    auto window = Open(5);
    EXPECT_FALSE(window->lstParams->isVisible());
    EXPECT_FALSE(window->cmdUploadAll->isEnabled());
    EXPECT_FALSE(window->fileIndex[1]->isEnabled());
}
