#include "core/FrmPickList.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Action = std::function<void(FrmPickList&)>;

// Asks through the engine's entry point and acts on the window once it shows.
int32_t PickWith(const mdlGeneral::PickListRequest& request, const Action& action)
{
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<FrmPickList*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr) << "the window is shown modally";
        action(*window);
        // A window the action left open ends the question as the program would.
        if (window->isVisible())
            window->close();
    });
    return mdlGeneral::PickFromList(request);
}

mdlGeneral::PickListRequest Widths(int32_t preselected, bool cancel, bool cancelAll)
{
    mdlGeneral::PickListRequest request;
    request.Items = {QStringLiteral("80"), QStringLiteral("112")};
    request.Suffix = QStringLiteral("mm");
    request.PreselectedIndex = preselected;
    request.ShowCancel = cancel;
    request.ShowCancelAll = cancelAll;
    return request;
}

// A click on the window's close box, as the window system reports it.
void CloseBox(QWidget& window)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

class FrmPickListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrmPickList::Install();
        previous = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            asked.append(request);
            return int(platform::vbOK);
        });
    }
    void TearDown() override
    {
        platform::SetMessageBoxHandler(previous);
        mdlGeneral::SetPickListHandler({});
    }
    platform::MessageBoxHandler previous;
    QList<platform::MessageRequest> asked;
};

} // namespace

TEST_F(FrmPickListTest, EachWayOfLeavingGivesItsResult)
{
    const struct {
        const char* what;
        mdlGeneral::PickListRequest request;
        Action action;
        int32_t result;
    } cases[] = {
        {"OK on the preselection", Widths(1, true, true), [](FrmPickList& w) { Click(w.BtnOK); }, 1},
        {"OK without a choice while cancelling is offered", Widths(-1, true, false),
         [](FrmPickList& w) { Click(w.BtnOK); }, -1},
        {"Cancel", Widths(0, true, true), [](FrmPickList& w) { Click(w.BtnCancel); }, -1},
        {"Cancel All, whose selection is cleared", Widths(1, true, true), [](FrmPickList& w) { Click(w.cmdCancelAll); },
         -2},
        {"the close box, as Cancel", Widths(1, true, false), [](FrmPickList& w) { CloseBox(w); }, -1},
        {"Escape, as the close box", Widths(1, true, false),
         [](FrmPickList& w) { QTest::keyClick(&w, Qt::Key_Escape); }, -1},
        {"a close by the program, also without Cancel", Widths(1, false, false), [](FrmPickList& w) { w.close(); }, 1},
        {"a double click on an entry", Widths(-1, false, false),
         [](FrmPickList& w) {
             QListWidgetItem* item = w.lstOptions->item(1);
             item->setSelected(true);
             emit w.lstOptions->itemDoubleClicked(item);
         },
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickWith(c.request, c.action), c.result) << c.what;
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(FrmPickListTest, TheWindowShowsTheRequest)
{
    PickWith(Widths(1, true, false), [](FrmPickList& w) {
        ASSERT_EQ(w.lstOptions->count(), 2);
        EXPECT_EQ(w.lstOptions->item(0)->text(), QStringLiteral("80mm"));
        EXPECT_EQ(w.lstOptions->item(1)->text(), QStringLiteral("112mm"));
        EXPECT_TRUE(w.lstOptions->item(1)->isSelected());
        EXPECT_TRUE(w.BtnCancel->isVisible());
        EXPECT_FALSE(w.cmdCancelAll->isVisible()) << "Cancel All only when offered";
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Pick an Option"));
        EXPECT_EQ(w.lblDesc->text(), QStringLiteral("Please select an option from the list below."));
    });
    for (const int32_t outside : {2, 5, -3}) {
        mdlGeneral::PickListRequest request = Widths(outside, true, true);
        request.Prompt = QStringLiteral("Select a width option for the Demo.");
        request.Caption = QStringLiteral("Select Printer Width");
        PickWith(request, [outside](FrmPickList& w) {
            EXPECT_TRUE(w.lstOptions->selectedItems().isEmpty()) << outside;
            EXPECT_TRUE(w.cmdCancelAll->isVisible());
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Select Printer Width"));
            EXPECT_EQ(w.lblDesc->text(), QStringLiteral("Select a width option for the Demo."));
        });
    }
}

// Without Cancel the window can only be left with a choice.
TEST_F(FrmPickListTest, WithoutCancellingAChoiceMustBeMade)
{
    const int32_t result = PickWith(Widths(-1, false, false), [this](FrmPickList& w) {
        EXPECT_FALSE(w.BtnCancel->isVisible());
        EXPECT_FALSE(w.cmdCancelAll->isVisible());
        Click(w.BtnOK);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.at(0).text, QStringLiteral("You must select an option to continue."));
        EXPECT_EQ(asked.at(0).title, QStringLiteral("Must Select Option"));
        CloseBox(w);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible()) << "the close box and Escape do nothing";
        w.lstOptions->item(0)->setSelected(true);
        Click(w.BtnOK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mdlGeneral::PickFromList({}), 0) << "an empty list asks nothing";
}
