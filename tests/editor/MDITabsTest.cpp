#include "editor/cMDITabs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A document area with the strip above it, as the main window lays them out.
class MDITabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(tabs);
        layout->addWidget(area);
        host->resize(640, 400);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        tabs->Attach(area);
    }

    QMdiSubWindow* Open(const QString& title)
    {
        QMdiSubWindow* window = area->addSubWindow(new QWidget);
        window->setWindowTitle(title);
        window->show();
        area->setActiveSubWindow(window);
        QCoreApplication::processEvents();
        return window;
    }
    QPoint TabCentre(int position) const
    {
        const QRect r = tabs->Strip().TabRect(position);
        return QPoint(r.center().x() - tabs->Strip().ScrollOffset(), r.center().y());
    }
    void Wheel(QPoint at, int delta)
    {
        QWheelEvent event(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tabs, &event);
    }

    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    cMDITabs* tabs = new cMDITabs;
    QMdiArea* area = new QMdiArea;
};

TEST_F(MDITabsTest, TabsFollowTheDocumentsInOpeningOrder)
{
    QMdiSubWindow* first = Open(QStringLiteral("Data Window 1"));
    QMdiSubWindow* second = Open(QStringLiteral("Data Window 2"));
    QMdiSubWindow* third = Open(QStringLiteral("Data Window 3"));
    ASSERT_EQ(tabs->Strip().TabCount(), 3);
    EXPECT_EQ(tabs->IndexByHwnd(first), 1);
    EXPECT_EQ(tabs->IndexByHwnd(third), 3);
    EXPECT_EQ(tabs->Strip().TabRect(1).x(), 3);
    EXPECT_EQ(tabs->Strip().LastActiveWindow(), reinterpret_cast<quintptr>(third));

    const int before = tabs->Strip().TabRect(2).width();
    second->setWindowTitle(QStringLiteral("A much longer document title"));
    EXPECT_GT(tabs->Strip().TabRect(2).width(), before);

    second->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->Strip().TabCount(), 2);
    EXPECT_EQ(tabs->IndexByHwnd(third), 2);

    first->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->Strip().TabCount(), 1) << "a hidden window has no tab";
}

TEST_F(MDITabsTest, MaximizedDocumentsKeepTheirPlaceWhenSwitched)
{
    // The area hides and shows a maximized document again as another one takes over.
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"one", "two", "three"}) {
        windows << Open(QString::fromUtf8(title));
        windows.constLast()->showMaximized();
    }
    tabs->ChangeToHwnd(windows.at(0));
    tabs->ChangeToHwnd(windows.at(1));
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs->Strip().TabCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->IndexByHwnd(windows.at(i)), i + 1);
    EXPECT_EQ(area->activeSubWindow(), windows.at(1));
}

TEST_F(MDITabsTest, WindowChangedFollowsActivationAndTheLastClose)
{
    QMdiSubWindow* first = Open(QStringLiteral("one"));
    QMdiSubWindow* second = Open(QStringLiteral("two"));
    QSignalSpy changed(tabs, &cMDITabs::WindowChanged);
    tabs->ChangeToHwnd(first);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QMdiSubWindow*>(), first);
    EXPECT_EQ(changed.at(0).at(1).value<QMdiSubWindow*>(), second);

    changed.clear();
    area->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->Strip().TabCount(), 0);
    const auto last = changed.constLast();
    EXPECT_EQ(last.at(0).value<QMdiSubWindow*>(), nullptr);
    EXPECT_EQ(last.at(1).value<QMdiSubWindow*>(), nullptr);
    EXPECT_EQ(std::count_if(changed.cbegin(), changed.cend(),
                            [](const QList<QVariant>& args) { return args.at(0).value<QMdiSubWindow*>() == nullptr; }),
              1);
}

TEST_F(MDITabsTest, ClickingATabActivatesItsDocument)
{
    QMdiSubWindow* first = Open(QStringLiteral("one"));
    Open(QStringLiteral("two"));
    QSignalSpy clicked(tabs, &cMDITabs::TabClick);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, TabCentre(1));
    EXPECT_EQ(area->currentSubWindow(), first);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicked.at(0).at(1).value<QMdiSubWindow*>(), first);
}

TEST_F(MDITabsTest, MiddleClickClosesTheTabUnderTheCursor)
{
    QMdiSubWindow* first = Open(QStringLiteral("one"));
    QMdiSubWindow* second = Open(QStringLiteral("two"));
    QObject::connect(tabs, &cMDITabs::CloseWindow, tabs, [](QMdiSubWindow* window) { window->close(); });
    QSignalSpy closing(tabs, &cMDITabs::CloseWindow);
    QTest::mouseClick(tabs, Qt::MiddleButton, Qt::NoModifier, TabCentre(1));
    ASSERT_EQ(closing.size(), 1);
    EXPECT_EQ(closing.at(0).at(0).value<QMdiSubWindow*>(), first);
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->Strip().TabCount(), 1);
    EXPECT_EQ(area->currentSubWindow(), second);

    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                      tabs->Strip().ButtonRect(MDITabStrip::CloseButton).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->Strip().TabCount(), 0) << "the close button closes the active document";
}

TEST_F(MDITabsTest, DraggingATabReordersTheRow)
{
    QMdiSubWindow* first = Open(QStringLiteral("one"));
    QMdiSubWindow* second = Open(QStringLiteral("two"));
    QMdiSubWindow* third = Open(QStringLiteral("three"));
    const QPoint start = TabCentre(1);
    QTest::mousePress(tabs, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(tabs, TabCentre(3) + QPoint(5, 0));
    QTest::mouseRelease(tabs, Qt::LeftButton, Qt::NoModifier, TabCentre(3) + QPoint(5, 0));
    EXPECT_EQ(tabs->IndexByHwnd(second), 1);
    EXPECT_EQ(tabs->IndexByHwnd(third), 2);
    EXPECT_EQ(tabs->IndexByHwnd(first), 3);
    EXPECT_EQ(area->currentSubWindow(), first);
}

TEST_F(MDITabsTest, WheelAndNextPreviousSwitchWithoutWrapping)
{
    QMdiSubWindow* first = Open(QStringLiteral("one"));
    QMdiSubWindow* second = Open(QStringLiteral("two"));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));

    Wheel(TabCentre(1), 120);
    EXPECT_EQ(area->currentSubWindow(), second) << "already the last tab";
    Wheel(TabCentre(1), -120);
    EXPECT_EQ(area->currentSubWindow(), first);
    Wheel(TabCentre(1), -120);
    EXPECT_EQ(area->currentSubWindow(), first) << "already the first tab";
    Wheel(TabCentre(1), 120);
    EXPECT_EQ(area->currentSubWindow(), second);

    tabs->PrevWindow();
    EXPECT_EQ(area->currentSubWindow(), first);
    tabs->PrevWindow();
    EXPECT_EQ(area->currentSubWindow(), first);
    tabs->NextWindow();
    tabs->NextWindow();
    EXPECT_EQ(area->currentSubWindow(), second);
    tabs->ChangeToButton(0);
    tabs->ChangeToButton(3);
    EXPECT_EQ(area->currentSubWindow(), second);
    tabs->ChangeToButton(1);
    EXPECT_EQ(area->currentSubWindow(), first);
}

TEST_F(MDITabsTest, DoubleClickOnTheEmptyStripAsksForADocument)
{
    Open(QStringLiteral("one"));
    QSignalSpy asked(tabs, &cMDITabs::NonClientDblClick);
    QTest::mouseDClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    QTest::mouseDClick(tabs, Qt::LeftButton, Qt::NoModifier, TabCentre(1));
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(MDITabsTest, HiddenStripHasNoTabs)
{
    Open(QStringLiteral("one"));
    tabs->setShowTabs(false);
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_EQ(tabs->Strip().TabCount(), 0);
    tabs->setShowTabs(true);
    EXPECT_EQ(tabs->Strip().TabCount(), 1);
}

} // namespace
