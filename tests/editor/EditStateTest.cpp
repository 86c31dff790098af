#include "editor/EditState.h"

#include <gtest/gtest.h>

namespace {

TEST(EditStateTest, NamesFollowTheFileName)
{
    struct Case {
        const char* filename;
        const char* displayName;
        const char* fileNamePart;
    };
    const Case cases[] = {
        {R"(C:\a\b\Test.qvc)", "Test.qvc", "Test"},
        {"/home/u/scripts/Label.QVF", "Label.QVF", "Label"},
        {"Test.qvc", "Test.qvc", "Test.qvc"},
        {"/home/u/data.txt", "data.txt", "data.txt"},
    };
    for (const Case& c : cases) {
        EditState state;
        state.SetFilename(QString::fromUtf8(c.filename));
        EXPECT_EQ(state.DisplayName(), QString::fromUtf8(c.displayName)) << c.filename;
        EXPECT_EQ(state.FileNamePart(), QString::fromUtf8(c.fileNamePart)) << c.filename;
    }
}

TEST(EditStateTest, AnExportNamesOnlyADocumentWithoutAName)
{
    EditState state;
    state.SetExportName(QStringLiteral(R"(C:\x\out.prn)"));
    EXPECT_EQ(state.DisplayName(), QStringLiteral("out"));
    state.SetDisplayName(QStringLiteral("Data Window 2"));
    state.SetExportName(QStringLiteral("/tmp/other.prn"));
    EXPECT_EQ(state.DisplayName(), QStringLiteral("Data Window 2"));
    EXPECT_FALSE(state.IsUnnamedAndUnchanged());
}

TEST(EditStateTest, CaptionAndChangeFlags)
{
    EditState state;
    EXPECT_TRUE(state.IsUnnamedAndUnchanged());
    state.SetDisplayName(QStringLiteral("Data Window 1"));
    state.SetWorkspacePropertiesChanged(false);
    state.SetChanged(true);
    EXPECT_EQ(state.Caption(QString()), QStringLiteral("* Data Window 1"));
    EXPECT_FALSE(state.IsUnnamedAndUnchanged());

    state.SetFilename(QStringLiteral("/home/u/Receipt.qvc"));
    state.SetDisplayName(QStringLiteral("Data Window 1"));
    state.SetWorkspacePropertiesChanged(false);
    state.FileSaved();
    EXPECT_EQ(state.Caption(QStringLiteral(" (Button Script)")), QStringLiteral("Receipt.qvc (Button Script)"));
    EXPECT_FALSE(state.Changed());
    EXPECT_TRUE(state.WorkspacePropertiesChanged()) << "clearing the change mark is a change too";
}

TEST(EditStateTest, LoopCountCaption)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "time"}, {"1.0", "time"},  {" 1", "time"}, {"1x", "time"},  {"2", "times"},
        {"", "times"}, {"abc", "times"}, {"0", "times"}, {"10", "times"}, {"1e0", "time"},
    };
    for (const auto& [text, caption] : cases)
        EXPECT_EQ(EditState::LoopTimeCaption(QString::fromUtf8(text)), QString::fromUtf8(caption)) << text;
}

} // namespace
