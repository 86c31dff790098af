// Feeds XML workspace files to their reader.
#include "FuzzSupport.h"
#include "documents/FakeWorkspaceArea.h"
#include "documents/clsSaveLoadManager.h"

#include "support/TempFolders.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qvtest::IsolateUserFolders();
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessages();
    static const QTemporaryDir folder;
    QFile input(folder.filePath(QStringLiteral("input.qwx")));
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) || input.write(fuzz::Bytes(data, size)) < 0)
        std::abort();
    input.close();
    FakeWindows windows;
    FakeWorkspaceArea area;
    area.windows = &windows;
    clsSaveLoadManager manager;
    manager.SetWindows(&windows);
    const int32_t result = manager.HandleWorkspaceOpen(area, input.fileName());
    fuzz::Require(result == SaveLoadDone || result == SaveLoadFailedWithError);
    // Every window the reader made is one of the open windows.
    fuzz::Require(windows.made.size() == size_t(windows.open.size()));
    return 0;
}
