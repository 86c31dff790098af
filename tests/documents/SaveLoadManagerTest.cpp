#include "documents/clsSaveLoadManager.h"

#include "Expected.h"
#include "FakeSaveLoadForm.h"
#include "app/SaveLoadInterpreter.h"
#include "core/BinaryToScript.h"
#include "core/PickFromList.h"
#include "core/clsGlobalObjects.h"
#include "documents/clsBytCompressor.h"
#include "documents/clsISaveLoad.h"
#include "documents/clsPRNSaveLoad.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/CodePage1252.h"
#include "script/JobDocument.h"
#include "script/clsScriptProcessor.h"
#include "support/CoreFixture.h"
#include "support/FileRefusals.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

using expected::Le16;
using expected::Le32;

QByteArray Prefixed(const QByteArray& field) { return Le16(int(field.size())) + field; }

QList<QString> Entries(const platform::FileDialogRequest& request)
{
    QList<QString> entries;
    for (const platform::FileDialogFilter& filter : request.filters)
        entries << filter.DisplayText();
    return entries;
}

class SaveLoadManagerTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        manager.SetWindows(&windows);
        manager.SetScripts(std::make_shared<SaveLoadInterpreter>());
        m_previousPick = mdlGeneral::SetPickListHandler([this](const mdlGeneral::PickListRequest& request) {
            picks.append(request);
            return pickAnswers.isEmpty() ? -1 : pickAnswers.takeFirst();
        });
    }
    void TearDown() override
    {
        mdlGeneral::SetPickListHandler(m_previousPick);
        CoreFixture::TearDown();
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The answer of a file dialog that picks the name in the 1-based filter entry.
    static platform::FileDialogAnswer Choose(const QString& path, int32_t entry = 1) { return {true, path, entry}; }

    int32_t Open(const QString& path, SaveLoadForm*& form)
    {
        form = nullptr;
        return manager.OpenByFilename(path, form);
    }
    int32_t Import(const QString& path, int32_t entry, SaveLoadForm*& form)
    {
        files.answers = {Choose(path, entry)};
        form = nullptr;
        return manager.HandleImport(form);
    }

    QTemporaryDir folder;
    FakeWindows windows;
    clsSaveLoadManager manager;
    QList<int32_t> pickAnswers;
    QList<mdlGeneral::PickListRequest> picks;

private:
    mdlGeneral::PickListHandler m_previousPick;
};

TEST_F(SaveLoadManagerTest, DialogsListTheRegisteredTypesWithSharedDescriptionsTogether)
{
    SaveLoadForm* form = nullptr;
    EXPECT_EQ(manager.HandleOpen(form), SaveLoadCancelled);
    EXPECT_EQ(manager.HandleImport(form), SaveLoadCancelled);
    FakeSaveLoadForm window;
    bool saveAs = true;
    EXPECT_EQ(manager.HandleSave(saveAs, window), SaveLoadCancelled);
    bool exportAs = true;
    EXPECT_EQ(manager.HandleExport(exportAs, window), SaveLoadCancelled);
    ASSERT_EQ(files.asked.size(), 4);

    EXPECT_EQ(files.asked[0].kind, platform::FileDialogRequest::Open);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("Open Quorvel Data File"));
    EXPECT_EQ(Entries(files.asked[0]), QList<QString>{"Quorvel Data Files (*.qvc;*.qve;*.qvf;*.qvx)"});
    EXPECT_EQ(files.asked[1].title, QStringLiteral("Import File into Quorvel Data File"));
    EXPECT_EQ(Entries(files.asked[1]),
              (QList<QString>{"Binary PRN File (*.prn;*.*)", "RQL Binary File (*.prn)", "Text File (*.txt)",
                              "Norvale Label Files (*.kds;*.lbl;*.dmp)", "MRX Editor File (*.mrx)"}));
    EXPECT_EQ(files.asked[2].kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(files.asked[2].title, QStringLiteral("Save Quorvel Data File"));
    EXPECT_EQ(Entries(files.asked[2]), (QList<QString>{"Quorvel Collection (*.qvc)", "Quorvel Executable (*.qve)",
                                                       "Quorvel Text File (*.qvf)", "Quorvel XML Collection (*.qvx)"}));
    EXPECT_EQ(Entries(files.asked[3]), (QList<QString>{"Binary PRN File (*.prn)", "KDS Label File (*.kds)",
                                                       "MVRA Label File (*.lbl)", "Text File (*.txt)"}));

    // A window with resources cannot be kept as a plain script file.
    QString key, personal;
    window.files->CreateStoredFile(key, personal);
    window.files->FileComplete();
    EXPECT_EQ(manager.HandleSave(saveAs, window), SaveLoadCancelled);
    EXPECT_EQ(Entries(files.asked.last()), (QList<QString>{"Quorvel Collection (*.qvc)", "Quorvel Executable (*.qve)",
                                                           "Quorvel XML Collection (*.qvx)"}));
}

TEST_F(SaveLoadManagerTest, SaveAsCollectionWritesTheCollectionLayoutAndOpensBackEqual)
{
    FakeSaveLoadForm window;
    window.script = QStringLiteral("<ESC>@Job \u00E9\r\n");
    window.loopBox = 1;
    window.loopText = QStringLiteral("3");
    window.displayName = QStringLiteral("Data Window 1");
    window.changed = true;
    QString key, personal;
    window.files->CreateStoredFile(key, personal);
    window.files->WorkingObject()->SetName(QStringLiteral("Logo"));
    window.files->WorkingObject()->SetUncompressedData("logo bytes");
    window.files->FileComplete();

    // The typed name gets the extension of the chosen type.
    files.answers = {Choose(Path(QStringLiteral("job")), 1)};
    bool saveAs = false;
    ASSERT_EQ(manager.HandleSave(saveAs, window), SaveLoadDone);
    const QString path = Path(QStringLiteral("job.qvc"));
    EXPECT_EQ(window.fileName, path);
    EXPECT_FALSE(window.changed);
    ASSERT_TRUE(window.saveFormat);
    EXPECT_EQ(window.saveFormat->strFormatID, QStringLiteral("QVCFile"));

    const QByteArray record = expected::Record(false, "Logo", "", "", "", 0, "", 0, "logo bytes");
    const QByteArray imageBody = Le32(1) + Le32(record.size()) + record;
    const QByteArray image = expected::WithCrc(Le32(imageBody.size() + 4) + imageBody);
    const QByteArray data = Prefixed("QVC") + Prefixed("Data Window 1") + Prefixed(platform::ToCp1252(path)) +
                            Prefixed("") + Le32(1) + Prefixed("") + Prefixed("") + Le16(0xFFFF) + Le32(3) +
                            Prefixed(expected::CompressedForm("<ESC>@Job \xE9\r\n")) + Prefixed(image) + Le32(0);
    const QByteArray bytes = Read(path);
    EXPECT_EQ(bytes, expected::WithCrc(data + QByteArray(1, '\0')));
    EXPECT_EQ(window.saveFormat->objProcessor->ResultMessage(),
              QStringLiteral("Saved to file %1. %2 bytes written.\r\n").arg(path, QLocale().toString(bytes.size())));

    SaveLoadForm* opened = nullptr;
    ASSERT_EQ(Open(path, opened), SaveLoadDone);
    auto* copy = static_cast<FakeSaveLoadForm*>(opened);
    EXPECT_EQ(copy->script, window.script);
    EXPECT_EQ(copy->loopBox, 1);
    EXPECT_EQ(copy->loopText, QStringLiteral("3"));
    EXPECT_EQ(copy->files->EnumStoredFileNames(), QStringList{"Logo"});
    EXPECT_EQ(copy->files->WorkingObject()->UncompressedData(), "logo bytes");
    EXPECT_EQ(copy->saveFormat->strFormatID, QStringLiteral("QVCFile")) << "the save side of the open's type";
    EXPECT_EQ(copy->undoResets, 1);
    EXPECT_EQ(windows.open, QList<SaveLoadForm*>{opened});

    // The same file again, unchanged: the open window, nothing read.
    SaveLoadForm* again = nullptr;
    EXPECT_EQ(Open(path, again), SaveLoadNothingToDo);
    EXPECT_EQ(again, opened);
    // Changed, and the reload refused: the window stays as it is.
    copy->changed = true;
    copy->script = QStringLiteral("edited");
    answers = {platform::vbNo};
    EXPECT_EQ(Open(path, again), SaveLoadCancelled);
    EXPECT_EQ(copy->script, QStringLiteral("edited"));
    EXPECT_EQ(asked.last().title, QStringLiteral("Reload file from disk?"));
    // Reloaded: the one window holds the file again and keeps its one entry.
    answers = {platform::vbYes};
    EXPECT_EQ(Open(path, again), SaveLoadDone);
    EXPECT_EQ(copy->script, window.script);
    EXPECT_EQ(windows.open.size(), 1);
}

TEST_F(SaveLoadManagerTest, PlainScriptFileHoldsLoopLineAndText)
{
    const struct {
        int16_t box;
        const char* loop;
        QByteArray bytes;
    } cases[] = {
        {1, "5", "1 5\r\nabc"},
        {0, "250", "0 250\r\nabc"},
        // Loop boxes without a number are written as the count they stand for,
        // so that the file opens again.
        {0, "", "0 0\r\nabc"},
        {1, "7 times", "1 7\r\nabc"},
    };
    for (const auto& c : cases) {
        FakeSaveLoadForm window;
        window.script = QStringLiteral("abc");
        window.loopBox = c.box;
        window.loopText = QString::fromLatin1(c.loop);
        const QString path = Path(QStringLiteral("plain.qvf"));
        Write(QStringLiteral("plain.qvf"), QByteArray(100, 'x'));
        files.answers = {Choose(path, 3)};
        bool saveAs = true;
        ASSERT_EQ(manager.HandleSave(saveAs, window), SaveLoadDone) << c.loop;
        EXPECT_EQ(Read(path), c.bytes) << "exactly the new bytes over a longer file";

        SaveLoadForm* opened = nullptr;
        ASSERT_EQ(Open(path, opened), SaveLoadDone) << c.loop;
        EXPECT_EQ(static_cast<FakeSaveLoadForm*>(opened)->script, QStringLiteral("abc"));
        windows.open.clear();
    }
}

TEST_F(SaveLoadManagerTest, FormatThatNoLongerFitsAsksForANewOne)
{
    FakeSaveLoadForm window;
    window.fileName = Path(QStringLiteral("a.qvf"));
    manager.AssignProcessor(window, CapabilitySave, QStringLiteral("QVFFile"));
    window.interOpId = QStringLiteral("ABC");
    bool saveAs = false;
    EXPECT_EQ(manager.HandleSave(saveAs, window), SaveLoadCancelled);
    EXPECT_TRUE(saveAs);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("The format that was previously selected (Quorvel Text File) can no "
                                            "longer be used to save your file because QVF files cannot have script "
                                            "(InterOp) descriptions. You can select a new save format from the "
                                            "format pulldown list."));
    EXPECT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].proposedName, QStringLiteral("a.qvf"));
}

TEST_F(SaveLoadManagerTest, AnAccessorysScriptSavedUnderANewNameIsSplitFromItOnlyWhenTheUserAgrees)
{
    const QString bound = Write(QStringLiteral("button.qvc"), "the accessory's file");
    const QString other = Path(QStringLiteral("copy.qvc"));
    const QString question = QStringLiteral("You are attempting to save a script currently bound to a V5 with a "
                                            "different file name. This will cause the script you are editing to no "
                                            "longer be linked to the V7.\r\n\r\nV12\r\n\r\nDo you wish to "
                                            "proceed with you save operation?");
    const struct {
        int answer;
        bool splitWorks;
        int32_t result;
        bool saved;
    } cases[] = {
        {platform::vbNo, true, SaveLoadCancelled, false},
        {platform::vbYes, false, SaveLoadFailed, false},
        {platform::vbYes, true, SaveLoadDone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        FakeSaveLoadForm window;
        window.script = QStringLiteral("edited");
        window.fileName = bound;
        window.reo = true;
        window.splitWorks = c.splitWorks;
        ASSERT_TRUE(manager.AssignProcessor(window, CapabilitySave, QStringLiteral("QVCFile")));
        asked.clear();
        answers = {c.answer};
        files.answers = {Choose(other)};
        bool saveAs = true;
        EXPECT_EQ(manager.HandleSave(saveAs, window), c.result);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked[0].title, QStringLiteral("Script is V9 Bound"));
        EXPECT_EQ(asked[0].text, question);
        EXPECT_EQ(window.splits, c.answer == platform::vbYes ? 1 : 0);
        if (!c.splitWorks) {
            EXPECT_EQ(asked.value(1).text,
                      QStringLiteral("There was an error reloading the existing script file from disk. The "
                                     "save\\split operation has been aborted. Please save the current file to disk "
                                     "first without renaming it, and then repeat your save operation."));
        }
        EXPECT_EQ(window.fileName, c.saved ? other : bound);
        EXPECT_EQ(window.reo, !c.saved) << "only a split window is free of the accessory";
        EXPECT_EQ(QFile::exists(other), c.saved);
        EXPECT_EQ(Read(bound), "the accessory's file");
    }

    // Saved under its own name, the script stays bound and nothing is asked.
    FakeSaveLoadForm same;
    same.fileName = bound;
    same.reo = true;
    ASSERT_TRUE(manager.AssignProcessor(same, CapabilitySave, QStringLiteral("QVCFile")));
    asked.clear();
    bool saveAs = false;
    EXPECT_EQ(manager.HandleSave(saveAs, same), SaveLoadDone);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(same.reo);
}

// A disk that fills within the new file's first bytes, and a folder that
// takes no new file: the save fails with the system's reason, and the old
// file stays as it was.
TEST_F(SaveLoadManagerTest, FailedSaveKeepsTheOldFileWhole)
{
    const QString sub = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString path = sub + QStringLiteral("/doc.qvc");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    FakeSaveLoadForm window;
    window.fileName = path;
    manager.AssignProcessor(window, CapabilitySave, QStringLiteral("QVCFile"));
    const auto save = [&] {
        window.changed = true;
        asked.clear();
        bool saveAs = false;
        return manager.HandleSave(saveAs, window);
    };
    const auto expectFailed = [&](int32_t result) {
        EXPECT_EQ(result, SaveLoadFailed);
        EXPECT_EQ(Read(path), "old bytes");
        EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList{QStringLiteral("doc.qvc")}) << "no temporary is left";
        EXPECT_TRUE(window.changed);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The file %1 could not be saved to disk because an error "
                                                            "occurred. The error was: ")
                                                 .arg(path)));
    };
    {
        SCOPED_TRACE("a full disk");
        int32_t result = 0;
        {
            const qvtest::FileSizeLimit full(4);
            result = save();
        }
        expectFailed(result);
        EXPECT_NE(manager.LastError(), 0);
    }
    {
        SCOPED_TRACE("a read-only folder");
        int32_t result = 0;
        {
            const qvtest::ClosedPath closed(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (!closed.Failure().isEmpty())
                GTEST_SKIP() << closed.Failure().toStdString();
            result = save();
        }
        expectFailed(result);
        EXPECT_EQ(manager.LastError(), 5);
    }
}

TEST_F(SaveLoadManagerTest, SaveIntoAVanishedFolderFailsWithPathNotFound)
{
    FakeSaveLoadForm window;
    window.changed = true;
    window.fileName = Path(QStringLiteral("gone/doc.qvf"));
    manager.AssignProcessor(window, CapabilitySave, QStringLiteral("QVFFile"));
    bool saveAs = false;
    EXPECT_EQ(manager.HandleSave(saveAs, window), SaveLoadFailed);
    EXPECT_EQ(manager.LastError(), 3);
    EXPECT_FALSE(manager.LastErrorDesc().isEmpty());
    EXPECT_TRUE(window.changed);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("gone"))));
}

TEST_F(SaveLoadManagerTest, ImportsMakeScriptTextOfTheFile)
{
    const QByteArray binary = QByteArray::fromHex("1b7302aabb41") + QByteArray(40, '\x07');
    const QString prn = Write(QStringLiteral("job.prn"), binary);
    const QString txt = Write(QStringLiteral("note.txt"), "Hello World");
    const QString mrx = Write(QStringLiteral("old.mrx"), "one\xAB\xBBtwo \xE9");
    const struct {
        QString path;
        int32_t entry;
        QString text;
        const char* exportId;
    } cases[] = {
        {prn, 1, platform::FromCp1252(*BinaryToScript::BinaryToQuorvelSEQ(binary, int32_t(binary.size()), 70)),
         "PRNFile"},
        {prn, 2,
         platform::FromCp1252(BinaryToScript::KioskPrinterBinaryToQuorvel(binary, int32_t(binary.size()), false)),
         nullptr},
        {txt, 3, QStringLiteral("Hello World"), nullptr},
        {mrx, 5, QStringLiteral("one<CR><LF>two \u00E9"), nullptr},
    };
    for (const auto& c : cases) {
        SaveLoadForm* form = nullptr;
        ASSERT_EQ(Import(c.path, c.entry, form), SaveLoadDone) << c.entry;
        auto* window = static_cast<FakeSaveLoadForm*>(form);
        EXPECT_EQ(window->script, c.text) << c.entry;
        EXPECT_EQ(window->exportName, c.path);
        EXPECT_TRUE(window->fileName.isEmpty());
        EXPECT_EQ(window->exportFormat ? window->exportFormat->strFormatID.toLatin1() : QByteArray(),
                  QByteArray(c.exportId))
            << c.entry;
        EXPECT_EQ(window->importFormat->objProcessor->ResultMessage(),
                  QStringLiteral("The file %1 was successfully imported. %2 bytes imported.\r\n")
                      .arg(QFileInfo(c.path).fileName(), QLocale().toString(QFileInfo(c.path).size())));
        windows.open.clear();
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SaveLoadManagerTest, UnreadableFilesGiveTheirMessageAndLeaveOpenWindowsAlone)
{
    FakeSaveLoadForm* existing = windows.made.emplace_back(std::make_unique<FakeSaveLoadForm>()).get();
    existing->script = QStringLiteral("keep me");
    windows.open = {existing};

    SaveLoadForm* form = nullptr;
    EXPECT_EQ(Import(Write(QStringLiteral("empty.prn"), ""), 1, form), SaveLoadFailedWithError);
    EXPECT_EQ(form, nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("The file empty.prn could not be imported because an "
                                                        "error occurred.")));
    EXPECT_EQ(Import(Path(QStringLiteral("missing.txt")), 3, form), SaveLoadFailedWithError);

    // A collection whose data are damaged or cut short: a document cut short
    // does not open; one that could be read whole despite its checksum opens
    // in a window of its own, with the checksum warning.
    FakeSaveLoadForm source;
    source.script = QStringLiteral("abc");
    const QByteArray good = source.collection.GetSaveReadyData();
    QByteArray damaged = good;
    damaged[damaged.size() - 6] = char(damaged[damaged.size() - 6] ^ 0x5A);
    const QByteArray truncated = good.left(good.size() - 9);
    int n = 0;
    for (const QByteArray& bytes : {truncated, damaged}) {
        asked.clear();
        const QString name = QStringLiteral("bad%1.qvc").arg(++n);
        const int32_t result = Open(Write(name, bytes), form);
        ASSERT_FALSE(asked.isEmpty()) << n;
        if (result == SaveLoadDone) {
            EXPECT_EQ(asked.last().title, QStringLiteral("Checksum Error")) << n;
            windows.open.removeOne(form);
        } else {
            EXPECT_EQ(result, SaveLoadFailedWithError) << n;
            EXPECT_TRUE(asked.last().text.startsWith(QStringLiteral("The file %1 could not be opened").arg(name))) << n;
            EXPECT_EQ(form, nullptr);
        }
    }
    // A field that claims more bytes than the file has.
    QByteArray data = good.left(good.size() - 4);
    data[5] = char(0xFE);
    data[6] = char(0xFF);
    asked.clear();
    EXPECT_EQ(Open(Write(QStringLiteral("long.qvc"), expected::WithCrc(data)), form), SaveLoadFailedWithError);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(asked.size(), 2) << "the document's own message, then the open's";
    EXPECT_EQ(windows.open, QList<SaveLoadForm*>{existing});
    EXPECT_EQ(existing->script, QStringLiteral("keep me"));
    EXPECT_EQ(windows.made.size(), 1u + 2u) << "every failed window is released";
}

// A document that did not load whole never stands in for its file: a save
// could otherwise put what was read in place of what the file still holds.
TEST_F(SaveLoadManagerTest, ADamagedCollectionNeverOpensAsTheFileItCameFrom)
{
    FakeSaveLoadForm source;
    for (int line = 0; line < 3000; ++line)
        source.script += QStringLiteral("<h %1>\r\n").arg(line * 7919 % 65536, 4, 16, QLatin1Char('0'));
    const QByteArray good = source.collection.GetSaveReadyData();
    QByteArray flipped = good;
    flipped[flipped.size() - 6] = char(flipped[flipped.size() - 6] ^ 0x5A);
    const struct {
        const char* what;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"cut to 20 bytes", good.left(20), false},
        {"cut to 40 bytes", good.left(40), false},
        {"cut to half", good.left(good.size() / 2), true},
        {"a damaged byte", flipped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        files.asked.clear();
        const QString path = Write(QStringLiteral("damaged.qvc"), c.bytes);
        SaveLoadForm* form = nullptr;
        const int32_t result = Open(path, form);
        ASSERT_FALSE(asked.isEmpty()) << "the user is told";
        if (!c.opens) {
            EXPECT_EQ(result, SaveLoadFailedWithError);
            EXPECT_EQ(form, nullptr);
            EXPECT_TRUE(asked.last().text.startsWith(QStringLiteral("The file damaged.qvc could not be opened")))
                << qPrintable(asked.last().text);
            continue;
        }
        ASSERT_EQ(result, SaveLoadDone);
        auto* window = static_cast<FakeSaveLoadForm*>(form);
        EXPECT_EQ(asked.last().title, QStringLiteral("Checksum Error"));
        EXPECT_GT(window->script.size(), 1000) << "what could be read";
        EXPECT_TRUE(source.script.startsWith(window->script));
        EXPECT_TRUE(window->fileName.isEmpty()) << "an unsaved copy";
        EXPECT_TRUE(window->changed);
        // Saving asks for a name; answered with Cancel, the file stays as it was.
        bool saveAs = false;
        EXPECT_NE(manager.HandleSave(saveAs, *window), SaveLoadDone);
        EXPECT_EQ(files.asked.size(), 1);
        EXPECT_EQ(Read(path), c.bytes);
        windows.open.removeOne(form);
    }
}

// However the file is damaged, the user reads one message that names the
// file and says what could be read, and the copy is named after the file.
TEST_F(SaveLoadManagerTest, ADamagedCollectionIsOneMessageNamingTheFileAndWhatWasRead)
{
    FakeSaveLoadForm source;
    source.displayName.clear();
    for (int line = 0; line < 3000; ++line)
        source.script += QStringLiteral("<h %1>\r\n").arg(line * 7919 % 65536, 4, 16, QLatin1Char('0'));
    QString key, personal;
    source.files->CreateStoredFile(key, personal);
    source.files->WorkingObject()->SetName(QStringLiteral("Logo"));
    source.files->WorkingObject()->SetUncompressedData("logo bytes");
    source.files->FileComplete();
    const QByteArray good = source.collection.GetSaveReadyData();
    int32_t code = 0;
    const qsizetype script = good.indexOf(clsBytCompressor().bytEasyCompress(platform::ToCp1252(source.script), code));
    const qsizetype resources = good.size() - 9 - source.files->GetCompleteDataByteArray().size();
    ASSERT_GT(script, 0);
    const auto flipped = [&good](qsizetype at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 0x5A);
        return bytes;
    };
    const QString all = QStringLiteral("All of its script and resources could be read.");
    const QString scriptOnly = QStringLiteral("All of its script could be read, but none of its resources.");
    const QString part = QStringLiteral("Only the first ");
    const struct {
        const char* what;
        QByteArray bytes;
        QString read;
    } cases[] = {
        {"a byte of the script", flipped(script + 200), part},
        {"a byte of the resources", flipped(resources + 20), scriptOnly},
        {"cut to half", good.left(good.size() / 2), part},
        {"a byte of the checksum", flipped(good.size() - 1), all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        SaveLoadForm* form = nullptr;
        ASSERT_EQ(Open(Write(QStringLiteral("damaged.qvc"), c.bytes), form), SaveLoadDone);
        ASSERT_EQ(asked.size(), 1) << qPrintable(asked.first().text);
        EXPECT_EQ(asked[0].title, QStringLiteral("Checksum Error"));
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral(
            "The internal checksum for damaged.qvc was not correct. The file may be corrupt. Quorvel has attempted to "
            "load the corrupt file. ")))
            << qPrintable(asked[0].text);
        EXPECT_TRUE(asked[0].text.contains(c.read)) << qPrintable(asked[0].text);
        auto* window = static_cast<FakeSaveLoadForm*>(form);
        EXPECT_EQ(window->displayName, QStringLiteral("damaged.qvc"));
        EXPECT_TRUE(window->fileName.isEmpty());
        if (c.read != part) {
            EXPECT_EQ(window->script, source.script);
        }
        windows.open.removeOne(form);
    }
}

TEST_F(SaveLoadManagerTest, FileNoOpenTypeReadsIsOfferedForImport)
{
    const QString path = Write(QStringLiteral("notes.txt"), "plain words");
    pickAnswers = {2};
    SaveLoadForm* form = nullptr;
    ASSERT_EQ(Open(path, form), SaveLoadOpenedByImport);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].Caption, QStringLiteral("Select File Import Option"));
    EXPECT_EQ(picks[0].Items.size(), 5);
    EXPECT_EQ(picks[0].PreselectedIndex, 1);
    auto* window = static_cast<FakeSaveLoadForm*>(form);
    EXPECT_EQ(window->script, QStringLiteral("plain words"));
    EXPECT_TRUE(window->fileName.isEmpty());
    EXPECT_EQ(window->exportName, path);
    EXPECT_FALSE(window->saveFormat) << "the next save asks for a name";

    pickAnswers = {-2};
    EXPECT_EQ(Open(path + QStringLiteral("x"), form), SaveLoadFailedWithError) << "a missing file is no import";
    EXPECT_EQ(Open(Write(QStringLiteral("other.bin"), "zz"), form), SaveLoadFailed) << "cancel all";
}

TEST_F(SaveLoadManagerTest, OpenDirectToFormKeepsTheWindowToItself)
{
    FakeSaveLoadForm source;
    source.script = QStringLiteral("<ESC>@");
    const QString path = Write(QStringLiteral("direct.qvc"), source.collection.GetSaveReadyData());
    SaveLoadForm* form = nullptr;
    ASSERT_EQ(manager.OpenDirectToForm(path, form), SaveLoadDone);
    EXPECT_EQ(static_cast<FakeSaveLoadForm*>(form)->script, QStringLiteral("<ESC>@"));
    EXPECT_TRUE(windows.open.isEmpty());
    EXPECT_EQ(form->objSaveFormat()->strFormatID, QStringLiteral("QVCFile"));

    EXPECT_EQ(manager.OpenDirectToForm(Write(QStringLiteral("x.bin"), "not a script"), form), SaveLoadNotThisFormat);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(manager.LastErrorDesc(),
              QStringLiteral(" No file reader in this application knew how to decode this file"));
    EXPECT_TRUE(asked.isEmpty() && picks.isEmpty()) << "no questions on the direct road";
}

// A document opened for a run keeps its script as the file's bytes, with the
// CR LF line breaks an editor window gives them; a file whose first bytes no
// reader knows is refused as the readers refuse it, other failures are theirs.
TEST_F(SaveLoadManagerTest, OpenForRunKeepsTheScriptAsBytes)
{
    FakeSaveLoadForm source;
    source.script = QStringLiteral("a\nb\rc\r\nd\u00E9\n");
    source.loopBox = 1;
    source.loopText = QStringLiteral("3");
    JobDocument collection;
    ASSERT_EQ(manager.OpenForRun(Write(QStringLiteral("run.qvc"), source.collection.GetSaveReadyData()), collection),
              SaveLoadDone);
    EXPECT_EQ(collection.ScriptBytes(), QByteArray("a\r\nb\r\nc\r\nd\xE9\r\n"));
    EXPECT_TRUE(collection.ScriptForm().chkLoop());
    EXPECT_EQ(collection.ScriptForm().txtLoop(), QStringLiteral("3"));
    EXPECT_EQ(collection.objSaveFormat()->strFormatID, QStringLiteral("QVCFile"));

    JobDocument older;
    ASSERT_EQ(manager.OpenForRun(Write(QStringLiteral("old.qvf"), "0 2\r\nx\ny\r\n"), older), SaveLoadDone);
    EXPECT_EQ(older.ScriptBytes(), QByteArray("x\r\ny\r\n"));
    EXPECT_FALSE(older.ScriptForm().chkLoop());

    const struct {
        const char* what;
        QByteArray bytes;
        int32_t result;
        QString description;
    } refusals[] = {
        {"a long file of another kind", QByteArray(100, 'z') + "\r\n" + QByteArray(1 << 16, 'y'), SaveLoadNotThisFormat,
         QStringLiteral(" No file reader in this application knew how to decode this file")},
        {"an empty file", QByteArray(), SaveLoadFailedWithError, QStringLiteral("Input past end of file")},
    };
    for (const auto& refusal : refusals) {
        JobDocument job;
        EXPECT_EQ(manager.OpenForRun(Write(QStringLiteral("other.bin"), refusal.bytes), job), refusal.result)
            << refusal.what;
        EXPECT_EQ(manager.LastErrorDesc(), refusal.description) << refusal.what;
        EXPECT_TRUE(job.ScriptBytes().isEmpty()) << refusal.what;
    }
    EXPECT_TRUE(asked.isEmpty() && picks.isEmpty() && windows.open.isEmpty()) << "no window and no question";
}

TEST_F(SaveLoadManagerTest, ExportWritesTheBytesTheScriptProduces)
{
    FakeSaveLoadForm window;
    window.script = QStringLiteral("<ESC>@Total<SEQ 0A0B><27>");
    window.loopBox = 1;
    window.loopText = QStringLiteral("2");
    files.answers = {Choose(Path(QStringLiteral("label")), 1)};
    bool exportAs = true;
    ASSERT_EQ(manager.HandleExport(exportAs, window), SaveLoadDone);
    const QString path = Path(QStringLiteral("label.prn"));
    EXPECT_EQ(window.exportName, path);

    int32_t status = -1, length = 0, loops = 2;
    const QByteArray expectedBytes =
        Globals()->objScriptProcessor->SimpleIn(window.script, nullptr, status, length, loops, 0);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Read(path), expectedBytes);
    EXPECT_EQ(expectedBytes, QByteArray("\x1b@Total\x0a\x0b\x1b\x1b@Total\x0a\x0b\x1b"));
    EXPECT_TRUE(window.exportFormat->objProcessor->ResultMessage().startsWith(
        QStringLiteral("Export operation complete. 20 bytes written to label.prn in ")));

    // A script error leaves no file and marks the failing text.
    window.script = QStringLiteral("ok<65 5>");
    exportAs = false;
    EXPECT_EQ(manager.HandleExport(exportAs, window), SaveLoadNotThisFormat);
    EXPECT_EQ(Read(path), expectedBytes) << "the old export stays whole";
    EXPECT_EQ(window.selStart, 6);
    EXPECT_EQ(window.selLength, 1);
    EXPECT_TRUE(window.exportFormat->objProcessor->ResultMessage().startsWith(QStringLiteral("An error occurred. ")));
}

TEST(TransferReportTest, RateAndCountAreWordedByTheirSize)
{
    const auto n = [](qint64 v) { return QLocale().toString(v); };
    const auto s = [](double v) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(v, 'f', 3);
    };
    const struct {
        qint64 bytes;
        double seconds;
        QString text;
    } cases[] = {
        {2048, 0.5, n(2048) + " bytes written to l.prn in " + s(0.5) + " seconds. (" + s(4) + " kb\\sec)\r\n"},
        {1, 2, "1 byte written to l.prn in " + s(2) + " seconds. (" + s(0.5) + " bytes\\sec)\r\n"},
        {1048576, 1, n(1048576) + " bytes written to l.prn in " + s(1) + " seconds. (" + s(1024) + " kb\\sec)\r\n"},
        {3145728, 1, n(3145728) + " bytes written to l.prn in " + s(1) + " seconds. (" + s(3) + " mb\\sec)\r\n"},
        {10, 0, "10 bytes written to l.prn in " + s(0) + " seconds. (" + s(10) + " bytes\\sec)\r\n"},
        {0, 1, "No data was written to l.prn.\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsPRNSaveLoad::TransferReport(c.bytes, QStringLiteral("l.prn"), c.seconds), c.text) << c.bytes;
}

} // namespace
