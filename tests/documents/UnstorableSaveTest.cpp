// A save in a format that keeps the script in code page 1252 says what it
// cannot keep before it writes, and the user goes back or saves with '?' in
// their place; a save nobody can be asked about saves so and says it on
// standard error.

#include "FakeSaveLoadForm.h"
#include "app/SaveLoadInterpreter.h"
#include "documents/clsSaveLoadManager.h"
#include "support/CoreFixture.h"
#include "support/UnwatchedRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

class UnstorableSaveTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        manager.SetWindows(&windows);
        manager.SetScripts(std::make_shared<SaveLoadInterpreter>());
        window.script = QStringLiteral("<ESC>@\r\nJob \U0001F600 \u4E2D \U0001F600\r\n");
        window.changed = true;
    }

    // Saves the window to a file of the format, which holds `before` until then.
    int32_t Save(const QString& formatId, SaveTrigger trigger = SaveTrigger::User,
                 const QByteArray& before = "the file as it was")
    {
        window.fileName = folder.filePath(QStringLiteral("job.") + formatId.left(3).toLower());
        QFile file(window.fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        file.close();
        EXPECT_TRUE(manager.AssignProcessor(window, CapabilitySave, formatId));
        bool saveAs = false;
        return manager.HandleSave(saveAs, window, trigger);
    }
    QByteArray Saved() const
    {
        QFile file(window.fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The script of the saved file, opened again.
    QString Reopened()
    {
        SaveLoadForm* opened = nullptr;
        windows.open.clear();
        window.changed = false;
        if (manager.OpenByFilename(window.fileName, opened) != SaveLoadDone || opened == &window)
            return QStringLiteral("<not opened>");
        return static_cast<FakeSaveLoadForm*>(opened)->script;
    }

    QTemporaryDir folder;
    FakeWindows windows;
    clsSaveLoadManager manager;
    FakeSaveLoadForm window;
};

const QString kHolds = QStringLiteral("The script holds 3 characters that a %1 cannot store: \"\U0001F600\" (U+1F600), "
                                      "\"\u4E2D\" (U+4E2D). The first is on line 2, column 5.");

TEST_F(UnstorableSaveTest, GoingBackWritesNothingAndSelectsTheFirstCharacter)
{
    for (const char* format : {"QVFFile", "QVCFile", "QVEFile"}) {
        SCOPED_TRACE(format);
        asked.clear();
        answers = {platform::vbNo};
        EXPECT_EQ(Save(QString::fromLatin1(format)), SaveLoadCancelled);
        EXPECT_EQ(Saved(), "the file as it was");
        EXPECT_TRUE(window.changed);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(asked[0].defaultButton, 1) << "Enter goes back";
        EXPECT_TRUE(asked[0].text.startsWith(kHolds.arg(window.saveFormat->strDescription)))
            << asked[0].text.toStdString();
        EXPECT_EQ(window.selStart, 12);
        EXPECT_EQ(window.selLength, 2);
    }
}

TEST_F(UnstorableSaveTest, SavingWithThemReplacedWritesAQuestionMarkForEach)
{
    const QString replaced = QStringLiteral("<ESC>@\r\nJob ? ? ?\r\n");
    answers = {platform::vbYes};
    ASSERT_EQ(Save(QStringLiteral("QVFFile")), SaveLoadDone);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Saved(), "0 1\r\n" + replaced.toLatin1());
    EXPECT_FALSE(window.changed);

    answers = {platform::vbYes};
    ASSERT_EQ(Save(QStringLiteral("QVCFile")), SaveLoadDone);
    EXPECT_EQ(Reopened(), replaced);
}

TEST_F(UnstorableSaveTest, AFormatThatKeepsEveryCharacterAndAPlainScriptAskNothing)
{
    const QString script = window.script;
    ASSERT_EQ(Save(QStringLiteral("QVXFile")), SaveLoadDone);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Reopened(), script);

    window.script = QStringLiteral("<ESC>@Caf\u00E9 \u20AC5\r\n");
    ASSERT_EQ(Save(QStringLiteral("QVFFile")), SaveLoadDone);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Saved(), "0 1\r\n<ESC>@Caf\xE9 \x80"
                       "5\r\n");
}

TEST_F(UnstorableSaveTest, AnAutomaticSaveOrOneNobodyCanBeAskedAboutSavesAsBeforeAndSaysSoOnStandardError)
{
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "a save before a run, or asked for by a script" : "a save in a run nobody watches");
        std::optional<qvtest::UnwatchedRun> unwatched;
        if (!watched)
            unwatched.emplace();
        testing::internal::CaptureStderr();
        const int32_t result = Save(QStringLiteral("QVFFile"), watched ? SaveTrigger::Automatic : SaveTrigger::User);
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        ASSERT_EQ(result, SaveLoadDone);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(Saved(), "0 1\r\n<ESC>@\r\nJob ? ? ?\r\n");
        EXPECT_EQ(said, QStringLiteral("Quorvel: ") + kHolds.arg(QStringLiteral("Quorvel Text File")) +
                            QStringLiteral(" job.qvf is saved with each of them as a question mark (?).\n"));
    }
}

} // namespace
