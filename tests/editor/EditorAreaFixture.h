#pragma once
// Editor windows in a document area below their tab strip, made through the
// program's collection of windows, with a main window that records only what
// a test asks of it.

#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "editor/cMDITabs.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "support/CoreFixture.h"

#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A main window that shows nothing; fakes add what their tests look at.
class QuietMainWindow : public clsMainWindowServices {
public:
    void AddText(const QString&, const QString&, int16_t, bool, bool, bool, int32_t, int16_t, bool) override {}
    void RefreshComStatus() override {}
    bool QueryUnload() override { return true; }
    void EmergencyExit() override {}
};

template <typename MainWindow> class EditorAreaFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(tabs);
        layout->addWidget(area);
        host->resize(800, 500);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        tabs->Attach(area);
        Windows().SetWindowFactory([this] { return frmEdit::CreateNew(*area, tabs); });
        Globals()->objMainWindow = &mainWindow;
    }
    void TearDown() override
    {
        host.reset();
        CoreFixture::TearDown();
    }

    static colEdit& Windows() { return *Globals()->objEditWindows; }

    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    cMDITabs* tabs = new cMDITabs;
    QMdiArea* area = new QMdiArea;
    MainWindow mainWindow;
};
