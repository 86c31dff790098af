#include "editor/colEdit.h"

#include "core/RaisedError.h"
#include "support/FakeEditWindow.h"
#include "support/Raises.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <list>

namespace {

// A collection whose new windows are fakes that report their unloading as a real window does.
class colEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows.SetWindowFactory([this] { return Make(); });
    }
    FakeEditWindow* Make()
    {
        FakeEditWindow& window = made.emplace_back();
        window.onUnload = [this](FakeEditWindow& w) { windows.FormIsUnloading(&w, true); };
        return &window;
    }

    colEdit windows;
    std::list<FakeEditWindow> made;
};

TEST_F(colEditTest, NumbersNewWindowsAndNeverReusesANumber)
{
    for (int i = 0; i < 3; ++i)
        windows.CreateNewVisableEditForm(true);
    ASSERT_EQ(windows.Count(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(windows.Item(i)->EditForm()->DisplayName(), QStringLiteral("Data Window %1").arg(i));

    QSignalSpy counts(&windows, &colEdit::CountChanged);
    const std::shared_ptr<clsEdit> second = windows.Item(2);
    windows.UnloadAndRemove(second);
    // Once from the window's own unload, once from the removal, both with the final count.
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 2);
    EXPECT_EQ(counts.at(1).at(0).toInt(), 2);
    EXPECT_EQ(second->EditForm(), nullptr);

    const std::shared_ptr<clsEdit> fourth = windows.CreateNewVisableEditForm(true);
    EXPECT_EQ(fourth->EditForm()->DisplayName(), QStringLiteral("Data Window 4"));
    auto* caption = static_cast<FakeEditWindow*>(fourth->EditForm());
    EXPECT_EQ(caption->caption, QStringLiteral("Data Window 4"));

    const std::shared_ptr<clsEdit> unnumbered = windows.CreateNewVisableEditForm(false);
    EXPECT_EQ(unnumbered->EditForm()->DisplayName(), QString());
    EXPECT_EQ(windows.CreateNewVisableEditForm(true)->EditForm()->DisplayName(), QStringLiteral("Data Window 5"));
}

TEST_F(colEditTest, KeysAreFreshGuidTextsHeldTwice)
{
    static const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
    FakeEditWindow existing;
    QString key;
    const std::shared_ptr<clsEdit> item = windows.AddExistingForm(key, &existing);
    EXPECT_TRUE(guid.match(key).hasMatch()) << qPrintable(key);
    EXPECT_EQ(item->strGUID, key);
    EXPECT_EQ(windows.Item(key), item);
    EXPECT_TRUE(existing.visible) << "an added window is shown in its state";

    const std::shared_ptr<clsEdit> created = windows.CreateNewVisableEditForm(true);
    EXPECT_TRUE(guid.match(created->strGUID).hasMatch());
    EXPECT_NE(created->strGUID, key);
}

TEST_F(colEditTest, FailuresReachTheCaller)
{
    const QString add = QStringLiteral("colEdit:AddExistingForm");
    const QString item = QStringLiteral("colEdit:Item");
    QString key;
    EXPECT_TRUE(qvtest::Raises([&] { windows.AddExistingForm(key, nullptr); }, int32_t(0x80040001), add,
                               QStringLiteral("Form to add is nothing.")));
    EXPECT_EQ(windows.Count(), 0);
    FakeEditWindow first, second;
    windows.AddExistingForm(key, &first);
    EXPECT_TRUE(qvtest::Raises([&] { windows.AddExistingForm(key, &second); }, 457, add,
                               QStringLiteral("This key is already associated with an element of this collection")));
    EXPECT_EQ(windows.Count(), 1);
    for (int32_t index : {0, 2})
        EXPECT_TRUE(qvtest::Raises([&] { windows.Item(index); }, 9, item, QStringLiteral("Subscript out of range")));
    EXPECT_TRUE(qvtest::Raises([&] { windows.Item(QStringLiteral("missing")); }, 5, item,
                               QStringLiteral("Invalid procedure call or argument")));
}

TEST_F(colEditTest, AClosingWindowMarksTheOtherVisibleOnes)
{
    FakeEditWindow hidden;
    QString key;
    windows.AddExistingForm(key, &hidden);
    hidden.visible = false;
    const std::shared_ptr<clsEdit> shown = windows.CreateNewVisableEditForm(true);
    const std::shared_ptr<clsEdit> closing = windows.CreateNewVisableEditForm(true);
    auto* shownWindow = static_cast<FakeEditWindow*>(shown->EditForm());
    shownWindow->visible = true;

    closing->EditForm()->Unload();

    EXPECT_EQ(windows.Count(), 2);
    EXPECT_TRUE(shownWindow->workspacePropertiesChanged);
    EXPECT_FALSE(hidden.workspacePropertiesChanged);
}

} // namespace
