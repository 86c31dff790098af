// Feeds XML collection files to their reader.
#include "FuzzSupport.h"
#include "documents/FakeSaveLoadForm.h"
#include "documents/clsQVXSaveLoad.h"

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
    QFile input(folder.filePath(QStringLiteral("input.qvx")));
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) || input.write(fuzz::Bytes(data, size)) < 0)
        std::abort();
    input.close();
    clsQVXSaveLoad processor;
    FakeSaveLoadForm form;
    form.fileName = input.fileName();
    if (processor.OpenFile(form) != SaveLoadDone)
        return 0;
    // A document that was read is written again and reads back the same.
    form.fileName = folder.filePath(QStringLiteral("again.qvx"));
    fuzz::Require(processor.SaveFile(form) == SaveLoadDone);
    FakeSaveLoadForm again;
    again.fileName = form.fileName;
    fuzz::Require(processor.OpenFile(again) == SaveLoadDone);
    fuzz::Require(again.script == form.script && again.loopText == form.loopText);
    fuzz::Require(again.files->TotalCount() == form.files->TotalCount());
    return 0;
}
