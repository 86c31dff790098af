#include "fonteditor/FrmMain.h"
#include "FontDots.h"
#include "GlyphoraEditor.h"
#include "MessageLog.h"
#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontFile.h"
#include "fonteditor/FrmBetterImport.h"
#include "fonteditor/FrmBind.h"
#include "fonteditor/FrmCharSize.h"
#include "fonteditor/FrmColors.h"
#include "fonteditor/FrmEdit.h"
#include "fonteditor/FrmExport.h"
#include "fonteditor/FrmFontName.h"
#include "fonteditor/FrmImport.h"
#include "fonteditor/FrmImportOptions.h"
#include "fonteditor/FrmShift.h"
#include "fonteditor/FrmToolBar.h"
#include "fonteditor/FrmWait.h"
#include "fonteditor/HvfFile.h"
#include "fonteditor/frmError.h"
#include "fonteditor/frmSplash.h"
#include "platform/FileDialog.h"
#include "platform/FontDialog.h"
#include "platform/SessionEndSequence.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fonttest::Dots;
using fonttest::Editor;
using fonttest::RunWindow;
using fonttest::SetDots;

// Notes the wait windows shown while it lives, with the value their bar reached.
class WaitWindowsShown : public QObject {
public:
    WaitWindowsShown() { qApp->installEventFilter(this); }
    ~WaitWindowsShown() override { qApp->removeEventFilter(this); }
    int shown = 0;
    int reached = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* wait = qobject_cast<FrmWait*>(watched)) {
            if (event->type() == QEvent::Show)
                ++shown;
            if (event->type() == QEvent::Hide)
                reached = wait->ProgressBar1->value();
        }
        return false;
    }
};

void DefineWithDot(FontDocument& font, int c, int x, int y)
{
    font.SetDefined(c, true);
    font.Width(c) = 20;
    font.Height(c) = 20;
    font.Dot(x, y, c) = 255;
}

} // namespace

TEST(FrmMainTest, TheMouseDrawsExactlyTheExpectedDots)
{
    struct Case {
        const char* name;
        std::function<void(Editor&)> drive;
        Dots expected;
    };
    const Case cases[] = {
        {"pencil stroke joined into a line",
         [](Editor& e) {
             e.Press(1, 1);
             e.Drag(5, 1);
             e.Drag(5, 3);
             e.Release(5, 3);
         },
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}},
        {"without Line Draw only the sampled dots",
         [](Editor& e) {
             e.window.ToolBar()->ChkLineDraw->setChecked(false);
             e.Press(1, 1);
             e.Drag(5, 1);
             e.Release(5, 1);
         },
         {{1, 1}, {5, 1}}},
        {"right button erases",
         [](Editor& e) {
             e.Press(1, 1);
             e.Drag(4, 1);
             e.Release(4, 1);
             e.Press(2, 1, Qt::RightButton);
             e.Release(2, 1, Qt::RightButton);
         },
         {{1, 1}, {3, 1}, {4, 1}}},
        {"Shift draws one straight line on release",
         [](Editor& e) {
             e.Press(0, 0);
             e.Drag(2, 5, Qt::LeftButton, Qt::ShiftModifier);
             e.Drag(3, 1, Qt::LeftButton, Qt::ShiftModifier);
             e.Release(4, 2);
         },
         {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},
        {"Ctrl holds the column",
         [](Editor& e) {
             e.Press(3, 0);
             e.Drag(3, 1, Qt::LeftButton, Qt::ControlModifier);
             e.Drag(7, 3, Qt::LeftButton, Qt::ControlModifier);
             e.Release(7, 3);
         },
         {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {"pen size 2 from the tool bar",
         [](Editor& e) {
             QTest::keyClicks(e.window.ToolBar()->TxtPenSize, QStringLiteral("\b2"));
             e.Press(0, 0);
             e.Release(0, 0);
         },
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"Clear and Undo from the Edit menu",
         [](Editor& e) {
             e.Press(1, 1);
             e.Release(1, 1);
             e.Command(QStringLiteral("C&lear"))->trigger();
             e.Press(2, 2);
             e.Release(2, 2);
             e.Command(QStringLiteral("&Undo"))->trigger();
         },
         {}},
        {"selection moved right with the arrow keeps the column it leaves",
         [](Editor& e) {
             e.Press(0, 1);
             e.Drag(1, 1);
             e.Release(1, 1);
             e.window.ToolBar()->OptBtns_Click(3);
             e.Press(0, 0);
             e.Drag(2, 2);
             e.Release(2, 2);
             e.window.ToolBar()->HScroll->setValue(2);
         },
         {{0, 1}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        c.drive(editor);
        EXPECT_EQ(SetDots(editor.font, 0), c.expected);
    }
}

TEST(FrmMainTest, DrawingDefinesTheCharacterMarksTheTitleAndBindSetsTheBounds)
{
    Editor editor;
    QTest::keyClicks(editor.window.ToolBar()->TxtCharNum, QStringLiteral("\bA"));
    EXPECT_EQ(editor.font.CurrentChar, 65);
    EXPECT_EQ(editor.window.Canvas()->windowTitle(), QStringLiteral("Character 65 (A) at 400%"));
    editor.Press(2, 2);
    editor.Release(2, 2);
    EXPECT_TRUE(editor.font.IsDefined(65));
    EXPECT_TRUE(editor.window.ToolBar()->ChkIsDefined->isChecked());
    EXPECT_EQ(editor.window.windowTitle(), QStringLiteral("Glyphora - (Unsaved font)"));

    editor.window.ToolBar()->OptBtns_Click(1);
    editor.Press(10, 200);
    editor.Release(10, 200);
    EXPECT_EQ(editor.font.Width(65), 10);
    EXPECT_EQ(editor.font.Height(65), 200);
    EXPECT_EQ(editor.window.ToolBar()->lblFunction->text(), QStringLiteral("Shift Bounds"));
}

TEST(FrmMainTest, OpenAndSaveGoThroughTheFileAndTheSavePrompt)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("mine.gyf"));
    const QString bad = dir.filePath(QStringLiteral("other.hvf"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    }
    QStringList asked;
    QString answer;
    const auto previous = platform::SetFileDialogHandler([&](const platform::FileDialogRequest& request) {
        asked.append(request.filters.value(0).DisplayText());
        return platform::FileDialogAnswer{!answer.isEmpty(), answer, 1};
    });
    Editor editor;
    editor.Press(1, 1);
    editor.Release(1, 1);

    // Cancel at the save prompt keeps the drawing and asks for no file.
    {
        fonttest::MessageLog messages(platform::vbCancel);
        editor.Command(QStringLiteral("&Open"))->trigger();
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(asked.isEmpty());
    }
    // Save without a file name is Save As; the title then names the font.
    answer = saved;
    editor.Command(QStringLiteral("&Save"))->trigger();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Glyphora File (*.GYF;*.gyf)")});
    EXPECT_EQ(editor.font.FontPath, saved);
    EXPECT_EQ(editor.window.windowTitle(), QStringLiteral("Glyphora - Untitled (mine.gyf)"));
    EXPECT_EQ(QFile(saved).size(), GyfFile::FileSize);

    // A refused file leaves the open font, its name and its file as they were.
    editor.Press(3, 3);
    editor.Release(3, 3);
    answer = bad;
    {
        fonttest::MessageLog messages(platform::vbNo);
        editor.Command(QStringLiteral("&Open"))->trigger();
        ASSERT_EQ(messages.texts.size(), 2);
        EXPECT_EQ(messages.texts.at(1), QStringLiteral("This font file is not valid - it has an invalid signautre."));
    }
    EXPECT_EQ(SetDots(editor.font, 0), (Dots{{1, 1}, {3, 3}}));
    EXPECT_EQ(editor.font.FontPath, saved);

    // New starts a font that belongs to no file, so Save asks again.
    {
        fonttest::MessageLog messages(platform::vbNo);
        editor.Command(QStringLiteral("&New"))->trigger();
    }
    EXPECT_TRUE(editor.font.FontPath.isEmpty());
    EXPECT_EQ(editor.window.windowTitle(), QStringLiteral("Glyphora - (Unsaved font)"));
    answer = saved;
    editor.Command(QStringLiteral("&Open"))->trigger();
    EXPECT_EQ(SetDots(editor.font, 0), (Dots{{1, 1}}));
    platform::SetFileDialogHandler(previous);
}

// A start reads a recovered font only as a file of the user's own folder: a
// recovery file that is a link is neither offered nor removed, and the keep's
// temporary that an ended run left goes, while a running copy's stays.
TEST(FrmMainTest, TheRecoveredFontIsNeverReadThroughALinkAndAnEndedRunsTemporaryGoes)
{
    const QString folder = GlyphoraError::ErrorLogFolder();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    QTemporaryDir outside;
    const QString theirs = outside.filePath(QStringLiteral("theirs.gyf"));
    {
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(GyfFile::Encode(FontDocument())), GyfFile::FileSize);
    }
    const QString linked = folder + QStringLiteral("/recovery-00000000-0000-0000-0000-000000000001.gyf");
    ASSERT_TRUE(QFile::link(theirs, linked));
    const QString ended = folder + QStringLiteral("/recovery-00000000-0000-0000-0000-000000000002.gyf");
    const QString endedTemporary = ended + QStringLiteral(".qvsave.Ab12Cd");
    const QString running = folder + QStringLiteral("/recovery-00000000-0000-0000-0000-000000000003.gyf");
    const QString runningTemporary = running + QStringLiteral(".qvsave.Ab12Cd");
    for (const QString& temporary : {endedTemporary, runningTemporary}) {
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::unique_ptr<QLockFile> runningMark = platform::ClaimForThisRun(running + QStringLiteral(".lock"));
    ASSERT_TRUE(runningMark);

    Editor editor;
    {
        fonttest::MessageLog messages(platform::vbNo);
        editor.window.OfferRecoveredFont();
        EXPECT_EQ(messages.texts, QStringList()) << "nothing is offered";
    }
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFile::exists(theirs));
    EXPECT_FALSE(QFile::exists(endedTemporary));
    EXPECT_TRUE(QFile::exists(runningTemporary));
    QDir(folder).removeRecursively();
}

// Dotfile managers lay the program's folder out as a link to a private folder
// of the user's own: the font is kept and offered there, while a recovery file
// that is a link below it stays unread.
TEST(FrmMainTest, AFolderThatIsALinkToAPrivateFolderKeepsAndOffersTheRecoveredFont)
{
    const QString named =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Norvale/Glyphora");
    QDir(named).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(named).path()));
    QTemporaryDir own;
    ASSERT_TRUE(QFile::link(own.path(), named));
    const auto removeLink = qScopeGuard([&] { QFile::remove(named); });
    const QString kept =
        GlyphoraError::ErrorLogFolder() + QStringLiteral("/recovery-00000000-0000-0000-0000-000000000004.gyf");
    ASSERT_EQ(GlyphoraError::SaveRecoveryCopy(kept).toStdString(), "");
    EXPECT_TRUE(QFileInfo(QDir(own.path()).filePath(QFileInfo(kept).fileName())).isFile());
    const QString linked = own.filePath(QStringLiteral("recovery-00000000-0000-0000-0000-000000000005.gyf"));
    ASSERT_TRUE(QFile::link(kept, linked));

    Editor editor;
    {
        fonttest::MessageLog messages(platform::vbCancel);
        editor.window.OfferRecoveredFont();
        ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
        EXPECT_TRUE(messages.texts.constFirst().contains(QDir::toNativeSeparators(kept)))
            << messages.texts.constFirst().toStdString();
    }
    EXPECT_TRUE(QFileInfo(kept).isFile()) << "Cancel keeps the copy";
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo(named).isSymLink());
}

// A font handed over on the command line (a double click in the file manager).
TEST(FrmMainTest, TheFileNamedOnTheCommandLineOpensAndARefusedOneChangesNothing)
{
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("named.gyf"));
    {
        Editor drawn;
        drawn.Press(2, 5);
        drawn.Release(2, 5);
        QFile file(named);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GyfFile::Encode(drawn.font));
    }
    const QString damaged = dir.filePath(QStringLiteral("damaged.gyf"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(GyfFile::FileSize, 'x'));
    }
    Editor editor;
    ASSERT_TRUE(editor.window.OpenNamedFile(named));
    EXPECT_EQ(SetDots(editor.font, 0), (Dots{{2, 5}}));
    EXPECT_EQ(editor.font.FontPath, named);
    {
        fonttest::MessageLog messages(platform::vbOK);
        EXPECT_FALSE(editor.window.OpenNamedFile(damaged));
        EXPECT_EQ(messages.texts.size(), 1);
    }
    EXPECT_EQ(SetDots(editor.font, 0), (Dots{{2, 5}}));
    EXPECT_EQ(editor.font.FontPath, named);
}

TEST(FrmMainTest, TheCanvasWindowFillsTheFrameBesideTheToolBarWhateverSizeTheFrameIsGiven)
{
    FontDocument font;
    font.SetAllCharSizes(32, 32);
    FrmMain window(font);
    const auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    ASSERT_NE(area, nullptr);
    const QWidget* canvasWindow = window.Canvas()->parentWidget();
    const QWidget* toolWindow = window.ToolBar()->parentWidget();
    // Beside the tool bar, to the right and lower edges of the frame's client area.
    const auto fills = [&] {
        const QRect wanted(toolWindow->width(), 0, area->viewport()->width() - toolWindow->width(),
                           area->viewport()->height());
        return canvasWindow->geometry() == wanted;
    };

    // No layout is asked for: the frame's own sizes must bring it about.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized() && fills(); }, 2000))
        << "canvas " << canvasWindow->width() << "x" << canvasWindow->height() << " in " << area->viewport()->width()
        << "x" << area->viewport()->height();
    for (const QSize size : {QSize(900, 700), QSize(640, 480), QSize(1100, 760)}) {
        window.showNormal();
        window.resize(size);
        EXPECT_TRUE(QTest::qWaitFor(fills, 2000)) << size.width() << "x" << size.height();
    }
}

TEST(FrmMainTest, ASaveNeedsNoBufferOfTheFilesSizeAndLogsNothing)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer reserves far more address space than a lowered limit allows, and "
                    "reports a failed allocation as a fatal error instead of throwing";
#endif
    QTemporaryDir dir;
    Editor editor;
    editor.font.FontPath = dir.filePath(QStringLiteral("font.gyf"));
    editor.Press(1, 1);
    editor.Release(1, 1);
    QFile::remove(GlyphoraError::ErrorLogPath());
    GlyphoraError::EnableErrorTrapping();

    // Free blocks of earlier fonts would serve the save without new address
    // space: they are taken for the time of the save, before the address space
    // is measured. The address space then ends a little above what the process
    // uses now, well short of the file's eight megabytes: the font is written
    // from the document as it goes, so the save still succeeds.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    long pages = 0;
    std::vector<void*> taken;
    for (int i = 0; i < 32; ++i)
        taken.push_back(std::malloc(size_t(GyfFile::FileSize)));
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
        pages = statm.readAll().split(' ').first().toLong();
    }
    QStringList shown;
    const auto previousPrompt = GlyphoraError::SetErrorPrompt([&](const QString& record) {
        setrlimit(RLIMIT_AS, &previous);
        shown.append(record);
        return int(GlyphoraError::AbortOperation);
    });
    rlimit tight = previous;
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (2u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    editor.Command(QStringLiteral("&Save"))->trigger();
    setrlimit(RLIMIT_AS, &previous);
    for (void* block : taken)
        std::free(block);
    GlyphoraError::SetErrorPrompt(previousPrompt);

    EXPECT_TRUE(shown.isEmpty()) << shown.join(QString()).toStdString();
    EXPECT_FALSE(QFile::exists(GlyphoraError::ErrorLogPath()));
    EXPECT_TRUE(QFile::exists(editor.font.FontPath));
    EXPECT_TRUE(editor.window.isVisible());
    EXPECT_FALSE(editor.font.FontChanged);
    editor.Press(2, 1);
    editor.Release(2, 1);
    editor.Command(QStringLiteral("&Save"))->trigger();
    FontDocument read;
    ASSERT_TRUE(DeclareModule::ReadFontFile(read, editor.font.FontPath));
    EXPECT_EQ(SetDots(read, 0), (Dots{{1, 1}, {2, 1}}));
}

TEST(FrmMainTest, TheErrorWindowAnswersByItsButtonsOnly)
{
    const std::pair<const char*, int> buttons[] = {{"cmdResume", 0}, {"cmdTrySave", 1}, {"cmdAbort", 2}};
    for (const auto& [name, choice] : buttons) {
        SCOPED_TRACE(name);
        Glyphora::frmError window;
        QTimer::singleShot(0, &window, [&window, name = name] {
            window.close();
            QTest::keyClick(&window, Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible());
            window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
        });
        EXPECT_EQ(window.PromptUser(QStringLiteral("record")), choice);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Glyphora Fatal Error"));
    }
}

TEST(FrmMainTest, TheSplashShowsTheVersionAndClosesOnAClickOnlyWhenLetGo)
{
    EXPECT_EQ(frmSplash::VersionText(1, 0, 0), QStringLiteral("1.0") + QChar(0x03B2));
    EXPECT_EQ(frmSplash::VersionText(2, 3, 4), QStringLiteral("2.3.4") + QChar(0x03B2));

    frmSplash splash;
    splash.bolForceStayOpen = true;
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton);
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    splash.bolForceStayOpen = false;
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());

    splash.show();
    splash.StartHangTimer();
    EXPECT_TRUE(QTest::qWaitFor([&splash] { return !splash.isVisible(); }, 5000));

    // Shown by the start-up, it ends opaque whether or not this screen fades it in.
    splash.ShowFading();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    frmSplash::FadeOut(splash, 51);
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 0.0);
}

TEST(FrmMainTest, TheSplashFadesOutAsItClosesWhereItFadedIn)
{
    for (const bool fades : {false, true}) {
        frmSplash splash;
        splash.show();
        splash.lngFadeOption = fades;
        splash.bytTimedInterval = 51;
        splash.GetOut();
        EXPECT_FALSE(splash.isVisible());
        EXPECT_DOUBLE_EQ(splash.windowOpacity(), fades ? 0.0 : 1.0) << fades;
    }
}

TEST(FrmMainTest, ShiftAndCanvasSizeWindowsChangeTheFont)
{
    Editor editor;
    DefineWithDot(editor.font, 65, 4, 4);
    DefineWithDot(editor.font, 66, 4, 4);
    RunWindow<FrmShift>(editor.Command(QStringLiteral("&Shift...")), [](FrmShift& window) {
        window.txtHS->setText(QStringLiteral("3"));
        window.txtVS->setText(QStringLiteral("-1.5"));
        window.txtRange->setText(QStringLiteral("65"));
        window.findChild<QPushButton*>(QStringLiteral("cmdExecute"))->click();
    });
    EXPECT_EQ(SetDots(editor.font, 65), (Dots{{7, 3}}));
    EXPECT_EQ(SetDots(editor.font, 66), (Dots{{4, 4}}));

    fonttest::MessageLog messages(platform::vbYes);
    RunWindow<FrmCharSize>(editor.Command(QStringLiteral("&Font Canvas Size...")), [](FrmCharSize& window) {
        EXPECT_TRUE(window.optLarge->isChecked());
        window.optSmall->setChecked(true);
        window.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    EXPECT_EQ(editor.font.MaxX, 23);
    EXPECT_EQ(editor.font.MaxY, 35);
    EXPECT_EQ(editor.font.Width(65), 20);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The canvas size is shrinking in size from 127,255 to 23,35. "
                                                         "Data outside this area will be lost. Are you sure you want "
                                                         "to do this?")});
}

TEST(FrmMainTest, BindWindowAppliesTheChosenOptionAndRefusesBadValues)
{
    Editor editor;
    DefineWithDot(editor.font, 65, 9, 12);
    DefineWithDot(editor.font, 66, 2, 30);
    fonttest::MessageLog messages;
    WaitWindowsShown waits;
    RunWindow<FrmBind>(editor.Command(QStringLiteral("&Bind and Optimize")), [](FrmBind& window) {
        EXPECT_FALSE(window.txtData->isEnabled());
        window.BindOption[0]->setChecked(true);
        EXPECT_TRUE(window.txtData->isEnabled());
        EXPECT_FALSE(window.ChkZeroUdef->isEnabled());
        window.txtData->setText(QStringLiteral("1"));
        window.txtRange->setText(QStringLiteral("65"));
        window.findChild<QPushButton*>(QStringLiteral("cmdExecute"))->click();
        window.BindOption[6]->setChecked(true);
        window.txtData->setText(QStringLiteral("300"));
        window.findChild<QPushButton*>(QStringLiteral("cmdExecute"))->click();
    });
    EXPECT_EQ(waits.shown, 2) << "each run of the bind shows the wait window";
    EXPECT_EQ(editor.font.Width(65), 11);
    EXPECT_EQ(editor.font.Width(66), 20);
    EXPECT_EQ(editor.font.Height(65), 20);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("You cannot set the selected bound to negitive values, or "
                                                         "values greater than the total height of the character.")});
}

TEST(FrmMainTest, BoundCheckShowsTheFirstDotOutsideItsBox)
{
    Editor editor;
    DefineWithDot(editor.font, 70, 3, 3);
    {
        fonttest::MessageLog messages;
        editor.Command(QStringLiteral("Check for &Invalid Bounds"))->trigger();
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Bounds are all valid!")});
    }
    editor.font.Dot(25, 2, 70) = 255;
    fonttest::MessageLog messages;
    editor.Command(QStringLiteral("Check for &Invalid Bounds"))->trigger();
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Character 70 has a point at 25,2 that is outside the bounds.")});
    EXPECT_EQ(editor.font.CurrentChar, 70);
}

TEST(FrmMainTest, ExportWindowWritesTheFileThatOpenImportsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("font.hvf"));
    Editor editor;
    DefineWithDot(editor.font, 65, 9, 6);
    RunWindow<FrmExport>(editor.Command(QStringLiteral("&Export to HVF...")), [&](FrmExport& window) {
        EXPECT_EQ(window.txtFileName->text(), QStringLiteral("Untitled.HVF"));
        window.txtFileName->setText(path);
        window.findChild<QPushButton*>(QStringLiteral("BtnBegin"))->click();
        EXPECT_TRUE(window.TxTe->toPlainText().endsWith(QStringLiteral("Export Complete.")));
        EXPECT_EQ(window.PrgExport->value(), 255);
    });
    // Rows 6-19 of three bytes for the 20-dot box.
    EXPECT_EQ(QFileInfo(path).size(), 800 + 14 * 3);

    editor.window.mnuFileNew_Click();
    ASSERT_FALSE(editor.font.IsDefined(65));
    const auto previous = platform::SetFileDialogHandler([&](const platform::FileDialogRequest& request) {
        EXPECT_EQ(request.filters.value(1).DisplayText(), QStringLiteral("Helvik Font File (*.HVF;*.hvf)"));
        return platform::FileDialogAnswer{true, path, 2};
    });
    QTimer::singleShot(0, [] {
        if (auto* options = qobject_cast<FrmImportOptions*>(QApplication::activeModalWidget()))
            options->accept();
    });
    {
        WaitWindowsShown waits;
        editor.Command(QStringLiteral("&Open"))->trigger();
        EXPECT_EQ(waits.shown, 1);
        EXPECT_EQ(waits.reached, 255) << "the bar followed the import to the last character";
    }
    platform::SetFileDialogHandler(previous);
    EXPECT_TRUE(editor.font.IsDefined(65));
    EXPECT_EQ(SetDots(editor.font, 65), (Dots{{9, 6}}));
    EXPECT_TRUE(editor.font.FontPath.isEmpty());
}

TEST(FrmMainTest, FontNamingWindowRenamesTheFontAndTheTitle)
{
    Editor editor;
    RunWindow<FrmFontName>(editor.Command(QStringLiteral("Font &Properities...")), [](FrmFontName& window) {
        EXPECT_EQ(window.txtFontName->text(), QStringLiteral("Untitled").leftJustified(27));
        EXPECT_EQ(window.txtNum1->text(), QStringLiteral("0"));
        window.txtFontName->setText(QStringLiteral("Ticket"));
        window.txtNum1->setText(QStringLiteral("12"));
        window.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    EXPECT_EQ(editor.font.Record.FontNumber, 12);
    EXPECT_EQ(editor.window.windowTitle(), QStringLiteral("Glyphora - Ticket - Unsaved"));
}

TEST(FrmMainTest, OpeningAPrinterFontGoesThroughItsOptionsWindow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("font.hvf"));
    Editor editor;
    DefineWithDot(editor.font, 65, 9, 6);
    ASSERT_FALSE(DeclareModule::ExportHVF(editor.font, path, {}, [](int) { return false; }).Bytes.isEmpty());
    editor.window.mnuFileNew_Click();
    const auto previous = platform::SetFileDialogHandler([&](const platform::FileDialogRequest&) {
        return platform::FileDialogAnswer{true, path, 2};
    });
    const auto openWith = [&editor, &path](const std::function<void(FrmImportOptions&)>& answer) {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            if (auto* options = qobject_cast<FrmImportOptions*>(QApplication::activeModalWidget())) {
                reached = options->FileName == path;
                answer(*options);
            }
        });
        editor.Command(QStringLiteral("&Open"))->trigger();
        EXPECT_TRUE(reached);
    };
    openWith([](FrmImportOptions& options) { options.reject(); });
    EXPECT_FALSE(editor.font.IsDefined(65));
    openWith([](FrmImportOptions& options) {
        options.Check2->setChecked(true);
        options.accept();
    });
    platform::SetFileDialogHandler(previous);
    EXPECT_TRUE(editor.font.IsDefined(65));
    // Rows are placed one higher when a start row of one means zero.
    EXPECT_EQ(SetDots(editor.font, 65), (Dots{{9, 5}}));
}

// A printer font that cannot be read is named with the reason, in the words
// any unreadable font file gets, before any options window would preview it;
// a FIFO with no writer holds nothing up and the font stays as it was.
TEST(FrmMainTest, APrinterFontThatCannotBeReadIsNamedAndOpensNoOptionsWindow)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("font.hvf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Editor editor;
    DefineWithDot(editor.font, 65, 9, 6);
    const auto previous = platform::SetFileDialogHandler([&](const platform::FileDialogRequest&) {
        return platform::FileDialogAnswer{true, fifo, 2};
    });
    bool optionsOpened = false;
    // Bound to the test, so that a window that rightly never opens leaves no answer for a later test.
    QObject answerer;
    QTimer::singleShot(0, &answerer, [&optionsOpened] {
        if (auto* options = qobject_cast<FrmImportOptions*>(QApplication::activeModalWidget())) {
            optionsOpened = true;
            options->reject();
        }
    });
    fonttest::MessageLog messages;
    editor.Command(QStringLiteral("&Open"))->trigger();
    platform::SetFileDialogHandler(previous);
    EXPECT_FALSE(optionsOpened);
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("The font file %1 could not be read: it is not a regular file").arg(fifo)})
        << messages.texts.join(u'\n').toStdString();
    EXPECT_EQ(SetDots(editor.font, 65), (Dots{{9, 6}}));
}

TEST(FrmMainTest, GridColorWindowSetsTheCanvasGridGrey)
{
    Editor editor;
    RunWindow<FrmColors>(editor.Command(QStringLiteral("&Set Grid Color")), [](FrmColors& window) {
        EXPECT_EQ(window.HBarBlack->value(), 0);
        window.HBarBlack->setValue(100);
        EXPECT_EQ(window.picPreview->palette().color(QPalette::Window), QColor(100, 100, 100));
        window.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    EXPECT_EQ(editor.window.Canvas()->GridColor, QColor(100, 100, 100));
    for (const char* command : {"&Import from Installed Font", "&Test in Printer...", "Compare Font &Files..."})
        EXPECT_NE(editor.Command(QString::fromLatin1(command)), nullptr) << command;
}
