// The program used as a person at the desktop uses it: real key presses and
// pointer clicks on a private X server with a window manager, a network
// printer on loopback behind the transmit port, and what the person sees and
// what the printer gets checked.

#include "DesktopFixture.h"

#include "comm/LoopbackPrinter.h"
#include "core/SessionRecovery.h"
#include "platform/SessionEnd.h"
#include "support/NeedsXServer.h"
#include "support/Xdotool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qvtest::WholeTitle;

// The panel's log, for the counts the program states there.
const QByteArray kLogPanel = "<Setting Name=\"LogWindow\">-1</Setting>";
// A return-data panel in a colour of its own, which no edit field has (a stored RGB value).
const QByteArray kPanelColour = "<Setting Name=\"RDPBkgColor\">14745599</Setting>";
// The port status panel hidden: its close would be one more cross on the screen.
const QByteArray kNoPortStatus = "<Setting Name=\"ShowPortStatus\">0</Setting>";
// A printer that reads 64 KB a second: a long job is still running when the person acts.
constexpr int kSlowBytesPerMs = 64;

QByteArray Settings(const LoopbackPrinter& printer, const QByteArray& general = {})
{
    return "<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" + QByteArray::number(printer.Port()) +
           "</Setting></commsettings><generalsettings>" + general + "</generalsettings>";
}

QByteArray Stream(const LoopbackPrinter& printer) { return printer.Connections().join(); }

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

// The emulator shows a printout one to one, black on white, on a grey ground
// of its own: the ink is the black of the rows where a white sheet meets that
// ground at its right edge.
int InkOnAPrintedPage(const QImage& window)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb ground = qRgb(0xE0, 0xE0, 0xE0);
    int ink = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int edge = window.width() - 2; edge >= 0; --edge) {
            if (At(window, edge, y) != white || At(window, edge + 1, y) != ground)
                continue;
            for (int x = edge; x >= 0 && (At(window, x, y) == white || At(window, x, y) == black); --x)
                ink += At(window, x, y) == black;
            break;
        }
    return ink;
}

// The quick command box stands at the foot of the command panel, right
// above the return-data panel: going up the panel's column from the window's
// foot, the first white is the box's edit field (the panels have colours of
// their own). Its middle, in the window.
std::optional<QPoint> QuickCommandBox(const QImage& window)
{
    constexpr int kColumn = 24;
    const QRgb white = qRgb(255, 255, 255);
    int bottom = window.height() - 1;
    while (bottom >= 0 && At(window, kColumn, bottom) != white)
        --bottom;
    int top = bottom;
    while (top > 0 && At(window, kColumn, top - 1) == white)
        --top;
    if (bottom < 0 || bottom - top < 8)
        return std::nullopt;
    return QPoint(kColumn, (top + bottom) / 2);
}

// The close button at the right end of the tab strip: a small dark cross in
// the upper right of the window, with the port status panel (and its close)
// hidden. Its middle, in the window.
std::optional<QPoint> TabStripClose(const QImage& window)
{
    const auto dark = [&](int x, int y) { return qGray(window.pixel(x, y)) < 150; };
    const auto light = [&](int x, int y) { return qGray(window.pixel(x, y)) > 200; };
    // The cross is eight dots wide, its middle between dots: (x, y) is its top left.
    const auto cross = [&](int x, int y) {
        return dark(x, y) && dark(x + 7, y) && dark(x, y + 7) && dark(x + 7, y + 7) && dark(x + 3, y + 3) &&
               dark(x + 4, y + 4) && light(x + 3, y) && light(x + 4, y) && light(x, y + 3) && light(x + 7, y + 3) &&
               light(x + 3, y + 7);
    };
    // The lowest cross at the window's right: the one of the maximized
    // document in the menu bar stands above it, letters of the command panel
    // at the left.
    for (int y = window.height() / 2; y >= 0; --y)
        for (int x = window.width() - 8; x >= window.width() * 3 / 4; --x)
            if (cross(x, y))
                return QPoint(x + 4, y + 4);
    return std::nullopt;
}

// The port button is the toolbar's one button with a menu: the small
// downward arrow at its lower right, two dark dots over a wider grey row and
// above a narrower one, marks it. The button's middle, in the window.
std::optional<QPoint> PortButton(const QImage& window)
{
    const auto grey = [&](int x, int y) { return qGray(window.pixel(x, y)); };
    const auto dark = [&](int x, int y) { return grey(x, y) < 100; };
    const auto mid = [&](int x, int y) { return grey(x, y) >= 100 && grey(x, y) < 200; };
    const auto light = [&](int x, int y) { return grey(x, y) >= 200; };
    for (int y = 3; y < window.height() / 4; ++y)
        for (int x = 3; x < window.width() - 4; ++x)
            if (dark(x, y) && dark(x + 1, y) && mid(x - 1, y) && mid(x + 2, y) && light(x - 2, y) && light(x + 3, y) &&
                !light(x - 2, y - 1) && !light(x + 3, y - 1) && !light(x, y + 1) && !light(x + 1, y + 1) &&
                light(x - 1, y + 1) && light(x + 2, y + 1) && light(x, y - 3) && light(x, y + 3))
                return QPoint(x - 10, y - 10);
    return std::nullopt;
}

// A port on loopback where nothing listens: a connect is refused at once.
uint16_t PortWhereNothingListens()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    return server.serverPort();
}

class DesktopTest : public DesktopFixture {
protected:
    // The program ended as a closed program does, with nothing for the sanitizers to report.
    void CloseAndExpectCleanEnd() const
    {
        ASSERT_TRUE(desktop->Close()) << desktop->Failure();
        ExpectCleanEnd();
    }

    void WaitUntilReadToTheEnd(const LoopbackPrinter& printer) const
    {
        ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Finished() == printer.Connections().size(); },
                                       "the printer has read every connection to its end"))
            << desktop->Failure();
    }

    // The count of bytes the panel's log states the device acknowledged; -1 when it states none.
    qsizetype StatedCount() const
    {
        const QString log = desktop->PanelLog();
        const QRegularExpressionMatch stated =
            QRegularExpression(QStringLiteral("The device acknowledged (\\d+) bytes\\.")).match(log);
        if (!stated.hasMatch()) {
            ADD_FAILURE() << "the log states no acknowledged count: " << log.toStdString();
            return -1;
        }
        return stated.captured(1).toLongLong();
    }

    // The help hides nothing of the box and stands at its side.
    void ExpectBeside(const QString& help, const QString& box) const
    {
        const QRect boxFrame = desktop->Frame(box);
        const QRect helpFrame = desktop->Frame(help);
        ASSERT_TRUE(boxFrame.isValid() && helpFrame.isValid());
        EXPECT_FALSE(boxFrame.intersects(helpFrame))
            << "the help hides nothing of the box: " << Text(boxFrame) << " " << Text(helpFrame);
        EXPECT_TRUE(helpFrame.top() < boxFrame.bottom() && boxFrame.top() < helpFrame.bottom())
            << "the help stands at the box's side";
    }

    void ExpectCleanEnd() const
    {
        const QByteArray errors = desktop->StandardError();
        EXPECT_EQ(desktop->ExitCode(), 0) << errors.toStdString();
        for (const char* report : {"Sanitizer", "runtime error"})
            EXPECT_FALSE(errors.contains(report)) << errors.toStdString();
    }
};

} // namespace

// A new installation: the starter document waits for a line, and Transmit
// (File > Run, F5) prints it on the emulator, whose window comes to the front
// with the page.
TEST_F(DesktopTest, TheFirstPrintoutTypedIntoTheStarterDocumentShowsAsAPageInTheEmulationWindow)
{
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    EXPECT_EQ(InkOnAPrintedPage(desktop->Picture(main)), 0) << "no page shows before the Transmit";

    ASSERT_TRUE(desktop->Type(main, QStringLiteral("HELLO FROM THE DESKTOP"))) << desktop->Failure();
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    QString shown;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Quorvel - [Emulation Window]")), shown))
        << desktop->Failure();
    EXPECT_EQ(shown, main);
    // The line's letters, a few hundred dots of ink at the least.
    EXPECT_TRUE(desktop->WaitUntil([&] { return InkOnAPrintedPage(desktop->Picture(main)) > 300; },
                                   "the page with the line shows"))
        << desktop->Failure();

    CloseAndExpectCleanEnd();
}

// A click into the box, a command typed over what the box shows, Return; then
// another with keypad Enter.
TEST_F(DesktopTest, AQuickCommandTypedIntoTheBoxReachesThePrinterOnReturnAndOnKeypadEnter)
{
    LoopbackPrinter printer({});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer, kPanelColour)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    // The window may show before its panels are drawn.
    std::optional<QPoint> box;
    ASSERT_TRUE(desktop->WaitUntil([&] { return (box = QuickCommandBox(desktop->Picture(main))).has_value(); },
                                   "the quick command box shows at the foot of the command panel"))
        << desktop->Failure();

    const struct {
        const char* key;
        QString command;
        QByteArray sent;
    } commands[] = {
        {"Return", QStringLiteral("QUICKTEST<LF>"), "QUICKTEST\n"},
        {"KP_Enter", QStringLiteral("SECOND<LF>"), "QUICKTEST\nSECOND\n"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.key);
        ASSERT_TRUE(desktop->Click(main, *box)) << desktop->Failure();
        ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("ctrl+a")})) << desktop->Failure();
        ASSERT_TRUE(desktop->Type(main, command.command)) << desktop->Failure();
        ASSERT_TRUE(desktop->Keys(main, {QString::fromLatin1(command.key)})) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() >= command.sent.size(); },
                                       "the printer has the command"))
            << desktop->Failure();
        EXPECT_EQ(Stream(printer), command.sent);
    }

    CloseAndExpectCleanEnd();
}

// The title bar's close while a long job goes to a slow printer: the program
// asks first. No, and the job goes on; Yes, and it stops, the program closes,
// and the count it states is what the printer got.
TEST_F(DesktopTest, ClosingDuringATransmitAsksNoKeepsTheJobAndYesStopsItWithATrueCount)
{
    constexpr qsizetype kJobBytes = 20'000'000;
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, kSlowBytesPerMs, 0});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer, kLogPanel)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    ASSERT_TRUE(desktop->Type(main, QStringLiteral("<STRING %1 65>").arg(kJobBytes))) << desktop->Failure();
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() > 0; }, "the printer takes the job"))
        << desktop->Failure();

    QString question;
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("alt+F4")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Quorvel")), question)) << desktop->Failure();
    ASSERT_TRUE(desktop->Answer(question, {QStringLiteral("n")})) << desktop->Failure();
    const qsizetype atNo = printer.Received();
    EXPECT_TRUE(desktop->WaitUntil([&] { return printer.Received() > atNo + 16 * 1024; }, "the job goes on after No"))
        << desktop->Failure();
    EXPECT_TRUE(desktop->Running());

    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("alt+F4")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Quorvel")), question)) << desktop->Failure();
    ASSERT_TRUE(desktop->KeysToEnd(question, {QStringLiteral("y")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForEnd()) << desktop->Failure();
    ExpectCleanEnd();

    ASSERT_NO_FATAL_FAILURE(WaitUntilReadToTheEnd(printer));
    EXPECT_EQ(StatedCount(), printer.Received()) << "the stated count is what the printer got";
    EXPECT_GT(printer.Received(), atNo);
    EXPECT_LT(printer.Received(), kJobBytes) << "the job was stopped";
    EXPECT_EQ(printer.Connections().size(), 1);
}

// Tools > Status Enquiry while a job runs (three seconds at the printer's
// pace): no enquiry window opens and nothing of the enquiry reaches the
// printer; the person is told in a box, or the item is not offered while the
// job runs. Once the job has ended the same keys open the window, so they did
// reach the item.
TEST_F(DesktopTest, StatusEnquiryDuringATransmitIsRefusedAndThePrinterGetsOnlyTheJob)
{
    constexpr qsizetype kJobBytes = 192 * 1024;
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, kSlowBytesPerMs, 0});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    ASSERT_TRUE(desktop->Type(main, QStringLiteral("<STRING %1 65>").arg(kJobBytes))) << desktop->Failure();
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() > 0; }, "the printer takes the job"))
        << desktop->Failure();

    const QString refusal = WholeTitle(QStringLiteral("Quorvel"));
    const QString enquiry = WholeTitle(QStringLiteral("Status Enqiry"));
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("alt+t"), QStringLiteral("s")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil(
        [&] { return printer.Received() >= kJobBytes || desktop->Shows(refusal) || desktop->Shows(enquiry); },
        "the refusal, or the end of the job"))
        << desktop->Failure();
    EXPECT_FALSE(desktop->Shows(enquiry)) << "the enquiry window opened while the job ran";
    QString box;
    if (desktop->Shows(refusal)) {
        ASSERT_TRUE(desktop->WaitForWindow(refusal, box)) << desktop->Failure();
        ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("Return")})) << desktop->Failure();
    } else {
        ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("Escape")})) << desktop->Failure();
    }
    ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() >= kJobBytes; }, "the job has been printed"))
        << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return !desktop->Shows(WholeTitle(QStringLiteral(" Please wait..."))); },
                                   "the run has ended"))
        << desktop->Failure();
    EXPECT_EQ(Stream(printer), QByteArray(kJobBytes, 'A')) << "the printer's stream is the job alone";
    EXPECT_EQ(printer.Connections().size(), 1);

    QString window;
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("alt+t"), QStringLiteral("s")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(enquiry, window)) << desktop->Failure();
    ASSERT_TRUE(desktop->Answer(window, {QStringLiteral("Escape")})) << desktop->Failure();
    CloseAndExpectCleanEnd();
}

// Ctrl held on Tools > Upload File to Printer makes it "Upload File Directly
// to Printer": the file named in the dialog goes to the printer as it is.
TEST_F(DesktopTest, CtrlUploadSendsTheFileChosenInTheDialogToThePrinter)
{
    LoopbackPrinter printer({});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer)));
    QByteArray bytes;
    for (int i = 0; i < 40000; ++i)
        bytes.append(char(i * 7 % 251));
    const QString path = desktop->HomePath(QStringLiteral("label.prn"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();

    // The menu opens on its first item, the upload.
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("alt+t")})) << desktop->Failure();
    ASSERT_TRUE(desktop->KeysHolding(main, QStringLiteral("ctrl"), {QStringLiteral("Return")})) << desktop->Failure();
    QString dialog;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Upload File Directly to Printer")), dialog))
        << desktop->Failure();
    ASSERT_TRUE(desktop->Type(dialog, path)) << desktop->Failure();
    ASSERT_TRUE(desktop->Keys(dialog, {QStringLiteral("Return")})) << desktop->Failure();
    EXPECT_TRUE(desktop->WaitUntil([&] { return printer.Received() >= bytes.size(); }, "the printer has the file"))
        << desktop->Failure();
    EXPECT_TRUE(Stream(printer) == bytes) << "the printer got the file's bytes as they are";

    CloseAndExpectCleanEnd();
}

// F1 in a script error box opens the help beside the box, and the box stays
// open for its answer.
TEST_F(DesktopTest, F1InAnErrorBoxOpensTheHelpBesideTheBox)
{
    LoopbackPrinter printer({});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    ASSERT_TRUE(desktop->Type(main, QStringLiteral("<NOSUCHCOMMAND>"))) << desktop->Failure();
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    QString box;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Quorvel Script Runtime Error")), box))
        << desktop->Failure();

    ASSERT_TRUE(desktop->KeysAsTheyCome({QStringLiteral("F1")})) << desktop->Failure();
    QString help;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Quorvel Help")), help)) << desktop->Failure();
    ASSERT_NO_FATAL_FAILURE(ExpectBeside(help, box));

    ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("Return")})) << desktop->Failure();
    EXPECT_TRUE(desktop->Shows(WholeTitle(QStringLiteral("Quorvel Help"))));
    CloseAndExpectCleanEnd();
}

// The box that tells of a transmitting port that failed to open shows at
// once after Transmit, as the job's progress window is still coming up: it
// has the keyboard as any new window has, without a click. F1 opens the help
// beside it; Return and Escape answer it.
TEST_F(DesktopTest, TheFailedOpenBoxAfterATransmitTakesF1ReturnAndEscapeWithoutAClick)
{
    const uint16_t deaf = PortWhereNothingListens();
    ASSERT_NE(deaf, 0);
    ASSERT_TRUE(desktop->WriteSettings("<commsettings><Setting Name=\"TransmitPort\">TCP/IP:127.0.0.1:" +
                                       QByteArray::number(deaf) + "</Setting></commsettings>"));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    ASSERT_TRUE(desktop->Type(main, QStringLiteral("HELLO"))) << desktop->Failure();
    const QString failure = WholeTitle(QStringLiteral("Quorvel"));
    QString box;

    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(failure, box)) << desktop->Failure();
    ASSERT_TRUE(desktop->KeysAsTheyCome({QStringLiteral("F1")})) << desktop->Failure();
    QString help;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Quorvel Help")), help)) << desktop->Failure();
    ASSERT_NO_FATAL_FAILURE(ExpectBeside(help, box));
    ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("Return")})) << desktop->Failure();

    for (const char* key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitForWindow(failure, box)) << desktop->Failure();
        ASSERT_TRUE(desktop->KeysAsTheyCome({QString::fromLatin1(key)})) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntilGone(box)) << desktop->Failure();
    }
    CloseAndExpectCleanEnd();
}

// The × of the running document's tab during a Transmit asks as the
// program's close does. No keeps the job: the printer gets all of it on one
// connection. Yes stops the next one, then the save question follows, and the
// count the program states is what the printer read.
TEST_F(DesktopTest, TheRunningTabsCloseAsksNoKeepsTheJobAndYesStopsItWithATrueCount)
{
    constexpr qsizetype kShortJob = 384 * 1024;
    constexpr qsizetype kLongJob = 20'000'000;
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, kSlowBytesPerMs, 0});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer, kLogPanel + kNoPortStatus)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    // The starter document's text goes: only the job is left below the tab strip.
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("ctrl+a"), QStringLiteral("Delete")})) << desktop->Failure();
    const std::optional<QPoint> cross = TabStripClose(desktop->Picture(main));
    ASSERT_TRUE(cross) << "the tab strip's close shows";
    const QString question = WholeTitle(QStringLiteral("Quorvel"));

    ASSERT_TRUE(desktop->Type(main, QStringLiteral("<STRING %1 65>").arg(kShortJob))) << desktop->Failure();
    QString box;
    // The tab's ×, then Ctrl+F4, which this desktop leaves to the program.
    const std::function<bool()> closes[] = {[&] { return desktop->Click(main, *cross); },
                                            [&] { return desktop->Keys(main, {QStringLiteral("ctrl+F4")}); }};
    for (const auto& close : closes) {
        const qsizetype before = printer.Received();
        ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() > before; }, "the printer takes the job"))
            << desktop->Failure();
        ASSERT_TRUE(close()) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitForWindow(question, box)) << desktop->Failure();
        ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("n")})) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() >= before + kShortJob; },
                                       "the whole job has been printed"))
            << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntil([&] { return !desktop->Shows(WholeTitle(QStringLiteral(" Please wait..."))); },
                                       "the run has ended"))
            << desktop->Failure();
    }
    EXPECT_EQ(Stream(printer), QByteArray(2 * kShortJob, 'A')) << "both jobs went whole";
    EXPECT_EQ(printer.Connections().size(), 1) << "on one connection";

    // The same document, now with the long job in place of the short one.
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("ctrl+a")})) << desktop->Failure();
    ASSERT_TRUE(desktop->Type(main, QStringLiteral("<STRING %1 66>").arg(kLongJob))) << desktop->Failure();
    const qsizetype before = printer.Received();
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() > before; }, "the printer takes the long job"))
        << desktop->Failure();
    ASSERT_TRUE(desktop->Click(main, *cross)) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(question, box)) << desktop->Failure();
    ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("y")})) << desktop->Failure();
    QString save;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), save)) << desktop->Failure();
    ASSERT_TRUE(desktop->Answer(save, {QStringLiteral("alt+n")})) << desktop->Failure();
    CloseAndExpectCleanEnd();
    ASSERT_NO_FATAL_FAILURE(WaitUntilReadToTheEnd(printer));

    const qsizetype stated = StatedCount();
    const qsizetype longJobRead = printer.Received() - 2 * kShortJob;
    EXPECT_EQ(stated, longJobRead) << "the stated count is what the printer got";
    EXPECT_LT(longJobRead, kLongJob) << "the job was stopped";
}

// Port > Network Device... on a port where nothing listens fails, and says
// so; the next choice, of a listening printer, opens at once and says
// nothing: no Cancel left by the failure ends its connect. Ten times over.
TEST_F(DesktopTest, AFailedPortChoiceLeavesNothingThatFailsTheNextChoiceOfAListeningPrinter)
{
    LoopbackPrinter printer({});
    const uint16_t deaf = PortWhereNothingListens();
    ASSERT_NE(deaf, 0);
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    // The window maps before its toolbar is drawn.
    std::optional<QPoint> portButton;
    ASSERT_TRUE(desktop->WaitUntil([&] { return (portButton = PortButton(desktop->Picture(main))).has_value(); },
                                   "the toolbar's port button shows"))
        << desktop->Failure();
    const QString box = WholeTitle(QStringLiteral("Quorvel"));
    // The dialog stays while the port it names is opened.
    QString dialog;
    const auto choose = [&](uint16_t port) {
        // The menu opens on nothing chosen: Up takes its last item, the emulator,
        // and Up again the network device above it.
        return desktop->Click(main, *portButton) &&
               desktop->KeysAsTheyCome({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")}) &&
               desktop->WaitForWindow(WholeTitle(QStringLiteral("Network Connection Settings")), dialog) &&
               desktop->Keys(dialog, {QStringLiteral("ctrl+a")}) &&
               desktop->Type(dialog, QStringLiteral("127.0.0.1")) &&
               desktop->Keys(dialog, {QStringLiteral("Tab"), QStringLiteral("ctrl+a")}) &&
               desktop->Type(dialog, QString::number(port)) && desktop->Keys(dialog, {QStringLiteral("Return")});
    };
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(choose(deaf)) << desktop->Failure();
        QString failure;
        ASSERT_TRUE(desktop->WaitForWindow(box, failure)) << desktop->Failure();
        ASSERT_TRUE(desktop->Answer(failure, {QStringLiteral("Return")})) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntilGone(dialog)) << desktop->Failure();

        const qsizetype connections = printer.Connections().size();
        ASSERT_TRUE(choose(printer.Port())) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntilGone(dialog)) << desktop->Failure();
        ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Connections().size() > connections; },
                                       "the printer has the new connection"))
            << desktop->Failure();
        EXPECT_FALSE(desktop->Shows(box)) << "the listening printer's choice failed";
        if (desktop->Shows(box)) {
            QString shown;
            ASSERT_TRUE(desktop->WaitForWindow(box, shown)) << desktop->Failure();
            ASSERT_TRUE(desktop->Keys(shown, {QStringLiteral("Return")})) << desktop->Failure();
        }
    }
    CloseAndExpectCleanEnd();
}

namespace {

// The texts of the recovery copies that runs keep at the end of a session.
QStringList KeptTexts(const QuorvelDesktop& desktop)
{
    QStringList texts;
    const QDir recovery(desktop.HomePath(QStringLiteral("config/Norvale/Quorvel/Recovery")));
    for (const QString& run : recovery.entryList({QStringLiteral("Session *")}, QDir::Dirs)) {
        const QDir folder(recovery.filePath(run));
        for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                texts.append(QString::fromUtf8(file.readAll()));
        }
    }
    return texts;
}

// Whether a copy holds the text within the time.
bool KeepsWithin(const QuorvelDesktop& desktop, const QString& text, int ms)
{
    const QDeadlineTimer deadline(ms);
    const auto kept = [&] {
        const QStringList texts = KeptTexts(desktop);
        return std::any_of(texts.cbegin(), texts.cend(), [&](const QString& copy) { return copy.contains(text); });
    };
    while (!kept()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// How often standard error says that no copy could be kept.
qsizetype KeepFailures(const QuorvelDesktop& desktop)
{
    return desktop.StandardError().count("Quorvel: no recovery copy could be kept: ");
}

// A small file system of its own mounted on a folder for the test's length.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted =
            QDir().mkpath(folder) && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return m_mounted; }

    // Writes a file until the file system takes no more.
    bool Fill() const
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

// Told to end while a document holds unsaved text, the program keeps the text
// before it asks anything; whoever sent the signal may kill it then, and the
// next start offers the copy and opens it as it was.
TEST_F(DesktopTest, ASignalKeepsTheUnsavedTextAndTheNextStartOpensItIntact)
{
    const QString text = QStringLiteral("unsaved text");
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    ASSERT_TRUE(desktop->Type(desktop->MainWindow(), text)) << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    EXPECT_TRUE(KeepsWithin(*desktop, text, 2000))
        << "kept within two seconds: " << KeptTexts(*desktop).join(u'|').toStdString();
    QString question;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), question)) << desktop->Failure();
    desktop->Kill();

    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    QString offer;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Recovery Copies")), offer)) << desktop->Failure();
    ASSERT_TRUE(desktop->Answer(offer, {QStringLiteral("alt+y")})) << desktop->Failure();
    EXPECT_TRUE(desktop->WaitUntil([&] { return KeptTexts(*desktop).isEmpty(); }, "the opened copy is removed"))
        << desktop->Failure();

    // The next end keeps what the opened document holds: the text as it was typed.
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    EXPECT_TRUE(KeepsWithin(*desktop, text, 2000)) << KeptTexts(*desktop).join(u'|').toStdString();
    ASSERT_TRUE(desktop->WaitForEnd()) << desktop->Failure() << desktop->StandardError().toStdString();
    ExpectCleanEnd();
    EXPECT_TRUE(KeptTexts(*desktop).isEmpty()) << "the user's answers leave no copy behind";
}

// A recovery folder the user cannot write keeps nothing: standard error says
// so, and neither the second signal nor the bound end the program and the
// text with it: the question stands until the user answers it.
TEST_F(DesktopTest, WithoutARecoveryCopyASecondSignalLeavesTheQuestionStanding)
{
    const QString recovery = desktop->HomePath(QStringLiteral("config/Norvale/Quorvel/Recovery"));
    ASSERT_TRUE(QDir().mkpath(recovery));
    const QByteArray folder = QFile::encodeName(recovery);
    // Root writes in any folder: its folder is given to another user, as a run under sudo leaves it the other way.
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
    else
        ASSERT_EQ(::chmod(folder.constData(), 0500), 0);
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    ASSERT_TRUE(desktop->Type(desktop->MainWindow(), QStringLiteral("unsaved text"))) << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return KeepFailures(*desktop) == 1; }, "standard error says why"))
        << desktop->Failure() << desktop->StandardError().toStdString();
    EXPECT_TRUE(desktop->StandardError().contains(folder)) << desktop->StandardError().toStdString();
    QString question;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), question)) << desktop->Failure();

    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return KeepFailures(*desktop) == 2; },
                                   "the second signal tries to keep the text again"))
        << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), question))
        << "the question stands: " << desktop->Failure();

    ASSERT_TRUE(desktop->Answer(question, {QStringLiteral("alt+n")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForEnd()) << desktop->Failure() << desktop->StandardError().toStdString();
    ExpectCleanEnd();
}

// A later keep that meets a full disk leaves the copy the first one kept: the
// next start still finds the text, and the program waits at its question.
TEST_F(DesktopTest, AKeepThatMeetsAFullDiskLeavesTheFormerCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const SmallFileSystem disk(desktop->HomePath(QStringLiteral("config/Norvale/Quorvel/Recovery")));
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine mounts no file system for the test: " << std::strerror(errno);
    const QString text = QStringLiteral("unsaved text two");
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    ASSERT_TRUE(desktop->Type(desktop->MainWindow(), text)) << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    EXPECT_TRUE(KeepsWithin(*desktop, text, 2000)) << KeptTexts(*desktop).join(u'|').toStdString();
    QString question;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), question)) << desktop->Failure();

    ASSERT_TRUE(disk.Fill());
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return desktop->StandardError().contains(std::strerror(ENOSPC)); },
                                   "the second signal meets the full disk"))
        << desktop->Failure();
    const QByteArray errors = desktop->StandardError();
    EXPECT_TRUE(errors.contains("the copies kept before stay")) << errors.toStdString();
    EXPECT_TRUE(KeepsWithin(*desktop, text, 0)) << "the former copy stays";
    EXPECT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), question))
        << "the program waits at its question: " << desktop->Failure();
    desktop->Kill();
}

// With nothing unsaved there is nothing to ask: the program ends at once.
TEST_F(DesktopTest, ASignalEndsTheProgramAtOnceWhenNothingIsUnsaved)
{
#ifdef QV_SANITIZED_BUILD
    constexpr int kEndMs = 5000;
#else
    constexpr int kEndMs = 1000;
#endif
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    const bool ended = desktop->EndsWithin(kEndMs);
    if (!ended)
        desktop->Kill();
    ASSERT_TRUE(ended) << "ended within " << kEndMs << " ms";
    ExpectCleanEnd();
    EXPECT_TRUE(KeptTexts(*desktop).isEmpty());
}

// A second signal while the close asks whether to save: no further question,
// the copy stays for the next start, and the job the first signal stopped
// states what the printer got. (The answer's own bound is thirty seconds: the
// end comes well before it.)
TEST_F(DesktopTest, ASecondSignalEndsWithoutFurtherQuestionsAndTheStoppedJobStatesItsTrueCount)
{
    constexpr qsizetype kJobBytes = 20'000'000;
    constexpr int kSecondSignalEndMs = 15000;
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, kSlowBytesPerMs, 0});
    ASSERT_TRUE(desktop->WriteSettings(Settings(printer, kLogPanel)));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    const QString main = desktop->MainWindow();
    const QString job = QStringLiteral("<STRING %1 65>").arg(kJobBytes);
    ASSERT_TRUE(desktop->Type(main, job)) << desktop->Failure();
    ASSERT_TRUE(desktop->Keys(main, {QStringLiteral("F5")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return printer.Received() > 0; }, "the printer takes the job"))
        << desktop->Failure();

    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    EXPECT_TRUE(KeepsWithin(*desktop, job, 2000)) << KeptTexts(*desktop).join(u'|').toStdString();
    QString question;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Save Changes")), question)) << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    const bool ended = desktop->EndsWithin(kSecondSignalEndMs);
    if (!ended)
        desktop->Kill();
    ASSERT_TRUE(ended) << "ended within " << kSecondSignalEndMs << " ms of the second signal";
    ExpectCleanEnd();
    EXPECT_TRUE(KeepsWithin(*desktop, job, 0)) << "the copy stays for the next start";

    ASSERT_NO_FATAL_FAILURE(WaitUntilReadToTheEnd(printer));
    EXPECT_EQ(StatedCount(), printer.Received()) << "the stated count is what the printer got";
    EXPECT_LT(printer.Received(), kJobBytes) << "the job was stopped";
}

namespace {

// The recovery folders of the runs, and what a write of a copy leaves in them while it runs.
QStringList RunFolders(const QuorvelDesktop& desktop)
{
    const QDir recovery(desktop.HomePath(QStringLiteral("config/Norvale/Quorvel/Recovery")));
    QStringList folders;
    for (const QString& run : recovery.entryList({QStringLiteral("Session *")}, QDir::Dirs))
        folders.append(recovery.filePath(run));
    return folders;
}

QStringList CopyTemporaries(const QuorvelDesktop& desktop)
{
    QStringList temporaries;
    for (const QString& folder : RunFolders(desktop))
        temporaries += QDir(folder).entryList({QStringLiteral("*.qvsave.*")}, QDir::Files | QDir::Hidden);
    return temporaries;
}

// A large document, as a file to open.
QString LargeText() { return (QString(99, u'a') + u'\n').repeated(240'000); }

// Starts the program with the large document opened and changed (an 'x' typed into it).
void StartWithALargeChangedDocument(QuorvelDesktop& desktop)
{
    const QString path = desktop.HomePath(QStringLiteral("large.qvc"));
    ASSERT_TRUE(QuorvelDesktop::WriteCollection(path, LargeText()));
    ASSERT_TRUE(desktop.Start({QStringLiteral("-FILE"), path})) << desktop.Failure();
    ASSERT_TRUE(desktop.Type(desktop.MainWindow(), QStringLiteral("x"))) << desktop.Failure();
    QString changed;
    ASSERT_TRUE(desktop.WaitForWindow(QStringLiteral("\\* large\\.qvc"), changed)) << desktop.Failure();
}

} // namespace

// A burst of end signals while a large unsaved document is kept does not cut
// the copy short: it is whole before anything can end the program, no
// temporary is left as its only trace, and the next start offers it.
TEST_F(DesktopTest, ABurstOfSignalsWhileTheCopyIsWrittenLeavesItWholeForTheNextStart)
{
    // Large enough that writing the copy takes far longer than the burst's first signals.
    ASSERT_NO_FATAL_FAILURE(StartWithALargeChangedDocument(*desktop));

    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    // The copy is being written once its run's folder shows: looked for without a pause, so that the burst
    // lands inside the write.
    const QDeadlineTimer deadline(QuorvelDesktop::kStepTimeoutMs);
    while (RunFolders(*desktop).isEmpty() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const bool writing = !RunFolders(*desktop).isEmpty();
    desktop->Burst(SIGTERM, 100, std::chrono::milliseconds(1));
    if (!desktop->EndsWithin(QuorvelDesktop::kStepTimeoutMs))
        desktop->Kill();
    ASSERT_TRUE(writing) << "the first signal keeps the document";
    const QStringList kept = KeptTexts(*desktop);
    ASSERT_EQ(kept.size(), 1) << "the copy is whole: " << CopyTemporaries(*desktop).join(u' ').toStdString();
    QString copy = kept.first();
    EXPECT_TRUE(copy.remove(u'\r').remove(u'x') == LargeText())
        << "the copy holds the document: " << kept.first().size();
    EXPECT_TRUE(CopyTemporaries(*desktop).isEmpty()) << CopyTemporaries(*desktop).join(u' ').toStdString();

    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    QString offer;
    EXPECT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Recovery Copies")), offer)) << desktop->Failure();
    desktop->Kill();
}

// Quick signals while the window is busy for a while (all of the large
// document selected and deleted) are read once that work is done: the
// document is kept whole, as at one signal, before the program ends.
TEST_F(DesktopTest, QuickSignalsWhileTheWindowIsBusyKeepTheUnsavedDocument)
{
    ASSERT_NO_FATAL_FAILURE(StartWithALargeChangedDocument(*desktop));
    ASSERT_TRUE(desktop->Keys(desktop->MainWindow(), {QStringLiteral("ctrl+a"), QStringLiteral("Delete")}))
        << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntilBusy(std::chrono::milliseconds(3))) << desktop->Failure();
    desktop->Burst(SIGTERM, 3, std::chrono::milliseconds(5));

    ASSERT_TRUE(desktop->WaitUntil([&] { return !KeptTexts(*desktop).isEmpty() || desktop->EndsWithin(0); },
                                   "a copy is kept or the program ends"))
        << desktop->Failure();
    EXPECT_EQ(desktop->EndingSignal(), 0) << desktop->StandardError().toStdString();
    const QStringList kept = KeptTexts(*desktop);
    ASSERT_EQ(kept.size(), 1) << "the copy is whole: " << CopyTemporaries(*desktop).join(u' ').toStdString();
    QString copy = kept.first();
    copy.remove(u'\r').remove(u'x');
    EXPECT_TRUE(copy == LargeText() || copy.isEmpty())
        << "the copy holds the document before or after the delete: " << kept.first().size();
    // Whether the signals were read at once or apart, one more ends the program without questions.
    desktop->Burst(SIGTERM, 1, {});
    if (!desktop->EndsWithin(QuorvelDesktop::kStepTimeoutMs))
        desktop->Kill();
    ExpectCleanEnd();
}

// A keep whose disk stops answering (every sync in the recovery folder held)
// holds the end back for the keep's bound only: the signals that an impatient
// session repeats end the program then, which says that the copy may be
// incomplete.
TEST_F(DesktopTest, AKeepWhoseDiskStopsAnsweringEndsAtASignalAfterItsBound)
{
    using std::chrono::steady_clock;
    desktop->SetVariable(QStringLiteral("LD_PRELOAD"), QStringLiteral(REFUSING_FILES));
    desktop->SetVariable(QStringLiteral("QV_HELD_FOLDER"),
                         desktop->HomePath(QStringLiteral("config/Norvale/Quorvel/Recovery")));
    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    ASSERT_TRUE(desktop->Type(desktop->MainWindow(), QStringLiteral("unsaved text"))) << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitUntil([&] { return !RunFolders(*desktop).isEmpty(); }, "the keep begins"))
        << desktop->Failure();

    const steady_clock::time_point began = steady_clock::now();
    const QDeadlineTimer deadline(platform::SessionEnd::kKeepBound + platform::SessionEnd::kUnreadBound);
    while (!desktop->EndsWithin(250) && !deadline.hasExpired())
        desktop->Burst(SIGTERM, 1, {});
    const steady_clock::duration waited = steady_clock::now() - began;
    const bool ended = !desktop->Running();
    if (!ended)
        desktop->Kill();
    ASSERT_TRUE(ended) << "the signals end the program";
    const QByteArray errors = desktop->StandardError();
    EXPECT_EQ(desktop->EndingSignal(), SIGTERM) << errors.toStdString();
    EXPECT_GE(waited, platform::SessionEnd::kKeepBound - std::chrono::seconds(1)) << "not before the keep's bound";
    EXPECT_TRUE(errors.contains("the recovery copy being written may be incomplete")) << errors.toStdString();
}

// A signal while the start asks how to open the file named on its command
// line ends the run as at any later moment: the question goes, and the close
// asks whether to save what the start opened.
TEST_F(DesktopTest, ASignalWhileTheStartAsksHowToOpenTheNamedFileEndsTheRun)
{
    const QString path = desktop->HomePath(QStringLiteral("damaged.qvc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no collection") > 0);
    }
    ASSERT_TRUE(desktop->Launch({QStringLiteral("-FILE"), path})) << desktop->Failure();
    QString question;
    ASSERT_TRUE(desktop->WaitForWindow(WholeTitle(QStringLiteral("Select File Import Option")), question))
        << desktop->Failure();
    ASSERT_TRUE(desktop->Signal(SIGTERM)) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForEnd()) << desktop->Failure() << desktop->StandardError().toStdString();
    ExpectCleanEnd();
}

// Two hundred copies that open and two hundred that do not: each box names
// them in a list that scrolls, and fits the screen with its buttons. The
// refused copies, once set aside, are not named at the next start and stay on
// the disk.
TEST_F(DesktopTest, TwoHundredRecoveryCopiesAreOfferedInBoxesThatFitTheScreen)
{
    constexpr int kCopies = 200;
    QList<RecoveryDocument> documents;
    for (int copy = 0; copy < kCopies; ++copy)
        documents.append({QStringLiteral("Label layout for the north warehouse dock %1").arg(copy),
                          QStringLiteral("text %1").arg(copy),
                          {}});
    QString folder;
    {
        // The run that kept the copies has ended before the program starts.
        const QString configuration = desktop->HomePath(QStringLiteral("config/Norvale/Quorvel"));
        ASSERT_TRUE(QDir().mkpath(configuration));
        SessionRecovery::RunCopies run(configuration);
        const QString failure = run.Keep(documents);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        folder = run.Folder();
    }
    for (int copy = 0; copy < kCopies; ++copy) {
        QFile latin1(folder +
                     QStringLiteral("/%1Price list for the south shop %2.txt").arg(QString(32, u'b')).arg(copy));
        ASSERT_TRUE(latin1.open(QIODevice::WriteOnly) && latin1.write("caf\xe9") == 4);
    }
    const auto copiesLeft = [&] { return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files).size(); };
    const QString eitherBox = QStringLiteral("^Recovery Copies( Not Opened)?$");
    const QString refusalBox = WholeTitle(QStringLiteral("Recovery Copies Not Opened"));
    const QString offerBox = WholeTitle(QStringLiteral("Recovery Copies"));
    const auto expectOnScreen = [&](const QString& box) {
        const QRect frame = desktop->Frame(box);
        EXPECT_TRUE(desktop->Screen().contains(frame))
            << "the box " << Text(frame) << " fits the screen " << Text(desktop->Screen());
    };

    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    QString box;
    ASSERT_TRUE(desktop->WaitForWindow(eitherBox, box)) << desktop->Failure();
    expectOnScreen(box);
    ASSERT_TRUE(desktop->Shows(refusalBox)) << "the refused copies are named first";
    ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("alt+y")})) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(offerBox, box)) << desktop->Failure();
    expectOnScreen(box);
    ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("Escape")})) << desktop->Failure();
    CloseAndExpectCleanEnd();
    EXPECT_EQ(copiesLeft(), 2 * kCopies) << "Cancel keeps the copies, and the refused ones stay";

    ASSERT_TRUE(desktop->Start()) << desktop->Failure();
    ASSERT_TRUE(desktop->WaitForWindow(eitherBox, box)) << desktop->Failure();
    EXPECT_TRUE(desktop->Shows(offerBox) && !desktop->Shows(refusalBox))
        << "the refused copies set aside are not named again";
    ASSERT_TRUE(desktop->Answer(box, {QStringLiteral("alt+n")})) << desktop->Failure();
    EXPECT_TRUE(desktop->WaitUntil([&] { return copiesLeft() == kCopies; }, "No discards the copies that open"))
        << desktop->Failure();
    CloseAndExpectCleanEnd();
    EXPECT_EQ(copiesLeft(), kCopies) << "the refused copies stay on the disk";
}
