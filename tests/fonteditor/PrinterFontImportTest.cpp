// Opening a printer font through its options window: the font the window
// previews is the font that is imported, whatever becomes of the file while
// the window is open.

#include "FontDots.h"
#include "GlyphoraEditor.h"
#include "fonteditor/FrmImportOptions.h"
#include "fonteditor/HvfFile.h"
#include "platform/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using fonttest::Dots;
using fonttest::SetDots;

// A printer font named `name` whose one character c has a 20-dot box and one dot.
QByteArray PrinterFont(const QString& name, int c, int x, int y)
{
    FontDocument font;
    font.SetName(name);
    font.SetDefined(c, true);
    font.Width(c) = 20;
    font.Height(c) = 20;
    font.Dot(x, y, c) = FontDocument::Ink;
    return HvfFile::Encode(font, {}, [](int) { return false; }).Bytes;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(PrinterFontImportTest, AFontSwappedWhileItsOptionsWindowIsOpenImportsWhatWasPreviewed)
{
    const QByteArray previewed = PrinterFont(QStringLiteral("Previewed"), 65, 9, 6);
    const QByteArray swapped = PrinterFont(QStringLiteral("Swapped"), 66, 3, 4);
    ASSERT_FALSE(previewed.isEmpty());
    ASSERT_FALSE(swapped.isEmpty());
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced by another file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("font.hvf"));
        ASSERT_TRUE(Write(path, previewed));
        fonttest::Editor editor;
        const auto previous = platform::SetFileDialogHandler([&](const platform::FileDialogRequest&) {
            return platform::FileDialogAnswer{true, path, 2};
        });
        QString shownName;
        bool swappedMeanwhile = false;
        // Bound to the test, so that a window that never opens leaves no answer for a later test.
        QObject answerer;
        QTimer::singleShot(0, &answerer, [&] {
            auto* options = qobject_cast<FrmImportOptions*>(QApplication::activeModalWidget());
            if (!options)
                return;
            shownName = options->lblName->text().trimmed();
            if (inPlace) {
                swappedMeanwhile = Write(path, swapped);
            } else {
                const QString other = dir.filePath(QStringLiteral("other.hvf"));
                swappedMeanwhile = Write(other, swapped) && QFile::remove(path) && QFile::rename(other, path);
            }
            options->accept();
        });
        editor.Command(QStringLiteral("&Open"))->trigger();
        platform::SetFileDialogHandler(previous);
        ASSERT_TRUE(swappedMeanwhile);
        EXPECT_EQ(shownName, QStringLiteral("Previewed"));
        EXPECT_TRUE(editor.font.IsDefined(65));
        EXPECT_EQ(SetDots(editor.font, 65), (Dots{{9, 6}}));
        EXPECT_FALSE(editor.font.IsDefined(66)) << "the font put in its place while the window was open";
    }
}

} // namespace
