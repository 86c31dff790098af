#include "updater/frmUpdate.h"
#include "HttpResponder.h"
#include "PrivateCertificates.h"
#include "core/QVMessages.h"
#include "core/UpdateCheck.h"
#include "core/mdlAccessCheck.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "support/ReadOnlyFolderRun.h"
#include "updater/UpdateList.h"
#include "updater/UpdaterSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

#include <zlib.h>

namespace {
QByteArray Crc(const QByteArray& bytes)
{
    return QByteArray::number(uint(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()))),
                              16)
        .toUpper();
}

// Runs the event loop until the condition holds; false when it never did.
bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Where packages put their data.
QString DataFolder()
{
    return platform::GetSpecialFolderPath(platform::CSIDL_APPDATA) + QStringLiteral("/Norvale/Quorvel");
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class frmUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
        });
        record = folder.filePath(QStringLiteral("installer-arguments"));
        installer =
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record) + "'\n";
        installed = folder.filePath(QStringLiteral("fonts.qvc"));
        QFile file(installed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("font");
    }
    void TearDown() override { platform::SetMessageBoxHandler(m_previous); }

    // The settings file naming this test's server, with an installed core and package of plain files.
    void WriteSettings(const QString& server)
    {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("<Quorvel Type=\"settings\" FormatVersion=\"1\"><packages>"
                                  "<Package UUID=\"FF30567435F2B180E4C2447618000000\" Ver=\"1.70\" Type=\"Core\"/>"
                                  "<Package UUID=\"0A\" Ver=\"1.0\" Type=\"SimpleFiles\" Desc=\"Big fonts\">"
                                  "<File>%1</File></Package></packages><packmansettings><Server WWW=\"%2\" "
                                  "Host=\"norvale.example\" XML=\"list.xml\"/></packmansettings></Quorvel>")
                       .arg(installed, server)
                       .toUtf8());
    }
    QString SettingsFile() const { return folder.filePath(QStringLiteral("QuorvelConfiguration.xml")); }

    void ServeList(const QByteArray& packageAttributes)
    {
        server.Serve(QStringLiteral("/list.xml"),
                     "<Quorvel><quorvelupdatelist>"
                     "<File Dest=\"Fonts\\Big\" UUID=\"0A\" Ver=\"1.0\" Type=\"SimpleFiles\" Desc=\"Big fonts\"/>"
                     "<File Dest=\"Tools\\Fresh\" UUID=\"0D\" Ver=\"1.0\" Type=\"SimpleFiles\" Desc=\"A new tool\" "
                     "HostFileName=\"packs/fresh.run\" " +
                         packageAttributes + "/></quorvelupdatelist></Quorvel>");
    }

    std::unique_ptr<frmUpdate> LoadedWindow()
    {
        auto window = std::make_unique<frmUpdate>(settings, nullptr);
        EXPECT_TRUE(window->Form_Load());
        window->show();
        return window;
    }

    static QTreeWidgetItem* Item(const frmUpdate& window, const QString& text)
    {
        const QList<QTreeWidgetItem*> found =
            window.tvUpdatePacks->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    static void Select(frmUpdate& window, const QString& text)
    {
        QTreeWidgetItem* item = Item(window, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        window.tvUpdatePacks->scrollToItem(item);
        QTest::mouseClick(window.tvUpdatePacks->viewport(), Qt::LeftButton, {},
                          window.tvUpdatePacks->visualItemRect(item).center());
    }

    QTemporaryDir folder;
    HttpResponder server;
    UpdaterSettings settings{folder.filePath(QStringLiteral("QuorvelConfiguration.xml"))};
    QString record;
    QString installed;
    QByteArray installer;
    QList<int> answers;
    QList<platform::MessageRequest> asked;

private:
    platform::MessageBoxHandler m_previous;
};
} // namespace

TEST_F(frmUpdateTest, TheServedListIsShownWithTheInstallablePackagesInBold)
{
    WriteSettings(server.Server());
    ServeList("CRC32=\"0\"");
    const auto window = LoadedWindow();

    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    ASSERT_NE(Item(*window, QStringLiteral("Fresh")), nullptr);
    EXPECT_TRUE(Item(*window, QStringLiteral("Fresh"))->font(0).bold());
    EXPECT_FALSE(Item(*window, QStringLiteral("Big"))->font(0).bold());
    EXPECT_TRUE(Item(*window, QStringLiteral("Fonts"))->isExpanded());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.front().contains("User-Agent: Quorvel Update/" + frmUpdate::VersionLabel().toUtf8() +
                                                 " Core Files/1.70\r\n"));

    Select(*window, QStringLiteral("Fresh"));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kInstall);
    EXPECT_EQ(window->txtPackDesc->toPlainText(), QStringLiteral("A new tool"));
    Select(*window, QStringLiteral("Fonts"));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    EXPECT_TRUE(window->txtPackDesc->toPlainText().isEmpty());
    window->cmdGet->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().text.startsWith("Select an item from the treeview to install or remove."));
}

TEST_F(frmUpdateTest, APackagePlacedDeeperThanAnyPathIsNamedAndOneAtTheLimitIsShown)
{
    WriteSettings(server.Server());
    const auto entry = [](qsizetype levels, const QByteArray& attributes) {
        return "<File Dest=\"" + QByteArray("a\\").repeated(levels - 1) + "z\" " + attributes + "/>\n";
    };
    server.Serve(QStringLiteral("/list.xml"),
                 "<Quorvel><quorvelupdatelist>\n" +
                     entry(UpdateList::kMaxDestLevels, "UUID=\"0D\" Type=\"SimpleFiles\" Desc=\"Deep\"") +
                     entry(50000, "UUID=\"1\" Ver=\"1\" Type=\"SimpleFiles\"") + "</quorvelupdatelist></Quorvel>");
    const auto window = LoadedWindow();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().text.startsWith("The entry at line 3 of the package data, Dest \"a\\a\\a"))
        << asked.front().text.toStdString();
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    const QTreeWidgetItem* deepest = Item(*window, QStringLiteral("z"));
    ASSERT_NE(deepest, nullptr);
    EXPECT_TRUE(deepest->font(0).bold());
}

// A long list is not laid out whole at once: its big folder opens when its
// user opens it, while the small one beside it opens at once.
TEST_F(frmUpdateTest, ALongListOpensOnlyAsFarAsTheWindowCanLayItOut)
{
    WriteSettings(server.Server());
    QByteArray list = "<Quorvel><quorvelupdatelist>"
                      "<File Dest=\"Tools\\Fresh\" UUID=\"0D\" Ver=\"1.0\" Type=\"SimpleFiles\"/>";
    for (int i = 0; i < 30000; ++i)
        list += "<File Dest=\"Fonts\\Set" + QByteArray::number(i) + "\" UUID=\"1\" Type=\"SimpleFiles\"/>";
    server.Serve(QStringLiteral("/list.xml"), list + "</quorvelupdatelist></Quorvel>");
    const auto window = LoadedWindow();

    QTreeWidgetItem* fonts = Item(*window, QStringLiteral("Fonts"));
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->childCount(), 30000);
    EXPECT_FALSE(fonts->isExpanded()) << "30,000 rows wait for their user";
    EXPECT_TRUE(Item(*window, QStringLiteral("Tools"))->isExpanded());
    window->tvUpdatePacks->setCurrentItem(fonts);
    window->tvUpdatePacks->setFocus();
    QTest::keyClick(window->tvUpdatePacks, Qt::Key_Plus);
    EXPECT_TRUE(fonts->isExpanded()) << "the user opens the folder";
}

TEST_F(frmUpdateTest, AListThatCannotBeFetchedIsReportedAndTheButtonFetchesItAgain)
{
    WriteSettings(server.Server());
    const auto window = LoadedWindow();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().text.startsWith("The package data could not be downloaded because "
                                              "the following error occurred:\r\n\r\nThe server returned: \r\n404"));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kNoList);

    server.Serve(QStringLiteral("/list.xml"), "<Quorvel><quorvelupdatelist>");
    window->cmdGet->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.back().text.startsWith("There was an error loading the package data ("))
        << asked.back().text.toStdString();
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kNoList);

    ServeList("CRC32=\"0\"");
    window->cmdGet->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    EXPECT_NE(Item(*window, QStringLiteral("Fresh")), nullptr);
}

TEST_F(frmUpdateTest, WithoutAServerTheUserIsToldSoAndTheSettingsFileIsNotWritten)
{
    const QByteArray text = "<Quorvel Type=\"settings\" FormatVersion=\"1\"><packages/></Quorvel>";
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const auto window = LoadedWindow();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().text.startsWith("The package data could not be downloaded because no update "
                                              "server is configured."))
        << asked.front().text.toStdString();
    EXPECT_TRUE(asked.front().text.contains(SettingsFile()));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kNoList);
    EXPECT_EQ(ReadFile(SettingsFile()), text);
}

TEST_F(frmUpdateTest, ACheckedPackageRunsAsInstallerWithItsArgumentsAfterTheUserAgreed)
{
    WriteSettings(server.Server());
    ServeList("CRC32=\"" + Crc(installer) + "\" Size=\"" + QByteArray::number(installer.size()) + "\"");
    server.Serve(QStringLiteral("/packs/fresh.run"), installer);
    const auto window = LoadedWindow();
    Select(*window, QStringLiteral("Fresh"));
    answers = {platform::vbYes};
    window->cmdGet->click();

    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().text.contains("'Fresh'")) << asked.front().text.toStdString();
    EXPECT_TRUE(asked.front().text.contains(server.Server()));
    EXPECT_EQ(asked.front().buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.front().defaultButton, 1) << "Return answers No";
    EXPECT_EQ(ReadFile(record), "--install\n--folder=" + platform::ProgramFolder().toUtf8() +
                                    "\n--data-folder=" + DataFolder().toUtf8() + "\n");
    EXPECT_TRUE(server.requests.back().contains("\r\nHost: norvale.example\r\n"));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    EXPECT_TRUE(window->cmdGet->isEnabled());
    EXPECT_TRUE(window->tvUpdatePacks->isEnabled());
}

TEST_F(frmUpdateTest, APackageThatIsNotTheAnnouncedOneNeverRuns)
{
    using B = HttpResponder::Behaviour;
    struct Case {
        const char* name;
        QByteArray attributes;
        HttpResponder::Reply reply;
        const char* message;
    };
    const QByteArray crc = "CRC32=\"" + Crc(installer) + "\"";
    const QByteArray size = " Size=\"" + QByteArray::number(installer.size()) + "\"";
    const char* const checksum = "The checksum of the downloaded file did not match what the update server said it "
                                 "would be. Please try downloading the update again.";
    const char* const failed = "The file failed to download from the update server.";
    const Case cases[] = {
        {"wrong checksum", "CRC32=\"1234ABCD\"" + size, {200, installer}, checksum},
        {"no checksum", size, {200, installer}, checksum},
        {"wrong size", crc + " Size=\"5\"", {200, installer}, failed},
        {"size differs",
         crc + " Size=\"" + QByteArray::number(installer.size() + 1) + "\"",
         {200, installer},
         checksum},
        {"cut short", crc, {200, installer.left(10), B::Truncated, installer.size()}, failed},
        {"missing", crc, {404, "gone"}, failed},
        {"enormous", crc, {200, installer, B::Normal, qint64(1) << 40}, failed},
        {"empty", crc, {200, {}}, "The selected package could not be downloaded from the update server because"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        WriteSettings(server.Server());
        ServeList(c.attributes);
        server.Serve(QStringLiteral("/packs/fresh.run"), c.reply);
        const auto window = LoadedWindow();
        Select(*window, QStringLiteral("Fresh"));
        window->cmdGet->click();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.front().text.startsWith(QString::fromLatin1(c.message))) << asked.front().text.toStdString();
        EXPECT_FALSE(QFile::exists(record));
        EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    }
}

TEST_F(frmUpdateTest, APackageTheUserDoesNotTrustDoesNotRun)
{
    WriteSettings(server.Server());
    ServeList("CRC32=\"" + Crc(installer) + "\"");
    server.Serve(QStringLiteral("/packs/fresh.run"), installer);
    const auto window = LoadedWindow();
    Select(*window, QStringLiteral("Fresh"));
    answers = {platform::vbNo};
    window->cmdGet->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
}

// The core package replaces the programs in their folder: where this user may
// not write it (a system's programs, which its package manager owns), the
// update is refused before anything is fetched. Root passes every permission
// bit, so the check runs once more with the folder read-only.
TEST_F(frmUpdateTest, ACoreUpdateIsRefusedBeforeAnythingIsFetchedWhereTheProgramFolderCannotBeWritten)
{
    const QString programFolder = platform::ProgramFolder();
    const bool writable = mdlAccessCheck::GetFolderAccess(programFolder, mdlAccessCheck::FILE_GENERIC_WRITE) ==
                          mdlAccessCheck::FILE_GENERIC_WRITE;
    ASSERT_EQ(writable, !qvtest::InReadOnlyFolderRun()) << programFolder.toStdString();
    WriteSettings(server.Server());
    server.Serve(QStringLiteral("/list.xml"),
                 "<Quorvel><quorvelupdatelist><File Dest=\"Quorvel\\Core\" UUID=\"" +
                     mdlUpdChk::kCorePackageUUID.toUtf8() +
                     "\" Ver=\"2.0\" Type=\"AppEXE\" Desc=\"Quorvel\" HostFileName=\"packs/core.run\" CRC32=\"" +
                     Crc(installer) + "\"/></quorvelupdatelist></Quorvel>");
    server.Serve(QStringLiteral("/packs/core.run"), installer);
    const auto window = LoadedWindow();
    Select(*window, QStringLiteral("Core"));
    ASSERT_TRUE(window->cmdGet->text().startsWith(QStringLiteral("Uninstall Version 1.70")))
        << window->cmdGet->text().toStdString();
    window->cmdGet->click();

    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.front().text.startsWith(QStringLiteral("This core package cannot be installed")), !writable)
        << asked.front().text.toStdString();
    EXPECT_EQ(server.RequestCount(QStringLiteral("/packs/core.run")), writable ? 1 : 0);
    EXPECT_FALSE(QFile::exists(record));
    if (!writable)
        return;

    const qvtest::ReadOnlyFolderRun readOnly = qvtest::RunCheckWithFolderReadOnly(programFolder);
    if (!readOnly.unavailable.isEmpty())
        GTEST_SKIP() << readOnly.unavailable.toStdString();
    EXPECT_TRUE(readOnly.passed) << "with the program folder read-only:\n" << readOnly.output.toStdString();
}

TEST_F(frmUpdateTest, UninstallingAPackageOfPlainFilesDeletesItsFilesAndEntry)
{
    WriteSettings(server.Server());
    ServeList("CRC32=\"0\"");
    const auto window = LoadedWindow();
    Select(*window, QStringLiteral("Big"));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kUninstall);
    EXPECT_TRUE(window->txtPackDesc->toPlainText().startsWith("This package is already installed on this system."));

    answers = {platform::vbYes};
    window->cmdGet->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().text, QStringLiteral("Are you sure you want to uninstall 'Big fonts'?"));
    EXPECT_FALSE(QFile::exists(installed));
    const QByteArray saved = ReadFile(SettingsFile());
    EXPECT_FALSE(saved.contains("UUID=\"0A\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("UUID=\"FF30567435F2B180E4C2447618000000\""));
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
    EXPECT_TRUE(Item(*window, QStringLiteral("Big"))->font(0).bold());
}

TEST_F(frmUpdateTest, AnUpdateRemovesTheOldVersionAndInstallsTheNewOne)
{
    WriteSettings(server.Server());
    server.Serve(QStringLiteral("/list.xml"),
                 "<Quorvel><quorvelupdatelist><File Dest=\"Fonts\\Big\" UUID=\"0A\" Ver=\"1.1\" Type=\"SimpleFiles\" "
                 "Desc=\"Big fonts\" HostFileName=\"big.run\" CRC32=\"" +
                     Crc(installer) + "\"/></quorvelupdatelist></Quorvel>");
    server.Serve(QStringLiteral("/big.run"), installer);
    const auto window = LoadedWindow();
    Select(*window, QStringLiteral("Big"));
    EXPECT_EQ(window->cmdGet->text(), QStringLiteral("Uninstall Version 1.0 and install version 1.1."));

    answers = {platform::vbYes, platform::vbYes};
    window->cmdGet->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.front().text, QStringLiteral("Are you sure you want to uninstall 'Big fonts'?"));
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_FALSE(ReadFile(record).isEmpty()) << "the new version's installer ran";
    EXPECT_EQ(window->cmdGet->text(), UpdateCaptions::kIdle);
}

TEST_F(frmUpdateTest, ClosingTheWindowDuringATransferEndsItQuietly)
{
    WriteSettings(server.Server());
    server.Serve(QStringLiteral("/list.xml"), {200, {}, HttpResponder::Behaviour::Silent});
    frmUpdate window(settings, nullptr);
    bool finished = false;
    QObject::connect(&window, &frmUpdate::Finished, [&] { finished = true; });
    QTimer::singleShot(100, &window, &QWidget::close);
    EXPECT_FALSE(window.Form_Load()) << "a closed window is not shown again";
    EXPECT_TRUE(finished);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(window.prgDownload->isVisible());
}

TEST_F(frmUpdateTest, TheWindowIsShownWhileTheListArrivesAndItsButtonCancelsTheTransfer)
{
    WriteSettings(server.Server());
    server.Serve(QStringLiteral("/list.xml"), {200, {}, HttpResponder::Behaviour::Silent});
    frmUpdate window(settings, nullptr);
    bool shownWhileFetching = false;
    QString captionWhileFetching;
    QTimer::singleShot(0, &window, [&] {
        shownWhileFetching = window.isVisible();
        captionWhileFetching = window.cmdGet->text();
        window.cmdGet->click();
    });
    ASSERT_TRUE(window.Form_Load());
    EXPECT_TRUE(shownWhileFetching);
    EXPECT_EQ(captionWhileFetching, QStringLiteral("Downloading the package list... Click to Cancel."));
    EXPECT_TRUE(asked.isEmpty()) << "the user who cancelled is not told about it";
    EXPECT_EQ(window.cmdGet->text(), UpdateCaptions::kNoList);

    ServeList("CRC32=\"0\"");
    window.cmdGet->click();
    EXPECT_EQ(window.cmdGet->text(), UpdateCaptions::kIdle);
}

TEST_F(frmUpdateTest, TheWindowFollowsSettingsChangesOfOtherProgramsAndTellsThemWhenItLeaves)
{
    WriteSettings(server.Server());
    ServeList("CRC32=\"0\"");
    const QString folder = platform::InstanceMessenger::DefaultFolder();
    platform::InstanceMessenger own(3001, folder);
    platform::InstanceMessenger other(3002, folder);
    QList<int32_t> received;
    QObject::connect(&other, &platform::InstanceMessenger::QVMessageReceived,
                     [&](int32_t ID, int32_t, int32_t*) { received.append(ID); });
    frmUpdate window(settings, &own);
    ASSERT_TRUE(window.Form_Load());
    (void)other.SendQVMessage(qvmStarted, 3001);
    ASSERT_TRUE(WaitFor([&] { return received.contains(qvmPresent); }));

    QByteArray text = ReadFile(SettingsFile());
    text.replace("</packages>", "<Package UUID=\"0D\" Ver=\"1.0\" Type=\"SimpleFiles\"/></packages>");
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    (void)other.SendQVMessage(qvmSettingsChanged, 3001);
    ASSERT_TRUE(WaitFor([&] { return !Item(window, QStringLiteral("Fresh"))->font(0).bold(); }))
        << "the installed package is no longer offered";

    window.close();
    EXPECT_TRUE(WaitFor([&] { return received.contains(qvmExiting); }));
}

// A package as this system knows it: an executable that takes --install with the
// program and data folders, installs its files and names each on its output.
QByteArray WidgetPackage(const QByteArray& version)
{
    return "#!/bin/sh\n"
           "for a in \"$@\"; do case \"$a\" in --install) install=1;; --data-folder=*) data=\"${a#--data-folder=}\";; "
           "esac; done\n"
           "[ \"$install\" = 1 ] && [ -n \"$data\" ] || exit 2\n"
           "mkdir -p \"$data/widget\" || exit 1\n"
           "printf '%s' '" +
           version +
           "' > \"$data/widget/widget.txt\" || exit 1\n"
           "echo 'Installing the widget...'\n"
           "echo \"file $data/widget/widget.txt\"\n";
}

TEST_F(frmUpdateTest, APackageIsInstalledUpdatedAndRemovedFromAPrivateHttpsServer)
{
    if (!qvtest::Certificates())
        GTEST_SKIP() << "the openssl tool is missing: no private certificates can be made";
    const qvtest::TrustPrivateAuthority trust(qvtest::Certificates()->authority);
    HttpResponder https(qvtest::ServerConfiguration(qvtest::Certificates()->trusted));
    const auto publish = [&https](const QByteArray& version) {
        const QByteArray package = WidgetPackage(version);
        const QByteArray name = "widget-" + version + ".run";
        https.Serve(QStringLiteral("/list.xml"),
                    "<Quorvel><quorvelupdatelist><File Dest=\"Tools\\Widget\" UUID=\"0E\" Ver=\"" + version +
                        "\" Type=\"SimpleFiles\" Desc=\"The widget\" HostFileName=\"packs/" + name + "\" CRC32=\"" +
                        Crc(package) + "\" Size=\"" + QByteArray::number(package.size()) +
                        "\"/></quorvelupdatelist></Quorvel>");
        https.Serve(QStringLiteral("/packs/") + QString::fromUtf8(name), package);
    };
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Quorvel><packages/><packmansettings><Server WWW=\"" + https.Server().toUtf8() +
               "\" XML=\"list.xml\"/></packmansettings></Quorvel>");
    file.close();
    const QString installedFile = DataFolder() + QStringLiteral("/widget/widget.txt");
    QFile::remove(installedFile);
    const auto entries = [this] {
        pugi::xml_document saved;
        saved.load_file(QFile::encodeName(SettingsFile()).constData());
        QStringList found;
        for (const pugi::xml_node package : saved.child("Quorvel").child("packages").children("Package"))
            found.append(QStringLiteral("%1 %2 %3 %4")
                             .arg(QString::fromUtf8(package.attribute("UUID").value()),
                                  QString::fromUtf8(package.attribute("Ver").value()),
                                  QString::fromUtf8(package.attribute("Type").value()),
                                  QString::fromUtf8(package.child("File").text().get())));
        return found;
    };

    publish("1.0");
    const auto window = LoadedWindow();
    Select(*window, QStringLiteral("Widget"));
    ASSERT_EQ(window->cmdGet->text(), UpdateCaptions::kInstall);
    window->cmdGet->click();
    EXPECT_TRUE(asked.isEmpty()) << "a package that came over HTTPS runs without the question";
    EXPECT_EQ(ReadFile(installedFile), "1.0");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("0E 1.0 SimpleFiles ") + installedFile});
    EXPECT_FALSE(Item(*window, QStringLiteral("Widget"))->font(0).bold());

    publish("1.1");
    window->DownloadPackageList();
    Select(*window, QStringLiteral("Widget"));
    ASSERT_EQ(window->cmdGet->text(), QStringLiteral("Uninstall Version 1.0 and install version 1.1."));
    answers = {platform::vbYes};
    window->cmdGet->click();
    EXPECT_EQ(ReadFile(installedFile), "1.1");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("0E 1.1 SimpleFiles ") + installedFile});

    Select(*window, QStringLiteral("Widget"));
    ASSERT_EQ(window->cmdGet->text(), UpdateCaptions::kUninstall);
    answers = {platform::vbYes};
    window->cmdGet->click();
    EXPECT_FALSE(QFile::exists(installedFile));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(asked.size(), 2) << "the two removal questions, nothing else";

    const QByteArray host = "\r\nHost: " + https.Server().mid(8).toUtf8() + "\r\n";
    ASSERT_EQ(https.requests.size(), 4);
    for (const QByteArray& request : https.requests)
        EXPECT_TRUE(request.contains(host)) << request.toStdString();
}
