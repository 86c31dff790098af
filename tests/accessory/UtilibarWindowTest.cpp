#include "accessory/AccessoryWindow.h"
#include "accessory/UtilityBarControl.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "accessory/frmManageREOObjects.h"
#include "app/ProgramMain.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "core/PickFromList.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/frmEdit.h"
#include "editor/frmUtilibarButtonSetup.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "support/ScriptedFileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kButtons = QStringLiteral("Primary Utilibar");
const QString kAliases = QStringLiteral("Port Aliases");

// Acts on the dialog of that class as soon as it is the modal window.
template <typename Dialog> void WhenShown(std::function<void(Dialog&)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(20);
}

bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class UtilibarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return answers.isEmpty() ? int(platform::vbNo) : answers.takeFirst();
        });
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = printer.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] { received += peer->readAll(); });
        });
        ASSERT_EQ(ProgramMain::Main(*qApp), -1);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<frmMain*>(widget))
                window = candidate;
        ASSERT_NE(window, nullptr);
        asked.clear();
    }
    void TearDown() override
    {
        if (window) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(window.isNull()) << "the program ended";
        platform::SetMessageBoxHandler({});
    }

    // A collection file written by the program itself, outside the accessory folders.
    QString SavedScript(const QString& name, const QString& text)
    {
        const QString path = scratch.filePath(name);
        frmEdit editor;
        editor.SetText(text);
        editor.SetFilename(path);
        clsSaveLoadManager& manager = *Globals()->objSaveLoadManager;
        EXPECT_TRUE(manager.AssignProcessor(editor.DocumentForm(), 1, QStringLiteral("QVCFile")));
        bool saveAs = false;
        EXPECT_EQ(manager.HandleSave(saveAs, editor.DocumentForm()), 0);
        return path;
    }
    QString PrinterPort() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()); }
    void UsePrinter()
    {
        window->clsIO->CommSettings->TransmitPort = PrinterPort();
        window->clsIO->ChangePortName(PrinterPort());
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int16_t index = 1; index <= window->tbrUtilibar->ButtonCount(); ++index)
            captions << window->tbrUtilibar->ButtonCaption(index);
        return captions;
    }
    // Ends the program and starts it again over the same folders.
    // Ends the program and starts it again; asked keeps what the end asked,
    // not the start's notice that this test folder has no description files.
    void Restart()
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window.isNull());
        const QList<platform::MessageRequest> askedAtTheEnd = asked;
        ASSERT_EQ(ProgramMain::Main(*qApp), -1);
        asked = askedAtTheEnd;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<frmMain*>(widget))
                window = candidate;
    }
    // Takes the item of the utility bar's menu opened at that point of the bar.
    void ChooseFromBarMenu(const QString& item, QPoint at = QPoint(2, 2))
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll->deleteLater();
            for (QAction* action : menu->actions())
                if (action->text() == item && action->isEnabled()) {
                    menu->hide();
                    action->trigger();
                    return;
                }
            ADD_FAILURE() << "no enabled item " << item.toStdString();
            menu->hide();
        });
        poll->start(20);
        emit window->tbrUtilibar->customContextMenuRequested(at);
    }

    QTemporaryDir scratch;
    QTcpServer printer;
    QByteArray received;
    QPointer<frmMain> window;
    QList<platform::MessageRequest> asked;
    QList<int> answers;
};

} // namespace

TEST_F(UtilibarWindowTest, AScriptCopiedIntoTheFolderBecomesAButtonThatFollowsItsFile)
{
    UtilityBarControl& bar = *window->tbrUtilibar;
    ASSERT_EQ(bar.ButtonCount(), 0);
    const QString feed = Globals()->UtilibarPath + QStringLiteral("/feed.qvc");
    ASSERT_TRUE(QFile::copy(
        SavedScript(QStringLiteral("feed.qvc"), QStringLiteral("<PRAGMA NAME>Feed<ENDPRAGMA>AB<67>")), feed));
    ASSERT_TRUE(WaitFor([&] { return bar.ButtonCount() == 1; }));
    EXPECT_EQ(bar.ButtonCaption(1), QStringLiteral("Feed"));
    EXPECT_TRUE(asked.isEmpty());

    window->clsIO->CommSettings->TransmitPort = PrinterPort();
    window->clsIO->ChangePortName(PrinterPort());
    bar.Button(1)->click();
    EXPECT_TRUE(WaitFor([&] { return received == "ABC"; })) << received.toStdString();
    EXPECT_TRUE(window->isEnabled());

    const QString renamed = Globals()->UtilibarPath + QStringLiteral("/paper feed.qvc");
    ASSERT_TRUE(QFile::rename(feed, renamed));
    EXPECT_TRUE(WaitFor([&] {
        return window->objREOManager->OrderedList(kButtons).value(0) &&
               window->objREOManager->OrderedList(kButtons)[0]->EditForm()->Filename() == renamed;
    }));
    EXPECT_EQ(bar.ButtonCount(), 1);

    ASSERT_TRUE(QFile::remove(renamed));
    EXPECT_TRUE(WaitFor([&] { return bar.ButtonCount() == 0; }));
    EXPECT_EQ(window->objREOManager->ObjectCount(kButtons), 0);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UtilibarWindowTest, APortAliasIsListedAndSwitchesTheTransmitPortSilently)
{
    const QString script = QStringLiteral("<PRAGMA NAME>Bench printer<ENDPRAGMA><PRAGMA SILENT><0><ENDPRAGMA>"
                                          "<CONFIGSET 'TransmitPort' '%1'>")
                               .arg(PrinterPort());
    ASSERT_TRUE(QFile::copy(SavedScript(QStringLiteral("bench.qvc"), script),
                            Globals()->AliasPath + QStringLiteral("/bench.qvc")));
    ASSERT_TRUE(WaitFor([&] { return window->objREOManager->ObjectCount(kAliases) == 1; }));

    emit window->mnuTransmitPorts->aboutToShow();
    QAction* alias = nullptr;
    for (QAction* item : window->mnuTransmitPorts->actions())
        if (item->text() == QStringLiteral("Bench printer"))
            alias = item;
    ASSERT_NE(alias, nullptr) << "the alias is listed after the ports";
    auto* editor = dynamic_cast<frmEdit*>(window->objREOManager->OrderedList(kAliases)[0]->EditForm());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->RunSilent()) << "a Silent pragma of the script cannot turn it off";
    alias->trigger();
    EXPECT_EQ(QString(window->clsIO->CommSettings->TransmitPort), PrinterPort());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UtilibarWindowTest, TheViewMenuShowsAndHidesTheBar)
{
    QAction* toggle = window->findChild<QAction*>(QStringLiteral("mnuViewUtilibar"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide Utilibar"));
    toggle->trigger();
    EXPECT_TRUE(window->tbrUtilibar->isHidden());
    EXPECT_EQ(toggle->text(), QStringLiteral("Show Utilibar"));
    EXPECT_FALSE(Globals()->objSettings->ShowUtilibar());
    toggle->trigger();
    EXPECT_FALSE(window->tbrUtilibar->isHidden());
}

TEST_F(UtilibarWindowTest, AnEditorsScriptBecomesAButtonThroughTheDialogsAndIsDeletedWithItsFile)
{
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("<PRAGMA NAME>Cut<ENDPRAGMA><1B>i"));
    WhenShown<frmManageREOObjects>([](frmManageREOObjects& dialog) {
        dialog.txtNewFileName->setText(QStringLiteral("bad/name"));
        dialog.cmdOK->click();
        dialog.txtNewFileName->setText(QStringLiteral("cut"));
        dialog.cmdOK->click();
    });
    WhenShown<frmUtilibarButtonSetup>([](frmUtilibarButtonSetup& dialog) {
        EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Cut"));
        dialog.txtName->setText(QStringLiteral("Cut <full>"));
        dialog.cmdOK->click();
    });
    AccessoryWindow* input = editor;
    ASSERT_EQ(window->objREOManager->CreateNewEntryUsingUI(kButtons, input, true), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Invalid Filename"));
    const QString file = Globals()->UtilibarPath + QStringLiteral("/cut.qvc");
    EXPECT_EQ(editor->Filename(), file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(editor->Text().startsWith(QStringLiteral("<PRAGMA NAME>Cut <LT>full<GT><ENDPRAGMA>")));
    UtilityBarControl& bar = *window->tbrUtilibar;
    ASSERT_EQ(bar.ButtonCount(), 1);
    EXPECT_EQ(bar.ButtonCaption(1), QStringLiteral("Cut <full>"));

    // Cancelled, the set-up leaves the script as it was.
    WhenShown<frmUtilibarButtonSetup>([](frmUtilibarButtonSetup& dialog) {
        dialog.txtName->setText(QStringLiteral("Other"));
        dialog.cmdCancel->click();
    });
    const QString before = editor->Text();
    EXPECT_EQ(editor->REO_Object()->EditWithUI(), 4097);
    EXPECT_EQ(editor->Text(), before);

    answers = {platform::vbYes};
    EXPECT_EQ(window->objREOManager->DeleteUsingUI(kButtons, *editor), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(bar.ButtonCount(), 0);
}

TEST_F(UtilibarWindowTest, AButtonDraggedOntoAnotherStaysThereWhenTheProgramStartsAgain)
{
    const QStringList names{QStringLiteral("Feed"), QStringLiteral("Cut"), QStringLiteral("Logo")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString file = names[i].toLower() + QStringLiteral(".qvc");
        const QString script = QStringLiteral("<PRAGMA NAME>%1<ENDPRAGMA><PRAGMA ORDER><%2><ENDPRAGMA>X").arg(names[i]);
        ASSERT_TRUE(
            QFile::copy(SavedScript(file, script.arg(i + 1)), Globals()->UtilibarPath + QLatin1Char('/') + file));
    }
    ASSERT_TRUE(WaitFor([&] { return window->tbrUtilibar->ButtonCount() == 3; }));
    ASSERT_EQ(Captions(), names);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    UsePrinter();
    QToolButton* logo = window->tbrUtilibar->Button(3);
    QToolButton* feed = window->tbrUtilibar->Button(1);
    const QPoint over = logo->mapFromGlobal(feed->mapToGlobal(feed->rect().center()));
    QTest::mousePress(logo, Qt::LeftButton, {}, logo->rect().center());
    QTest::mouseMove(logo, logo->rect().center() + QPoint(0, 1));
    QTest::mouseMove(logo, over);
    QTest::mouseRelease(logo, Qt::LeftButton, {}, over);
    const QStringList moved{QStringLiteral("Logo"), QStringLiteral("Feed"), QStringLiteral("Cut")};
    EXPECT_EQ(Captions(), moved);
    EXPECT_TRUE(asked.isEmpty());
    QTest::qWait(200);
    EXPECT_TRUE(received.isEmpty()) << "a drag is no click";

    Restart();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Captions(), moved) << "the new places were kept in the scripts' files";
}

TEST_F(UtilibarWindowTest, ARecentCommandBecomesAButtonThroughTheBarsMenu)
{
    UsePrinter();
    SendQuickCommand(*window, QStringLiteral("AB<67>"));
    ASSERT_TRUE(WaitFor([&] { return received == "ABC"; }));
    received.clear();
    QStringList offered;
    const mdlGeneral::PickListHandler previous =
        mdlGeneral::SetPickListHandler([&](const mdlGeneral::PickListRequest& request) {
            offered = request.Items;
            return 0;
        });
    const auto editors = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChildren<frmEdit*>().size();
    };
    const qsizetype before = editors();

    // Cancelled, the window made for the command goes.
    WhenShown<frmManageREOObjects>([](frmManageREOObjects& dialog) { dialog.cmdCancel->click(); });
    ChooseFromBarMenu(QStringLiteral("New Button from a Recent Command..."));
    ASSERT_TRUE(WaitFor([&] { return !offered.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(offered, QStringList{QStringLiteral("AB<67>")});
    EXPECT_EQ(window->tbrUtilibar->ButtonCount(), 0);
    EXPECT_EQ(editors(), before);

    WhenShown<frmManageREOObjects>([](frmManageREOObjects& dialog) {
        dialog.txtNewFileName->setText(QStringLiteral("abc"));
        dialog.cmdOK->click();
    });
    WhenShown<frmUtilibarButtonSetup>([](frmUtilibarButtonSetup& dialog) {
        dialog.txtName->setText(QStringLiteral("Send ABC"));
        dialog.cmdOK->click();
    });
    ChooseFromBarMenu(QStringLiteral("New Button from a Recent Command..."));
    ASSERT_TRUE(WaitFor([&] { return window->tbrUtilibar->ButtonCount() == 1; }));
    mdlGeneral::SetPickListHandler(previous);
    EXPECT_EQ(window->tbrUtilibar->ButtonCaption(1), QStringLiteral("Send ABC"));
    EXPECT_TRUE(QFile::exists(Globals()->UtilibarPath + QStringLiteral("/abc.qvc")));
    window->tbrUtilibar->Button(1)->click();
    EXPECT_TRUE(WaitFor([&] { return received == "ABC"; })) << received.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    Restart();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Send ABC")}) << "the name set up was saved";
}

TEST_F(UtilibarWindowTest, AButtonNotMadeFromTheActiveScriptLeavesItsWindowAsItWas)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    frmEdit* editor = window->CreateNewEditForm();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("<1B>i"));
    const QString name = editor->DisplayName();
    ASSERT_TRUE(editor->Changed());
    bool setupShown = false;
    WhenShown<frmManageREOObjects>([](frmManageREOObjects& dialog) {
        dialog.txtNewFileName->setText(QStringLiteral("cut"));
        dialog.cmdOK->click();
    });
    WhenShown<frmUtilibarButtonSetup>([&](frmUtilibarButtonSetup& dialog) {
        setupShown = true;
        dialog.cmdCancel->click();
    });
    ChooseFromBarMenu(QStringLiteral("New Button from the Active Script..."));
    ASSERT_TRUE(WaitFor([&] { return setupShown && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(window->tbrUtilibar->ButtonCount(), 0);
    EXPECT_FALSE(QFile::exists(Globals()->UtilibarPath + QStringLiteral("/cut.qvc")));
    EXPECT_TRUE(editor->Filename().isEmpty()) << editor->Filename().toStdString();
    EXPECT_EQ(editor->DisplayName(), name);
    EXPECT_TRUE(editor->Changed()) << "its text was never saved where the user can find it";
    EXPECT_FALSE(editor->REO_Object());
}

TEST_F(UtilibarWindowTest, ANameAndIconSetFromTheBarAreThereAtTheNextStart)
{
    const QString feed = Globals()->UtilibarPath + QStringLiteral("/feed.qvc");
    ASSERT_TRUE(
        QFile::copy(SavedScript(QStringLiteral("feed.qvc"), QStringLiteral("<PRAGMA NAME>Feed<ENDPRAGMA>X")), feed));
    ASSERT_TRUE(WaitFor([&] { return window->tbrUtilibar->ButtonCount() == 1; }));
    const QString iconFile = scratch.filePath(QStringLiteral("feed.bmp"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(iconFile, "BMP"));
    qvtest::ScriptedFileDialogs files;
    files.Choose(iconFile);
    WhenShown<frmUtilibarButtonSetup>([](frmUtilibarButtonSetup& dialog) {
        dialog.txtName->setText(QStringLiteral("Paper feed"));
        dialog.cmdSelectIcon->click();
        dialog.cmdOK->click();
    });
    EXPECT_EQ(window->objREOManager->OrderedList(kButtons)[0]->EditWithUI(), 0);
    Restart();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(asked.isEmpty()) << "nothing was left to save";
    ASSERT_EQ(Captions(), QStringList{QStringLiteral("Paper feed")});
    EXPECT_FALSE(window->tbrUtilibar->Button(1)->icon().isNull());

    // A change that never reached the file is offered for saving at the end.
    window->objREOManager->OrderedList(kButtons)[0]->EditForm()->SetText(
        QStringLiteral("<PRAGMA NAME>Feeder<ENDPRAGMA>X"));
    answers = {platform::vbYes};
    Restart();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Do you want to save changes to feed.qvc?"));
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Feeder")});
}

// A button's script shown and transmitted: when the run asked for it with
// REFRESHPRAGMA, the button takes the script's pragma data again once the run
// has ended; otherwise it stays as it was.
TEST_F(UtilibarWindowTest, ATransmittedButtonScriptReadsItsPragmaDataAgainWhenItAsks)
{
    const QString feed = Globals()->UtilibarPath + QStringLiteral("/feed.qvc");
    ASSERT_TRUE(
        QFile::copy(SavedScript(QStringLiteral("feed.qvc"), QStringLiteral("<PRAGMA NAME>Feed<ENDPRAGMA>X")), feed));
    ASSERT_TRUE(WaitFor([&] { return window->tbrUtilibar->ButtonCount() == 1; }));
    UsePrinter();
    auto* editor = dynamic_cast<frmEdit*>(window->objREOManager->OrderedList(kButtons)[0]->EditForm());
    ASSERT_NE(editor, nullptr);
    window->DisplayREOObject(*editor);
    ASSERT_EQ(window->TransmitEditor(), editor);
    const struct {
        const char* script;
        const char* caption;
    } runs[] = {
        {"<PRAGMA NAME>Feeder<ENDPRAGMA>X", "Feed"},
        {"<PRAGMA NAME>Feeder<ENDPRAGMA><REFRESHPRAGMA>X", "Feeder"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.script);
        editor->SetText(QString::fromLatin1(run.script));
        window->Transmit();
        EXPECT_EQ(Captions(), QStringList{QString::fromLatin1(run.caption)});
    }
    EXPECT_TRUE(WaitFor([&] { return received == "XX"; })) << received.toStdString();
}

TEST_F(UtilibarWindowTest, AButtonsScriptSavedUnderAnotherNameLeavesTheButtonWithItsFile)
{
    const QString feed = Globals()->UtilibarPath + QStringLiteral("/feed.qvc");
    ASSERT_TRUE(
        QFile::copy(SavedScript(QStringLiteral("feed.qvc"), QStringLiteral("<PRAGMA NAME>Feed<ENDPRAGMA>X")), feed));
    ASSERT_TRUE(WaitFor([&] { return window->tbrUtilibar->ButtonCount() == 1; }));
    auto* editor = dynamic_cast<frmEdit*>(window->objREOManager->OrderedList(kButtons)[0]->EditForm());
    ASSERT_NE(editor, nullptr);
    window->DisplayREOObject(*editor);
    EXPECT_TRUE(editor->isVisible()) << "the script shows in the document area";
    editor->SetText(QStringLiteral("<PRAGMA NAME>Copy<ENDPRAGMA>Y"));

    const QString copy = scratch.filePath(QStringLiteral("copy.qvc"));
    qvtest::ScriptedFileDialogs files;
    files.answers = {{true, copy, 1}};
    answers = {platform::vbYes};
    bool saveAs = true;
    EXPECT_EQ(Globals()->objSaveLoadManager->HandleSave(saveAs, editor->DocumentForm()), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Script is Utilibar Button Bound"));
    EXPECT_EQ(editor->Filename(), copy);
    EXPECT_FALSE(editor->REO_Object()) << "the window now holds a copy of its own";
    AccessoryWindow* button = window->objREOManager->OrderedList(kButtons)[0]->EditForm();
    EXPECT_NE(button, editor);
    EXPECT_EQ(button->Filename(), feed);
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Feed")}) << "the button keeps the script on disk";
}

// A button's script shown from the bar is the button's again once the document
// area closes it, whether the program ends or File > Close All closes it: the
// end asks once about an unsaved change, and the button goes on with its file.
TEST_F(UtilibarWindowTest, AButtonsScriptShownFromTheBarGoesBackToItsButtonWhenTheDocumentAreaClosesIt)
{
    const QString feed = Globals()->UtilibarPath + QStringLiteral("/feed.qvc");
    ASSERT_TRUE(
        QFile::copy(SavedScript(QStringLiteral("feed.qvc"), QStringLiteral("<PRAGMA NAME>Feed<ENDPRAGMA>X")), feed));
    ASSERT_TRUE(WaitFor([&] { return window->tbrUtilibar->ButtonCount() == 1; }));
    const auto showScript = [this] {
        const QToolButton* button = window->tbrUtilibar->Button(1);
        ChooseFromBarMenu(QStringLiteral("Edit the Script of This Button"),
                          button->mapTo(window->tbrUtilibar, button->rect().center()));
        EXPECT_TRUE(WaitFor([&] {
            const frmEdit* shown = window->ActiveEditor();
            return shown && shown->REO_Object() && shown->isVisible();
        }));
        return window->ActiveEditor();
    };
    const struct {
        const char* text;
        int answer;
        qsizetype questions;
        const char* caption;
    } ends[] = {
        {nullptr, platform::vbNo, 0, "Feed"},
        {"<PRAGMA NAME>Feeder<ENDPRAGMA>X", platform::vbNo, 1, "Feed"},
        {"<PRAGMA NAME>Feeder<ENDPRAGMA>X", platform::vbYes, 1, "Feeder"},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.text ? end.text : "unchanged");
        frmEdit* editor = showScript();
        ASSERT_NE(editor, nullptr);
        if (end.text)
            editor->SetText(QString::fromLatin1(end.text));
        asked.clear();
        answers = {end.answer};
        Restart();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(asked.size(), end.questions);
        EXPECT_EQ(Captions(), QStringList{QString::fromLatin1(end.caption)});
    }

    UsePrinter();
    QPointer<frmEdit> shown = showScript();
    ASSERT_NE(shown, nullptr);
    asked.clear();
    ASSERT_TRUE(window->Close_All());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->ActiveEditor(), nullptr) << "the document area is empty";
    window->tbrUtilibar->Button(1)->click();
    EXPECT_TRUE(WaitFor([&] { return received == "X"; })) << received.toStdString();
    EXPECT_EQ(showScript(), shown) << "the button kept its script's window";
    EXPECT_TRUE(asked.isEmpty());
}
