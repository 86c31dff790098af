#include "editor/frmEdit.h"
#include "editor/clsUndo.h"

#include "EditorAreaFixture.h"
#include "LongLines.h"
#include "accessory/AccessoryWindow.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/clsSettings.h"
#include "documents/EditCollectionForm.h"
#include "documents/SaveLoadTypes.h"
#include "documents/clsQVFSaveLoad.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/DisplayLines.h"
#include "editor/EditScriptForm.h"
#include "editor/cMDITabs.h"
#include "editor/colEdit.h"
#include "editor/frmMessageBox.h"
#include "editor/frmResources.h"
#include "platform/CodePage1252.h"
#include "support/CoreFixture.h"
#include "support/Raises.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The main window's save button: saves the active editor window, or fails as a
// cancelled save dialog does.
class SavingMainWindow : public QuietMainWindow {
public:
    void tbrToolbar_ButtonClick(const QString& key) override
    {
        clicked.append(key);
        if (saves && window)
            window->FileSaved();
    }

    frmEdit* window = nullptr;
    bool saves = false;
    QStringList clicked;
};

// A utility-bar button, named "Button" in captions.
class ButtonAccessory final : public clsREOObject {
public:
    void DELETE() override {}
    void BeforeMirgrate() override {}
    void AfterMirgrate() override {}
    void Create() override {}
    UtilityBar* ControlObject() const override { return nullptr; }
    void SetControlObject(UtilityBar*) override {}
    bool UsesIcons() const override { return true; }
    QString GetVerb(int32_t index) const override
    {
        return index == VerbTitleNoun ? QStringLiteral("Button") : QString();
    }
};

// Accessory script windows whose files cannot be opened again; every attempt is recorded.
class ReloadRecorder final : public AccessoryWindows {
public:
    AccessoryWindow* NewWindow() override { return nullptr; }
    int32_t OpenDirect(const QString& fileName, AccessoryWindow*&, QString&) override
    {
        reloads << fileName;
        return 5;
    }
    int32_t SaveCollection(AccessoryWindow&) override { return 1; }
    void TakeBack(AccessoryWindow& window) override { takenBack << &window; }
    QStringList reloads;
    QList<AccessoryWindow*> takenBack;
};

// Editor windows in a document area with the tab strip above it, made through
// the program's collection of windows.
class frmEditTest : public EditorAreaFixture<SavingMainWindow> {
protected:
    void SetUp() override
    {
        EditorAreaFixture::SetUp();
        // The tab strip's close button closes the window, which asks its question.
        QObject::connect(tabs, &cMDITabs::CloseWindow, tabs, [](QMdiSubWindow* window) { window->close(); });
    }

    frmEdit* NewWindow()
    {
        auto* window = static_cast<frmEdit*>(Windows().CreateNewVisableEditForm(true)->EditForm());
        QCoreApplication::processEvents();
        mainWindow.window = window;
        return window;
    }
    QStringList TabCaptions() const
    {
        QStringList captions;
        for (int i = 1; i <= tabs->Strip().TabCount(); ++i)
            captions << reinterpret_cast<QMdiSubWindow*>(tabs->Strip().TabWindow(i))->windowTitle();
        return captions;
    }
    // Closes the window as its close box does; true when it closed.
    static bool CloseByUser(frmEdit* window)
    {
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return frame.isNull();
    }
    QPoint TabCentre(int position) const
    {
        const QRect r = tabs->Strip().TabRect(position);
        return QPoint(r.center().x() - tabs->Strip().ScrollOffset(), r.center().y());
    }
};

TEST_F(frmEditTest, NewWindowsAreNumberedAndNumbersAreNotReused)
{
    frmEdit* first = NewWindow();
    frmEdit* second = NewWindow();
    NewWindow();
    EXPECT_EQ(TabCaptions(), QStringList({"Data Window 1", "Data Window 2", "Data Window 3"}));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Data Window 1"));
    EXPECT_EQ(area->subWindowList().size(), 3);

    EXPECT_TRUE(CloseByUser(second));
    EXPECT_TRUE(asked.isEmpty()) << "an unchanged window closes without a question";
    EXPECT_EQ(Windows().Count(), 2);
    NewWindow();
    EXPECT_EQ(TabCaptions(), QStringList({"Data Window 1", "Data Window 3", "Data Window 4"}));
    EXPECT_EQ(area->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Data Window 4"));
}

TEST_F(frmEditTest, TypingChangesTheTitleAndTheUntouchedState)
{
    frmEdit* window = NewWindow();
    QSignalSpy changes(window, &frmEdit::PropertyChanged);
    EXPECT_TRUE(window->IsVirgin());
    EXPECT_FALSE(window->Changed());

    QTest::keyClick(window->txtEdit, Qt::Key_A);
    EXPECT_TRUE(window->Changed());
    EXPECT_FALSE(window->IsVirgin());
    EXPECT_EQ(TabCaptions(), QStringList({"* Data Window 1"}));
    QList<int32_t> kinds;
    for (const QList<QVariant>& change : changes)
        kinds << change.at(0).toInt();
    EXPECT_TRUE(kinds.contains(frmEdit::TextChanged));
    EXPECT_TRUE(kinds.contains(frmEdit::SelectionChanged));

    window->SetFilename(QStringLiteral("/home/u/scripts/Receipt.qvc"));
    window->FileSaved();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Receipt.qvc"));
    EXPECT_EQ(window->FileNamePart(), QStringLiteral("Receipt"));

    frmEdit* withResource = NewWindow();
    QString collectionKey, personalKey;
    withResource->StoredFilesByt->CreateStoredFile(collectionKey, personalKey);
    withResource->StoredFilesByt->FileComplete();
    EXPECT_EQ(withResource->StoredFilesByt->CollectionKey(), withResource->GUID())
        << "the resources live under the window's key";
    EXPECT_TRUE(withResource->Changed());
    EXPECT_FALSE(withResource->IsVirgin());
}

TEST_F(frmEditTest, UndoingBackToTheSavedTextLeavesNothingToSave)
{
    frmEdit* window = NewWindow();
    QTest::keyClicks(window->txtEdit, QStringLiteral("ab"));
    window->SetFilename(QStringLiteral("/home/u/scripts/Receipt.qvc"));
    window->FileSaved();
    QTest::keyClick(window->txtEdit, Qt::Key_C);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("* Receipt.qvc"));
    window->Undo->Undo();
    EXPECT_EQ(window->Text(), QStringLiteral("ab"));
    EXPECT_FALSE(window->Changed());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Receipt.qvc"));
    window->Undo->Redo();
    EXPECT_TRUE(window->Changed());

    QTest::mouseClick(window->chkLoop, Qt::LeftButton);
    window->Undo->Undo();
    EXPECT_TRUE(window->Changed()) << "the loop setting is still to be saved";
}

TEST_F(frmEditTest, LoopCountControls)
{
    frmEdit* window = NewWindow();
    EXPECT_FALSE(window->txtLoop->isEnabled());
    QTest::mouseClick(window->chkLoop, Qt::LeftButton);
    EXPECT_TRUE(window->txtLoop->isEnabled());
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(window->lblTime->text(), QStringLiteral("time"));

    window->txtLoop->selectAll();
    QTest::keyClicks(window->txtLoop, QStringLiteral("12"));
    EXPECT_EQ(window->lblTime->text(), QStringLiteral("times"));
    window->txtLoop->setText(QStringLiteral("1.0"));
    EXPECT_EQ(window->lblTime->text(), QStringLiteral("time"));

    QTest::mouseClick(window->chkLoop, Qt::LeftButton);
    EXPECT_FALSE(window->txtLoop->isEnabled());
    EXPECT_FALSE(window->lblTime->isEnabled());
}

TEST_F(frmEditTest, CloseQuestionAnswers)
{
    struct Case {
        const char* name;
        int answer;
        bool saves;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel keeps the window", platform::vbCancel, false, false},
        {"No closes without saving", platform::vbNo, false, true},
        {"Yes whose save is cancelled keeps the window", platform::vbYes, false, false},
        {"Yes that saves closes", platform::vbYes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmEdit* window = NewWindow();
        QTest::keyClicks(window->txtEdit, QStringLiteral("<ESC>@"));
        asked.clear();
        mainWindow.clicked.clear();
        mainWindow.saves = c.saves;
        answers = {c.answer};
        const QString name = window->DisplayName();

        EXPECT_EQ(CloseByUser(window), c.closes);

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.at(0).text, QStringLiteral("Do you want to save changes to %1?").arg(name));
        EXPECT_EQ(asked.at(0).title, QStringLiteral("Save Changes"));
        EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(mainWindow.clicked, c.answer == platform::vbYes ? QStringList{"Save"} : QStringList());
        if (!c.closes) {
            EXPECT_EQ(window->Text(), QStringLiteral("<ESC>@"));
            EXPECT_TRUE(window->Changed());
        }
    }
}

TEST_F(frmEditTest, ClosingTheQuestionByItsTitleBarIsCancel)
{
    frmMessageBox::Install();
    frmEdit* window = NewWindow();
    QTest::keyClicks(window->txtEdit, QStringLiteral("unsaved"));
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });

    EXPECT_FALSE(CloseByUser(window));
    EXPECT_EQ(window->Text(), QStringLiteral("unsaved"));
}

TEST_F(frmEditTest, TabStripCloseAsksAndCodeCloseDoesNot)
{
    NewWindow();
    frmEdit* changed = NewWindow();
    QTest::keyClicks(changed->txtEdit, QStringLiteral("x"));
    answers = {platform::vbCancel};
    QTest::mouseClick(tabs, Qt::MiddleButton, {}, TabCentre(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Windows().Count(), 2);

    // The program closing its windows asks nothing here.
    Windows().UnloadAndRemove(Windows().Item(2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Windows().Count(), 1);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(frmEditTest, WhatRunsAndDocumentsReadCountsLineBreaksAsTwo)
{
    frmEdit* window = NewWindow();
    EditCollectionForm& document = window->CollectionForm();
    document.SetTxtEdit(QStringLiteral("first\r\nsecond\r\nthird"));
    window->SetSelection(7, 6);
    const EditScriptForm& run = window->ScriptForm();
    EXPECT_EQ(run.Text(), QStringLiteral("first\r\nsecond\r\nthird"));
    EXPECT_EQ(run.SelStart(), 7);
    EXPECT_EQ(run.SelText(), QStringLiteral("second"));
    EXPECT_EQ(window->txtEdit->textCursor().selectedText(), QStringLiteral("second"));

    for (int16_t value : {0, 1, 2}) {
        document.SetChkLoop(value);
        EXPECT_EQ(document.chkLoop(), value);
        EXPECT_EQ(run.chkLoop(), value == 1);
    }
    for (int16_t value : {-1, 3})
        EXPECT_TRUE(qvtest::Raises([&] { document.SetChkLoop(value); }, 380, QStringLiteral("frmEdit:chkLoop"),
                                   QStringLiteral("Invalid property value")));
    document.SetFilename(QStringLiteral("/tmp/Label.qvc"));
    EXPECT_EQ(document.DisplayName(), QStringLiteral("Label.qvc"));
    EXPECT_EQ(run.StoredFiles(), window->StoredFilesByt);
}

TEST_F(frmEditTest, DisplaySplitsOfALongLineNeverReachWhatIsSavedSentOrCopied)
{
    frmEdit* window = NewWindow();
    const QString opened = QStringLiteral("<ESC>@\r\n") + qvtest::RasterLine(6000) + QStringLiteral("\r\n<FF>");
    window->CollectionForm().SetTxtEdit(opened);
    window->FileSaved();
    QTextBlock split = window->txtEdit->document()->begin();
    while (split.isValid() && !DisplayLines::IsContinuation(split))
        split = split.next();
    ASSERT_TRUE(split.isValid()) << "the long line shows split";

    // Keys at the split edit the text beside it: Backspace takes the character
    // before it, a line break and a letter go in where the caret is.
    QTextCursor caret = window->txtEdit->textCursor();
    caret.setPosition(split.position());
    window->txtEdit->setTextCursor(caret);
    const int32_t at = window->SelStart();
    QTest::keyClick(window->txtEdit, Qt::Key_Backspace);
    QTest::keyClick(window->txtEdit, Qt::Key_Return);
    QTest::keyClick(window->txtEdit, Qt::Key_X);
    QString edited = opened;
    edited.remove(at - 1, 1).insert(at - 1, QStringLiteral("\r\nx"));

    EXPECT_EQ(window->Text(), edited);
    EXPECT_EQ(window->ScriptForm().Text(), edited) << "what a run sends";
    QTemporaryDir folder;
    window->SetFilename(folder.filePath(QStringLiteral("Raster.qvf")));
    clsQVFSaveLoad format;
    ASSERT_EQ(format.SaveFile(window->DocumentForm()), SaveLoadDone);
    QFile saved(window->Filename());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("0 1\r\n") + platform::ToCp1252(edited));
    window->txtEdit->selectAll();
    window->txtEdit->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString(edited).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Pasted over itself, the text shows split as when it was opened.
    window->txtEdit->paste();
    EXPECT_EQ(window->Text(), edited);
    for (QTextBlock block = window->txtEdit->document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length() - 1, DisplayLines::kLimit) << block.blockNumber();

    for (int step = 0; step < 10 && window->Text() != opened; ++step)
        window->Undo->Undo();
    EXPECT_EQ(window->Text(), opened);
}

TEST_F(frmEditTest, SettingsChooseFontPlacementAndTabStrip)
{
    auto settings = std::make_shared<clsSettings>();
    Globals()->objSettings = settings;
    settings->MaximizeNew = false;
    settings->EditFontName = QStringLiteral("No Such Face For Scripts");
    settings->EditFontBold = true;
    frmEdit* window = NewWindow();
    const QMdiSubWindow* frame = area->activeSubWindow();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_TRUE(QFontInfo(window->txtEdit->font()).fixedPitch()) << "a missing face gives way to a fixed-pitch one";
    EXPECT_TRUE(window->txtEdit->font().bold());

    struct Case {
        bool useTabs;
        bool maximizedTabsOnly;
        bool maximized;
        bool shown;
    };
    const Case cases[] = {
        {true, false, false, true},  {true, true, false, false},   {true, true, true, true},
        {false, false, true, false}, {false, false, false, false},
    };
    for (const Case& c : cases) {
        settings->UseTabs = c.useTabs;
        settings->MaximizedTabsOnly = c.maximizedTabsOnly;
        c.maximized ? area->activeSubWindow()->showMaximized() : area->activeSubWindow()->showNormal();
        window->ConfigureTabs();
        EXPECT_EQ(tabs->ShowTabs(), c.shown) << c.useTabs << c.maximizedTabsOnly << c.maximized;
    }
}

TEST_F(frmEditTest, AccessoryScriptCaptionAndReloadOnClose)
{
    QTemporaryDir folder;
    ReloadRecorder recorder;
    clsREOManager manager(recorder);
    manager.Register(QStringLiteral("Primary Utilibar"), folder.filePath(QStringLiteral("Utilibar")),
                     clsREOFactory(clsREOFactory::UtilibarButton), nullptr);
    const auto accessory = std::make_shared<ButtonAccessory>();
    accessory->SetManager(&manager);
    accessory->SetGroupKey(QStringLiteral("Primary Utilibar"));
    frmEdit* window = NewWindow();
    window->SetFilename(QStringLiteral("/home/u/Utilibar/Cut.qvc"));
    window->SetREO_Object(accessory);
    EXPECT_TRUE(window->IsREOObject());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cut.qvc (Button Script)"));
    QTest::keyClicks(window->txtEdit, QStringLiteral("<GS>V<0>"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("* Cut.qvc (Button Script)"));

    answers = {platform::vbCancel, platform::vbYes};
    EXPECT_FALSE(CloseByUser(window));
    EXPECT_TRUE(recorder.reloads.isEmpty()) << "Cancel ends the question there";
    EXPECT_FALSE(CloseByUser(window));
    EXPECT_EQ(recorder.reloads, QStringList{"/home/u/Utilibar/Cut.qvc"})
        << "a failed save still puts the live accessory back to its file";

    Windows().UnloadAndRemove(Windows().Item(1));
    EXPECT_EQ(recorder.reloads.size(), 1) << "the program closing its windows reloads nothing";
    EXPECT_EQ(recorder.takenBack, QList<AccessoryWindow*>{window}) << "the accessory keeps its window";
}

TEST_F(frmEditTest, ClosingTheResourceListReadsAnAccessorysPragmaDataAgain)
{
    QList<bool> refreshes;
    frmEdit::SetPragmaReader([&](frmEdit&, bool bolForced) { refreshes << bolForced; });
    frmEdit* window = NewWindow();
    window->SetREO_Object(std::make_shared<ButtonAccessory>());
    refreshes.clear();
    {
        frmResources resources(*window);
        resources.show();
        QTest::mouseClick(resources.cmdClose, Qt::LeftButton);
    }
    frmEdit::SetPragmaReader({});
    EXPECT_EQ(refreshes, QList<bool>{true}) << "its icon may be a resource that changed";
}

} // namespace
