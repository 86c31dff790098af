#pragma once
// What the engine asks of the main window; the main window implements it and
// tests use a fake.

#include "WorkScope.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class SaveLoadForm;

class clsMainWindowServices {
public:
    virtual ~clsMainWindowServices() = default;

    // Appends text to the return-data panel; the colour is a stored RGB number
    // (red in the low byte).
    virtual void AddText(const QString& strData, const QString& strFontName, int16_t intFontSize, bool bolFontBold,
                         bool bolFontItalic, bool bolFontUnderline, int32_t lngFontColor, int16_t intAlignment,
                         bool bolForceCRLF) = 0;

    // Redraws the port status panel and texts from the connection and its settings.
    virtual void RefreshComStatus() = 0;

    // Closes every editor window with its save prompt; false when the user cancelled.
    virtual bool QueryUnload() = 0;

    // Offers to save every changed document before the program ends at once,
    // closing nothing: work may still be running below; false when the user cancelled.
    virtual bool SaveForTerminate() { return QueryUnload(); }

    // Last act before the program ends at once: unloads the windows, ignoring failures.
    virtual void EmergencyExit() = 0;

    // True once the main window's close was accepted.
    virtual bool IsShuttingDown() const { return false; }

    // The status bar's first panel, which shows short progress texts; setting it
    // repaints at once so that the text is seen during the operation. A window
    // without a status bar keeps no text.
    virtual QString StatusText() const { return {}; }
    virtual void SetStatusText(const QString&) {}

    // Runs the toolbar button of that key as a click would; "Save" saves the
    // active editor window. A window without a toolbar does nothing.
    virtual void tbrToolbar_ButtonClick(const QString&) {}

    // The status bar's caret position panel; an empty text hides it.
    virtual void SetCaretPositionText(const QString&) {}
    // Pops the Edit menu up at a point of the screen.
    virtual void PopupEditMenu(const QPoint&) {}
    // The steps after a document was opened into a window with that result
    // (recent files, the tabs); a window without them does nothing.
    virtual void AfterFileOpen(int32_t, SaveLoadForm*) {}

    // Counts a window's work while the scope lives (see BeginWork); a window
    // that keeps no account counts nothing.
    virtual std::unique_ptr<WorkScope> BeginWork(WorkKind, std::function<void()>)
    {
        return std::make_unique<WorkScope>();
    }
};
