#include "printer/clsQPDSaveLoad.h"

#include "FakeSaveLoadForm.h"
#include "PrinterDescriptionWriter.h"
#include "core/BinaryToScript.h"
#include "core/PickFromList.h"
#include "documents/clsBytCompressor.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/CodePage1252.h"
#include "printer/PrinterDescriptionRecord.h"
#include "support/CoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

const QByteArray kSlipBytes("\x1b@Test slip\n\x1dV\x01", 16);

QByteArray Compressed(const QByteArray& plain)
{
    int32_t code = Z_OK;
    return platform::ToCp1252(clsBytCompressor().strEasyCompress(platform::FromCp1252(plain), code));
}

QString ScriptOf(const QByteArray& bytes)
{
    return platform::FromCp1252(
        BinaryToScript::KioskPrinterBinaryToQuorvel(bytes, static_cast<int32_t>(bytes.size()), false));
}

class TestSlipImportTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        manager.SetWindows(&windows);
        m_previousPick = mdlGeneral::SetPickListHandler([this](const mdlGeneral::PickListRequest& request) {
            picks.append(request);
            return pickAnswers.isEmpty() ? -1 : pickAnswers.takeFirst();
        });
        form.script = QStringLiteral("untouched");
    }
    void TearDown() override
    {
        mdlGeneral::SetPickListHandler(m_previousPick);
        CoreFixture::TearDown();
    }

    static PrinterDescriptionRecord Record()
    {
        PrinterDescriptionRecord r;
        r.FormatVersion = 3;
        r.PrinterName = QStringLiteral("K80");
        return r;
    }
    QString Write(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("k80.qpd"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    int32_t Import(const QByteArray& file)
    {
        form.exportName = Write(file);
        clsQPDSaveLoad processor;
        const int32_t result = processor.ImportFile(form);
        resultMessage = processor.ResultMessage();
        return result;
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        return texts;
    }

    QTemporaryDir folder;
    FakeWindows windows;
    clsSaveLoadManager manager{std::make_unique<clsQPDSaveLoad>()};
    FakeSaveLoadForm form;
    QList<int32_t> pickAnswers;
    QList<mdlGeneral::PickListRequest> picks;
    QString resultMessage;

private:
    mdlGeneral::PickListHandler m_previousPick;
};

TEST_F(TestSlipImportTest, TheImportDialogOffersDescriptionsAfterTheTextFormats)
{
    SaveLoadForm* opened = nullptr;
    EXPECT_EQ(manager.HandleImport(opened), SaveLoadCancelled);
    ASSERT_EQ(files.asked.size(), 1);
    QStringList entries;
    for (const platform::FileDialogFilter& filter : files.asked[0].filters)
        entries.append(filter.DisplayText());
    ASSERT_GE(entries.size(), 6);
    EXPECT_EQ(entries[4], QStringLiteral("MRX Editor File (*.mrx)"));
    EXPECT_EQ(entries[5], QStringLiteral("Quorvel Printer Description (*.qpd)"));
}

TEST_F(TestSlipImportTest, TheChosenSlipBecomesScriptTextDecompressedWhereStoredSo)
{
    PrinterDescriptionRecord r = Record();
    r.CanSelfTest = r.CanGraphicTest = r.CanGreyTest = true;
    r.TestSlipsAreCompressed = true;
    // Self test slips are never held compressed, whatever the flag says.
    r.SelfTestSlips = {{QStringLiteral("80"), QStringLiteral("Self"), kSlipBytes}};
    r.GraphicTestSlips = {{QStringLiteral("80"), QStringLiteral("Logo"), Compressed("logo")},
                          {QStringLiteral("58"), QStringLiteral("Bars"), Compressed(kSlipBytes)}};
    r.GreyTestSlips = {{QStringLiteral("80"), QStringLiteral("Grey"), Compressed("grey")}};
    const QByteArray file = WritePrinterDescription(r);

    pickAnswers = {1, 1};
    ASSERT_EQ(Import(file), SaveLoadDone);
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[0].Caption, QStringLiteral("Select Type of Slip"));
    EXPECT_EQ(picks[0].Items, (QStringList{"Self Test Pages", "Graphic Test Pages", "Grey Test Pages"}));
    EXPECT_EQ(picks[1].Caption, QStringLiteral("Select Slip to Import"));
    EXPECT_EQ(picks[1].Items, (QStringList{"Logo", "Bars"}));
    EXPECT_EQ(form.script, ScriptOf(kSlipBytes));
    EXPECT_EQ(resultMessage, QStringLiteral("The test slip 'Bars' from k80.qpd was successfully imported. 16 bytes "
                                            "imported.\r\n"));

    picks.clear();
    pickAnswers = {0, 0};
    ASSERT_EQ(Import(file), SaveLoadDone);
    EXPECT_EQ(form.script, ScriptOf(kSlipBytes));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(TestSlipImportTest, ASingleKindIsTakenWithoutAskingAndCancelsChangeNothing)
{
    PrinterDescriptionRecord r = Record();
    r.CanGreyTest = true;
    r.GreyTestSlips = {{QStringLiteral("80"), QStringLiteral("Grey"), kSlipBytes}};
    EXPECT_EQ(Import(WritePrinterDescription(r)), SaveLoadCancelled);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].Items, QStringList{"Grey"});
    EXPECT_EQ(form.script, QStringLiteral("untouched"));

    r.CanGraphicTest = true;
    r.GraphicTestSlips = r.GreyTestSlips;
    picks.clear();
    EXPECT_EQ(Import(WritePrinterDescription(r)), SaveLoadCancelled);
    EXPECT_EQ(picks.size(), 1) << "a cancelled kind asks for no slip";
    EXPECT_EQ(form.script, QStringLiteral("untouched"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(TestSlipImportTest, ASlipWithoutDataSaysNoDataResulted)
{
    PrinterDescriptionRecord r = Record();
    r.CanSelfTest = true;
    r.SelfTestSlips = {{QStringLiteral("80"), QStringLiteral("Blank"), QByteArray()}};
    pickAnswers = {0};
    ASSERT_EQ(Import(WritePrinterDescription(r)), SaveLoadDone);
    EXPECT_EQ(form.script, QString());
    EXPECT_EQ(resultMessage,
              QStringLiteral("The test slip 'Blank' from k80.qpd was imported, but no data resulted.\r\n"));
}

TEST_F(TestSlipImportTest, RefusedFilesAndSlipsShowTheirMessageAndKeepTheText)
{
    PrinterDescriptionRecord none = Record();
    PrinterDescriptionRecord unnamed = Record();
    unnamed.CanGraphicTest = true;
    unnamed.GraphicTestSlips = {{QStringLiteral("80"), QString(), kSlipBytes}};
    PrinterDescriptionRecord emptyGrey = Record();
    emptyGrey.CanGreyTest = true;
    PrinterDescriptionRecord damaged = Record();
    damaged.CanGreyTest = true;
    damaged.TestSlipsAreCompressed = true;
    damaged.GreyTestSlips = {{QStringLiteral("80"), QStringLiteral("Grey"), QByteArray("12\0garbage", 10)}};
    QByteArray newer = WritePrinterDescription(Record());
    qToLittleEndian<int32_t>(4, newer.data() + 3);

    const QString notQpd = QStringLiteral(" doesn't seem to be a Quorvel Printer Description File. Import aborted.");
    struct Case {
        QByteArray file;
        QStringList messages;
    };
    const QString path = folder.filePath(QStringLiteral("k80.qpd"));
    const QList<Case> cases = {
        {"QPD\x03\x00", {QStringLiteral("The printer description file ") + path + notQpd}},
        {"qpd" + WritePrinterDescription(Record()).mid(3),
         {QStringLiteral("The printer description file ") + path + notQpd}},
        {newer,
         {QStringLiteral("The printer description file ") + path +
          QStringLiteral(" is designed for a newer version of the Quorvel application. Import aborted.")}},
        {WritePrinterDescription(none),
         {QStringLiteral("The printer description file you selected has no slips that can be imported. Import "
                         "aborted.")}},
        {WritePrinterDescription(unnamed),
         {QStringLiteral("There are no graphic test pages to import. Import aborted.")}},
        {WritePrinterDescription(emptyGrey),
         {QStringLiteral("There are no grey test pages to import. Import aborted.")}},
    };
    for (const Case& c : cases) {
        asked.clear();
        EXPECT_EQ(Import(c.file), SaveLoadCancelled) << c.messages.first().toStdString();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(form.script, QStringLiteral("untouched"));
    }

    // A stored slip that does not decompress: the compressor's own message, then the import's.
    asked.clear();
    pickAnswers = {0};
    EXPECT_EQ(Import(WritePrinterDescription(damaged)), SaveLoadCancelled);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text, QStringLiteral("Import failed due to compression system error."));
    EXPECT_EQ(form.script, QStringLiteral("untouched"));
}

TEST_F(TestSlipImportTest, RecordsThatDoNotReadFailWithTheirError)
{
    const QByteArray whole = WritePrinterDescription(Record());
    for (const QByteArray& file : {QByteArray("QPD\x03\x00\x00", 6), whole.left(whole.size() / 2)}) {
        EXPECT_EQ(Import(file), SaveLoadFailedWithError) << file.size();
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(form.script, QStringLiteral("untouched"));
    }
}

} // namespace
