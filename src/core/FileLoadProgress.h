#pragma once
// The progress display of a long file load. The program installs its window;
// without one a load runs without showing anything.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class FileLoadProgress {
public:
    // Closes the display and gives the main window back the enabled state it had.
    virtual ~FileLoadProgress() = default;
    // Shows text over a bar of that many blocks and keeps the main window from input.
    virtual void Show(const QString& text, int32_t blocks) = 0;
    // Lets pending events run; true once the user asked to cancel.
    virtual bool CancelRequested() = 0;
    virtual void SetProgress(int32_t remainingBlocks, const QString& speed) = 0;
};

namespace mdlFileFunctions {

using FileLoadProgressFactory = std::function<std::unique_ptr<FileLoadProgress>()>;

// Installs the factory and returns the one it replaces.
FileLoadProgressFactory SetFileLoadProgressFactory(FileLoadProgressFactory factory);

} // namespace mdlFileFunctions
