// The upload window's Info, Insert and housekeeping commands on the offscreen
// platform: the report window of a fixture file, the script text put in at
// the editor's caret, and the erase command a printer on a pseudo-terminal gets.

#include "maintenance/upload/frmUploadFile.h"

#include "UploadPrinterFixture.h"
#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"
#include "maintenance/upload/UploadFileReport.h"
#include "maintenance/upload/frmFileInformation.h"
#include "printer/clsPrinter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
constexpr int32_t kFirmwareFontsLogotypes = 0x01 | 0x02 | 0x04;
} // namespace

class frmUploadFileInfoTest : public UploadPrinterFixture {
protected:
    void SetUp() override
    {
        UploadPrinterFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        auto profile = std::make_shared<clsPrinter>();
        profile->setPrinterName(QStringLiteral("K6800"));
        profile->setPrinterGUID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        profile->setLegacyInterfaceFlags(kFirmwareFontsLogotypes);
        profile->setLegacyInterfaceEnum(4);
        Globals()->objPrinters = {profile};
        Globals()->objCurrentPrinter = profile;
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        Globals()->objSettings->PrinterType = profile->PrinterGUID();
    }

    // The window showing the kind's list with the one file, selected.
    std::unique_ptr<frmUploadFile> OpenWith(const QString& kind, const QString& description, const QByteArray& bytes)
    {
        path = folder.filePath(QStringLiteral("fw.hex"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        auto window = std::make_unique<frmUploadFile>(UploadWindowHost{*connection});
        window->show();
        window->cboFileType->setCurrentIndex(window->cboFileType->findText(kind));
        emit window->cboFileType->activated(window->cboFileType->currentIndex());
        QString shownKind = kind;
        window->AddFileToSettings(path, description, window->GetXMLName(shownKind), true);
        window->ReloadFilesFromXML();
        EXPECT_EQ(window->lstFiles->topLevelItemCount(), 1);
        window->lstFiles->topLevelItem(0)->setSelected(true);
        return window;
    }

    QTemporaryDir folder;
    QString path;
};

TEST_F(frmUploadFileInfoTest, InfoShowsTheReportOfTheSelectedFile)
{
    auto window = OpenWith(QStringLiteral("Firmware"), QStringLiteral("Main firmware"),
                           QByteArray("tagFILETYPE=APP;tagFWVERSION=2.41;tagMODEL=MRX-80;Date: Jan 02 2026\0", 68));
    QString shown;
    QString title;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* information = qobject_cast<frmFileInformation*>(top); information && information->isVisible()) {
                shown = information->txtInfo->toPlainText();
                title = information->windowTitle();
                QTest::mouseClick(information->cmdClose, Qt::LeftButton);
            }
    });
    QTest::mouseClick(window->cmdInformation, Qt::LeftButton);
    QString failure;
    const std::optional<QString> report =
        UploadFileReport::Build(path, QStringLiteral("Main firmware"), QStringLiteral("Firmware"), failure);
    ASSERT_TRUE(report);
    EXPECT_EQ(shown, QString(*report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\nTarget Model:MRX-80\n")));
    EXPECT_EQ(title, QStringLiteral("File Information"));

    window->lstFiles->clearSelection();
    QTest::mouseClick(window->cmdInformation, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("You must select a file get information on."));
}

TEST_F(frmUploadFileInfoTest, InsertPutsTheExactTextAtTheCaretOfTheActiveScript)
{
    auto window = OpenWith(QStringLiteral("Logotype"), QStringLiteral("Logo"), "logo bytes");
    const auto byCaption = [&](const QString& caption) {
        for (QAction* item : window->mnuInsert)
            if (item->text() == caption)
                return item;
        return static_cast<QAction*>(nullptr);
    };
    QAction* asFile = byCaption(QStringLiteral("Insert as <FILE> Reference"));
    QAction* asResource = byCaption(QStringLiteral("Insert as Resource"));
    ASSERT_TRUE(asFile && asResource);

    asFile->trigger();
    ASSERT_EQ(asked.size(), 1) << "no editor is active";
    EXPECT_EQ(asked[0].text,
              QStringLiteral("You must have an edit form active in the main window in order to insert."));

    frmEdit editor;
    editor.SetText(QStringLiteral("AB"));
    QTextCursor caret = editor.txtEdit->textCursor();
    caret.setPosition(1);
    editor.txtEdit->setTextCursor(caret);
    window->ActiveEditor = [&] { return &editor; };
    asFile->trigger();
    const QString reference = QStringLiteral("<FILE \"") + path + QStringLiteral("\">");
    EXPECT_EQ(editor.Text(), QStringLiteral("A") + reference + QStringLiteral("B"));

    asResource->trigger();
    EXPECT_EQ(editor.Text(), QStringLiteral("A") + reference + QStringLiteral("<RESOURCE \"fw.hex\">B"));
    EXPECT_EQ(editor.StoredFilesByt->TotalCount(), 1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text, QStringLiteral("The resource \"fw.hex\" was added to the collection."));
}

TEST_F(frmUploadFileInfoTest, TheEraseButtonSendsTheKindsCommand)
{
    StartPrinter();
    auto window = OpenWith(QStringLiteral("Font"), QStringLiteral("Font"), "font");
    QTest::mouseClick(window->btnErase, Qt::LeftButton);
    EXPECT_EQ(ReceivedAtLeast(3), QByteArray("\x1B&C"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Please wait for the presenter to spin, then click OK."));
}
