// Workspace files: every open window is written with its document, names,
// formats, tab, state and place, and comes back in tab order, with the active
// and the maximized window restored; damaged parts are reported and skipped.
#include "documents/clsQWXSaveLoad.h"

#include "FakeWorkspaceArea.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/DialogStartFolder.h"
#include "support/CoreFixture.h"
#include "support/SettingsBranch.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class XmlWorkspaceTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Use(windows);
    }
    void Use(FakeWindows& target)
    {
        manager.SetWindows(&target);
        area.windows = &target;
    }
    FakeSaveLoadForm& NewOpen(const QString& script)
    {
        auto* form = static_cast<FakeSaveLoadForm*>(windows.NewForm());
        windows.KeepForm(form);
        form->script = script;
        return *form;
    }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static QByteArray DocumentData(const QString& script)
    {
        FakeSaveLoadForm form;
        form.script = script;
        return form.collection.GetCompleteQVCDataString(false).toBase64();
    }
    QStringList Scripts(const FakeWindows& target) const
    {
        QStringList scripts;
        for (qsizetype i = 0; i < target.open.size(); ++i)
            scripts << target.Open(i)->script;
        return scripts;
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts << request.text;
        return texts;
    }

    QTemporaryDir folder;
    FakeWindows windows;
    FakeWorkspaceArea area;
    clsSaveLoadManager manager;
};

TEST_F(XmlWorkspaceTest, WindowsComeBackInTabOrderWithTheActiveAndTheMaximizedOne)
{
    FakeSaveLoadForm& named = NewOpen(QStringLiteral("named ü"));
    named.fileName = folder.filePath("named.qvc");
    named.displayName = QStringLiteral("named.qvc");
    named.changed = false;
    ASSERT_TRUE(manager.AssignProcessor(named, CapabilitySave, QStringLiteral("QVCFile")));
    FakeSaveLoadForm& big = NewOpen(QStringLiteral("big"));
    big.displayName = QStringLiteral("Data Window 2");
    big.changed = true;
    FakeSaveLoadForm& first = NewOpen(QStringLiteral("first"));
    first.changed = true;
    ASSERT_TRUE(manager.AssignProcessor(first, CapabilityExport, QStringLiteral("PRNFile")));
    area.tabs = {{&named, 2}, {&big, 3}, {&first, 1}};
    area.states = {{&named, WorkspaceArea::StateNormal},
                   {&big, WorkspaceArea::StateMaximized},
                   {&first, WorkspaceArea::StateMinimized}};
    area.places[&named] = {1440.0, 720.0, 4320.0, 2880.0};
    area.active = &first;
    for (SaveLoadForm* form : windows.open)
        area.changed[form] = true;

    files.Choose(folder.filePath("desk"));
    bool saveAs = false;
    ASSERT_EQ(manager.HandleWorkspaceSave(saveAs, area), SaveLoadDone);
    const QString path = folder.filePath("desk.qwx");
    EXPECT_EQ(area.Filename(), path);
    ASSERT_TRUE(area.format);
    EXPECT_EQ(area.format->strFormatID, "QWXFile");
    EXPECT_EQ(files.asked.value(0).title, "Save Quorvel Workspace");
    EXPECT_TRUE(files.asked.value(0).proposedName.isEmpty()) << "no folder's name is offered as the file's";
    EXPECT_FALSE(area.changed[&big]) << "a saved workspace has nothing new to keep";
    const QString text = Read(path);
    EXPECT_TRUE(text.startsWith("<Quorvel Type=\"workspace\" FormatVersion=\"1\"")) << text.left(80).toStdString();
    EXPECT_EQ(text.count("<WindowData>"), 3);
    EXPECT_EQ(text.count("<ActiveForm"), 1);
    EXPECT_EQ(text.count("<Changed"), 2) << "the unnamed windows are changed";
    EXPECT_EQ(text.count("<WindowTop>"), 2) << "a maximized window keeps no place";
    EXPECT_TRUE(text.contains("<SaveFormat>QVCFile</SaveFormat>"));
    EXPECT_TRUE(text.contains("<ExportFormat>PRNFile</ExportFormat>"));

    FakeWindows restored;
    Use(restored);
    FakeWorkspaceArea other;
    other.windows = &restored;
    ASSERT_EQ(manager.HandleWorkspaceOpen(other, path), SaveLoadDone) << manager.LastErrorDesc().toStdString();
    EXPECT_TRUE(asked.isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(Scripts(restored), QStringList({"first", "named ü", "big"}));
    FakeSaveLoadForm& back = *restored.Open(1);
    EXPECT_EQ(back.fileName, named.fileName);
    EXPECT_EQ(back.displayName, "named.qvc");
    EXPECT_FALSE(back.changed);
    ASSERT_TRUE(back.saveFormat);
    EXPECT_EQ(back.saveFormat->strFormatID, "QVCFile");
    EXPECT_EQ(other.places[&back].left, 720.0);
    EXPECT_EQ(other.places[&back].height, 2880.0);
    EXPECT_EQ(restored.Open(0)->exportFormat->strFormatID, "PRNFile");
    EXPECT_EQ(other.states[restored.Open(0)], WorkspaceArea::StateMinimized);
    EXPECT_FALSE(other.places.contains(restored.Open(0))) << "only a normal window is placed";
    EXPECT_EQ(other.active, restored.Open(0));
    EXPECT_EQ(other.states[restored.Open(2)], WorkspaceArea::StateMaximized);
    EXPECT_TRUE(restored.Open(2)->changed);
    EXPECT_EQ(restored.Open(2)->displayName, "Data Window 2");
    for (SaveLoadForm* form : restored.open)
        EXPECT_FALSE(other.changed[form]);
    EXPECT_EQ(other.format, area.format);
}

TEST_F(XmlWorkspaceTest, DamagedWindowsAndUnknownFormatsAreReportedAndTheRestOpens)
{
    const QString missing = folder.filePath("gone/away.qvc");
    const QByteArray file =
        "<Quorvel Type=\"workspace\"><sessiondata/><quorvelwindow>"
        "<WindowData><DisplayName>NoData</DisplayName><TabInterfaceIndex>1</TabInterfaceIndex></WindowData>"
        "<WindowData><DisplayName>Broken</DisplayName><QVCDataArray>AAAA</QVCDataArray>"
        "<TabInterfaceIndex>0</TabInterfaceIndex></WindowData>"
        "<WindowData><DisplayName>Second</DisplayName><QVCDataArray>" +
        DocumentData("second") + "</QVCDataArray><FileName>" + missing.toUtf8() +
        "</FileName><SaveFormat>QZZFile</SaveFormat><TabInterfaceIndex>2</TabInterfaceIndex></WindowData>"
        "<WindowData><QVCDataArray>" +
        DocumentData("first") +
        "</QVCDataArray><ImportFormat>TXTFile</ImportFormat>"
        "<TabInterfaceIndex>1</TabInterfaceIndex></WindowData>"
        "<WindowData><QVCDataArray>" +
        DocumentData("again") +
        "</QVCDataArray><TabInterfaceIndex>1</TabInterfaceIndex></WindowData>"
        "</quorvelwindow></Quorvel>";
    area.filename = Write("damaged.qwx", file);
    EXPECT_EQ(manager.HandleWorkspaceOpen(area, area.filename), SaveLoadDone);
    EXPECT_EQ(Scripts(windows), QStringList({"first", "second", "", "again"}))
        << "the ordered windows first, then those outside the order";
    EXPECT_EQ(windows.Open(1)->fileName, missing) << "the document comes from the workspace, not from the file";
    EXPECT_FALSE(windows.Open(1)->saveFormat);
    EXPECT_EQ(windows.Open(0)->importFormat->strFormatID, "TXTFile");
    EXPECT_TRUE(Messages().contains(
        "Quorvel failed to load the data string for edit window named 'Broken' because the data was not intact. "
        "This window will not be fully loaded."));
    EXPECT_TRUE(Messages().contains(
        "Quorvel could not locate the file saving processor with the ID 'QZZFile'. This may have occurred because "
        "the workspace was saved with a newer version of Quorvel. When you save the file, you will have to select "
        "a save export format."));
}

TEST_F(XmlWorkspaceTest, UnreadableWorkspaceOpensNothingAndKeepsTheCurrentOne)
{
    NewOpen(QStringLiteral("kept"));
    area.filename = folder.filePath("current.qwx");
    const QList<QByteArray> files = {"<Quorvel><quorvelwindow><WindowData>", "not xml at all"};
    for (const QByteArray& bytes : files) {
        asked.clear();
        const QString bad = Write("bad.qwx", bytes);
        EXPECT_EQ(manager.HandleWorkspaceOpen(area, bad), SaveLoadFailedWithError);
        EXPECT_EQ(Scripts(windows), QStringList({"kept"}));
        EXPECT_EQ(area.Filename(), folder.filePath("current.qwx")) << "a later save must not write over bad.qwx";
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.startsWith("The workspace file bad.qwx could not be opened because an error "
                                             "occurred. The error was: XML Document Error:"))
            << asked[0].text.toStdString();
        EXPECT_TRUE(asked[0].text.endsWith(". The open operation has been aborted."));
    }
}

TEST_F(XmlWorkspaceTest, ChangedWorkspaceIsOfferedForSavingAndAFailedSaveStopsTheClose)
{
    FakeSaveLoadForm& form = NewOpen(QStringLiteral("text"));
    area.changed[&form] = true;
    EXPECT_EQ(manager.PromptWorkspaceSave(area, true), SaveLoadNothingToDo) << "no workspace, no question";
    EXPECT_TRUE(asked.isEmpty());

    area.format = manager.Collection(CapabilitySaveWorkspace).Items().value(0);
    area.filename = folder.filePath("gone/desk.qwx");
    answers = {platform::vbNo, platform::vbCancel, platform::vbYes};
    EXPECT_EQ(manager.PromptWorkspaceSave(area, true), SaveLoadNothingToDo);
    EXPECT_EQ(asked.value(0).title, "Save Current Workspace?");
    EXPECT_EQ(asked.value(0).text, "The current workspace has changed. Would you like to save the current workspace "
                                   "to the file desk.qwx?");
    EXPECT_EQ(asked.value(0).buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(manager.PromptWorkspaceSave(area, true), SaveLoadCancelled);
    EXPECT_EQ(manager.PromptWorkspaceSave(area, true), SaveLoadCancelled) << "the workspace could not be kept";
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked[3].text.startsWith("The workspace could not be saved to disk because an error occurred."));

    area.changed[&form] = false;
    EXPECT_EQ(manager.PromptWorkspaceSave(area, true), SaveLoadNothingToDo);
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(XmlWorkspaceTest, WorkspaceChosenInTheDialogClosesTheOpenDocumentsFirst)
{
    FakeSaveLoadForm& unchanged = NewOpen(QStringLiteral("a"));
    unchanged.changed = false;
    FakeSaveLoadForm& edited = NewOpen(QStringLiteral("b"));
    edited.displayName = QStringLiteral("b.qvc");
    edited.changed = true;
    const QString path = Write("empty.qwx", "<Quorvel Type=\"workspace\"><quorvelwindow/></Quorvel>");
    // The dialogs' folders are kept in the settings.
    const qvtest::SettingsBranch branch("generalsettings");
    auto settings = std::make_shared<clsSettings>();
    branch.Bind(*settings);
    Globals()->objSettings = settings;

    files.Choose(path);
    answers = {platform::vbCancel};
    EXPECT_EQ(manager.HandleWorkspaceOpen(area, QString()), SaveLoadCancelled);
    EXPECT_EQ(Scripts(windows), QStringList({"a", "b"}));
    EXPECT_EQ(asked.value(0).text, "In order to open a workspace, you must close all currently open documents. Do "
                                   "you want to save changes to b.qvc?");
    EXPECT_EQ(area.active, &edited) << "the document asked about is shown";

    files.Choose(path);
    answers = {platform::vbNo};
    EXPECT_EQ(manager.HandleWorkspaceOpen(area, QString()), SaveLoadDone);
    ASSERT_EQ(files.asked.size(), 2);
    EXPECT_EQ(platform::DialogStartFolder(files.asked[1].initialFolder), QFileInfo(path).absolutePath())
        << "the dialog opens where the last workspace was";
    EXPECT_TRUE(windows.open.isEmpty());
    EXPECT_EQ(area.closed, 2);
    EXPECT_EQ(area.Filename(), path);
}

} // namespace
