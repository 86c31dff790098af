#include "support/CoreFixture.h"
#include "support/FileRefusals.h"

#include "core/AppFolders.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
const QString kEmptyFile = QStringLiteral(
    "<Quorvel Type=\"settings\" FormatVersion=\"1\" CreatorVersion=\"%1\"><quorvelfilelist/><customvkqs/>"
    "<commsettings/><emulatorsettings/><generalsettings/><recentfiles/><quickcommandlist/>"
    "<packmansettings/></Quorvel>");

void WriteSettingsFile(const QByteArray& text)
{
    QFile file(mdlGeneral::SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

int Mode(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 0777);
}
} // namespace

using SettingsFileTest = CoreFixture;

TEST_F(SettingsFileTest, FirstStartWritesRootAndEightBranchesForItsUserOnly)
{
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    EXPECT_TRUE(justCreated);
    EXPECT_EQ(SettingsFileText(), kEmptyFile.arg(clsGlobalObjects::FormattedApplicationVersion()));
    EXPECT_EQ(Mode(mdlGeneral::SettingsFilePath()), 0600);
}

TEST_F(SettingsFileTest, CompleteFileIsReadAndNotRewritten)
{
    const QByteArray old = kEmptyFile.arg(QStringLiteral("0.9")).toUtf8();
    WriteSettingsFile(old);
    bool justCreated = true;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    EXPECT_FALSE(justCreated);
    EXPECT_EQ(SettingsFileText().toUtf8(), old);
    EXPECT_STREQ(Globals()->objXMLSettings->child("Quorvel").attribute("CreatorVersion").value(),
                 clsGlobalObjects::FormattedApplicationVersion().toUtf8().constData());
}

TEST_F(SettingsFileTest, MissingBranchIsAppendedLastAndWrittenUnlessReloading)
{
    const QByteArray withoutPackages =
        QByteArray("<Quorvel><quorvelfilelist/><customvkqs/><commsettings/><emulatorsettings/>"
                   "<generalsettings><Setting Name=\"UseTabs\">False</Setting></generalsettings>"
                   "<recentfiles/><quickcommandlist/><extra/></Quorvel>");
    WriteSettingsFile(withoutPackages);
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, true));
    EXPECT_EQ(SettingsFileText().toUtf8(), withoutPackages) << "a reload never writes";

    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    const QString text = SettingsFileText();
    EXPECT_TRUE(text.contains(QStringLiteral("<extra/><packmansettings/></Quorvel>"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<Setting Name=\"UseTabs\">False</Setting>")));
}

TEST_F(SettingsFileTest, DamagedFileAsksAndYesStartsAfresh)
{
    WriteSettingsFile("<Quorvel><generalsettings>\n<Setting Name=\"x\">1</Settin></Quorvel>");
    answers = {platform::vbYes};
    bool justCreated = true;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(asked.at(0).text.startsWith(
        QStringLiteral("The settings file QuorvelConfiguration.xml did not parse correctly. The error was ")));
    EXPECT_TRUE(asked.at(0).text.contains(QStringLiteral(" on the text <Setting Name=\"x\">1</Settin></Quorvel>.")))
        << qPrintable(asked.at(0).text);
    EXPECT_FALSE(justCreated);
    EXPECT_EQ(SettingsFileText(), kEmptyFile.arg(clsGlobalObjects::FormattedApplicationVersion()));
}

// A value no setting could need costs only itself, wherever it stands: a
// setting's text takes the setting with it, an attribute goes alone. The file
// as it was is kept aside before it is written without them.
TEST_F(SettingsFileTest, ValueLongerThanAnySettingNeedsCostsOnlyItselfAndTheFileIsKeptAside)
{
    const QByteArray huge(qsizetype(mdlGeneral::kMaxSettingValueLength) + 1, '7');
    const QByteArray port = "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:10.0.0.7:9100</Setting>";
    const QByteArray general = "<generalsettings><Setting Name=\"UseTabs\">False</Setting>";
    const QByteArray odd = "<Setting Name=\"Odd\">5</Setting>";
    const struct {
        const char* what;
        QByteArray file;
        QString left;
    } cases[] = {
        {"an attribute of the root",
         "<Quorvel Junk=\"" + huge + "\">" + port + "</commsettings>" + general + odd + "</generalsettings></Quorvel>",
         QStringLiteral("the attribute Junk of Quorvel")},
        {"an attribute of a branch",
         "<Quorvel><commsettings Junk=\"" + huge + "\">" + port.mid(14) + "</commsettings>" + general + odd +
             "</generalsettings></Quorvel>",
         QStringLiteral("the attribute Junk of commsettings")},
        {"text beside a branch's settings",
         "<Quorvel>" + port + huge + "</commsettings>" + general + odd + "</generalsettings></Quorvel>",
         QStringLiteral("the text of commsettings")},
        {"an attribute of a setting",
         "<Quorvel>" + port + "</commsettings>" + general + "<Setting Name=\"Odd\" Extra=\"" + huge +
             "\">5</Setting></generalsettings></Quorvel>",
         QStringLiteral("the attribute Extra of Odd")},
        {"a setting's value",
         "<Quorvel>" + port + "</commsettings>" + general + odd + "<Setting Name=\"Width\">" + huge +
             "</Setting></generalsettings></Quorvel>",
         QStringLiteral("Width")},
    };
    const QString path = mdlGeneral::SettingsFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(mdlGeneral::DamagedSettingsPath(path));
        WriteSettingsFile(c.file);
        asked.clear();
        bool justCreated = true;

        ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.at(0).text,
                  QStringLiteral("The settings file %1 holds values longer than any setting needs. These were left "
                                 "out: %2. A setting left out takes its default; every other setting was loaded. The "
                                 "file as it was is kept as %3.")
                      .arg(path, c.left, mdlGeneral::DamagedSettingsPath(path)));
        const pugi::xml_node root = Globals()->objXMLSettings->child("Quorvel");
        EXPECT_STREQ(root.child("commsettings").find_child_by_attribute("Setting", "Name", "TransmitPort").text().get(),
                     "TCP/IP:10.0.0.7:9100");
        const pugi::xml_node settings = root.child("generalsettings");
        EXPECT_STREQ(settings.find_child_by_attribute("Setting", "Name", "UseTabs").text().get(), "False");
        EXPECT_STREQ(settings.find_child_by_attribute("Setting", "Name", "Odd").text().get(), "5");
        EXPECT_FALSE(settings.find_child_by_attribute("Setting", "Name", "Width"));
        const QString text = SettingsFileText();
        EXPECT_LT(text.size(), 1000) << "the file is written without the long value";
        EXPECT_TRUE(text.contains(QStringLiteral("TCP/IP:10.0.0.7:9100"))) << qPrintable(text);
        QFile kept(mdlGeneral::DamagedSettingsPath(path));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == c.file) << "the file as it was";
        EXPECT_EQ(Mode(kept.fileName()), 0600);
    }
}

TEST_F(SettingsFileTest, DamagedFileAnsweredNoStopsAndKeepsTheFile)
{
    const QByteArray damaged("<Quorvel><generalsettings>");
    WriteSettingsFile(damaged);
    answers = {platform::vbNo};
    bool justCreated = true;
    EXPECT_FALSE(mdlGeneral::LoadSettings(justCreated, false));
    EXPECT_EQ(SettingsFileText().toUtf8(), damaged);
}

TEST_F(SettingsFileTest, FileWithoutAccessStopsTheStart)
{
    const QByteArray text = kEmptyFile.arg(QStringLiteral("1.0")).toUtf8();
    WriteSettingsFile(text);
    answers = {platform::vbOK, platform::vbYes};
    bool justCreated = false;
    {
        const qvtest::ClosedPath closed(mdlGeneral::SettingsFilePath(), QFile::ReadOwner);
        if (!closed.Failure().isEmpty())
            GTEST_SKIP() << closed.Failure().toStdString();
        EXPECT_FALSE(mdlGeneral::LoadSettings(justCreated, false));
    }
    ASSERT_EQ(asked.size(), 1) << "a file that could not be used is never offered for deletion";
    EXPECT_EQ(asked.at(0).title, QStringLiteral("Quorvel Cannot Access Configuration File"));
    EXPECT_EQ(SettingsFileText().toUtf8(), text);
}

TEST_F(SettingsFileTest, FileThatCannotBeReadStopsWithoutOfferingToDeleteIt)
{
    const QByteArray text = kEmptyFile.arg(QStringLiteral("1.0")).toUtf8();
    WriteSettingsFile(text);
    const auto previous = mdlGeneral::SetSettingsFileReader([](const QString&, QString&) { return std::nullopt; });
    answers = {platform::vbOK, platform::vbYes};
    bool justCreated = true;
    const bool usable = mdlGeneral::LoadSettings(justCreated, false);
    mdlGeneral::SetSettingsFileReader(previous);

    EXPECT_FALSE(usable);
    EXPECT_FALSE(justCreated);
    ASSERT_EQ(asked.size(), 1) << qPrintable(asked.value(1).text);
    EXPECT_EQ(asked.at(0).title, QStringLiteral("Quorvel Cannot Access Configuration File"));
    EXPECT_TRUE(asked.at(0).text.startsWith(
        QStringLiteral("This instance of Quorvel does not have access to the configuration file stored at '%1'.")
            .arg(mdlGeneral::SettingsFilePath())));
    EXPECT_EQ(SettingsFileText().toUtf8(), text);
}

TEST_F(SettingsFileTest, OtherTopElementIsAskedAboutLikeADamagedFile)
{
    const QByteArray foreign("<Other>\n<generalsettings/></Other>");
    WriteSettingsFile(foreign);
    answers = {platform::vbNo};
    bool justCreated = true;
    EXPECT_FALSE(mdlGeneral::LoadSettings(justCreated, false));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(asked.at(0).text.startsWith(
        QStringLiteral("The settings file QuorvelConfiguration.xml did not parse correctly. The error was ")));
    EXPECT_TRUE(asked.at(0).text.contains(QStringLiteral(" on the text <Other>."))) << qPrintable(asked.at(0).text);
    EXPECT_EQ(SettingsFileText().toUtf8(), foreign);

    asked.clear();
    answers = {platform::vbYes};
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    EXPECT_EQ(SettingsFileText(), kEmptyFile.arg(clsGlobalObjects::FormattedApplicationVersion()));
    EXPECT_TRUE(shownRecords.isEmpty()) << qPrintable(shownRecords.join(u'\n'));
}

// Enter keeps a damaged file. Set aside, it is kept beside the new one for its
// user alone, under a name of its own when an older copy has the first one,
// and the question quotes only a short, printable piece of it.
TEST_F(SettingsFileTest, ADamagedFileIsKeptAsideBesideOlderCopiesAndEnterNeverGivesItUp)
{
    QByteArray damaged(1 << 20, '\x01');
    damaged.replace(0, 11, QByteArray("<Quorvel>\0\x1B", 11));
    WriteSettingsFile(damaged);
    const QString aside = mdlGeneral::DamagedSettingsPath(mdlGeneral::SettingsFilePath());
    QFile older(aside);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older copy");
    older.close();
    answers = {platform::vbYes};
    bool justCreated = true;

    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.at(0).defaultButton, 1) << "Enter answers No";
    EXPECT_LT(asked.at(0).text.size(), 1000);
    EXPECT_TRUE(asked.at(0).text.contains(QStringLiteral("\\x01\\x01"))) << qPrintable(asked.at(0).text.left(600));
    EXPECT_FALSE(asked.at(0).text.contains(QChar(1)));
    EXPECT_TRUE(asked.at(0).text.endsWith(
        QStringLiteral(". Do you want to set the settings file aside? It will be kept as "
                       "QuorvelConfiguration.xml.damaged, or under that name with a number added when it is taken, "
                       "and recreated as necessary. If you choose not to set the settings file aside, the Quorvel "
                       "will exit so that you can correct the error.")))
        << qPrintable(asked.at(0).text);
    EXPECT_EQ(SettingsFileText(), kEmptyFile.arg(clsGlobalObjects::FormattedApplicationVersion()));
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    EXPECT_EQ(contents(aside), QByteArray("an older copy"));
    EXPECT_TRUE(contents(aside + QStringLiteral(".2")) == damaged);
    EXPECT_EQ(Mode(aside + QStringLiteral(".2")), 0600);
}

// A folder the user may not list or add to cannot hold a settings file that
// is written in one piece: the start stops with the access message, and no
// internal error is recorded.
TEST_F(SettingsFileTest, AFolderThatCannotTakeTheFileStopsTheStart)
{
    const QString folder = QFileInfo(mdlGeneral::SettingsFilePath()).path();
    const struct {
        const char* name;
        QFile::Permissions folderMode;
        bool fileThere;
    } cases[] = {
        {"read-only, first start", QFile::ReadOwner | QFile::ExeOwner, false},
        {"read-only, with a file", QFile::ReadOwner | QFile::ExeOwner, true},
        {"unreadable", QFile::WriteOwner | QFile::ExeOwner, true},
    };
    const QString readOnly = QStringLiteral("The configuration folder '%1' cannot be written by this user, so the "
                                            "configuration file '%2' cannot be kept there.")
                                 .arg(folder, mdlGeneral::SettingsFilePath());
    const QString noAccess =
        QStringLiteral("This instance of Quorvel does not have access to the configuration file stored at '%1'.")
            .arg(mdlGeneral::SettingsFilePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mdlGeneral::SettingsFilePath());
        if (c.fileThere)
            WriteSettingsFile(kEmptyFile.arg(QStringLiteral("1.0")).toUtf8());
        asked.clear();
        answers = {platform::vbOK};
        bool justCreated = false;
        bool usable = true;
        {
            const qvtest::ClosedPath closed(folder, c.folderMode);
            if (!closed.Failure().isEmpty())
                GTEST_SKIP() << closed.Failure().toStdString();
            usable = mdlGeneral::LoadSettings(justCreated, false);
        }

        EXPECT_FALSE(usable);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.at(0).title, QStringLiteral("Quorvel Cannot Access Configuration File"));
        EXPECT_TRUE(asked.at(0).text.startsWith(c.folderMode & QFile::WriteOwner ? noAccess : readOnly))
            << asked.at(0).text.toStdString();
        EXPECT_TRUE(shownRecords.isEmpty()) << qPrintable(shownRecords.join(u'\n'));
    }
}

TEST_F(SettingsFileTest, FolderInPlaceOfTheFileIsNamedAsSuch)
{
    ASSERT_TRUE(QDir().mkpath(mdlGeneral::SettingsFilePath()));
    answers = {platform::vbOK, platform::vbYes};
    bool justCreated = true;
    EXPECT_FALSE(mdlGeneral::LoadSettings(justCreated, false));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).title, QStringLiteral("Quorvel Cannot Access Configuration File"));
    EXPECT_TRUE(asked.at(0).text.contains(QStringLiteral("is a folder, not a file"))) << qPrintable(asked.at(0).text);
    EXPECT_TRUE(QFileInfo(mdlGeneral::SettingsFilePath()).isDir());
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST(AppFoldersTest, ConfigurationFolderIsTheFirstPlaceHoldingTheFile)
{
    QTemporaryDir root;
    const QString local = root.filePath(QStringLiteral("local")), roaming = root.filePath(QStringLiteral("roaming")),
                  common = root.filePath(QStringLiteral("common")), program = root.filePath(QStringLiteral("program"));
    auto lookup = [&](int32_t csidl) {
        switch (csidl) {
        case platform::CSIDL_LOCAL_APPDATA:
            return local;
        case platform::CSIDL_APPDATA:
            return roaming;
        case platform::CSIDL_COMMON_APPDATA:
            return common;
        default:
            return QString();
        }
    };
    auto place = [](const QString& folder) {
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/QuorvelConfiguration.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };

    EXPECT_EQ(AppFolders(lookup, program).ConfigurationFolder(), local + QStringLiteral("/Norvale/Quorvel/"));
    EXPECT_TRUE(QFileInfo(local + QStringLiteral("/Norvale/Quorvel")).isDir()) << "the fallback is created";

    place(program);
    EXPECT_EQ(AppFolders(lookup, program).ConfigurationFolder(), program + QStringLiteral("/"));
    place(roaming + QStringLiteral("/Norvale/Quorvel"));
    EXPECT_EQ(AppFolders(lookup, program).ConfigurationFolder(), roaming + QStringLiteral("/Norvale/Quorvel/"));
    place(local + QStringLiteral("/Norvale/Quorvel"));
    EXPECT_EQ(AppFolders(lookup, program).ConfigurationFolder(), local + QStringLiteral("/Norvale/Quorvel/"));
}

TEST(AppFoldersTest, UsersOwnConfigurationFolderIsClosedToOthers)
{
    QTemporaryDir root;
    const QString local = root.filePath(QStringLiteral("local/Norvale/Quorvel")),
                  common = root.filePath(QStringLiteral("common/Norvale/Quorvel"));
    for (const QString& folder : {local, common}) {
        QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/QuorvelConfiguration.xml")).open(QIODevice::WriteOnly);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    auto lookup = [&](int32_t csidl) {
        return root.filePath(csidl == platform::CSIDL_COMMON_APPDATA ? QStringLiteral("common")
                                                                     : QStringLiteral("local"));
    };
    EXPECT_EQ(AppFolders(lookup, root.path()).ConfigurationFolder(), local + QStringLiteral("/"));
    EXPECT_EQ(Mode(local), 0700);
    // What others could write there may be anything: such a folder is not made private and trusted.
    ::chmod(QFile::encodeName(local).constData(), 0777);
    EXPECT_EQ(AppFolders(lookup, root.path()).ConfigurationFolder(), local + QStringLiteral("/"));
    EXPECT_EQ(Mode(local), 0777) << "a folder found open to others' writes stays as found";

    QFile::remove(local + QStringLiteral("/QuorvelConfiguration.xml"));
    EXPECT_EQ(AppFolders(lookup, root.path()).ConfigurationFolder(), common + QStringLiteral("/"));
    EXPECT_EQ(Mode(common), 0755) << "a shared folder is left as it is";
}

TEST(AppFoldersTest, SharedDataFolderIsWhereThePrintersAre)
{
    QTemporaryDir root;
    const QString common = root.filePath(QStringLiteral("common")), program = root.filePath(QStringLiteral("program"));
    auto lookup = [&](int32_t) { return common; };
    QDir().mkpath(program + QStringLiteral("/Printers"));
    EXPECT_EQ(AppFolders(lookup, program).SharedDataFolder(), program + QStringLiteral("/"));
    QDir().mkpath(common + QStringLiteral("/Norvale/Quorvel/Printers"));
    EXPECT_EQ(AppFolders(lookup, program).SharedDataFolder(), common + QStringLiteral("/Norvale/Quorvel/"));
}

TEST(FolderHelpersTest, PathsWithEitherSeparator)
{
    QString path = QStringLiteral("a/b");
    EXPECT_EQ(mdlGeneral::AddTrailingBackslash(path), QStringLiteral("a/b/"));
    EXPECT_EQ(path, QStringLiteral("a/b/"));
    path = QStringLiteral("c:\\x\\");
    EXPECT_EQ(mdlGeneral::AddTrailingBackslash(path), QStringLiteral("c:\\x\\"));

    QTemporaryDir root;
    const QString deep = root.path() + QStringLiteral("/one\\two/three/");
    mdlGeneral::CreateFolderPath(deep);
    EXPECT_TRUE(mdlGeneral::DirectoryExists(deep));
    EXPECT_EQ(Mode(root.path() + QStringLiteral("/one/two")), 0700);
    EXPECT_FALSE(mdlGeneral::DirectoryExists(root.path() + QStringLiteral("/none")));
    EXPECT_FALSE(mdlGeneral::DirectoryExists(QString()));
}
