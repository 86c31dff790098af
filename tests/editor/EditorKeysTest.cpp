#include "EditorAreaFixture.h"
#include "core/RaisedError.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/clsSettings.h"
#include "editor/ClipboardFormatRegistry.h"
#include "editor/cMDITabs.h"
#include "editor/clsCustomClipboard.h"
#include "editor/clsUndo.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "support/CoreFixture.h"
#include "support/Raises.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The status bar's caret panel and the Edit menu's popups.
class RecordingMainWindow : public QuietMainWindow {
public:
    void SetCaretPositionText(const QString& text) override { caretText = text; }
    void PopupEditMenu(const QPoint&) override { ++editMenuPopups; }

    QString caretText = QStringLiteral("(not set)");
    int editMenuPopups = 0;
};

class EditorKeysTest : public EditorAreaFixture<RecordingMainWindow> {
protected:
    void SetUp() override
    {
        EditorAreaFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    frmEdit* NewWindow(const QString& text = QString())
    {
        auto* window = static_cast<frmEdit*>(Windows().CreateNewVisableEditForm(true)->EditForm());
        QCoreApplication::processEvents();
        window->SetText(text);
        window->txtEdit->setFocus();
        return window;
    }
    static void Press(frmEdit* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->txtEdit, key, modifiers);
    }
    static QByteArray ClipboardBytes()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(QStringLiteral("text/plain")) : QByteArray();
    }
};

TEST_F(EditorKeysTest, CtrlShiftCCopiesTheBytesTheSelectionProduces)
{
    frmEdit* window = NewWindow(QStringLiteral("x<h 1B40>y"));
    window->SetSelection(1, 8);
    Press(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ClipboardBytes(), QByteArray("\x1B\x40"));
    EXPECT_EQ(window->Text(), QStringLiteral("x<h 1B40>y")) << "the copy changes no text";
    EXPECT_TRUE(asked.isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    window->SetSelection(0, 4);
    Press(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked.size(), 1) << "a script error is shown";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept")) << "and nothing reaches the clipboard";
}

TEST_F(EditorKeysTest, CtrlShiftVPastesClipboardBytesAsNotation)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray("\x1B"
                                                           "A\r\n",
                                                           4));
    QGuiApplication::clipboard()->setMimeData(data);
    frmEdit* window = NewWindow(QStringLiteral("[]"));
    window->SetSelection(1, 0);
    Press(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window->Text().startsWith(QStringLiteral("[<ESC>A<CR><LF>"))) << window->Text().toStdString();
    EXPECT_TRUE(window->Text().endsWith(QLatin1Char(']')));

    QGuiApplication::clipboard()->clear();
    const QString before = window->Text();
    Press(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Text(), before) << "an empty clipboard inserts nothing";
}

TEST_F(EditorKeysTest, CopiedBytesPasteBackAsTheSameNotation)
{
    frmEdit* window = NewWindow(QStringLiteral("<ESC>@<GS>V"));
    window->txtEdit->selectAll();
    Press(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ClipboardBytes(), QByteArray("\x1B@\x1DV"));
    frmEdit* other = NewWindow();
    Press(other, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(other->Text(), QStringLiteral("<ESC>@<GS>V"));
}

TEST_F(EditorKeysTest, CtrlVPastesPlainTextOnly)
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b> text"));
    data->setText(QStringLiteral("bold text"));
    QGuiApplication::clipboard()->setMimeData(data);
    frmEdit* window = NewWindow();
    Press(window, Qt::Key_V, Qt::ControlModifier);
    Press(window, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(window->Text(), QStringLiteral("bold textbold text"));
}

TEST_F(EditorKeysTest, TabIndentsAndShiftTabOutdentsTheSelectedLines)
{
    frmEdit* window = NewWindow(QStringLiteral("a\r\nb\r\nc\r\nd"));
    window->SetSelection(0, 9);
    Press(window, Qt::Key_Tab);
    EXPECT_EQ(window->Text(), QStringLiteral("\ta\r\n\tb\r\n\tc\r\nd"));
    EXPECT_EQ(window->SelStart(), 0);
    EXPECT_EQ(window->SelText(), QStringLiteral("\ta\r\n\tb\r\n\tc")) << "the block stays selected";

    Press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->Text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    window->Undo->Undo();
    EXPECT_EQ(window->Text(), QStringLiteral("\ta\r\n\tb\r\n\tc\r\nd")) << "one undo step per block";

    window->SetText(QStringLiteral("xy\r\nz"));
    window->SetSelection(1, 4);
    Press(window, Qt::Key_Tab);
    EXPECT_EQ(window->Text(), QStringLiteral("xy\r\n\tz")) << "a block from mid-line indents its later lines only";
}

TEST_F(EditorKeysTest, ShiftTabWithoutSelectionDeletesOnlyATabBeforeTheCaret)
{
    frmEdit* window = NewWindow(QStringLiteral("a\tb"));
    window->SetSelection(3, 0);
    Press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->Text(), QStringLiteral("a\tb"));
    EXPECT_EQ(window->SelStart(), 3);
    window->SetSelection(2, 0);
    Press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->Text(), QStringLiteral("ab"));
}

TEST_F(EditorKeysTest, NotationLineBreaksAndBulletSpaces)
{
    auto settings = std::make_shared<clsSettings>();
    Globals()->objSettings = settings;
    settings->InsertBreak = false;
    frmEdit* window = NewWindow();
    Press(window, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->Text(), QStringLiteral("<CR><LF>"));

    settings->InsertBreak = true;
    settings->UseNewline = true;
    settings->ShowSpaces = true;
    window->SetText(QString());
    QTest::keyClicks(window->txtEdit, QStringLiteral("a b"));
    Press(window, Qt::Key_Return);
    EXPECT_EQ(window->Text(), QStringLiteral("a\u2022b<CR><LF>\r\n"));
}

TEST_F(EditorKeysTest, KeysSwitchAndSizeTheDocumentWindows)
{
    frmEdit* first = NewWindow();
    frmEdit* second = NewWindow();
    frmEdit* third = NewWindow();
    Press(third, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow()->widget(), first);
    Press(first, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(area->activeSubWindow()->widget(), second);
    Press(second, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(area->activeSubWindow()->widget(), first);

    QMdiSubWindow* frame = area->activeSubWindow();
    Press(first, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(frame->isMaximized());
    Press(first, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(EditorKeysTest, TheCaretPanelFollowsTheCaret)
{
    frmEdit* window = NewWindow(QStringLiteral("first line\r\nsecond"));
    window->SetSelection(5, 3);
    EXPECT_EQ(mainWindow.caretText, QStringLiteral("Line 1    Char 6    Sel 3    Pos 5 "));
    window->SetSelection(15, 0);
    EXPECT_EQ(mainWindow.caretText, QStringLiteral("Line 2    Char 4    Pos 15 "));
    Press(window, Qt::Key_End);
    EXPECT_EQ(mainWindow.caretText, QStringLiteral("Line 2    Char 7    Pos 18 "));

    QMdiSubWindow* frame = area->activeSubWindow();
    frame->close();
    EXPECT_EQ(mainWindow.caretText, QString()) << "the panel empties when the window goes";
}

TEST_F(EditorKeysTest, TheContextMenuIsTheProgramsEditMenu)
{
    frmEdit* window = NewWindow(QStringLiteral("text"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                           window->txtEdit->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window->txtEdit->viewport(), &menu);
    EXPECT_EQ(mainWindow.editMenuPopups, 1);
}

TEST_F(EditorKeysTest, ClipboardAccessNeedsTheClipboardOpen)
{
    const QString source =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".cCustomClipboard");
    clsCustomClipboard clipboard;
    QByteArray bytes;
    EXPECT_TRUE(qvtest::Raises([&] { (void)clipboard.SetBinaryData(clsCustomClipboard::CF_TEXT, "x"); },
                               clsCustomClipboard::ErrNotOpen, source,
                               QStringLiteral("Attempt to access the clipboard when clipboard not Open.")));
    EXPECT_TRUE(clipboard.ClipboardOpen(1));
    clsCustomClipboard other;
    EXPECT_TRUE(qvtest::Raises([&] { other.ClipboardOpen(2); }, clsCustomClipboard::ErrCannotOpen, source,
                               QStringLiteral("Unable to Open Clipboard.")));
    const int32_t format = clipboard.AddFormat(QStringLiteral("application/x-test-format"));
    EXPECT_GT(format, clsCustomClipboard::FirstRegisteredFormat);
    EXPECT_EQ(clipboard.AddFormat(QStringLiteral("application/x-test-format")), format);
    EXPECT_EQ(clipboard.FormatName(format), QStringLiteral("application/x-test-format"));
    EXPECT_EQ(clipboard.FormatName(6), QStringLiteral("Tagged Image File Format (TIFF) Picture"));
    EXPECT_EQ(clipboard.FormatName(16), QString());

    clipboard.ClearClipboard();
    EXPECT_TRUE(clipboard.SetBinaryData(format, QByteArray("\0\1", 2)));
    EXPECT_TRUE(clipboard.SetTextData(clsCustomClipboard::CF_TEXT, QStringLiteral("caf\u00e9")));
    EXPECT_TRUE(clipboard.GetBinaryData(format, bytes)) << "an earlier format stays beside a later one";
    EXPECT_EQ(bytes, QByteArray("\0\1", 2));
    EXPECT_TRUE(clipboard.GetBinaryData(clsCustomClipboard::CF_TEXT, bytes));
    EXPECT_EQ(bytes, QByteArray("caf\xE9"));
    clipboard.ClipboardClose();
    EXPECT_TRUE(other.ClipboardOpen(2)) << "closed, the clipboard can be opened by another";
}

// Every format another program puts on the clipboard is given a number: the
// numbers end where the desktop's do, and a name is never given a second one.
TEST(ClipboardFormatRegistryTest, ANameKeepsItsNumberAndTheNumbersEndAtTheLast)
{
    ClipboardFormatRegistry registry(0xC000, 0xC002);
    EXPECT_EQ(registry.Add(QString()), 0);
    EXPECT_EQ(registry.Add(QStringLiteral("text/html")), 0xC001);
    EXPECT_EQ(registry.Add(QStringLiteral("image/png")), 0xC002);
    EXPECT_EQ(registry.Add(QStringLiteral("text/html")), 0xC001);
    EXPECT_EQ(registry.Add(QStringLiteral("application/x-one-more")), 0) << "every number is given";
    EXPECT_EQ(registry.Add(QStringLiteral("image/png")), 0xC002) << "a known name keeps its number";
    EXPECT_EQ(registry.Name(0xC001), QStringLiteral("text/html"));
    for (const int32_t unknown : {0, 0xC000, 0xC003, -1})
        EXPECT_EQ(registry.Name(unknown), QString()) << unknown;
}

TEST_F(EditorKeysTest, TheClipboardListsItsFormatsByNameAndCarriesFileLists)
{
    clsCustomClipboard clipboard;
    const int32_t privateFormat = clipboard.AddFormat(QStringLiteral("application/x-listed-format"));
    ASSERT_TRUE(clipboard.ClipboardOpen(1));
    clipboard.ClearClipboard();
    ASSERT_TRUE(clipboard.SetTextData(clsCustomClipboard::CF_TEXT, QStringLiteral("text")));
    ASSERT_TRUE(clipboard.SetBinaryData(privateFormat, "bytes"));
    const QStringList files{QStringLiteral("/tmp/a file.qvc"), QStringLiteral("/tmp/b\u00e9.bmp")};
    ASSERT_TRUE(clipboard.SetFileList(files));
    clipboard.ClipboardClose();

    EXPECT_EQ(clipboard.FormatCount(), 4);
    ASSERT_EQ(clipboard.GetCurrentFormats(1), 4);
    EXPECT_FALSE(clipboard.IsOpen()) << "the list is taken with the clipboard opened and closed again";
    QList<int32_t> listed;
    QStringList names;
    for (int32_t index = 1; index <= 4; ++index) {
        listed << clipboard.GetCurrentFormatID(index);
        names << clipboard.GetCurrentFormatName(index);
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QList<int32_t>{clsCustomClipboard::CF_TEXT, clsCustomClipboard::CF_UNICODETEXT,
                                      clsCustomClipboard::CF_HDROP, privateFormat}));
    EXPECT_TRUE(names.contains(QStringLiteral("File List")));
    EXPECT_TRUE(clipboard.HasCurrentFormat(clsCustomClipboard::CF_HDROP));
    EXPECT_FALSE(clipboard.HasCurrentFormat(2));
    EXPECT_THROW((void)clipboard.GetCurrentFormatID(5), RaisedError);

    EXPECT_EQ(clipboard.FormatIDForName(1, QStringLiteral("application/x-listed-format")), privateFormat);
    EXPECT_EQ(clipboard.FormatIDForName(1, QStringLiteral("file list")), 0) << "names match exactly";
    EXPECT_TRUE(clipboard.IsDataAvailableForFormatName(1, QStringLiteral("File List")));
    EXPECT_FALSE(clipboard.IsDataAvailableForFormatName(1, QStringLiteral("Bitmap Picture")));

    QStringList read;
    int32_t count = 0;
    ASSERT_TRUE(clipboard.GetFileList(read, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(read, files);
    // Another program's file list is the desktop's list of file addresses.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), "file:///srv/logo.bmp\r\n");
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(clipboard.GetFileList(read, count));
    EXPECT_EQ(read, QStringList{QStringLiteral("/srv/logo.bmp")});
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(clipboard.GetFileList(read, count));
}

} // namespace
