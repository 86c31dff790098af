#pragma once
// The program started as its entry point starts it, over an empty configuration,
// with every message box answered OK.

#include "app/ProgramMain.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

inline QString SettingsFileText()
{
    QFile file(mdlGeneral::SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline frmMain* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<frmMain*>(widget))
            return window;
    return nullptr;
}

// Sends a quick command as a user does: a click into the box, the command, Return.
inline void SendQuickCommand(frmMain& window, const QString& command)
{
    QComboBox* box = window.CmbRecentCommands;
    ASSERT_EQ(qvtest::ClickOn(*box), box) << "a click gives the quick command box the keys";
    box->setEditText(command);
    qvtest::PressKey(Qt::Key_Return);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbOK); });
    }
    void TearDown() override { platform::SetMessageBoxHandler({}); }

    // Starts the program as its entry point does and returns the shown main window.
    frmMain* Start()
    {
        EXPECT_EQ(ProgramMain::Main(*qApp), -1);
        frmMain* window = MainWindow();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Puts the printer profiles the program ships, each with its widths, where
    // the start-up looks for them; the folder, to be removed at the end.
    static QString UseShippedPrinters()
    {
        const QDir shipped(QStringLiteral(QV_SHIPPED_PRINTERS));
        const QString printers = mdlGeneral::GetSharedDataFolder() + QStringLiteral("Printers/");
        QDir(printers).removeRecursively();
        QDir().mkpath(printers);
        for (const QString& name : shipped.entryList({QStringLiteral("*.qpd")}))
            QFile::copy(shipped.filePath(name), printers + name);
        return printers;
    }

    void Close(frmMain* window)
    {
        QPointer<frmMain> watched(window);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull()) << "the main window is gone";
        EXPECT_EQ(Globals(), nullptr) << "shutdown released the registry";
    }
};
