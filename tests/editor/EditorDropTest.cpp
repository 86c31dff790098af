#include "editor/EditorDrop.h"

#include "core/FileFunctions.h"
#include "core/PickFromList.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/clsDragDropAttachment.h"
#include "support/CoreFixture.h"
#include "support/SettingsBranch.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kSummaryEnd = QStringLiteral(
    " skipped because there was already a resource with the same exact data as the resource being added.");

// The editor window a drop lands on: its text, its resources and what was asked of it.
class DropWindow final : public EditorDropTarget {
public:
    DropWindow() { files.SetCollectionKey(QStringLiteral("WINDOW")); }

    void ReplaceSelection(const QString& text) override { inserted += text; }
    bool IsVirgin() const override { return virgin; }
    DocumentResources Resources() override
    {
        return DocumentResources(files, [] {});
    }
    clsStoredFilesByt& StoredFiles() override { return files; }
    QString ImportText(const QString& path, const QString& formatId) override
    {
        return QLatin1Char('[') + formatId + QLatin1Char(' ') + mdlFileFunctions::RemovePath(path) + QLatin1Char(']');
    }
    bool OpenFile(const QString& path) override
    {
        opened.append(path);
        return true;
    }
    void NameAfterAttachment(const QString& name) override { attachmentName = name; }
    void SetStatusText(const QString& text) override { statuses.append(text); }

    QString inserted;
    bool virgin = false;
    clsStoredFilesByt files;
    QStringList opened;
    QString attachmentName;
    QStringList statuses;
};

class EditorDropTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        branch.Bind(*settings);
        Globals()->objSettings = settings;
        m_previousPicker = mdlGeneral::SetPickListHandler([this](const mdlGeneral::PickListRequest& request) {
            questions.append(request);
            return picks.isEmpty() ? -1 : picks.takeFirst();
        });
    }
    void TearDown() override
    {
        mdlGeneral::SetPickListHandler(m_previousPicker);
        CoreFixture::TearDown();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A collection file with the script and one resource per name and data.
    QString WriteCollection(const QString& name, const QString& script,
                            const QList<std::pair<QString, QByteArray>>& resources)
    {
        FakeCollectionForm form;
        form.script = script;
        form.files->SetCollectionKey(QStringLiteral("SOURCE"));
        DocumentResources adder(*form.files, [] {});
        for (const auto& [resourceName, data] : resources) {
            QString unique = resourceName;
            QString key;
            EXPECT_EQ(adder.EasyAddResourceByDataByt(data, unique, QString(), key), DocumentResources::ResAdded);
        }
        clsQuorvelCollection collection;
        collection.SetForm(&form);
        return WriteFile(name, collection.GetSaveReadyData());
    }

    bool Drop(const QStringList& paths, bool controlHeld = false)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QMimeData data;
        data.setUrls(urls);
        return EditorDrop(window).Drop(data, controlHeld);
    }

    // Texts of the message boxes shown.
    QStringList Messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        return texts;
    }

    qvtest::SettingsBranch branch{"generalsettings"};
    std::shared_ptr<clsSettings> settings = std::make_shared<clsSettings>();
    QTemporaryDir folder;
    DropWindow window;
    QList<int32_t> picks;
    QList<mdlGeneral::PickListRequest> questions;

private:
    mdlGeneral::PickListHandler m_previousPicker;
};

TEST_F(EditorDropTest, DroppedTextIsInsertedAtOnce)
{
    QMimeData data;
    data.setText(QStringLiteral("<ESC>@"));
    EXPECT_TRUE(EditorDrop::Accepts(data));
    EXPECT_TRUE(EditorDrop(window).Drop(data, false));
    EXPECT_EQ(window.inserted, QStringLiteral("<ESC>@"));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(EditorDrop::Accepts(QMimeData())) << "data with nothing the editor takes";
}

TEST_F(EditorDropTest, OneFileAsksOneQuestionAndCtrlInsertsItAsText)
{
    Globals()->objSettings->LastImportOption = 2;
    const QString logo = WriteFile(QStringLiteral("logo.bmp"), "BM-pixels");
    picks = {3};
    ASSERT_TRUE(Drop({logo}));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].Caption, QStringLiteral("Select Processing Option"));
    EXPECT_EQ(questions[0].Prompt, QStringLiteral("Please select how you would like to process the file."));
    EXPECT_EQ(questions[0].Items, QStringList({"Insert as Text", "Insert as Binary PRN File", "Insert as RQL PRN File",
                                               "Insert as Resource"}));
    EXPECT_EQ(questions[0].PreselectedIndex, 2);
    EXPECT_TRUE(questions[0].ShowCancelAll);
    EXPECT_EQ(window.files.EnumStoredFileNames(), QStringList{"logo.bmp"});
    EXPECT_EQ(window.files.WorkingObject()->OriginalFileName(), logo);
    EXPECT_EQ(Messages(), QStringList{"Operation complete. 1 new resource was added to the collection. "});
    EXPECT_EQ(asked.value(0).icon, platform::MsgIcon::Information);
    EXPECT_EQ(window.statuses,
              QStringList({QStringLiteral("Creating resource ") + logo + QStringLiteral("..."), QString()}));
    EXPECT_EQ(Globals()->objSettings->LastImportOption(), 3);

    questions.clear();
    ASSERT_TRUE(Drop({logo}, true));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(window.inserted, QStringLiteral("[TXTFile logo.bmp]"));
    EXPECT_EQ(Globals()->objSettings->LastImportOption(), 0);
}

TEST_F(EditorDropTest, FilesProcessedTheSameWayEndWithTheCountedSummary)
{
    const QString a = WriteFile(QStringLiteral("a.bin"), "first");
    const QString b = WriteFile(QStringLiteral("b.bin"), "second");
    const QString c = WriteFile(QStringLiteral("c.bin"), "first");
    picks = {0, 3};
    ASSERT_TRUE(Drop({a, b, c}));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].Caption, QStringLiteral("Process Multiple Files"));
    EXPECT_EQ(questions[0].Items, QStringList({"Process all files in the same way", "Process each file individually"}));
    EXPECT_EQ(questions[0].Prompt, QStringLiteral("More than one file has been dropped into this edit window.\r\n"
                                                  "Please select how you would like to process them."));
    EXPECT_EQ(questions[0].PreselectedIndex, -1);
    EXPECT_EQ(questions[1].Prompt, QStringLiteral("Please select how you would like to process the files."));
    EXPECT_EQ(window.files.EnumStoredFileNames(), QStringList({"a.bin", "b.bin"}));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Operation complete. 2 new resources were added to the "
                                                     "collection. The creation of 1 resource was") +
                                      kSummaryEnd});

    // Inserting text counts nothing, so no summary follows.
    asked.clear();
    picks = {0, 1};
    ASSERT_TRUE(Drop({a, b}));
    EXPECT_EQ(window.inserted, QStringLiteral("[PRNFile a.bin][PRNFile b.bin]"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(EditorDropTest, EachFileAskedAboutOnItsOwnCanBeSkipped)
{
    const QString a = WriteFile(QStringLiteral("a.prn"), "first");
    const QString b = WriteFile(QStringLiteral("b.prn"), "second");
    picks = {1, 4, 2};
    ASSERT_TRUE(Drop({a, b}));
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[1].Items.size(), 5);
    EXPECT_EQ(questions[1].Items.last(), QStringLiteral("Skip this file"));
    EXPECT_EQ(questions[1].Prompt, QStringLiteral("Please select how you would like to process the file \"a.prn\"."));
    EXPECT_EQ(window.inserted, QStringLiteral("[RQLFile b.prn]"));
    EXPECT_EQ(Globals()->objSettings->LastImportOption(), 2);
}

TEST_F(EditorDropTest, ACancelledQuestionStopsTheDropWithoutASummary)
{
    const QString a = WriteFile(QStringLiteral("a.bin"), "first");
    const QString b = WriteFile(QStringLiteral("b.bin"), "second");
    for (const QList<int32_t>& answers : {QList<int32_t>{-1}, QList<int32_t>{-2}, QList<int32_t>{1, 3, -2}}) {
        picks = answers;
        ASSERT_TRUE(Drop({a, b}));
        EXPECT_TRUE(picks.isEmpty());
    }
    EXPECT_EQ(window.files.EnumStoredFileNames(), QStringList{"a.bin"}) << "what was done before stays";
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(window.statuses.size() == 1) << "only the resource's progress text was shown";
}

TEST_F(EditorDropTest, ACollectionOpensIntoAnUntouchedWindow)
{
    const QString path = WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("<RESOURCE \"logo\">"),
                                         {{QStringLiteral("logo"), "pixels"}});
    window.virgin = true;
    ASSERT_TRUE(Drop({path}));
    EXPECT_EQ(window.opened, QStringList{path});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(window.attachmentName.isEmpty()) << "a file on disk keeps its own name";
}

TEST_F(EditorDropTest, MergedResourcesKeepTheScriptPointingAtThem)
{
    QString key;
    QString existing = QStringLiteral("company logo");
    ASSERT_EQ(window.Resources().EasyAddResourceByDataByt("pixels", existing, QString(), key), 0);
    QString header = QStringLiteral("header");
    ASSERT_EQ(window.Resources().EasyAddResourceByDataByt("old header", header, QString(), key), 0);
    const QString path =
        WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("<RESOURCE \"logo\"><RESOURCE \"header\">"),
                        {{QStringLiteral("logo"), "pixels"},
                         {QStringLiteral("header"), "new header"},
                         {QStringLiteral("footer"), "footer"}});
    picks = {1};
    ASSERT_TRUE(Drop({path}));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].Caption, QStringLiteral("Select Collection Processing Option"));
    EXPECT_EQ(questions[0].Prompt,
              QStringLiteral("Please select how you would like to process the Quorvel collection \"job.qvc\"."));
    EXPECT_EQ(questions[0].Items.size(), 4);

    EXPECT_EQ(window.files.EnumStoredFileNames(), QStringList({"company logo", "header", "header(1)", "footer"}));
    EXPECT_EQ(window.inserted, QStringLiteral("<RESOURCE \"company logo\"><RESOURCE \"header(1)\">"));
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(asked[0].title, QStringLiteral("Script Text Change Notification"));
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral(
        "During the addition of resources from the file \"job.qvc\" a resource's name had to be changed from "
        "\"logo\" to \"company logo\" because")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("from \"header\" to \"header(1)\"")));
    EXPECT_EQ(messages[2], QStringLiteral("Operation complete. 2 new resources were added to the collection. The "
                                          "creation of 1 resource was") +
                               kSummaryEnd);
}

TEST_F(EditorDropTest, OneChosenResourceOrTheScriptOfACollectionIsTaken)
{
    const QString withResources = WriteCollection(QStringLiteral("two.qvc"), QStringLiteral("text"),
                                                  {{QStringLiteral("a"), "A"}, {QStringLiteral("b"), "B"}});
    const QString scriptOnly = WriteCollection(QStringLiteral("plain.qvc"), QStringLiteral("<ESC>@"), {});
    window.inserted = QStringLiteral("typed");

    picks = {2, 1};
    ASSERT_TRUE(Drop({withResources}));
    EXPECT_EQ(questions[1].Caption, QStringLiteral("Select Resource To Insert"));
    EXPECT_EQ(questions[1].Items, QStringList({"a", "b"}));
    EXPECT_EQ(window.files.EnumStoredFileNames(), QStringList{"b"});

    questions.clear();
    picks = {1};
    ASSERT_TRUE(Drop({scriptOnly}));
    EXPECT_EQ(questions[0].Items, QStringList({"Insert the text of this script", "Skip this file"}));
    EXPECT_EQ(window.inserted, QStringLiteral("typed"));
    picks = {0};
    ASSERT_TRUE(Drop({scriptOnly}));
    EXPECT_EQ(window.inserted, QStringLiteral("typed<ESC>@"));
}

TEST_F(EditorDropTest, AnUnreadableFileIsReportedAndCancelEndsTheWalk)
{
    const QString collection = WriteCollection(QStringLiteral("a.qvc"), QString(), {{QStringLiteral("r"), "R"}});
    const QString empty = WriteFile(QStringLiteral("empty.txt"), {});
    const QString later = WriteFile(QStringLiteral("later.bin"), "later");
    picks = {0};
    answers = {platform::vbCancel};
    ASSERT_TRUE(Drop({collection, empty, later}));
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("The file empty.txt could not be accessed by Quorvel because the following "
                                          "error occurred: Input past end of file. This file will be skipped."));
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::OKCancel);
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(questions.size(), 1) << "the file after the cancelled one is not asked about";
    EXPECT_EQ(messages[1], QStringLiteral("Operation complete. 1 new resource was added to the collection. "));
}

TEST_F(EditorDropTest, AttachmentsAreReadFromTemporaryFilesThatGoAway)
{
    QTemporaryDir temporary;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());

    QByteArray descriptor(4 + 2 * 592, '\0');
    descriptor[0] = 2;
    const QString names[] = {QStringLiteral("refused.bin"), QStringLiteral("mail.prn")};
    for (int n = 0; n < 2; ++n)
        for (qsizetype c = 0; c < names[n].size(); ++c)
            descriptor[4 + 592 * n + 72 + 2 * c] = char(names[n][c].unicode());
    QMimeData data;
    data.setData(clsDragDropAttachment::FormatName(QStringLiteral("FileGroupDescriptorW")), descriptor);
    data.setData(clsDragDropAttachment::ContentsFormat(1), "\x1b@mail");
    EXPECT_TRUE(EditorDrop::Accepts(data));
    picks = {3};
    const bool taken = EditorDrop(window).Drop(data, false);
    qputenv("TMPDIR", previous);

    ASSERT_TRUE(taken);
    EXPECT_EQ(Messages().value(0),
              QStringLiteral("The file stream 'refused.bin' did not provide a stream type that Quorvel knows how to "
                             "use, or there was insufficient disk space to complete the operation."));
    EXPECT_EQ(questions.size(), 1) << "only the saved attachment is processed";
    EXPECT_EQ(questions.value(0).Prompt, QStringLiteral("Please select how you would like to process the file."));
    ASSERT_EQ(window.files.EnumStoredFileNames(), QStringList{"mail.prn"});
    EXPECT_EQ(window.files.WorkingObject()->UncompressedData(), QByteArray("\x1b@mail"));
    EXPECT_EQ(window.files.WorkingObject()->OriginalFileName(), QStringLiteral("mail.prn"));
    EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "the attachments' files are removed after the drop";
}

TEST_F(EditorDropTest, ACollectionAttachmentOpensUnderItsOwnName)
{
    QTemporaryDir temporary;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QFile collection(WriteCollection(QStringLiteral("job.qvc"), QStringLiteral("x"), {}));
    ASSERT_TRUE(collection.open(QIODevice::ReadOnly));
    QByteArray descriptor(4 + 332, '\0');
    descriptor[0] = 1;
    descriptor.replace(4 + 72, 7, "job.qvc");
    QMimeData data;
    data.setData(clsDragDropAttachment::FormatName(QStringLiteral("FileGroupDescriptor")), descriptor);
    data.setData(clsDragDropAttachment::ContentsFormat(0), collection.readAll());
    window.virgin = true;
    const bool taken = EditorDrop(window).Drop(data, false);
    qputenv("TMPDIR", previous);

    ASSERT_TRUE(taken);
    ASSERT_EQ(window.opened.size(), 1);
    EXPECT_TRUE(mdlFileFunctions::RemovePath(window.opened[0]).startsWith(QStringLiteral("QvDDI")));
    EXPECT_EQ(window.attachmentName, QStringLiteral("job.qvc"));
}

} // namespace
