// Help: the topic of each help context, the word at an editor's caret, the
// pages behind them, the splash window's fade and the Help menu of the window.

#include "platform/Help.h"
#include "MainWindowFixture.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "editor/frmMessageBox.h"
#include "mainwindow/Dedication.h"
#include "mainwindow/FrmEULA.h"
#include "mainwindow/HelpTopics.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/HostRequests.h"
#include "mainwindow/SplashFade.h"
#include "mainwindow/frmSplash.h"
#include "printer/clsPrinter.h"
#include "printer/colCommands.h"
#include "script/CommandTable.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace {

QString Page(const QString& url)
{
    QFile file(QStringLiteral(":/help/") + url.section(u'/', -1).section(u'#', 0, 0));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every topic a context leads to is a page that holds its place.
bool TopicExists(int32_t context)
{
    const QString url = HelpTopics::TopicUrl(context);
    const QString page = Page(url);
    const QString anchor = url.section(u'#', 1);
    return !page.isEmpty() && (anchor.isEmpty() || page.contains(QStringLiteral("name=\"%1\"").arg(anchor)));
}

QAction* HelpItem(frmMain& window, const QString& name)
{
    for (QAction* item : window.mnuHelp->actions())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// The help window is a window of its own, beside the main window.
HelpWindow* ShownHelp(frmMain&)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpWindow*>(widget); help && help->isVisible())
            return help;
    return nullptr;
}

} // namespace

TEST(HelpTopicsTest, EveryContextLeadsToAPlaceOnAPage)
{
    const struct {
        int32_t context;
        const char* url;
    } cases[] = {
        {0, "qrc:/help/index.html"},
        {1, "qrc:/help/commands.html"},
        {2, "qrc:/help/emulator.html"},
        {1308, "qrc:/help/commands.html#c1308"},
        {script::ErrUnrecognizedCommand, "qrc:/help/errors.html#e4098"},
        {8193, "qrc:/help/errors.html#e8193"},
        {7, "qrc:/help/index.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpTopics::TopicUrl(c.context), QString::fromLatin1(c.url)) << c.context;
    for (int32_t id : script::CommandIds())
        EXPECT_TRUE(TopicExists(id)) << "command id " << id;
    for (int32_t code : {0x1001, 0x1002, 0x1016, 0x1022, 0x1027, 0x1028, 0x1300, 0x1501, 8192, 8194})
        EXPECT_TRUE(TopicExists(code)) << "error " << code;
    EXPECT_TRUE(TopicExists(0));
    EXPECT_TRUE(TopicExists(HelpTopics::kHelpEmulator));
    EXPECT_TRUE(Page(QStringLiteral("emulator.html")).contains(QStringLiteral("&lt;RS&gt;")))
        << "the page says what completes a printout";
    EXPECT_FALSE(Page(QStringLiteral("licence.html")).isEmpty());
}

TEST(HelpTopicsTest, TheCommandAtTheCaretNamesTheTopic)
{
    const auto lookup = [](const QString& word) {
        return word == QStringLiteral("FILE") ? 1291 : word.isEmpty() ? 1341 : 0;
    };
    const struct {
        const char* text;
        int32_t caret;
        int32_t context;
    } cases[] = {
        {"<FILE \"a\">", 1, 1291},   // right after the bracket
        {"ab<FILE \"a\">", 7, 1291}, // inside the command
        {"x (FILE>", 8, 1291},       // after a nested command's opening
        {"<NOSUCH>", 3, 1},          // a word that names no command
        {"plain text", 5, 1341},     // no bracket before the caret: the empty word
        {"<", 1, 0},                 // a text of one character
        {" <FILE>", 0, 0},           // the word ends where it starts
        {"<FILE\r\n>", 3, 1291},     // a line end ends the word
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpTopics::ContextAtCaret(QString::fromLatin1(c.text), c.caret, lookup), c.context) << c.text;
}

TEST(HelpTopicsTest, DedicationDays)
{
    EXPECT_FALSE(Dedication::Offered(QDate(2027, 4, 17)));
    EXPECT_TRUE(Dedication::Offered(QDate(2027, 4, 18)));
    EXPECT_TRUE(Dedication::Offered(QDate(2027, 4, 23)));
    EXPECT_FALSE(Dedication::Offered(QDate(2027, 4, 24)));
    EXPECT_FALSE(Dedication::Offered(QDate(2027, 5, 20)));
    EXPECT_EQ(Dedication::Text().split(QStringLiteral("\r\n\r\n")).size(), 3);
}

TEST(HelpTopicsTest, SplashFadeTakesAboutHalfASecond)
{
    const struct {
        double seconds;
        int step;
    } cases[] = {{0.0, 8}, {0.01, 8}, {0.1, 51}, {0.125, 64}, {0.1254, 64}, {0.1255, 255}, {-1.0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(SplashFade::TimedInterval(c.seconds), c.step) << c.seconds;
    EXPECT_EQ(SplashFade::TimedInterval(1.0 / 204.0), 8) << "2.5 rounds to even, then is raised to 8";
    EXPECT_FALSE(SplashFade::FadeOption(16));
    EXPECT_TRUE(SplashFade::FadeOption(24));
    // Glyphora's splash fades from 16 bits per pixel, in steps as small as one.
    EXPECT_TRUE(SplashFade::FadeOption(16, SplashFade::kGlyphora));
    EXPECT_FALSE(SplashFade::FadeOption(15, SplashFade::kGlyphora));
    EXPECT_EQ(SplashFade::TimedInterval(0.004, SplashFade::kGlyphora), 2);
    EXPECT_EQ(SplashFade::TimedInterval(0.0, SplashFade::kGlyphora), 1);
    EXPECT_EQ(SplashFade::TimedInterval(0.2, SplashFade::kGlyphora), 255);
}

TEST(HelpTopicsTest, SplashWindowClosesOnlyWhenLetGo)
{
    auto* splash = new Quorvel::frmSplash;
    QPointer<Quorvel::frmSplash> watched(splash);
    splash->bolForceStayOpen = true;
    splash->Form_Load(nullptr);
    EXPECT_TRUE(splash->lblVersion->text().endsWith(clsGlobalObjects::FormattedApplicationVersion()));
    EXPECT_TRUE(splash->lblVersion->text().startsWith(QStringLiteral("Version ")));
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::mouseClick(splash, Qt::LeftButton, {}, splash->imgSplash->geometry().center());
    EXPECT_TRUE(splash->isVisible()) << "held open";
    splash->bolForceStayOpen = false;
    QTest::keyClick(splash, Qt::Key_A);
    QTest::mouseClick(splash, Qt::LeftButton, {}, splash->lblVersion->geometry().center());
    EXPECT_TRUE(splash->isVisible()) << "other keys and the version line leave it open";
    QTest::keyClick(splash, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());

    splash = new Quorvel::frmSplash;
    watched = splash;
    splash->bolForceStayOpen = true;
    splash->Form_Load(nullptr);
    splash->tmrhangtimer->setInterval(1);
    splash->tmrhangtimer->start();
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 5000);
}

TEST(HelpTopicsTest, TheScriptErrorBoxOpensTheErrorsHelpAndStaysOpen)
{
    QList<int32_t> opened;
    platform::SetHelpHandler([&opened](int32_t context) { opened.append(context); });
    frmMessageBox box;
    bool helpShown = false;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<frmMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        helpShown = shown->cmdHelp->isVisible();
        shown->cmdHelp->click();
        EXPECT_TRUE(shown->isVisible()) << "Help leaves the box open";
        shown->cmdOkErr->click();
    });
    EXPECT_EQ(box.ScriptErrorBox(QStringLiteral("Unrecognized command error"), QStringLiteral("Error"),
                                 QStringLiteral("<X>"), QString(), 0, 3, false, nullptr, 0x1002),
              platform::vbOK);
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(opened, QList<int32_t>{0x1002});
    platform::SetHelpHandler({});
}

TEST_F(MainWindowTest, HelpMenuOpensThePagesTheLicenceAndTheVersion)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->mnuHelp, nullptr);
    EXPECT_EQ(HelpItem(*window, QStringLiteral("mnuHelpDedication")), nullptr) << "offered only in its days";

    HelpItem(*window, QStringLiteral("mnuHelpContents"))->trigger();
    HelpWindow* help = ShownHelp(*window);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->txtPage->source().toString(), QStringLiteral("qrc:/help/index.html"));
    EXPECT_TRUE(help->txtPage->toPlainText().contains(QStringLiteral("Script commands")));

    QString licenceTitle;
    QString licenceText;
    QTimer::singleShot(0, [&] {
        if (auto* licence = qobject_cast<FrmEULA*>(QApplication::activeModalWidget())) {
            licenceTitle = licence->windowTitle();
            licenceText = licence->RichTextBox1->toPlainText();
            licence->CmdClose->click();
        }
    });
    HelpItem(*window, QStringLiteral("mnuHelpLicence"))->trigger();
    EXPECT_EQ(licenceTitle, QStringLiteral("End User Licence Agreement"));
    EXPECT_TRUE(licenceText.contains(QStringLiteral("No warranty")));

    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<Quorvel::frmSplash*>(widget))
            splash->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HelpItem(*window, QStringLiteral("mnuHelpAbout"))->trigger();
    Quorvel::frmSplash* about = window->findChild<Quorvel::frmSplash*>();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<Quorvel::frmSplash*>(widget))
            about = splash;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version ") + clsGlobalObjects::FormattedApplicationVersion());
    about->close();
    Close(window);
}

TEST_F(MainWindowTest, F1OpensTheCommandAtTheCaret)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    editor->txtEdit->setPlainText(QStringLiteral("ab<MSGBOX \"x\">"));
    editor->SetSelection(5, 0);
    window->ShowHelpForWordAtCaret();
    HelpWindow* help = ShownHelp(*window);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->txtPage->source().toString(), QStringLiteral("qrc:/help/commands.html#c1308"));
    platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbNo); });
    Close(window);
}

TEST_F(MainWindowTest, DedicationInItsDaysAndOnAScriptsRequest)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QStringList shown;
    platform::SetMessageBoxHandler([&shown](const platform::MessageRequest& request) {
        EXPECT_EQ(request.buttons, platform::MsgButtons::OK);
        EXPECT_EQ(request.icon, platform::MsgIcon::None);
        EXPECT_EQ(request.title, QStringLiteral("Quorvel"));
        shown.append(request.text);
        return int(platform::vbOK);
    });
    window->OfferDedication(QDate(2027, 4, 20));
    QAction* dedication = HelpItem(*window, QStringLiteral("mnuHelpDedication"));
    ASSERT_NE(dedication, nullptr);
    EXPECT_EQ(dedication->text(), QStringLiteral("&Dedication..."));
    dedication->trigger();
    QByteArray input;
    QByteArray output;
    int32_t result = 0;
    int32_t code = HostRequests::Dedication;
    emit window->objScriptProcessor->ExternalRequest(code, input, output, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, QStringList({Dedication::Text(), Dedication::Text()}));
    platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbOK); });
    Close(window);
}

// F1 on an entry of the command panel opens the entry's own topic: what the
// profile says of it and what it inserts, linked to the notation it begins with.
TEST_F(MainWindowTest, F1OnACommandOfThePanelOpensThatCommand)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->lstCommands->topLevelItemCount(), 1);
    QTreeWidgetItem* category = window->lstCommands->topLevelItem(0);
    ASSERT_GE(category->childCount(), 1);
    const auto commands = Globals()->objCurrentPrinter->CommandCollection();
    ASSERT_NE(commands, nullptr);
    window->lstCommands->setFocus();
    ASSERT_EQ(window->focusWidget(), window->lstCommands);
    for (int i = 0; i < category->childCount(); ++i) {
        QTreeWidgetItem* entry = category->child(i);
        const auto command = commands->Item(entry->text(0));
        ASSERT_NE(command, nullptr) << entry->text(0).toStdString();
        window->lstCommands->setCurrentItem(entry);
        window->ShowHelpForWordAtCaret();
        HelpWindow* help = ShownHelp(*window);
        ASSERT_NE(help, nullptr);
        const QString page = help->txtPage->toPlainText();
        EXPECT_TRUE(page.startsWith(command->DisplayName)) << page.toStdString();
        EXPECT_TRUE(page.contains(command->Description)) << page.toStdString();
        EXPECT_TRUE(page.contains(command->Command)) << page.toStdString();
        EXPECT_TRUE(help->txtPage->toHtml().contains(QStringLiteral("qrc:/help/commands.html")))
            << "linked to the notation's topic";
    }
    window->lstCommands->setCurrentItem(category);
    window->ShowHelpForWordAtCaret();
    EXPECT_EQ(ShownHelp(*window)->txtPage->source().toString(), QStringLiteral("qrc:/help/index.html"))
        << "a category is no command";
    Close(window);
}

// Asked from a modal box, the help stands beside the box and belongs to it,
// so that the window manager keeps it in front of the box.
TEST(HelpWindowTest, BesideTheBoxOnTheSideWithRoom)
{
    const QRect screen(0, 0, 1280, 800);
    const struct {
        QRect box;
        QSize window;
        QRect placed;
    } cases[] = {
        // Room on the right.
        {QRect(100, 200, 400, 300), QSize(600, 500), QRect(508, 200, 600, 500)},
        // Room on the left only.
        {QRect(800, 100, 400, 300), QSize(600, 500), QRect(192, 100, 600, 500)},
        // Room on neither side: the wider one, narrowed to fit.
        {QRect(400, 100, 400, 300), QSize(600, 500), QRect(808, 100, 472, 500)},
        // Too narrow to read: the window overlaps the box, on the screen.
        {QRect(100, 100, 1000, 300), QSize(600, 500), QRect(960, 100, 320, 500)},
        // A box low on the screen: the window is raised to fit.
        {QRect(100, 600, 400, 150), QSize(600, 500), QRect(508, 300, 600, 500)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpWindow::BesideBox(c.box, QRect(QPoint(), c.window), screen), c.placed) << c.box.x();
}

// Each error's topic says what it means and what to do, under the message the
// box shows.
TEST(HelpTopicsTest, EveryErrorSaysWhatItMeansAndWhatToDo)
{
    const QString page = Page(QStringLiteral("errors.html"));
    const QString unknown = script::ErrorString(0x1FFF);
    int topics = 0;
    for (int32_t code = script::ErrCanceled; code <= script::ErrProfileWithoutWidths; ++code) {
        const QString message = script::ErrorString(code);
        if (message == unknown && code != script::ErrWindows)
            continue;
        const QString anchor = QStringLiteral("name=\"e%1\"").arg(code);
        const qsizetype start = page.indexOf(anchor);
        ASSERT_GE(start, 0) << "no topic for " << code;
        const qsizetype end = page.indexOf(QStringLiteral("<dt>"), start);
        const QString topic = page.mid(start, end < 0 ? -1 : end - start);
        if (code != script::ErrWindows) {
            EXPECT_TRUE(topic.contains(message.toHtmlEscaped())) << code << ": the box's own words";
        }
        const qsizetype means = topic.indexOf(QStringLiteral("What it means:</b> "));
        const qsizetype todo = topic.indexOf(QStringLiteral("What to do:</b> "));
        EXPECT_GT(means, 0) << code;
        EXPECT_GT(todo, means + 40) << code << ": a cause in words";
        EXPECT_GT(topic.size(), todo + 40) << code << ": a remedy in words";
        ++topics;
    }
    EXPECT_GT(topics, 70);
}
