#include "updater/UpdaterSettings.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class UpdaterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
    }
    void TearDown() override { platform::SetMessageBoxHandler(m_previous); }

    QString File() const { return folder.filePath(QStringLiteral("QuorvelConfiguration.xml")); }

    QTemporaryDir folder;
    QList<int> answers;
    QList<platform::MessageRequest> asked;

private:
    platform::MessageBoxHandler m_previous;
};
} // namespace

TEST(UpdaterCreatorTextTest, TheRevisionIsWrittenOnlyWhenItIsNotZero)
{
    EXPECT_EQ(UpdaterSettings::CreatorText(1, 0, 0), QStringLiteral("QVU 1.0"));
    EXPECT_EQ(UpdaterSettings::CreatorText(1, 0, 32), QStringLiteral("QVU 1.0.32"));
    EXPECT_EQ(UpdaterSettings::CreatorText(2, 10, 3), QStringLiteral("QVU 2.10.3"));
}

TEST_F(UpdaterSettingsTest, WithoutAServerNoServerIsMadeUpAndNothingIsWritten)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("<Quorvel Type=\"settings\" FormatVersion=\"1\"/>"),
                                   QByteArray("<Quorvel><packmansettings><Server WWW=\"\" Host=\"h\"/>"
                                              "</packmansettings></Quorvel>")}) {
        SCOPED_TRACE(text.toStdString());
        QFile::remove(File());
        if (!text.isEmpty())
            WriteFile(File(), text);
        UpdaterSettings settings(File());
        bool justCreated = false;
        ASSERT_EQ(settings.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
        EXPECT_EQ(justCreated, text.isEmpty());
        EXPECT_FALSE(settings.ServerConfigured());
        EXPECT_TRUE(settings.strServerWWW.isEmpty());
        EXPECT_EQ(settings.strServerXML, QStringLiteral("qvupdate.xml"));
        EXPECT_EQ(ReadFile(File()), text) << "an existing file stays as it was, a missing one is not made";
        EXPECT_TRUE(settings.Document().child("Quorvel").child("packages"));
    }
}

TEST_F(UpdaterSettingsTest, AFileNamingAServerIsCompletedWithTheRootAndPackageBranches)
{
    WriteFile(File(), "<Quorvel><packmansettings><Server WWW=\"https://mirror.example\"/></packmansettings></Quorvel>");
    UpdaterSettings settings(File());
    bool justCreated = false;
    ASSERT_EQ(settings.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(QFile::encodeName(File()).constData()));
    const pugi::xml_node root = saved.child("Quorvel");
    EXPECT_EQ(QString::fromUtf8(root.attribute("CreatorVersion").value()), UpdaterSettings::CreatorText());
    EXPECT_TRUE(root.child("packages"));
    EXPECT_STREQ(root.child("packmansettings").child("Server").attribute("WWW").value(), "https://mirror.example");
    EXPECT_TRUE(settings.strServerHost.isEmpty()) << "the requests name the server they go to";
    EXPECT_EQ(QFileInfo(File()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(UpdaterSettingsTest, MissingBranchesAreAddedAndEverythingElseStays)
{
    WriteFile(File(), "<Quorvel Type=\"settings\" FormatVersion=\"1\" CreatorVersion=\"Q 1.0\"><packages><Package "
                      "UUID=\"AB\" Ver=\"1.0\"/></packages><commsettings Port=\"COM1\"/><packmansettings><Server "
                      "WWW=\"https://mirror.example\"/></packmansettings></Quorvel>");
    UpdaterSettings settings(File());
    bool justCreated = true;
    ASSERT_EQ(settings.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    EXPECT_FALSE(justCreated);
    const QByteArray saved = ReadFile(File());
    EXPECT_TRUE(saved.contains("<Package UUID=\"AB\" Ver=\"1.0\""));
    EXPECT_TRUE(saved.contains("<commsettings Port=\"COM1\""));
    EXPECT_TRUE(saved.contains("<Server WWW="));
}

TEST_F(UpdaterSettingsTest, ACompleteFileIsNotWrittenAndItsServerIsTaken)
{
    const QByteArray text = "<Quorvel Type=\"settings\" FormatVersion=\"1\" CreatorVersion=\"Q 1.0\"><packages/>"
                            "<packmansettings><Server WWW=\"http://mirror\" Host=\"h.example\"/></packmansettings>"
                            "</Quorvel>";
    WriteFile(File(), text);
    UpdaterSettings settings(File());
    bool justCreated = false;
    ASSERT_EQ(settings.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    EXPECT_EQ(ReadFile(File()), text);
    EXPECT_EQ(settings.strServerWWW, QStringLiteral("http://mirror"));
    EXPECT_EQ(settings.strServerHost, QStringLiteral("h.example"));
    EXPECT_EQ(settings.strServerXML, QStringLiteral("qvupdate.xml"));
    EXPECT_EQ(QString::fromUtf8(settings.Document().child("Quorvel").attribute("CreatorVersion").value()),
              UpdaterSettings::CreatorText());
}

TEST_F(UpdaterSettingsTest, OnlyTheExactWordTrueSwitchesUpdatesOff)
{
    struct Case {
        const char* attributes;
        UpdaterSettings::LoadOutcome outcome;
        bool coreUpdateDisabled;
    };
    const Case cases[] = {
        {"Disable=\"true\"", UpdaterSettings::LoadOutcome::Disabled, false},
        {"Disable=\"True\"", UpdaterSettings::LoadOutcome::Loaded, false},
        {"Disable=\"TRUE\" DisableCoreUpdate=\"true\"", UpdaterSettings::LoadOutcome::Loaded, true},
        {"DisableCoreUpdate=\"True\"", UpdaterSettings::LoadOutcome::Loaded, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        asked.clear();
        const QByteArray text = QByteArray("<Quorvel><packages/><packmansettings><Server ") + c.attributes +
                                "/></packmansettings></Quorvel>";
        WriteFile(File(), text);
        UpdaterSettings settings(File());
        bool justCreated = false;
        EXPECT_EQ(settings.LoadSettings(justCreated), c.outcome);
        EXPECT_EQ(settings.bolDisableCoreUpdate, c.coreUpdateDisabled);
        const bool disabled = c.outcome == UpdaterSettings::LoadOutcome::Disabled;
        ASSERT_EQ(asked.size(), disabled ? 1 : 0);
        if (disabled) {
            EXPECT_TRUE(asked.front().text.startsWith("Update functionaly has been completly disabled"));
            EXPECT_EQ(ReadFile(File()), text);
        }
    }
}

TEST_F(UpdaterSettingsTest, AFileThatDoesNotParseIsKeptOrReplacedAsTheUserAnswers)
{
    const QByteArray broken = "<Quorvel><packages>\n<Package UUID=\"AB\"\n</Quorvel>";
    WriteFile(File(), broken);
    answers = {platform::vbNo};
    UpdaterSettings kept(File());
    bool justCreated = false;
    EXPECT_EQ(kept.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::KeptBrokenFile);
    EXPECT_EQ(ReadFile(File()), broken);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().text.startsWith("The settings file QuorvelConfiguration.xml did not parse correctly."));
    EXPECT_TRUE(asked.front().text.contains("on the text </Quorvel>.")) << asked.front().text.toStdString();

    answers = {platform::vbYes};
    UpdaterSettings replaced(File());
    EXPECT_EQ(replaced.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    EXPECT_FALSE(QFileInfo::exists(File())) << "deleted, to be made again when there is something to keep";
}

// Enter keeps the file; let go, it is kept aside for its user alone, and the
// question quotes a short printable piece of it.
TEST_F(UpdaterSettingsTest, ADamagedFileLetGoIsKeptAsideAndEnterKeepsIt)
{
    const QByteArray binary = "<Quorvel>" + QByteArray(1 << 20, '\x07');
    WriteFile(File(), binary);
    answers = {platform::vbYes};
    UpdaterSettings replaced(File());
    bool justCreated = false;
    EXPECT_EQ(replaced.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().title, QStringLiteral("QVUpdate"));
    EXPECT_EQ(asked.front().defaultButton, 1) << "Enter answers No";
    EXPECT_LT(asked.front().text.size(), 1000);
    EXPECT_TRUE(asked.front().text.contains(QStringLiteral("\\x07\\x07"))) << asked.front().text.toStdString();
    const QString aside = File() + QStringLiteral(".damaged");
    EXPECT_EQ(ReadFile(aside), binary);
    EXPECT_EQ(QFile::permissions(aside), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(UpdaterSettingsTest, AChangeIsMadeToTheFileAsItIsNowNotAsItWasLoaded)
{
    WriteFile(File(), "<Quorvel><packages/><packmansettings><Server WWW=\"https://mirror.example\"/>"
                      "</packmansettings></Quorvel>");
    UpdaterSettings settings(File());
    bool justCreated = false;
    ASSERT_EQ(settings.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    // The main program writes its own branch after the updater loaded the file.
    QByteArray text = ReadFile(File());
    ASSERT_TRUE(text.contains("<packages/>"));
    text.replace("<packages/>", "<packages/><recentfiles Count=\"3\"/>");
    WriteFile(File(), text);

    ASSERT_TRUE(settings.Modify([](pugi::xml_document& document) {
        document.child("Quorvel").child("packages").append_child("Package").append_attribute("UUID").set_value("CD");
    }));
    const QByteArray saved = ReadFile(File());
    EXPECT_TRUE(saved.contains("<recentfiles Count=\"3\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<Package UUID=\"CD\""));
    EXPECT_TRUE(settings.Document().child("Quorvel").child("recentfiles"));
}

TEST_F(UpdaterSettingsTest, WhileAnotherUpdaterWritesTheFileItIsReadButNotWritten)
{
    QLockFile other(File() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    UpdaterSettings settings(File());
    bool justCreated = false;
    answers = {platform::vbRetry, platform::vbCancel};
    EXPECT_EQ(settings.LoadSettings(justCreated), UpdaterSettings::LoadOutcome::Loaded);
    EXPECT_EQ(settings.strServerXML, QStringLiteral("qvupdate.xml"));
    EXPECT_FALSE(QFile::exists(File()));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.front().title, QStringLiteral("Could not save settings file"));
    EXPECT_TRUE(asked.front().text.endsWith("because the file is in use by another process. How would you like to "
                                            "proceed?"));

    answers = {platform::vbCancel};
    EXPECT_FALSE(settings.Modify([](pugi::xml_document&) {}));
    other.unlock();
    EXPECT_TRUE(settings.Modify([](pugi::xml_document& document) { document.append_child("Quorvel"); }));
    EXPECT_TRUE(QFile::exists(File()));
}
