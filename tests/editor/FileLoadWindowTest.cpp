#include "core/FileFunctions.h"
#include "core/FileLoadProgress.h"
#include "editor/frmProgress.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

frmProgress* ShownProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<frmProgress*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

TEST(FileLoadWindowTest, CancelDuringALongLoadEndsItAndGivesTheMainWindowBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200 * 1024, 'x'));
    file.close();

    QWidget mainWindow;
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    const auto previous = mdlFileFunctions::SetFileLoadProgressFactory({});
    frmProgress::InstallFileLoads();

    QString shownText;
    bool mainWindowEnabledDuringLoad = true;
    QTimer::singleShot(0, [&] {
        frmProgress* window = ShownProgressWindow();
        ASSERT_NE(window, nullptr);
        shownText = window->lblProgress->text();
        mainWindowEnabledDuringLoad = mainWindow.isEnabled();
        QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    });
    int32_t size = -1;
    const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(path, qint64(1) << 30, size, true, 1024);
    mdlFileFunctions::SetFileLoadProgressFactory(previous);

    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(shownText, QStringLiteral("Quorvel is loading the file 'large.bin'. Click Cancel to abort the load."));
    EXPECT_FALSE(mainWindowEnabledDuringLoad);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(ShownProgressWindow(), nullptr);
}

} // namespace
