// The conversion window's commands without the window: what each output kind
// exports, sends and inserts, and the options that frame it.

#include "graphicsui/ConversionSession.h"
#include "emulator/clsEmulator.h"

#include "core/BinaryToScript.h"
#include "documents/DocumentResources.h"
#include "documents/clsStoredFilesByt.h"
#include "graphics/GraphicsEncoders.h"
#include "graphics/RasterGraphicsConverter.h"
#include "graphics/mdlConversion.h"

#include "graphics/BitmapFiles.h"
#include "support/ConnectionFixture.h"
#include "support/EmulatorBehindConnection.h"

#include <QFile>
#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace graphicstest;

namespace {

Picture Stripes(int32_t width, int32_t height)
{
    return {width, height, [](int32_t x, int32_t y) { return (x + y) % 3 == 0; }};
}

Picture Box(int32_t width, int32_t height)
{
    return {width, height,
            [width, height](int32_t x, int32_t y) { return x == 0 || y == 0 || x == width - 1 || y == height - 1; }};
}

QByteArray Page(const MonochromeBitmap& bitmap, int32_t kind)
{
    RasterGraphicsConverter converter;
    return mdlConversion::GraphicsPage(bitmap, mdlConversion::GraphicsPageKind(kind), converter);
}

class ConversionSessionTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        session.Load();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ConnectionFixture::TearDown();
    }

    QString WriteBitmap(const QString& name, const Picture& picture) { return WriteBitmapFile(folder, name, picture); }
    MonochromeBitmap Read(const QString& path)
    {
        MonochromeBitmap bitmap;
        EXPECT_TRUE(mdlConversion::ExtractData(path, bitmap));
        return bitmap;
    }
    QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray Sent() const { return emulatorBlocks.join(); }
    QStringList AskedTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        return texts;
    }

    QTemporaryDir folder;
    ConversionSession session;
};

TEST_F(ConversionSessionTest, StatusTextsFollowTheKindAndTheBitmap)
{
    session.SelectedOption = ConversionSession::KDSSegmented;
    ConversionSession::StatusTexts texts = session.UpdateInfo();
    EXPECT_EQ(texts.progress, QStringLiteral("No File Loaded."));
    EXPECT_EQ(texts.kind, QStringLiteral("Export as Segmented GFB KDS graphics."));
    EXPECT_TRUE(texts.picture.isEmpty());

    const QString wide = WriteBitmap(QStringLiteral("wide.bmp"), Stripes(2048, 2));
    ASSERT_TRUE(session.OpenFile(wide));
    struct Case {
        int32_t kind;
        QString progress;
        QString kindText;
    };
    const MonochromeBitmap bitmap = Read(wide);
    const QList<Case> cases = {
        {ConversionSession::Logotype, QStringLiteral("File cannot be converted to logotype."),
         QStringLiteral("Export as logotype.")},
        {ConversionSession::MRXMGraphics, QStringLiteral("File cannot be converted to MRXM Graphics."),
         QStringLiteral("Export as MRXM Graphics.")},
        {ConversionSession::KDSSegmented,
         QStringLiteral("Output data size: ") + QLocale().toString(mdlConversion::KDSConversion(bitmap).size()) +
             QStringLiteral(" bytes"),
         QStringLiteral("Export as Segmented GFB KDS file.")},
        {ConversionSession::KDSBigBlock,
         QStringLiteral("Output data size: ") + QLocale().toString(mdlConversion::KDSGFBConversion(bitmap).size()) +
             QStringLiteral(" bytes"),
         QStringLiteral("Export as GFB KDS file.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        session.SelectedOption = c.kind;
        texts = session.UpdateInfo();
        EXPECT_EQ(texts.progress, c.progress);
        EXPECT_EQ(texts.kind, c.kindText);
        EXPECT_EQ(texts.picture, mdlConversion::GetImageInformation(bitmap));
    }

    ASSERT_TRUE(session.OpenFile(WriteBitmap(QStringLiteral("small.bmp"), Stripes(400, 30))));
    session.SelectedOption = ConversionSession::Logotype;
    EXPECT_EQ(session.UpdateInfo().progress, QStringLiteral("Size in printer: 1,516 bytes"));
}

TEST_F(ConversionSessionTest, CommandsUseTheBitmapOpenedLastNeverAnEarlierResult)
{
    const QString first = WriteBitmap(QStringLiteral("first.bmp"), Stripes(64, 8));
    const QString second = WriteBitmap(QStringLiteral("second.bmp"), Box(40, 12));
    ASSERT_TRUE(session.OpenFile(first));
    session.SelectedOption = ConversionSession::GraphicsPage;
    session.UpdateInfo();
    ASSERT_TRUE(session.OpenFile(second));
    session.Upload(*connection);
    EXPECT_EQ(Sent(), Page(Read(second), ConversionSession::GraphicsPage));

    // A file that fails to open leaves the one before it in place.
    const QString broken = folder.filePath(QStringLiteral("broken.bmp"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BMnot really");
    file.close();
    EXPECT_FALSE(session.OpenFile(broken));
    EXPECT_EQ(session.FileName(), second);
}

TEST_F(ConversionSessionTest, ExportWritesHeaderDataAndFooterExceptForLabels)
{
    const QString bitmapPath = WriteBitmap(QStringLiteral("picture.bmp"), Box(50, 20));
    const MonochromeBitmap bitmap = Read(bitmapPath);
    ASSERT_TRUE(session.OpenFile(bitmapPath));
    session.Options.header = QStringLiteral("HEAD");
    session.Options.footer = QStringLiteral("<CR><LF>");
    struct Case {
        int32_t kind;
        QByteArray expected;
        QString extension;
    };
    bool failed = false;
    const QList<Case> cases = {
        {ConversionSession::GraphicsPage, "HEAD" + Page(bitmap, 1) + "\r\n", QStringLiteral("*.prn")},
        {ConversionSession::WideHeadPage, "HEAD" + Page(bitmap, 3) + "\r\n", QStringLiteral("*.prn")},
        {ConversionSession::MRXMGraphics, "HEAD" + mdlConversion::MRXMGraphicsConversion(bitmap, failed) + "\r\n",
         QStringLiteral("*.prn")},
        {ConversionSession::KDSSegmented, mdlConversion::KDSConversion(bitmap), QStringLiteral("*.kds")},
        {ConversionSession::KDSBigBlock, mdlConversion::KDSGFBConversion(bitmap), QStringLiteral("*.kds")},
    };
    const QString target = folder.filePath(QStringLiteral("out.prn"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A longer old file leaves no tail.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
        old.close();
        session.SelectedOption = c.kind;
        session.UpdateInfo();
        files.Choose(target);
        session.Export();
        EXPECT_EQ(ReadFile(target), c.expected);
        ASSERT_FALSE(files.asked.isEmpty());
        EXPECT_EQ(files.asked.last().proposedName, folder.filePath(QStringLiteral("picture")));
        EXPECT_EQ(files.asked.last().filters.value(0).patterns, c.extension);
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ConversionSessionTest, ExportProposesNoNameForACapitalisedExtensionAndReportsWriteFailures)
{
    const QString bitmapPath = WriteBitmap(QStringLiteral("PICTURE.BMP"), Box(16, 4));
    ASSERT_TRUE(session.OpenFile(bitmapPath));
    session.SelectedOption = ConversionSession::KDSBigBlock;
    files.Choose(folder.filePath(QStringLiteral("missing/out.kds")));
    session.Export();
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_TRUE(files.asked[0].proposedName.isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("There was an error writing to file. The error was: ")));
}

TEST_F(ConversionSessionTest, NothingHappensWithoutABitmapOrWithAFaultyHeader)
{
    session.Export();
    session.Upload(*connection);
    EXPECT_FALSE(session.ScriptText().has_value());
    EXPECT_EQ(AskedTexts(), QStringList(3, QStringLiteral("No file has been loaded yet.")));
    EXPECT_TRUE(files.asked.isEmpty());

    asked.clear();
    ASSERT_TRUE(session.OpenFile(WriteBitmap(QStringLiteral("p.bmp"), Box(16, 4))));
    session.SelectedOption = ConversionSession::GraphicsPage;
    for (const auto& [header, footer, title] :
         {std::tuple{QStringLiteral("<NOSUCHCOMMAND>"), QString(), QStringLiteral("Error Converting Header")},
          std::tuple{QString(), QStringLiteral("<NOSUCHCOMMAND>"), QStringLiteral("Error Converting Footer")}}) {
        session.Options.header = header;
        session.Options.footer = footer;
        session.Export();
        session.Upload(*connection);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0].title, title);
        EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Could not convert the ")));
        asked.clear();
    }
    EXPECT_TRUE(files.asked.isEmpty());
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(ConversionSessionTest, UploadingALogotypeSendsItsDataAndItsTestPrintout)
{
    const QString bitmapPath = WriteBitmap(QStringLiteral("logo.bmp"), Box(12, 2));
    ASSERT_TRUE(session.OpenFile(bitmapPath));
    int shown = 0;
    session.ShowOptions = [&] {
        ++shown;
        session.Options.LogoNumber = 3;
        session.Options.LogoName = QStringLiteral("Abcd");
    };
    session.Upload(*connection);
    EXPECT_EQ(shown, 1);
    QByteArray logotype("\x03\x02\x02"
                        "Abcd",
                        7);
    logotype += QByteArray(9, 0) + QByteArray("\xFF\xF0\xFF\xF0", 4);
    const QByteArray expected = QByteArray("\x1B\x26\x01", 3) + logotype + QByteArray("\x1B\x05\x04", 3) +
                                "Logotype Test Printout - Quorvel\r\nLogotype Number:3\r\nLogotype Name:Abcd" +
                                QByteArray(9, 0) + "\r\n" + QByteArray("\x1B\x67\x03\0\0\0\0\x1E", 8);
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(AskedTexts(), QStringList{QStringLiteral("Please wait for the presenter motor to spin, then click OK.")});

    // Confirmed options are not asked for again.
    emulatorBlocks.clear();
    session.bolOptionsSet = true;
    session.Upload(*connection);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Sent(), expected);
}

TEST_F(ConversionSessionTest, ALogotypeThePrinterRefusesIsReportedAndNotPrinted)
{
    clsEmulator emulator;
    qvtest::PutEmulatorBehind(*connection, emulator);
    ASSERT_TRUE(session.OpenFile(WriteBitmap(QStringLiteral("logo.bmp"), Box(12, 2))));
    session.bolOptionsSet = true;
    EXPECT_EQ(session.Options.LogoNumber, 1) << "slot 0 holds the factory logotype";

    session.Options.LogoNumber = 0;
    session.Upload(*connection);
    ASSERT_EQ(AskedTexts().size(), 1);
    EXPECT_TRUE(AskedTexts().first().startsWith(QStringLiteral("The printer did not store the logotype: slot 0 already "
                                                               "holds")))
        << AskedTexts().first().toStdString();
    EXPECT_FALSE(Sent().contains("Logotype Test Printout")) << "nothing is printed of a logotype not stored";

    asked.clear();
    session.Options.LogoNumber = 1;
    session.Upload(*connection);
    EXPECT_EQ(AskedTexts(), QStringList{QStringLiteral("Please wait for the presenter motor to spin, then click OK.")});
}

TEST_F(ConversionSessionTest, AnUploadStopsAtTheFirstSendThatFails)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(port), false);
    ASSERT_TRUE(session.OpenFile(WriteBitmap(QStringLiteral("logo.bmp"), Box(12, 2))));
    session.bolOptionsSet = true;
    session.Upload(*connection);
    EXPECT_FALSE(AskedTexts().contains(QStringLiteral("Please wait for the presenter motor to spin, then click OK.")));
    EXPECT_FALSE(connection->CancelPrint());
}

TEST_F(ConversionSessionTest, LogotypeMaintenanceCommands)
{
    ConversionSession::PrintLogotypes(*connection);
    QByteArray expected = "Quorvel Logotype Printout\r\n";
    for (char n = 0; n < 16; ++n)
        expected += "Logo number " + QByteArray::number(n) + "\r\n" + QByteArray("\x1B\x67", 2) + n + QByteArray(4, 0);
    EXPECT_EQ(Sent(), expected + '\x1E');

    emulatorBlocks.clear();
    answers = {platform::vbCancel};
    ConversionSession::EraseAllLogotypes(*connection);
    EXPECT_TRUE(Sent().isEmpty());
    answers = {platform::vbOK, platform::vbOK};
    ConversionSession::EraseAllLogotypes(*connection);
    EXPECT_EQ(Sent(), QByteArray("\x1B\x26\x4C", 3));
    EXPECT_EQ(AskedTexts().last(), QStringLiteral("Please wait for the presenter to spin, then click OK."));
}

TEST_F(ConversionSessionTest, ScriptTextReproducesTheBytes)
{
    const QString bitmapPath = WriteBitmap(QStringLiteral("p.bmp"), Box(24, 6));
    const MonochromeBitmap bitmap = Read(bitmapPath);
    ASSERT_TRUE(session.OpenFile(bitmapPath));
    session.Options.header = QStringLiteral("AB");
    session.SelectedOption = ConversionSession::CompressedPage;
    session.UpdateInfo();
    const QByteArray page = "AB" + Page(bitmap, 2);
    EXPECT_EQ(session.ScriptText(),
              QString::fromLatin1(BinaryToScript::KioskPrinterBinaryToQuorvel(page, int32_t(page.size()), false)));

    // Labels go in as SEQ lines of 32 bytes, each label its own kind.
    session.Options.header.clear();
    for (const int32_t kind : {ConversionSession::KDSSegmented, ConversionSession::KDSBigBlock}) {
        session.SelectedOption = kind;
        const QByteArray label = kind == ConversionSession::KDSSegmented ? mdlConversion::KDSConversion(bitmap)
                                                                         : mdlConversion::KDSGFBConversion(bitmap);
        const std::optional<QString> text = session.ScriptText();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromLatin1(*BinaryToScript::BinaryToQuorvelSEQ(label, int32_t(label.size()), 70)));
        EXPECT_TRUE(text->startsWith(QStringLiteral("<SEQ 5E58415E")));
    }
}

TEST_F(ConversionSessionTest, ResourcesAreNamedAfterTheBitmapAndFoundAgainByTheirData)
{
    clsStoredFilesByt storedFiles;
    storedFiles.SetCollectionKey(QStringLiteral("WINDOW"));
    int changes = 0;
    DocumentResources resources(storedFiles, [&] { ++changes; });
    ASSERT_TRUE(session.OpenFile(WriteBitmap(QStringLiteral("logo.bmp"), Box(16, 4))));
    session.bolOptionsSet = true;
    EXPECT_EQ(session.ResourceReference(resources), QStringLiteral("<RESOURCE \"Logotype:logo.bmp\">\r\n"));

    session.SelectedOption = ConversionSession::GraphicsPage;
    const QString base = QStringLiteral("RQL Graphics:logo.bmp");
    for (const QString& header : {QString(), QStringLiteral("1"), QStringLiteral("2")}) {
        session.Options.header = header;
        ASSERT_TRUE(session.ResourceReference(resources).has_value());
    }
    EXPECT_EQ(storedFiles.EnumStoredFileNames(),
              (QStringList{QStringLiteral("Logotype:logo.bmp"), base, base + QStringLiteral("(1)"),
                           base + QStringLiteral("(2)")}));
    EXPECT_EQ(changes, 4);

    // The same data again: Yes refers to the first resource, No inserts nothing.
    session.Options.header.clear();
    answers = {platform::vbYes, platform::vbNo};
    EXPECT_EQ(session.ResourceReference(resources), DocumentResources::ResourceCommand(base));
    EXPECT_FALSE(session.ResourceReference(resources).has_value());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("There is already a resource with the exact data")));
    EXPECT_EQ(storedFiles.EnumStoredFileNames().size(), 4);
}

} // namespace
