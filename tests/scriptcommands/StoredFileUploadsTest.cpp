// Sending files, resources and test slips: what each command hands the host,
// what it delivers as a value or into the bytes of a simple run, and the
// element its faults mark.

#include "script/commands/PrinterCommands.h"

#include "../script/FakeCommandServices.h"
#include "../script/SimpleRun.h"
#include "documents/clsStoredFilesByt.h"
#include "printer/clsPrinter.h"
#include "support/CoreFixture.h"
#include "support/FileRefusals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace script;
using namespace script::commands;

namespace {

struct Outcome {
    int32_t status = 0;
    int32_t marked = -1; // the element the mark starts at, -1 for none
};

Outcome Handle(FakeCommandServices& services, CommandHandler handler, const QList<QByteArray>& parameters,
               bool nested = false)
{
    ParsedCommand record = services.Command(parameters);
    record.Value.Mode = nested ? 1 : 0;
    services.markStart = -1;
    int32_t status = 0;
    Outcome outcome;
    outcome.status = handler(services, record, status);
    outcome.marked = services.markStart < 0 ? -1 : services.markStart / 10;
    return outcome;
}

class StoredFileUploadsTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QByteArray Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder.filePath(name).toLocal8Bit();
    }

    QTemporaryDir folder;
    FakeCommandServices services;
};

// Every byte value, so that nothing on the way may treat the file as text.
QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 512; ++i)
        bytes.append(char(i & 0xFF));
    return bytes;
}

} // namespace

TEST_F(StoredFileUploadsTest, FileHandsTheWholeFileToTheHostAfterTheOutputSoFar)
{
    const QByteArray path = Write(QStringLiteral("x.bin"), AllBytes());
    EXPECT_EQ(Handle(services, ExecFile, {path}).status, 0);
    ASSERT_EQ(services.uploads.size(), 1);
    EXPECT_EQ(services.uploads[0].data, AllBytes());
    EXPECT_EQ(services.uploads[0].caption, QStringLiteral("Upload File from Script - x.bin"));
    EXPECT_EQ(services.uploads[0].originalFileName, QString::fromLocal8Bit(path));
    EXPECT_EQ(services.flushes, 1);
    EXPECT_TRUE(services.output.isEmpty());

    const QByteArray empty = Write(QStringLiteral("empty.bin"), QByteArray());
    EXPECT_EQ(Handle(services, ExecFile, {empty}).status, 0);
    ASSERT_EQ(services.uploads.size(), 2) << "an empty file is handed over all the same";
    EXPECT_TRUE(services.uploads[1].data.isEmpty());

    services.uploadAnswer = ErrFileNotFound;
    const Outcome refused = Handle(services, ExecFile, {path});
    EXPECT_EQ(refused.status, ErrFileNotFound) << "the host's code ends the command";
    EXPECT_EQ(refused.marked, 0);
}

TEST_F(StoredFileUploadsTest, NestedOrInASimpleRunTheBytesAreDeliveredInstead)
{
    const QByteArray path = Write(QStringLiteral("x.bin"), AllBytes());
    const QByteArray empty = Write(QStringLiteral("empty.bin"), QByteArray());
    auto resource = std::make_shared<clsSingleStoredFileByt>();
    resource->SetName(QStringLiteral("logo"));
    resource->SetData("logo bytes");
    services.resource = resource;
    const struct {
        CommandHandler handler;
        QByteArray parameter;
        bool nested;
        bool simple;
        QByteArray delivered;
    } cases[] = {
        {ExecFile, path, true, false, AllBytes()},         {ExecFile, empty, true, false, QByteArray()},
        {ExecFile, path, false, true, AllBytes()},         {ExecResource, "logo", true, false, "logo bytes"},
        {ExecResource, "logo", false, true, "logo bytes"},
    };
    for (const auto& c : cases) {
        services.output.clear();
        services.simpleMode = c.simple;
        services.outputOption = c.simple ? 3 : 0;
        EXPECT_EQ(Handle(services, c.handler, {c.parameter}, c.nested).status, 0) << c.parameter.constData();
        EXPECT_EQ(services.output, c.delivered) << c.parameter.constData();
    }
    EXPECT_TRUE(services.uploads.isEmpty());
}

TEST_F(StoredFileUploadsTest, FileFaultsMarkTheirElement)
{
    const QByteArray path = Write(QStringLiteral("x.bin"), "x");
    const struct {
        QList<QByteArray> parameters;
        int32_t status;
        int32_t marked;
    } cases[] = {
        {{folder.path().toLocal8Bit()}, ErrFileNotFound, 1},
        {{folder.filePath(QStringLiteral("missing.bin")).toLocal8Bit()}, ErrFileNotFound, 1},
        {{path, path}, ErrTooManyParameters, 0},
        {{}, ErrNotEnoughParameters, 0},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Handle(services, ExecFile, c.parameters);
        EXPECT_EQ(outcome.status, c.status) << c.parameters.join(' ').constData();
        EXPECT_EQ(outcome.marked, c.marked) << c.parameters.join(' ').constData();
    }
    EXPECT_TRUE(services.uploads.isEmpty());
    EXPECT_EQ(services.flushes, 0) << "nothing is flushed before the checks pass";
}

TEST_F(StoredFileUploadsTest, AFileThatCannotBeReadGivesTheSystemReason)
{
    const QByteArray path = Write(QStringLiteral("locked.bin"), "secret");
    const qvtest::ClosedPath closed(QString::fromLocal8Bit(path), QFileDevice::WriteOwner);
    if (!closed.Failure().isEmpty())
        GTEST_SKIP() << closed.Failure().toStdString();
    const Outcome outcome = Handle(services, ExecFile, {path});
    EXPECT_EQ(outcome.status, ErrWindows);
    EXPECT_EQ(outcome.marked, 1);
    EXPECT_EQ(services.windowsError, 5);
}

// A FIFO nobody writes to would block the open for ever, and a device has no
// end to read to: neither is opened, and the panel names the file.
TEST_F(StoredFileUploadsTest, WhatIsNotARegularFileIsRefusedBeforeItIsOpened)
{
    const QByteArray fifo = folder.filePath(QStringLiteral("fifo")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    for (const QByteArray& path : {fifo, QByteArray("/dev/null")}) {
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(path.toStdString() + (nested ? ", nested" : ""));
            services.windowTexts.clear();
            services.output.clear();
            const Outcome outcome = Handle(services, ExecFile, {path}, nested);
            EXPECT_EQ(outcome.status, ErrNotRegularFile);
            EXPECT_EQ(outcome.marked, 1);
            ASSERT_EQ(services.windowTexts.size(), 1);
            EXPECT_TRUE(services.windowTexts[0].first.contains(QString::fromLocal8Bit(path)));
            EXPECT_TRUE(services.output.isEmpty());
        }
    }
    EXPECT_TRUE(services.uploads.isEmpty());
}

TEST_F(StoredFileUploadsTest, ResourceUploadsOnlyWhenTheOutputIsThePort)
{
    auto resource = std::make_shared<clsSingleStoredFileByt>();
    resource->SetName(QStringLiteral("logo"));
    resource->SetData("logo bytes");
    services.resource = resource;

    EXPECT_EQ(Handle(services, ExecResource, {"logo"}).status, 0);
    ASSERT_EQ(services.uploads.size(), 1);
    EXPECT_EQ(services.uploads[0].caption, QStringLiteral("Upload Resource - logo"));
    EXPECT_EQ(services.uploads[0].data, "logo bytes");
    EXPECT_EQ(services.flushes, 1);

    services.outputOption = 5; // a TARGET variable
    EXPECT_EQ(Handle(services, ExecResource, {"logo"}).status, 0);
    EXPECT_EQ(services.output, "logo bytes");
    EXPECT_EQ(services.uploads.size(), 1);

    const Outcome missing = Handle(services, ExecResource, {"Logo"});
    EXPECT_EQ(missing.status, ErrResourceNotFound) << "names are told apart by letter case";
    EXPECT_EQ(missing.marked, 1);
}

// A resource whose data cannot be unpacked stops the run at its name, in
// every form, with nothing sent and no message of the compressor's own.
TEST_F(StoredFileUploadsTest, AResourceWhoseDataCannotBeUnpackedIsDamaged)
{
    clsSingleStoredFileByt packed;
    packed.SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    packed.SetUncompressedData(QByteArray(4000, 'A'));
    const QByteArray stream = packed.GetData().sliced(packed.GetData().indexOf('\0'));
    const struct {
        const char* what;
        QByteArray form;
    } cases[] = {
        {"more declared than the stream can hold", "2000000000" + stream},
        {"a damaged stream", "4000" + stream.first(stream.size() / 2) + QByteArray(stream.size() / 2, 'x')},
    };
    for (const auto& c : cases) {
        auto resource = std::make_shared<clsSingleStoredFileByt>();
        resource->SetName(QStringLiteral("packed"));
        resource->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
        resource->SetData(c.form);
        services.resource = resource;
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (nested ? ", nested" : ""));
            const Outcome outcome = Handle(services, ExecResource, {"packed"}, nested);
            EXPECT_EQ(outcome.status, ErrResourceDamaged);
            EXPECT_EQ(outcome.marked, 1);
        }
    }
    EXPECT_TRUE(services.uploads.isEmpty());
    EXPECT_TRUE(services.output.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(StoredFileUploadsTest, ACompressedResourceGivesItsPlainBytes)
{
    clsSingleStoredFileByt packed;
    packed.SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    packed.SetUncompressedData(QByteArray(4000, 'A'));
    auto resource = std::make_shared<clsSingleStoredFileByt>();
    resource->SetName(QStringLiteral("packed"));
    resource->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    resource->SetData(packed.GetData());
    ASSERT_LT(resource->GetData().size(), 4000);
    services.resource = resource;
    EXPECT_EQ(Handle(services, ExecResource, {"packed"}, true).status, 0);
    EXPECT_EQ(services.output, QByteArray(4000, 'A'));
}

TEST_F(StoredFileUploadsTest, TestSlipsComeFromTheRunsProfile)
{
    clsPrinter printer;
    printer.AddTest("self 80", QStringLiteral("Self 80"), QStringLiteral("80"), clsPrinter::SelfTestSlip, 0);
    printer.AddTest("graphics", QStringLiteral("Graphics"), QStringLiteral("80"), clsPrinter::GraphicTestSlip, 0);
    printer.AddTest("grey", QStringLiteral("Grey"), QStringLiteral("80"), clsPrinter::GreyTestSlip, 0);
    const struct {
        CommandHandler handler;
        void (clsPrinter::*allow)(bool);
        const char* caption;
        QByteArray data;
    } cases[] = {
        {ExecSelfTestSlip, &clsPrinter::setCanSelfTest, "Upload Self Test Page - Self 80", "self 80"},
        {ExecGfxTestSlip, &clsPrinter::setCanGraphicTest, "Upload Graphics Test Page - Graphics", "graphics"},
        {ExecGreyTestSlip, &clsPrinter::setCanGreyTest, "Upload Grey Test Page - Grey", "grey"},
    };
    services.printer = &printer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const Outcome refused = Handle(services, c.handler, {});
        EXPECT_EQ(refused.status, ErrNotSupportedByProfile);
        EXPECT_EQ(refused.marked, 0);
        (printer.*c.allow)(true);
        EXPECT_EQ(Handle(services, c.handler, {"x"}).status, ErrTooManyParameters);

        services.uploads.clear();
        EXPECT_EQ(Handle(services, c.handler, {}).status, 0);
        ASSERT_EQ(services.uploads.size(), 1);
        EXPECT_EQ(services.uploads[0].caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(services.uploads[0].data, c.data);

        services.output.clear();
        EXPECT_EQ(Handle(services, c.handler, {}, true).status, 0);
        EXPECT_EQ(services.output, c.data);
    }

    clsPrinter bare;
    bare.setCanSelfTest(true);
    services.printer = &bare;
    const Outcome none = Handle(services, ExecSelfTestSlip, {});
    EXPECT_EQ(none.status, ErrInternal) << "a profile that allows the test but holds no slip";
    EXPECT_EQ(none.marked, 0);
    services.printer = nullptr;
    EXPECT_EQ(Handle(services, ExecSelfTestSlip, {}).status, ErrNotSupportedByProfile);
}

TEST_F(StoredFileUploadsTest, ConfigSlipChecksTheFamilyFirst)
{
    clsPrinter printer;
    printer.setLegacyInterfaceEnum(7);
    services.printer = &printer;
    const struct {
        int32_t family;
        QList<QByteArray> parameters;
        int32_t status;
    } cases[] = {
        {7, {"x"}, ErrNotSupportedByProfile},
        {7, {}, ErrNotSupportedByProfile},
        {11, {"x"}, ErrTooManyParameters},
        {11, {}, ErrCanceled}, // no printer answers: no page
    };
    for (const auto& c : cases) {
        printer.setLegacyInterfaceEnum(c.family);
        const Outcome outcome = Handle(services, ExecConfigSlip, c.parameters);
        EXPECT_EQ(outcome.status, c.status) << c.family;
        EXPECT_EQ(outcome.marked, 0) << c.family;
    }
    EXPECT_TRUE(services.uploads.isEmpty());
    EXPECT_EQ(asked.size(), 1) << "the user is told why there is no page";
}

TEST_F(StoredFileUploadsTest, ARunSendsTheFileBetweenTheBytesAroundIt)
{
    const QString path = QString::fromLocal8Bit(Write(QStringLiteral("x.bin"), AllBytes()));
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    QList<QByteArray> traffic;
    QObject::connect(&processor, &clsScriptProcessor::DataOutByt,
                     [&](const QByteArray& block, bool&) { traffic.append(block); });
    QObject::connect(&processor, &clsScriptProcessor::UploadStoredFile,
                     [&](clsSingleStoredFileByt& storedFile, QString& caption, int32_t& errorCode) {
                         traffic.append(caption.toLatin1() + ": " + storedFile.UncompressedData());
                         errorCode = storedFile.DataLength() == 3 ? ErrCanceled : 0;
                     });
    const QString script = QStringLiteral("AB<FILE \"") + path + QStringLiteral("\">CD");
    ASSERT_EQ(processor.ElementsIn(script, nullptr, clsScriptProcessor::RunOrdinary, 1, 64), 0);
    EXPECT_EQ(traffic, (QList<QByteArray>{"AB", "Upload File from Script - x.bin: " + AllBytes(), "CD"}));

    const QString small = QString::fromLocal8Bit(Write(QStringLiteral("three.bin"), "abc"));
    const QString refused = QStringLiteral("AB <FILE '") + small + QStringLiteral("'>");
    EXPECT_EQ(processor.ElementsIn(refused, nullptr, clsScriptProcessor::RunOrdinary, 1, 64), ErrCanceled);
    EXPECT_EQ(processor.LastErrorLocation(), 4) << "the host's refusal marks the command";

    const ScriptRun simple = RunSimple(processor, QStringLiteral("<LEN (FILE \"") + path + QStringLiteral("\")>|") +
                                                      QStringLiteral("<FILE '") + small + QStringLiteral("'>"));
    EXPECT_EQ(simple.status, 0);
    EXPECT_EQ(simple.bytes, QByteArray::fromHex("0200") + "|abc") << "the length of the value, then the file";
}

TEST_F(StoredFileUploadsTest, WithoutAHostNothingPassesForSent)
{
    // The path without quotes, as older scripts write it.
    const QString path = QString::fromLocal8Bit(Write(QStringLiteral("x.bin"), "x"));
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    EXPECT_EQ(processor.ElementsIn(QStringLiteral("<FILE ") + path + QStringLiteral(">"), nullptr,
                                   clsScriptProcessor::RunOrdinary, 1, 64),
              ErrExternalNotSupported);
}
