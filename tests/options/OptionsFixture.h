#pragma once
// The Options window over a connection and the three settings objects, all
// bound to one fresh settings file, with the main window stood in for.

#include "emulator/clsEmulator.h"
#include "options/OptionsMainWindow.h"
#include "options/frmOptions.h"
#include "support/ConnectionFixture.h"

#include <QFont>
#include <QStringList>

#include <memory>

class RecordingOptionsMainWindow final : public OptionsMainWindow {
public:
    void RefreshComStatus() override { ++refreshes; }
    int32_t GetOpenEditWindowCount() const override { return openEditors; }
    void DisplayREOObject(frmEdit&) override { ++displayed; }
    void RunREOObject(frmEdit& editor) override
    {
        ++ran;
        lastRun = &editor;
    }

    int refreshes = 0;
    int32_t openEditors = 0;
    int displayed = 0;
    int ran = 0;

    // Port Setup page
    const frmEdit* lastRun = nullptr;

    // Port aliases: no window to hold a script.
    frmEdit* NewAccessoryWindow() override { return nullptr; }

    // The UI Options page: each operation applied, in order.
    void LoadRecentFiles() override { applied << QStringLiteral("LoadRecentFiles"); }
    void ShowUtilibar(bool shown) override { applied << QStringLiteral("ShowUtilibar %1").arg(shown); }
    void ShowWorkspaceButtons(bool shown) override { applied << QStringLiteral("ShowWorkspaceButtons %1").arg(shown); }
    void ConfigureTabs() override { applied << QStringLiteral("ConfigureTabs"); }
    void ApplyScriptFont() override { applied << QStringLiteral("ApplyScriptFont"); }
    void PreviewScriptFont(const QFont& font) override { applied << QStringLiteral("Preview ") + font.family(); }
    QStringList applied;

    // Emulator page: the emulator is made on first use, inside the test's folders.
    clsEmulator& Emulator() override
    {
        if (!emulator)
            emulator = std::make_unique<clsEmulator>();
        return *emulator;
    }
    void RedrawEmulatorImage() override { ++emulatorRedraws; }
    int32_t EmulatorRetainedCount() override { return retainedPrintouts; }
    void ResetEmulatorRetainedCount() override { ++retainedCountResets; }
    void ShowEmulatorProgress(bool on) override { progressPane.append(on); }

    std::unique_ptr<clsEmulator> emulator;
    int emulatorRedraws = 0;
    int32_t retainedPrintouts = 0;
    int retainedCountResets = 0;
    QList<bool> progressPane;
};

class OptionsFixture : public ConnectionFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window on that tab, shown and filled as an opener leaves it.
    frmOptions& Open(frmOptions::Tab tab);

    RecordingOptionsMainWindow mainWindow;
    std::unique_ptr<frmOptions> window;
};
