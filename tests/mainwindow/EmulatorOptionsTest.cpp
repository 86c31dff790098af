// The Emulator page of the program's Options window works on the program's own
// emulator window: its printouts, its progress pane, its highlight and its emulator.

#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "emulator/FrmEmu.h"
#include "emulator/PrintoutPicture.h"
#include "emulator/clsEmulatorSettings.h"
#include "options/OptionsEmulatorPage.h"
#include "options/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {

bool Holds(const QImage& picture, QRgb colour)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour)
                return true;
    return false;
}

class EmulatorOptionsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window = Start();
        ASSERT_NE(window, nullptr);
        window->clsIO->CommSettings->TransmitPort = clsCommuncation::kEmulationMode;
        window->clsIO->ChangePortName(clsCommuncation::kEmulationMode);
        emulator = window->EmulatorWindow();
        frmOptions* options = window->OptionsWindow();
        options->ActivationFill();
        page = options->emulatorPage;
    }
    void TearDown() override
    {
        Close(window);
        MainWindowTest::TearDown();
    }

    // Delivers the bytes and waits until the window shows what they changed.
    void Feed(const QByteArray& bytes)
    {
        emulator->ReceieveByteData(bytes, int32_t(bytes.size()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return emulator->UpToDate(); }, 2000));
    }

    frmMain* window = nullptr;
    FrmEmu* emulator = nullptr;
    OptionsEmulatorPage* page = nullptr;
};

TEST_F(EmulatorOptionsTest, ChangesReachTheEmulatorWindowAndItsEmulator)
{
    for (int printout = 1; printout <= 3; ++printout)
        Feed("Page " + QByteArray::number(printout) + "\n\x1E");
    ASSERT_EQ(emulator->lngPrintCount(), 3);
    page->txtRetainCount->setText(QStringLiteral("1"));
    platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbYes); });
    emit page->txtRetainCount->editingFinished();
    EXPECT_EQ(emulator->lngPrintCount(), 1);

    emit page->cmbSenseWidth->activated(0);
    EXPECT_EQ(emulator->objEmulator->SensedWidth(), 54);

    page->chkShowProgress->setChecked(false);
    EXPECT_FALSE(emulator->bolShowProgress);
    EXPECT_FALSE(emulator->objEmulator->SendProgress());
}

TEST_F(EmulatorOptionsTest, ANewHighlightColourRedrawsTheSelectedCommandsArea)
{
    Globals()->objEMUsettings->AlphaLevel = 255;
    Globals()->objEMUsettings->Color = 0x00FF00;
    Feed("Area\n\x1E");
    const QAbstractItemModel& rows = *emulator->lstCommands->model();
    QModelIndex drawn;
    for (int row = 0; row < rows.rowCount() && !drawn.isValid(); ++row)
        if (rows.index(row, 3).data().toString().contains(QStringLiteral("converted to text")))
            drawn = rows.index(row, 0);
    ASSERT_TRUE(drawn.isValid());
    emulator->lstCommands->setCurrentIndex(drawn);
    emit emulator->lstCommands->clicked(drawn);
    ASSERT_TRUE(Holds(emulator->Viewer->Drawn(), qRgb(0, 255, 0)));

    page->ChooseColor = [](QWidget*, int32_t) { return std::optional<int32_t>(0x0000FF); };
    QTest::mouseClick(page->picColor, Qt::LeftButton);
    const QImage redrawn = emulator->Viewer->Drawn();
    EXPECT_TRUE(Holds(redrawn, qRgb(255, 0, 0)));
    EXPECT_FALSE(Holds(redrawn, qRgb(0, 255, 0)));
}

} // namespace
