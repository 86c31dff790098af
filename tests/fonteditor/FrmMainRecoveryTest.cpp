// The recovery fonts between two runs of the editor: the copy a run keeps is
// its own while it lives, and a start offers only copies of the user's own.

#include "GlyphoraEditor.h"
#include "MessageLog.h"
#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using fonttest::Editor;

QStringList KeptFonts(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("recovery*.gyf")}, QDir::Files | QDir::System);
}

} // namespace

// In a home where the editor has never kept anything, the first keep makes
// the folder and marks the copy as its run's: another start neither offers
// nor removes it while that run lives, and offers it once the run has ended.
TEST(FrmMainRecoveryTest, TheFirstKeepInANewHomeIsLeftAloneByAnotherStartWhileItsRunLives)
{
    const QString folder = GlyphoraError::ErrorLogFolder();
    QDir(folder).removeRecursively();
    auto first = std::make_unique<Editor>();
    first->Press(1, 1);
    first->Release(1, 1);
    {
        // The end of the session keeps the font, then asks; Cancel keeps the run alive.
        fonttest::MessageLog messages(platform::vbCancel);
        first->window.EndSession();
    }
    const QStringList kept = KeptFonts(folder);
    ASSERT_EQ(kept.size(), 1);
    {
        Editor second;
        fonttest::MessageLog messages(platform::vbNo);
        second.window.OfferRecoveredFont();
        EXPECT_EQ(messages.texts, QStringList())
            << "nothing of the live run is offered: " << messages.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(KeptFonts(folder), kept) << "nor removed";

    first.reset();
    Editor third;
    fonttest::MessageLog messages(platform::vbNo);
    third.window.OfferRecoveredFont();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.constFirst().contains(kept.constFirst())) << messages.texts.constFirst().toStdString();
    EXPECT_EQ(KeptFonts(folder), QStringList()) << "No discards the ended run's copy";
}

// A recovery font in the program's private folder that is no file of the
// user's own, or that others may write, is named with the reason and left as
// it is: neither offered, nor loaded, nor removed.
TEST(FrmMainRecoveryTest, ACopyNotTheUsersOwnIsNamedAndNeitherLoadedNorRemoved)
{
    const struct {
        const char* what;
        bool needsRoot;
        // Makes the file at the path what the case says; false when it cannot.
        bool (*make)(const QByteArray& path);
        const char* reason;
    } cases[] = {
        {"another user's", true, [](const QByteArray& path) { return ::chown(path.constData(), 1234, 1234) == 0; },
         "it belongs to user 1234"},
        {"open to others' writes", false, [](const QByteArray& path) { return ::chmod(path.constData(), 0666) == 0; },
         "others may write in it"},
    };
    const QString folder = GlyphoraError::ErrorLogFolder();
    const QString copy = folder + QStringLiteral("/recovery-00000000-0000-0000-0000-000000000006.gyf");
    FontDocument theirs;
    theirs.Dot(3, 4, 0) = FontDocument::Ink;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": only root can give a file to another user\n";
            continue;
        }
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(GyfFile::Encode(theirs)), GyfFile::FileSize);
        file.close();
        ASSERT_TRUE(c.make(QFile::encodeName(copy)));

        Editor editor;
        fonttest::MessageLog messages(platform::vbYes);
        editor.window.OfferRecoveredFont();
        EXPECT_EQ(messages.items, QStringList{copy + QStringLiteral(" is not read: ") + QLatin1String(c.reason)})
            << messages.items.join(u'|').toStdString();
        EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
        EXPECT_EQ(editor.font.Dot(3, 4, 0), 0) << "nothing is loaded";
        EXPECT_FALSE(editor.font.FontChanged);
        EXPECT_TRUE(QFileInfo(copy).isFile()) << "the copy stays";
    }
    QDir(folder).removeRecursively();
}

// Between the offer and the answer the folder is moved and a link to a folder
// of the user's documents takes its name: Yes loads the copy that was offered,
// read from the folder that listed it, and removes only that one.
TEST(FrmMainRecoveryTest, YesLoadsTheOfferedCopyAndNothingAFolderSwapPutsInItsPlace)
{
    const QString folder = GlyphoraError::ErrorLogFolder();
    const QString moved = folder + QStringLiteral("-moved");
    const QString documents = folder + QStringLiteral("-documents");
    const QString name = QStringLiteral("recovery-00000000-0000-0000-0000-000000000007.gyf");
    const auto write = [&name](const QString& into, int x) {
        FontDocument font;
        font.Dot(x, 4, 0) = FontDocument::Ink;
        QFile file(into + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(GyfFile::Encode(font)) == GyfFile::FileSize;
    };
    for (const QString& path : {folder, moved, documents})
        QDir(path).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(documents));
    ASSERT_TRUE(write(folder, 3)) << "the offered copy";
    ASSERT_TRUE(write(documents, 5)) << "a file of the user's that must stay";

    Editor editor;
    QStringList texts;
    bool swapped = false;
    const platform::MessageBoxHandler previous =
        platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
            texts.append(request.text);
            if (!swapped && request.buttons == platform::MsgButtons::YesNoCancel) {
                swapped = QDir().rename(folder, moved) && QFile::link(documents, folder);
                return int(platform::vbYes);
            }
            return int(platform::vbOK);
        });
    editor.window.OfferRecoveredFont();
    platform::SetMessageBoxHandler(previous);

    ASSERT_TRUE(swapped) << texts.join(u'|').toStdString();
    EXPECT_EQ(editor.font.Dot(3, 4, 0), FontDocument::Ink) << "the offered copy is loaded";
    EXPECT_EQ(editor.font.Dot(5, 4, 0), 0) << "nothing of the folder put in its place";
    EXPECT_TRUE(QFileInfo::exists(documents + QLatin1Char('/') + name)) << "the user's file stays";
    EXPECT_FALSE(QFileInfo::exists(moved + QLatin1Char('/') + name)) << "the loaded copy goes";
    QFile::remove(folder);
    for (const QString& path : {moved, documents})
        QDir(path).removeRecursively();
}
