#include "mainwindow/HostRequests.h"

#include "core/RaisedError.h"
#include "support/UnwatchedRun.h"

#include <gtest/gtest.h>

namespace {

struct FakeTarget : HostRequestTarget {
    QString GetPrinterGUIDFromName(const QString& name) const override
    {
        return name == QStringLiteral("Quorvel K80") ? QStringLiteral("{K80}") : QString();
    }
    QString CurrentPrinterType() const override { return type; }
    bool SetCurrentPrinterByGUID(const QString& guid) override
    {
        log.append(QStringLiteral("select ") + guid);
        if (guid != QStringLiteral("{K80}"))
            return false;
        type = guid;
        return true;
    }
    QString CurrentPrinterName() const override { return QStringLiteral("Quorvel K80"); }
    QStringList CurrentWidthOptions() const override { return widths; }
    QString PrinterWidth() const override { return printerWidth; }
    void SetPrinterWidth(const QString& width) override { printerWidth = width; }
    int32_t PickFromList(const mdlGeneral::PickListRequest& request) override
    {
        log.append(QStringLiteral("pick %1 | %2 | %3").arg(request.Items.join(u','), request.Prompt, request.Caption));
        asked = request;
        return pick;
    }
    void RefreshComStatus() override { log.append(QStringLiteral("refresh")); }
    void ClearReturnData() override { log.append(QStringLiteral("clear")); }
    uint32_t WindowIdentifier() const override { return 0x01020304; }
    void ActiveChildFileChanged() override { log.append(QStringLiteral("changed")); }
    bool SaveRunningDocument() override
    {
        log.append(QStringLiteral("save"));
        return true;
    }
    void ShowDedication() override { log.append(QStringLiteral("dedication")); }
    bool DebugChecked() const override { return debug; }
    void RunConsole() override { log.append(QStringLiteral("console")); }
    void ShowKioskUpload() override { log.append(QStringLiteral("kiosk upload")); }
    void ShowNodeBrowser() override { log.append(QStringLiteral("node browser")); }

    QString type;
    QStringList widths;
    QString printerWidth = QStringLiteral("unset");
    int32_t pick = -1;
    mdlGeneral::PickListRequest asked;
    bool debug = false;
    mutable QStringList log;
};

struct Answered {
    QByteArray input;
    QByteArray output;
    int32_t result = 0;
};

Answered Ask(HostRequests& requests, int32_t code, const char* input)
{
    Answered answer{QByteArray(input), QByteArray(), 0};
    requests.Answer(code, answer.input, answer.output, answer.result);
    return answer;
}

} // namespace

TEST(HostRequestsTest, PrinterSelection)
{
    FakeTarget target;
    HostRequests requests(target);
    EXPECT_EQ(Ask(requests, HostRequests::PrinterGUIDFromName, "Quorvel K80").output, "{K80}");
    EXPECT_EQ(Ask(requests, HostRequests::PrinterGUIDFromName, "quorvel k80").output, "");
    EXPECT_EQ(Ask(requests, HostRequests::SelectPrinterByGUID, "{K80}").result, 0);
    EXPECT_EQ(Ask(requests, HostRequests::SelectPrinterByGUID, "{K80}").result, 0) << "already current";
    EXPECT_EQ(Ask(requests, HostRequests::SelectPrinterByGUID, "{none}").result, HostRequests::ProfileNotFound);
    EXPECT_EQ(Ask(requests, HostRequests::SelectPrinterByName, "nobody").result, HostRequests::ProfileNotFound);
    EXPECT_EQ(target.log, (QStringList{"select {K80}", "refresh", "select {none}", "refresh", "select ", "refresh"}));
}

TEST(HostRequestsTest, WidthChoices)
{
    const struct {
        int32_t code;
        const char* input;
        QStringList widths;
        int32_t pick;
        int32_t result;
        const char* width;
    } cases[] = {
        {HostRequests::SelectWidth, "58", {"80", "58"}, -1, 0, "58"},
        {HostRequests::SelectWidth, "60", {"80", "58"}, -1, HostRequests::WidthNotSupported, "unset"},
        {HostRequests::SelectWidthOrFirst, "60", {"80", "58"}, -1, 0, "80"},
        {HostRequests::SelectWidth, "", {"80", "58"}, 1, 0, "58"},
        {HostRequests::SelectWidth, "", {"80", "58"}, -1, 0, "80"},
        {HostRequests::SelectWidth, "58", {}, -1, HostRequests::ProfileHasNoWidths, ""},
        {HostRequests::SelectWidthOrFirst, "58", {}, -1, 0, ""},
        {HostRequests::SelectWidth, "", {""}, -1, 0, ""},
    };
    for (const auto& c : cases) {
        FakeTarget target;
        target.widths = c.widths;
        target.pick = c.pick;
        HostRequests requests(target);
        EXPECT_EQ(Ask(requests, c.code, c.input).result, c.result) << c.input;
        EXPECT_EQ(target.printerWidth, QString::fromLatin1(c.width)) << c.input;
    }
    FakeTarget target;
    target.widths = {"80", "58"};
    HostRequests requests(target);
    Ask(requests, HostRequests::SelectWidth, "");
    EXPECT_EQ(target.log.first(), "pick 80,58 | Select a width option for the Quorvel K80. | Select Printer Width");
    EXPECT_EQ(target.asked.Suffix, "mm");
}

TEST(HostRequestsTest, TheWidthQuestionCanBeLeftAndACancelKeepsTheWidth)
{
    const struct {
        const char* current;
        int32_t pick;
        const char* stored;
    } cases[] = {
        {"58", -1, "58"},
        {"58", 0, "80"},
        {"80", -1, "80"},
        // After a change of printer the old width may be none of the new one's: a cancel takes the first.
        {"112", -1, "80"},
    };
    for (const auto& c : cases) {
        FakeTarget target;
        target.widths = {"80", "58"};
        target.printerWidth = QString::fromLatin1(c.current);
        target.pick = c.pick;
        HostRequests requests(target);
        EXPECT_EQ(Ask(requests, HostRequests::SelectWidth, "").result, 0) << c.current;
        EXPECT_TRUE(target.asked.ShowCancel) << c.current;
        EXPECT_EQ(target.asked.PreselectedIndex, -1) << "nothing is chosen for the user";
        EXPECT_EQ(target.printerWidth, QString::fromLatin1(c.stored)) << c.current;
    }
}

TEST(HostRequestsTest, WindowRequestsAndUnknownCodes)
{
    FakeTarget target;
    HostRequests requests(target);
    const Answered handle = Ask(requests, HostRequests::MainWindowHandle, "");
    EXPECT_EQ(handle.input.toHex(), "04030201") << "low byte first, in the input";
    EXPECT_TRUE(handle.output.isEmpty());
    Ask(requests, HostRequests::ClearPanel, "");
    Ask(requests, HostRequests::DocumentChanged, "");
    EXPECT_EQ(Ask(requests, HostRequests::SaveDocument, "").result, 0) << "the requester's status stays";
    EXPECT_EQ(Ask(requests, HostRequests::Dedication, "").result, 0);
    EXPECT_EQ(Ask(requests, HostRequests::Console, "").result, 0);
    EXPECT_EQ(Ask(requests, HostRequests::KioskUpload, "").result, 0);
    EXPECT_EQ(Ask(requests, HostRequests::NodeBrowser, "").result, 0);
    EXPECT_EQ(target.log,
              (QStringList{"clear", "changed", "save", "dedication", "console", "kiosk upload", "node browser"}));
    for (int32_t code : {0x4FFF, 0x500A, 0x500F, 0x5014, int32_t(HostRequests::CrashTest)})
        EXPECT_EQ(Ask(requests, code, "").result, HostRequests::NotSupported) << code;
    target.debug = true;
    EXPECT_THROW(Ask(requests, HostRequests::CrashTest, ""), RaisedError);
}

// A window of the program that waits for a person is held back from a run
// that nobody may be watching, as the program's own questions are: the
// request fails, and standard error says which window was not shown.
TEST(HostRequestsTest, ARunNobodyWatchesShowsNoWindowThatWaits)
{
    FakeTarget target;
    HostRequests requests(target);
    const qvtest::UnwatchedRun unwatched;
    const struct {
        int32_t code;
        const char* window;
    } cases[] = {
        {HostRequests::Console, "the console"},
        {HostRequests::KioskUpload, "the Transfer File window"},
        {HostRequests::NodeBrowser, "the Node Browser"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Ask(requests, c.code, "").result, HostRequests::NotAvailable) << c.window;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Quorvel: The script asked for ") + c.window +
                      ", a window that waits for a person, which a command-line run does not show.\n");
    }
    EXPECT_TRUE(target.log.isEmpty()) << target.log.join(u',').toStdString();
    Ask(requests, HostRequests::ClearPanel, "");
    EXPECT_EQ(target.log, QStringList{"clear"}) << "what waits for nobody is done";
}
