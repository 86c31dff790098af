#include "FakeAccessory.h"

#include "accessory/ButtonOrder.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOPortAliasObject.h"
#include "accessory/clsREOUtilibarObject.h"
#include "core/RaisedError.h"
#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kButtons = QStringLiteral("Primary Utilibar");
const QString kAliases = QStringLiteral("Port Aliases");

class AccessoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        m_previous = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
        buttonFolder = root.filePath(QStringLiteral("config/Utilibar"));
        aliasFolder = root.filePath(QStringLiteral("config/Port Aliases"));
        manager.Register(kButtons, buttonFolder, clsREOFactory(clsREOFactory::UtilibarButton), &bar);
        manager.Register(kAliases, aliasFolder, clsREOFactory(clsREOFactory::PortAlias), nullptr);
    }
    void TearDown() override { platform::SetMessageBoxHandler(m_previous); }

    static void Write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Polls until nothing more changes (a bounded number of times).
    void Settle()
    {
        for (int i = 0; i < 100; ++i)
            manager.ProcessEvents();
    }
    // A button script written into the folder and loaded with it.
    FakeAccessoryWindow* LoadedButton(const QString& path, const QByteArray& text)
    {
        Write(path, text);
        EXPECT_EQ(manager.LoadFolder(kButtons), 0);
        return WindowOf(path);
    }
    FakeAccessoryWindow* WindowOf(const QString& path)
    {
        for (const auto& window : windows.windows)
            if (window->filename == path && !window->unloaded)
                return window.get();
        return nullptr;
    }

    QTemporaryDir root;
    QString buttonFolder;
    QString aliasFolder;
    FakeAccessoryWindows windows;
    FakeUtilityBar bar;
    clsREOManager manager{windows};
    QList<int> answers;
    QList<platform::MessageRequest> asked;

private:
    platform::MessageBoxHandler m_previous;
};

} // namespace

TEST_F(AccessoryManagerTest, RegisteringMakesTheFoldersAndRefusesASecondKey)
{
    EXPECT_TRUE(QFileInfo(buttonFolder).isDir());
    EXPECT_TRUE(QFileInfo(aliasFolder).isDir());
    try {
        manager.Register(kButtons, buttonFolder, clsREOFactory(clsREOFactory::UtilibarButton), &bar);
        FAIL() << "a key registered twice";
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.Number(), 457);
    }
    EXPECT_EQ(manager.LoadFolder(kButtons), 0) << "an empty folder loads silently";
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_THROW(static_cast<void>(manager.ObjectCount(QStringLiteral("Other"))), RaisedError);
}

TEST_F(AccessoryManagerTest, AFolderLoadsAsButtonsInOrderWithTheirCaptions)
{
    Write(buttonFolder + QStringLiteral("/feed.qvc"), "<PRAGMA NAME>Feed<ENDPRAGMA><PRAGMA ORDER><2><ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/Cut Paper.qvc"), "<PRAGMA ORDER><1><ENDPRAGMA><1B>i");
    Write(buttonFolder + QStringLiteral("/logo.qvc"), "<PRAGMA ICON>BM..<ENDPRAGMA><PRAGMA ORDER><3><ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/broken.qvc"), "BAD");
    Write(buttonFolder + QStringLiteral("/notes.txt"), "<PRAGMA NAME>Not a script<ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    EXPECT_EQ(manager.ObjectCount(kButtons), 3);
    EXPECT_EQ(bar.Captions(), (QStringList{QStringLiteral("Cut Paper"), QStringLiteral("Feed"), QString()}))
        << "a script without a name shows its file name; one with only an icon shows none";
    EXPECT_EQ(bar.buttons[2].picture.toByteArray(), "BM..");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Quorvel Utilibar Button Creation Error"));
    EXPECT_EQ(asked[0].text, QStringLiteral("A utilibar button could not be created from the file broken.qvc because "
                                            "the following error occurred: No file reader in this application "
                                            "knew how to decode this file. This file will be skipped."));

    const QString feed = buttonFolder + QStringLiteral("/feed.qvc");
    EXPECT_EQ(manager.LoadFile(kButtons, feed, nullptr), WindowOf(feed)) << "a loaded file is not loaded twice";
    EXPECT_EQ(windows.LoadedCount(), 3);

    const QString more = buttonFolder + QStringLiteral("/more.qvc");
    Write(more, "<PRAGMA NAME>More<ENDPRAGMA>");
    AccessoryWindow* loaded = manager.LoadFile(kButtons, more, nullptr);
    ASSERT_NE(loaded, nullptr) << "a new load gives its window";
    EXPECT_EQ(loaded, WindowOf(more));
    EXPECT_EQ(loaded->REO_Object()->Manager(), &manager);
    EXPECT_EQ(manager.LoadFile(kButtons, buttonFolder + QStringLiteral("/broken.qvc"), nullptr), nullptr);
}

TEST_F(AccessoryManagerTest, AnOrderWrittenAsPlainTextCountsAsTheNumberItMeans)
{
    Write(buttonFolder + QStringLiteral("/b.qvc"), "<PRAGMA NAME>B<ENDPRAGMA><pragma order> 12 <endpragma>");
    Write(buttonFolder + QStringLiteral("/a.qvc"), "<PRAGMA NAME>A<ENDPRAGMA><PRAGMA ORDER><13><ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/c.qvc"), "<PRAGMA NAME>C<ENDPRAGMA><PRAGMA ORDER><11><ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    const QStringList expected{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_EQ(bar.Captions(), expected);
    QStringList names;
    for (const auto& object : manager.OrderedList(kButtons)) {
        names << object->PragmaData()->GetPragmaDataLogical(clsPragmaData::Name, true).toString();
        if (names.last() == QStringLiteral("B")) {
            EXPECT_EQ(object->Order(), 12);
        }
    }
    EXPECT_EQ(names, expected);
}

TEST_F(AccessoryManagerTest, StartingUpLoadsTheSubfoldersAsTheWatchDoes)
{
    ASSERT_TRUE(QDir().mkpath(buttonFolder + QStringLiteral("/more/deeper")));
    Write(buttonFolder + QStringLiteral("/more/deeper/inner.qvc"), "<PRAGMA NAME>Inner<ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/more/notes.txt"), "<PRAGMA NAME>No script<ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/outer.qvc"), "<PRAGMA NAME>Outer<ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    EXPECT_EQ(bar.Captions(), (QStringList{QStringLiteral("Inner"), QStringLiteral("Outer")}));
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 2) << "the watch finds both loaded already";
}

TEST_F(AccessoryManagerTest, FolderChangesWaitWhileAScriptRuns)
{
    bool running = true;
    manager.SetScriptRunning([&] { return running; });
    Write(buttonFolder + QStringLiteral("/feed.qvc"), "<PRAGMA NAME>Feed<ENDPRAGMA>");
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 0);
    running = false;
    Settle();
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Feed")}) << "the change was kept for the next poll";
}

TEST_F(AccessoryManagerTest, ButtonsFollowTheirFilesWhileTheProgramRuns)
{
    const QString feed = buttonFolder + QStringLiteral("/feed.qvc");
    // Written elsewhere and copied in, as a user does.
    Write(root.filePath(QStringLiteral("feed.qvc")), "<PRAGMA NAME>Feed<ENDPRAGMA>");
    ASSERT_TRUE(QFile::copy(root.filePath(QStringLiteral("feed.qvc")), feed));
    Settle();
    ASSERT_EQ(bar.Captions(), QStringList{QStringLiteral("Feed")});
    EXPECT_TRUE(asked.isEmpty()) << "the copy's temporary file is no script";

    const QString renamed = buttonFolder + QStringLiteral("/paper feed.qvc");
    ASSERT_TRUE(QFile::rename(feed, renamed));
    Settle();
    ASSERT_NE(WindowOf(renamed), nullptr);
    EXPECT_EQ(manager.ObjectCount(kButtons), 1);
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Feed")});

    ASSERT_TRUE(QFile::remove(renamed));
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 0);
    EXPECT_TRUE(bar.buttons.isEmpty());
    EXPECT_EQ(windows.LoadedCount(), 0) << "the script's window is closed";
}

TEST_F(AccessoryManagerTest, AFileWrittenAgainOutsideTheProgramIsLoadedAgain)
{
    const QString path = buttonFolder + QStringLiteral("/feed.qvc");
    Write(path, "<PRAGMA NAME>Feed<ENDPRAGMA>");
    Settle();
    ASSERT_EQ(bar.Captions(), QStringList{QStringLiteral("Feed")});
    FakeAccessoryWindow* first = WindowOf(path);
    ASSERT_NE(first, nullptr);

    Write(path, "<PRAGMA NAME>Paper feed<ENDPRAGMA>");
    Settle();
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Paper feed")});
    EXPECT_TRUE(first->unloaded) << "the script continues in a window loaded from the file";
    FakeAccessoryWindow* second = WindowOf(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bar.buttons[0].key, second->GUID());
    EXPECT_EQ(manager.ObjectCount(kButtons), 1);

    second->visible = true;
    Write(path, "<PRAGMA NAME>Other<ENDPRAGMA>");
    Settle();
    EXPECT_EQ(WindowOf(path), second) << "a script the user has open stays as the user has it";
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Paper feed")});

    const QString fixed = buttonFolder + QStringLiteral("/fixed.qvc");
    Write(fixed, "BAD");
    Settle();
    Write(fixed, "<PRAGMA NAME>Fixed<ENDPRAGMA>");
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 2) << "a file that could not be loaded is tried again when written";
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(AccessoryManagerTest, ScriptsInSubfoldersComeAndGoAndAVanishingFolderLeavesNothing)
{
    ASSERT_TRUE(QDir().mkpath(buttonFolder + QStringLiteral("/more")));
    Settle();
    const QString inner = buttonFolder + QStringLiteral("/more/inner.qvc");
    Write(inner, "<PRAGMA NAME>Inner<ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/outer.qvc"), "<PRAGMA NAME>Outer<ENDPRAGMA>");
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 2);
    ASSERT_TRUE(QFile::remove(inner));
    Settle();
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Outer")}) << "a removal in a subfolder is matched too";

    ASSERT_TRUE(QDir(buttonFolder).removeRecursively());
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 0);
    EXPECT_TRUE(bar.buttons.isEmpty());
    EXPECT_EQ(manager.LoadFolder(kButtons), 0) << "a folder that is gone loads nothing, silently";
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(AccessoryManagerTest, ThousandsOfFilesLoadAFewHundredAtATime)
{
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        Write(buttonFolder + QStringLiteral("/b%1.qvc").arg(i), "x");
    manager.ProcessEvents();
    const int32_t afterOnePoll = manager.ObjectCount(kButtons);
    EXPECT_GT(afterOnePoll, 0);
    EXPECT_LE(afterOnePoll, clsFolderWatcher::MaxReportsPerWatch) << "one poll handles a bounded share";
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), kFiles);
    EXPECT_EQ(bar.ButtonCount(), kFiles);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(AccessoryManagerTest, AnUnreadableFileIsSkippedWithItsMessage)
{
    // A link to nothing cannot be read, by any user.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone.qvc")), buttonFolder + QStringLiteral("/locked.qvc")));
    Write(buttonFolder + QStringLiteral("/open.qvc"), "x");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("open")});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(asked[0].text.startsWith(
        QStringLiteral("A utilibar button could not be created from the file locked.qvc because")))
        << asked[0].text.toStdString();
}

TEST_F(AccessoryManagerTest, DeletingByFileNameTouchesOnlyFilesOfLoadedObjects)
{
    const QString stray = buttonFolder + QStringLiteral("/stray.qvc");
    Write(stray, "x");
    EXPECT_EQ(manager.DeleteByFileName(stray), script::ErrInvalidKey);
    EXPECT_TRUE(QFile::exists(stray));
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    EXPECT_EQ(manager.DeleteByFileName(stray), 0);
    EXPECT_FALSE(QFile::exists(stray));
    EXPECT_TRUE(bar.buttons.isEmpty());
    EXPECT_EQ(manager.DeleteByForm(nullptr), script::ErrInvalidConfigurationOption);
}

TEST_F(AccessoryManagerTest, AliasesRunSilentlyWhateverTheirScriptSaysAndSortByOrder)
{
    Write(aliasFolder + QStringLiteral("/b.qvc"), "<PRAGMA NAME>Bench<ENDPRAGMA><PRAGMA ORDER><5><ENDPRAGMA>");
    Write(aliasFolder + QStringLiteral("/a.qvc"),
          "<PRAGMA NAME>Kiosk<ENDPRAGMA><PRAGMA SILENT><0><ENDPRAGMA><PRAGMA ORDER><1><ENDPRAGMA>");
    Write(aliasFolder + QStringLiteral("/c.qvc"), "<PRAGMA NAME>None<ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kAliases), 0);
    QStringList names;
    for (const auto& alias : manager.OrderedList(kAliases)) {
        names << alias->PragmaData()->GetPragmaDataLogical(clsPragmaData::Name, true).toString();
        EXPECT_EQ(alias->PragmaData()->GetPragmaDataLogical(clsPragmaData::Silent, true).toDouble(), 255);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("None"), QStringLiteral("Kiosk"), QStringLiteral("Bench")}));
    EXPECT_TRUE(bar.buttons.isEmpty()) << "aliases have no buttons";
    EXPECT_TRUE(manager.OrderedList(kButtons).isEmpty());
}

TEST_F(AccessoryManagerTest, EqualOrdersComeOutAsTheHeapSortLeavesThem)
{
    // Five scripts of equal Order, loaded as 0 to 4: the heap sort's own order.
    for (int i = 0; i < 5; ++i)
        Write(buttonFolder + QStringLiteral("/%1.qvc").arg(i), "<PRAGMA ORDER><7><ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    QStringList files;
    for (const auto& object : manager.OrderedList(kButtons))
        files << static_cast<FakeAccessoryWindow*>(object->EditForm())->FileNamePart();
    EXPECT_EQ(files, (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("1"),
                                  QStringLiteral("3")}));
}

TEST_F(AccessoryManagerTest, AMovedScriptKeepsItsButtonAndAnotherKindTakesItOver)
{
    Write(buttonFolder + QStringLiteral("/first.qvc"), "<PRAGMA NAME>First<ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/second.qvc"), "<PRAGMA NAME>Second<ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    FakeAccessoryWindow* source = WindowOf(buttonFolder + QStringLiteral("/first.qvc"));
    ASSERT_NE(source, nullptr);
    auto* target = static_cast<FakeAccessoryWindow*>(windows.NewWindow());
    target->filename = source->filename;
    target->text = QStringLiteral("<PRAGMA NAME>First again<ENDPRAGMA>");
    manager.MigrateREOObject(*source, *target, kButtons);
    EXPECT_FALSE(source->REO_Object());
    EXPECT_EQ(bar.Captions(), (QStringList{QStringLiteral("First again"), QStringLiteral("Second")}));
    EXPECT_EQ(bar.buttons[0].key, target->GUID());
    EXPECT_EQ(manager.KeyToForm(kButtons, target->GUID()), target);

    manager.MigrateREOObject(*target, *target, kAliases);
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Second")});
    EXPECT_EQ(manager.ObjectCount(kAliases), 1);
    EXPECT_TRUE(target->PragmaObject().Locked(clsPragmaData::Silent));
}

TEST_F(AccessoryManagerTest, WordFormsStayInTheirRange)
{
    const clsREOUtilibarObject button;
    const clsREOPortAliasObject alias;
    EXPECT_EQ(button.GetVerb(9), QStringLiteral("Utilibar Button"));
    EXPECT_EQ(alias.GetVerb(5), QStringLiteral("port alias"));
    for (const int32_t outside : {-1, 13})
        EXPECT_TRUE(button.GetVerb(outside).isEmpty() && alias.GetVerb(outside).isEmpty()) << outside;
}

TEST_F(AccessoryManagerTest, DeletingAfterAskingNamesWhatIsLost)
{
    const QString path = buttonFolder + QStringLiteral("/feed.qvc");
    FakeAccessoryWindow* window = LoadedButton(path, "<PRAGMA NAME>Feed<ENDPRAGMA>");
    ASSERT_NE(window, nullptr);

    answers = {platform::vbNo};
    EXPECT_EQ(manager.DeleteUsingUI(kButtons, *window), script::ErrCanceled);
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Confirm Utilibar Button Deletion"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Are you sure you want to delete the button named \"Feed\"?  This will "
                                            "also delete the file \"") +
                                 path + QStringLiteral("\" from disk.\r\n\r\nDo you wish to proceed?"));

    window->visible = window->changed = true;
    answers = {platform::vbYes};
    EXPECT_EQ(manager.DeleteUsingUI(kButtons, *window), 0);
    EXPECT_TRUE(window->activated);
    EXPECT_TRUE(asked[1].text.contains(QStringLiteral("will be closed and its contents will be lost.")));
    EXPECT_TRUE(asked[1].text.contains(QStringLiteral("will also be lost.\r\n\r\nDo you wish to proceed?")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(bar.buttons.isEmpty());
}

TEST_F(AccessoryManagerTest, CreatingFromAWindowNamesItsFileAndUndoesACancelledSetup)
{
    int32_t setupAnswer = 0;
    manager.SetManagementDialog([&](clsREOManagerEntry& entry, AccessoryWindow& window) {
        window.SetFilename(entry.strStoragePath() + QStringLiteral("/made.qvc"));
        return 0;
    });
    manager.SetButtonSetup([&](AccessoryWindow&) { return setupAnswer; });
    const QString made = buttonFolder + QStringLiteral("/made.qvc");

    auto* window = static_cast<FakeAccessoryWindow*>(windows.NewWindow());
    window->text = QStringLiteral("<PRAGMA NAME>Made<ENDPRAGMA>");
    AccessoryWindow* input = window;
    EXPECT_EQ(manager.CreateNewEntryUsingUI(kButtons, input, false), 0);
    EXPECT_EQ(input, window);
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Made")});
    Settle();
    EXPECT_EQ(manager.ObjectCount(kButtons), 1) << "the program's own new file is not loaded again";

    // The same window again: the existing button goes back to its file.
    answers = {platform::vbCancel};
    EXPECT_EQ(manager.CreateNewEntryUsingUI(kButtons, input, true), script::ErrCanceled);
    EXPECT_EQ(asked.back().title, QStringLiteral("Create Utilibar Button from Existing Utilibar Button?"));
    EXPECT_EQ(manager.ObjectCount(kButtons), 1);

    QFile::remove(made);
    Settle();
    auto* second = static_cast<FakeAccessoryWindow*>(windows.NewWindow());
    input = second;
    setupAnswer = script::ErrCanceled;
    EXPECT_EQ(manager.CreateNewEntryUsingUI(kButtons, input, false), script::ErrCanceled);
    EXPECT_EQ(input, nullptr);
    EXPECT_TRUE(second->unloaded);
    EXPECT_FALSE(second->REO_Object());
    EXPECT_FALSE(QFile::exists(made)) << "a cancelled set-up leaves no file behind";
    EXPECT_EQ(manager.ObjectCount(kButtons), 0);

    // The user's own window stays, named and changed as it was.
    auto* own = static_cast<FakeAccessoryWindow*>(windows.NewWindow());
    own->filename = root.filePath(QStringLiteral("mine.qvc"));
    own->changed = true;
    input = own;
    EXPECT_EQ(manager.CreateNewEntryUsingUI(kButtons, input, true), script::ErrCanceled);
    EXPECT_FALSE(own->unloaded);
    EXPECT_EQ(own->filename, root.filePath(QStringLiteral("mine.qvc")));
    EXPECT_TRUE(own->changed) << "its unsaved text is still unsaved";
    EXPECT_FALSE(QFile::exists(made));
}

TEST_F(AccessoryManagerTest, AnAccessoryWhoseFileCannotBeLoadedAgainStaysAsItWas)
{
    const QString path = buttonFolder + QStringLiteral("/feed.qvc");
    FakeAccessoryWindow* window = LoadedButton(path, "<PRAGMA NAME>Feed<ENDPRAGMA>");
    ASSERT_NE(window, nullptr);
    const std::shared_ptr<clsREOObject> object = window->REO_Object();
    Write(path, "BAD");
    bool dialogShown = false;
    manager.SetManagementDialog([&](clsREOManagerEntry&, AccessoryWindow&) {
        dialogShown = true;
        return 0;
    });
    answers = {platform::vbYes};
    AccessoryWindow* input = window;
    EXPECT_NE(manager.CreateNewEntryUsingUI(kAliases, input, false), 0);
    EXPECT_EQ(asked.back().title, QStringLiteral("Quorvel Utilibar Button Creation Error"));
    EXPECT_FALSE(dialogShown) << "nothing is made of a window whose object could not move";
    EXPECT_EQ(input, window);
    EXPECT_FALSE(window->unloaded);
    EXPECT_EQ(window->REO_Object(), object);
    EXPECT_EQ(manager.ObjectCount(kButtons), 1);
    EXPECT_EQ(manager.ObjectCount(kAliases), 0);
    EXPECT_EQ(bar.Captions(), QStringList{QStringLiteral("Feed")});
}

TEST_F(AccessoryManagerTest, AButtonDraggedOntoAnotherKeepsItsPlaceWhenTheFolderIsLoadedAgain)
{
    Write(buttonFolder + QStringLiteral("/a.qvc"), "<PRAGMA NAME>A<ENDPRAGMA><PRAGMA ORDER><1><ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/b.qvc"), "<PRAGMA NAME>B<ENDPRAGMA>x");
    Write(buttonFolder + QStringLiteral("/c.qvc"), "<pragma order><0x1F4><endpragma><PRAGMA NAME>C<ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/d.qvc"), "<PRAGMA NAME>D<ENDPRAGMA><PRAGMA ORDER><900><ENDPRAGMA>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    ASSERT_EQ(bar.Captions(),
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
    const auto keyOf = [&](const char* file) { return WindowOf(buttonFolder + QLatin1Char('/') + file)->GUID(); };
    FakeAccessoryWindow* d = WindowOf(buttonFolder + QStringLiteral("/d.qvc"));
    d->text += QStringLiteral("unsaved");
    d->changed = true;

    ButtonOrder order(manager, windows);
    order.Move(kButtons, keyOf("c.qvc"), keyOf("b.qvc"));
    const QStringList moved{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("D")};
    EXPECT_EQ(bar.Captions(), moved);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(d->text.startsWith(QStringLiteral("<PRAGMA NAME>D<ENDPRAGMA><PRAGMA ORDER><4><ENDPRAGMA>")));
    EXPECT_TRUE(d->changed) << "a script with the user's unsaved changes is not saved for them";
    order.Move(kButtons, keyOf("a.qvc"), keyOf("a.qvc"));
    order.Move(kButtons, keyOf("a.qvc"), QStringLiteral("no such button"));
    EXPECT_EQ(bar.Captions(), moved);

    QFile c(buttonFolder + QStringLiteral("/c.qvc"));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), "<PRAGMA ORDER><1><ENDPRAGMA><PRAGMA NAME>C<ENDPRAGMA>");

    FakeAccessoryWindows otherWindows;
    FakeUtilityBar otherBar;
    clsREOManager again(otherWindows);
    again.Register(kButtons, buttonFolder, clsREOFactory(clsREOFactory::UtilibarButton), &otherBar);
    EXPECT_EQ(again.LoadFolder(kButtons), 0);
    EXPECT_EQ(otherBar.Captions(), moved) << "the new places were stored in the files";
}

TEST_F(AccessoryManagerTest, AButtonWhoseOrderLineHasNoEndIsReportedAndTheOthersMove)
{
    Write(buttonFolder + QStringLiteral("/a.qvc"), "<PRAGMA NAME>A<ENDPRAGMA><PRAGMA ORDER><2><ENDPRAGMA>");
    Write(buttonFolder + QStringLiteral("/b.qvc"), "<PRAGMA NAME>B<ENDPRAGMA><PRAGMA ORDER><1>");
    EXPECT_EQ(manager.LoadFolder(kButtons), 0);
    ASSERT_EQ(bar.Captions(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    ButtonOrder(manager, windows)
        .Move(kButtons, WindowOf(buttonFolder + QStringLiteral("/a.qvc"))->GUID(),
              WindowOf(buttonFolder + QStringLiteral("/b.qvc"))->GUID());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("The new place of the utilibar button named \"B\" could not be kept: its "
                                            "script has a PRAGMA ORDER command without an ENDPRAGMA."));
    QFile a(buttonFolder + QStringLiteral("/a.qvc"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "<PRAGMA NAME>A<ENDPRAGMA><PRAGMA ORDER><1><ENDPRAGMA>");
}
