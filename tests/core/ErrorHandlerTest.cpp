#include "support/CoreFixture.h"

#include "comm/clsCommuncationSettings.h"
#include "core/ErrorRecord.h"
#include "core/ErrorReporter.h"
#include "core/RaisedError.h"
#include "core/clsError.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "editor/colEdit.h"
#include "printer/clsPrinter.h"
#include "support/FakeEditWindow.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList RecoveryFiles()
{
    return QDir(CoreFixture::ConfigurationFile(QStringLiteral("Recovery"))).entryList(QDir::Files, QDir::Name);
}

const ErrorReport kReport{QStringLiteral("Main:mnuFile.Click"), -2147024894, QStringLiteral("clsTest"),
                          QStringLiteral("Something failed"), 0};
} // namespace

using ErrorHandlerTest = CoreFixture;

TEST(ErrorRecordTest, LinesInTheirOrderWithControlPointOnlyWhenSet)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(18, 5, 9));
    ErrorReport report = kReport;
    QStringList lines =
        ErrorRecord::Build(report, QStringLiteral("GUID"), QStringLiteral("COM1:"), when).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Time\\Date: ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 18:05:09")));
    EXPECT_EQ(
        lines.mid(1),
        (QStringList{QStringLiteral("Error Location: Main:mnuFile.Click"), QStringLiteral("Class Module: clsTest"),
                     QStringLiteral("Error Number: -2147024894"), QStringLiteral("Error Description: Something failed"),
                     QStringLiteral("Loaded Printer: GUID"), QStringLiteral("TXPort: COM1:")}));
    report.ControlPoint = 3;
    lines = ErrorRecord::Build(report, {}, {}, when).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3], QStringLiteral("Control Point: 3"));
}

TEST_F(ErrorHandlerTest, RecordGoesToTheLogAndTheWindowWithFallbacks)
{
    EXPECT_EQ(mdlError::GlobalErrorHandler(kReport), mdlError::ResumeCaller);
    EXPECT_EQ(mdlError::GlobalErrorHandler(kReport), mdlError::ResumeCaller);
    ASSERT_EQ(shownRecords.size(), 2);
    const QString record = shownRecords.at(0);
    EXPECT_TRUE(record.contains(
        QStringLiteral("\r\nLoaded Printer: Error occurred getting Globals.objCurrentPrinter.PrinterGUID\r\n")));
    EXPECT_TRUE(
        record.endsWith(QStringLiteral("\r\nTXPort: Error occurred getting Globals.CommSettings.TransmitPort")));
    EXPECT_EQ(QString::fromUtf8(ReadFile(ConfigurationFile(QStringLiteral("errlog.txt")))),
              shownRecords.at(0) + QStringLiteral("\r\n") + shownRecords.at(1) + QStringLiteral("\r\n"));
    EXPECT_EQ(QFile::permissions(ConfigurationFile(QStringLiteral("errlog.txt"))) &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "what the printer said is its user's only";
    EXPECT_TRUE(QDir(ConfigurationFile(QStringLiteral("Recovery"))).exists()) << "made even without documents";
}

// A poll that fails on every tick of a headless run: the log keeps one record
// of each fault, while every report still counts towards the run's result.
TEST_F(ErrorHandlerTest, WithNobodyToAnswerARepeatedFaultIsRecordedOnceAndEveryReportCounts)
{
    ErrorReporter::SetPrompt({});
    const ErrorReport growth{QStringLiteral("clsCommunication:ProcessPendingData"), int32_t(0x80040047u),
                             QStringLiteral("clsHeapArray"), QStringLiteral("Heap Re-Allocation Failure"), 0};
    ErrorReport other = growth;
    other.WhereItHappened = QStringLiteral("clsCommuncation:PortCleanup");
    const int32_t before = ErrorReporter::ReportCount();

    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(mdlError::GlobalErrorHandler(growth), mdlError::ResumeCaller);
        ASSERT_EQ(mdlError::GlobalErrorHandler(other), mdlError::ResumeCaller);
    }

    const QString log = QString::fromUtf8(ReadFile(ConfigurationFile(QStringLiteral("errlog.txt"))));
    EXPECT_EQ(log.count(QStringLiteral("Error Location: clsCommunication:ProcessPendingData\r\n")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Error Location: clsCommuncation:PortCleanup\r\n")), 1);
    EXPECT_EQ(ErrorReporter::ReportCount() - before, 1000);
}

TEST_F(ErrorHandlerTest, RecordNamesTheLoadedPrinterAndThePort)
{
    Globals()->objCurrentPrinter->setPrinterGUID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    Globals()->objCommSettings = std::make_shared<clsCommuncationSettings>();
    Globals()->objCommSettings->TransmitPort = QStringLiteral("TCP/IP:10.0.0.5:9100");
    mdlError::GlobalErrorHandler(kReport);
    ASSERT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(shownRecords.at(0).endsWith(
        QStringLiteral("Loaded Printer: 0123456789ABCDEF0123456789ABCDEF\r\nTXPort: TCP/IP:10.0.0.5:9100")));
}

TEST_F(ErrorHandlerTest, AbortAndResumeKeepTheirNumbers)
{
    errorChoice = ErrorReporter::ChoiceAbort;
    EXPECT_EQ(mdlError::GlobalErrorHandler(kReport), mdlError::AbortOperation);
    errorChoice = ErrorReporter::ChoiceResume;
    try {
        throw RaisedError(RuntimeError::Overflow, QStringLiteral("mdlGeneral"), QStringLiteral("Overflow"));
    } catch (...) {
        EXPECT_EQ(mdlError::ReportCurrentException(QStringLiteral("Main:DecToBin"), 7), mdlError::ResumeCaller);
    }
    ASSERT_EQ(shownRecords.size(), 2);
    EXPECT_TRUE(shownRecords.at(1).contains(QStringLiteral(
        "Error Location: Main:DecToBin\r\nClass Module: mdlGeneral\r\nControl Point: 7\r\nError Number: 6\r\n"
        "Error Description: Overflow\r\n")));
}

TEST_F(ErrorHandlerTest, RecoveryCopiesStayInsideTheirFolderAndNeverOverwriteEachOther)
{
    FakeEditWindow first(
        QStringLiteral("Data Window 1"), QStringLiteral("<ESC>@ é"),
        {{QStringLiteral("logo.bmp"), QByteArray("\x00\x01", 2)}, {QStringLiteral("../../escape"), QByteArray("x")}});
    FakeEditWindow twin(QStringLiteral("Data Window 1"), QStringLiteral("second"));
    FakeEditWindow sneaky(QStringLiteral("../outside"), QStringLiteral("third"));
    for (FakeEditWindow* document : {&first, &twin, &sneaky}) {
        QString key;
        Globals()->objEditWindows->AddExistingForm(key, document);
    }

    mdlError::GlobalErrorHandler(kReport);

    const QStringList files = RecoveryFiles();
    ASSERT_EQ(files.size(), 5) << qPrintable(files.join(QLatin1Char(',')));
    const QString guid = files.first().left(32);
    EXPECT_EQ(guid.size(), 32);
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(guid)) << qPrintable(file);
    const QString folder = ConfigurationFile(QStringLiteral("Recovery/")) + guid;
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Data Window 1.txt")), QStringLiteral("<ESC>@ é").toUtf8());
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Data Window 1 (2).txt")), QByteArray("second"));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Data Window 1(Resources)logo.bmp.bin")), QByteArray("\x00\x01", 2));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Data Window 1(Resources)______escape.bin")), QByteArray("x"));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("___outside.txt")), QByteArray("third"));
    EXPECT_TRUE(QDir(ConfigurationFile(QString())).entryList({QStringLiteral("*outside*")}).isEmpty());
}

TEST_F(ErrorHandlerTest, ErrorObjectWithoutRegistryWritesLogButNoCopies)
{
    clsError error;
    EXPECT_EQ(error.ClassError(kReport), mdlError::ResumeCaller);
    ASSERT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(shownRecords.at(0).endsWith(
        QStringLiteral("Loaded Printer: Error occurred getting Globals.objCurrentPrinter.PrinterGUID\r\n"
                       "TXPort: Error occurred getting Globals.objCommSettings.TransmitPort")));
    EXPECT_FALSE(QDir(ConfigurationFile(QStringLiteral("Recovery"))).exists());
    EXPECT_TRUE(QFile::exists(ConfigurationFile(QStringLiteral("errlog.txt"))));
}

namespace {
class FakeMainWindow : public clsMainWindowServices {
public:
    void AddText(const QString&, const QString&, int16_t, bool, bool, bool, int32_t, int16_t, bool) override {}
    void RefreshComStatus() override {}
    bool QueryUnload() override { return ++queries > 1; }
    void EmergencyExit() override { std::fputs("emergency exit\n", stderr); }
    int queries = 0;
};
} // namespace

TEST_F(ErrorHandlerTest, SaveAndTerminateAsksAgainAfterACancelledSaveThenEnds)
{
    FakeMainWindow mainWindow;
    Globals()->objMainWindow = &mainWindow;
    errorChoice = ErrorReporter::ChoiceSaveAndTerminate;
    answers = {platform::vbNo};
    EXPECT_EXIT(
        {
            mdlError::GlobalErrorHandler(kReport);
            std::fprintf(stderr, "queries %d asked %d\n", mainWindow.queries, int(asked.size()));
        },
        ::testing::ExitedWithCode(1), "emergency exit");
}

TEST(ErrorTextTest, SystemTextOrUnknown)
{
    EXPECT_EQ(mdlError::GetErrorText(2), QStringLiteral("No such file or directory"));
    EXPECT_EQ(mdlError::GetErrorText(-77), QStringLiteral("(Unknown Error -77)"));
}
