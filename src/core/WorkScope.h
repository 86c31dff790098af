#pragma once
// The kinds of work that pump events, and the scope a piece of work holds for
// its whole length. The main window keeps the one account of them; a window
// outside it begins its work through BeginWork.

#include <functional>
#include <memory>

enum class WorkKind {
    Run,
    QuickCommand,
    Accessory,
    DirectUpload,
    TestSlip,
    FileLoad,
    ConfigurationPage,
    Capture,
    UploadWindow,
    PrinterMemoryRead,
    PrinterExchange,
    GraphicsSend,
    Detect,
    FileDrop,
    PortReopen
};

// Counted while it lives.
class WorkScope {
public:
    WorkScope() = default;
    virtual ~WorkScope() = default;
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;
};

// Work of a window outside the main window, counted while the scope lives: a
// close of the program asks first and ends it through stop. Work with the
// printer owns the connection meanwhile, and is null when other work has it
// (the user has been told); a file drop is never refused. Without a main
// window nothing counts it.
[[nodiscard]] std::unique_ptr<WorkScope> BeginWork(WorkKind kind, std::function<void()> stop);
