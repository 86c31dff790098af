#include "FontDots.h"
#include "MessageLog.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FrmCompare.h"
#include "fonteditor/FrmImport.h"
#include "fonteditor/FrmImportOptions.h"
#include "fonteditor/FrmTestFont.h"
#include "fonteditor/HvfFile.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedFileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace {

using fonttest::Dots;
using fonttest::SetDots;

// The shipped monospaced face, loaded from its file so that no installed font matters.
std::optional<QFont> MonoFace(double points)
{
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    if (id < 0)
        return std::nullopt;
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The character's outline filled without smoothing on a paper of the same
// resolution, baseline at the ascent: how the dots should look.
Dots ReferenceDots(const QFont& face, QChar character)
{
    QFont font = face;
    font.setStyleStrategy(QFont::NoAntialias);
    QImage paper(128, 256, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainterPath outline;
    {
        QPainter painter(&paper);
        outline.addText(0, QFontMetrics(font, &paper).ascent(), font, QString(character));
        painter.fillPath(outline, Qt::black);
    }
    Dots dots;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            if (qGray(paper.pixel(x, y)) < 128)
                dots.emplace(x, y);
    return dots;
}

int TopRow(const Dots& dots)
{
    int top = FontDocument::Rows;
    for (const auto& dot : dots)
        top = std::min(top, dot.second);
    return top;
}

int BottomRow(const Dots& dots)
{
    int bottom = -1;
    for (const auto& dot : dots)
        bottom = std::max(bottom, dot.second);
    return bottom;
}

double Overlap(const Dots& a, const Dots& b)
{
    size_t common = 0;
    for (const auto& dot : a)
        common += b.count(dot);
    const size_t all = a.size() + b.size() - common;
    return all == 0 ? 1.0 : double(common) / double(all);
}

// "A" 10 dots wide with ink from row 3, "B" 12 wide from row 0.
void DrawTwoLetters(FontDocument& font)
{
    font.SetName(QStringLiteral("Ticket"));
    for (const int c : {65, 66}) {
        font.SetDefined(c, true);
        font.Width(c) = int16_t(c == 65 ? 10 : 12);
        font.Height(c) = 20;
    }
    for (int y = 3; y < 20; ++y)
        font.Dot(y % 10, y, 65) = FontDocument::Ink;
    font.Dot(11, 0, 66) = FontDocument::Ink;
}

QByteArray PrinterFontFile(FontDocument& font)
{
    return HvfFile::Encode(font, {}, [](int) { return false; }).Bytes;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The printer test window talking to a pseudo-terminal as its serial port.
struct TestWindowOnTerminal {
    TestWindowOnTerminal() : window(font)
    {
        DrawTwoLetters(font);
        if (terminal.SlavePath().isEmpty() || !terminal.MakeRaw())
            return;
        window.OptSer->click();
        window.cmbPorts->setEditText(terminal.SlavePath());
        window.CmbHands->setCurrentText(QStringLiteral("None"));
        ready = true;
    }
    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }

    FontDocument font;
    porttest::PseudoTerminal terminal;
    FrmTestFont window;
    bool ready = false;
};

} // namespace

TEST(FrmTestFontTest, UploadParagraphAndEraseSendTheirBytesToThePort)
{
    TestWindowOnTerminal test;
    if (!test.ready)
        GTEST_SKIP() << "no pseudo-terminal can be opened here";
    const QString wait = QStringLiteral("Please wait for the presenter motor to spin.");
    {
        fonttest::MessageLog messages;
        test.Button("BtnUL")->click();
        const QByteArray expected = QByteArray("\x1b&\0", 3) + PrinterFontFile(test.font);
        EXPECT_EQ(test.terminal.Read(expected.size()), expected);
        EXPECT_EQ(messages.texts, QStringList{wait});
    }
    {
        fonttest::MessageLog messages;
        test.window.txtFreeFont->setText(QStringLiteral("2"));
        test.Button("BtnParTest")->click();
        const QByteArray expected = PrinterFontTest::ParagraphTest(PrinterFontTest::Model::Mrx68XX, 2, false);
        const QByteArray sent = test.terminal.Read(expected.size());
        EXPECT_EQ(sent, expected);
        EXPECT_TRUE(sent.startsWith("\x1b!\x02"));
        EXPECT_EQ(sent.count("\x1b!\x82"), 1);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
    {
        fonttest::MessageLog messages(platform::vbCancel);
        test.Button("BtnEraseAll")->click();
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("Warning! Erasing all the fonts")));
        EXPECT_TRUE(test.terminal.ReadAvailable().isEmpty());
    }
    const std::pair<const char*, QByteArray> erasers[] = {{"BtnEraseAll", "\x1b&C"}, {"BtnErase4", "\x1b&D"}};
    for (const auto& [button, command] : erasers) {
        fonttest::MessageLog messages(platform::vbOK);
        test.Button(button)->click();
        EXPECT_EQ(test.terminal.Read(3), command) << button;
        EXPECT_EQ(messages.texts.last(), wait) << button;
    }
}

TEST(FrmTestFontTest, FindPositionAsksTheSerialPrinterAndRefusesWhatCannotAnswer)
{
    TestWindowOnTerminal test;
    if (!test.ready)
        GTEST_SKIP() << "no pseudo-terminal can be opened here";
    QTimer printer;
    QObject::connect(&printer, &QTimer::timeout, [&test] {
        if (test.terminal.ReadAvailable().endsWith("\x1b\x05\x04")) {
            test.terminal.Read(0);
            test.terminal.Write("0: Ticket\r\n1: \r\n");
        }
    });
    printer.start(5);
    fonttest::MessageLog messages;
    test.window.BtnFindFree->click();
    EXPECT_EQ(test.window.txtFreeFont->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(test.window.BtnFindFree->isHidden());

    test.window.OptPara->click();
    test.window.BtnFindFree->click();
    test.window.OptSer->click();
    test.window.cmbPorts->setEditText(QStringLiteral("/nonexistent/ttyS9"));
    test.Button("BtnUL")->click();
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("The MRX 6800 is not capaible of returning data on the parallel port. Please "
                                          "enter a number of select serial commucation."),
                           QStringLiteral("The communcation port failed to open. Please check the settings and try "
                                          "again.")}));
}

TEST(FrmTestFontTest, TheModelChoosesThePortKindsAndTheQualityBox)
{
    FontDocument font;
    FrmTestFont window(font);
    EXPECT_TRUE(window.Opt68->isChecked());
    EXPECT_TRUE(window.OptPara->isChecked());
    EXPECT_FALSE(window.ChkSlow->isEnabled());
    EXPECT_FALSE(window.cmbBaud->isEnabled());
    EXPECT_EQ(window.cmbBaud->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(window.CmbHands->currentText(), QStringLiteral("XON/XOFF"));
    window.Opt3430->click();
    EXPECT_FALSE(window.OptPara->isEnabled());
    EXPECT_TRUE(window.OptSer->isChecked());
    EXPECT_TRUE(window.ChkSlow->isEnabled());
    EXPECT_TRUE(window.cmbBaud->isEnabled());
    window.OptSer->click();
    window.opt3410->click();
    EXPECT_TRUE(window.OptPara->isChecked());
    EXPECT_FALSE(window.OptSer->isEnabled());
    EXPECT_FALSE(window.cmbBaud->isEnabled());
    window.Opt68->click();
    EXPECT_TRUE(window.OptSer->isEnabled());
    EXPECT_FALSE(window.ChkSlow->isEnabled());
}

TEST(FrmImportOptionsTest, ThePreviewFollowsTheChosenCharacterAndOptions)
{
    QTemporaryDir dir;
    FontDocument font;
    DrawTwoLetters(font);
    const QString path = WriteFile(dir, QStringLiteral("two.hvf"), PrinterFontFile(font));
    FrmImportOptions window(path, PrinterFontFile(font));
    window.show();
    EXPECT_EQ(window.lblName->text(), QStringLiteral("Ticket").leftJustified(27));
    EXPECT_EQ(window.lblWide->text(), QStringLiteral("2"));
    EXPECT_EQ(window.lblPitch->text(), QStringLiteral("12"));
    EXPECT_FALSE(window.lblEmpty->isHidden());
    window.lstChars->setCurrentRow(65);
    EXPECT_EQ(window.lblCWide->text(), QStringLiteral("10"));
    EXPECT_EQ(window.lblYS->text(), QStringLiteral("3"));
    EXPECT_TRUE(window.lblEmpty->isHidden());
    QStringList lines = window.TxtCharView->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("................X <-Leading 1"));
    EXPECT_EQ(lines.value(3), QStringLiteral("   ") + QChar(0x2588) + QStringLiteral("      ......X <-801 - 803"));
    window.Check2->click();
    lines = window.TxtCharView->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("................X <-Leading 2"));
    window.Check3->click();
    EXPECT_TRUE(window.lblEmpty->isHidden());
    window.lstChars->setCurrentRow(66);
    EXPECT_FALSE(window.lblEmpty->isHidden());
    window.reject();
    EXPECT_FALSE(window.Success);
}

TEST(FrmCompareTest, TwoFilesAreShownSideBySideAndAMissingOneIsNeverCreated)
{
    QTemporaryDir dir;
    FontDocument font;
    DrawTwoLetters(font);
    const QString first = WriteFile(dir, QStringLiteral("one.hvf"), PrinterFontFile(font));
    font.Dot(0, 0, 65) = FontDocument::Ink;
    const QString second = WriteFile(dir, QStringLiteral("two.hvf"), PrinterFontFile(font));
    const QString missing = dir.filePath(QStringLiteral("none.hvf"));

    qvtest::ScriptedFileDialogs dialogs;
    fonttest::MessageLog messages;
    FrmCompare window;
    window.show();
    dialogs.Choose(first);
    dialogs.Choose(second);
    window.findChild<QPushButton*>(QStringLiteral("BtnSelect1"))->click();
    window.findChild<QPushButton*>(QStringLiteral("BtnSelect2"))->click();
    window.lstChars->setCurrentRow(65);
    const auto label = [&window](const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(label("lblLineTotal1"), QStringLiteral("37"));
    EXPECT_EQ(label("lblLineTotal2"), QStringLiteral("40"));
    EXPECT_EQ(label("lblYStart1"), QStringLiteral("3"));
    EXPECT_EQ(label("lblYStart2"), QStringLiteral("0"));
    EXPECT_EQ(label("lblTotals1"), QStringLiteral("20"));
    EXPECT_EQ(label("lblLoc1"), QStringLiteral("801"));
    EXPECT_EQ(label("lblXSize1"), QStringLiteral("2"));
    const QString picture1 = window.findChild<QPlainTextEdit*>(QStringLiteral("picture1"))->toPlainText();
    const QString picture2 = window.findChild<QPlainTextEdit*>(QStringLiteral("picture2"))->toPlainText();
    EXPECT_TRUE(picture1.startsWith(QStringLiteral("................X <-Leading 1")));
    EXPECT_TRUE(picture2.startsWith(QChar(0x2588)));
    EXPECT_TRUE(messages.texts.isEmpty());

    dialogs.Choose(missing);
    window.findChild<QPushButton*>(QStringLiteral("BtnSelect1"))->click();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The File was Not Found.")});
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(FrmImportTest, ImportedCharactersMatchTheTypefaceDrawnIndependently)
{
    const std::optional<QFont> face = MonoFace(24);
    if (!face)
        GTEST_SKIP() << "the DejaVu Sans Mono file of fonts-dejavu-core is missing";
    FontDocument font;
    std::array<int, 3> markers{6, 13, 29};
    FrmImport window(font, markers);
    window.SetSourceFont(*face);
    EXPECT_EQ(window.TxtFontName->text(), face->family() + QStringLiteral(" 24pt"));
    window.txtRange->setText(QStringLiteral("*"));
    window.show();
    window.btnbegin[0]->click();
    EXPECT_TRUE(font.FontChanged);
    EXPECT_EQ(font.TrimmedName(), face->family() + QStringLiteral(" 24pt"));
    EXPECT_EQ(window.txtStatus->text(), QStringLiteral("Ready."));
    for (const char letter : {'A', 'E', 'M', 'Q', 'm'}) {
        const Dots reference = ReferenceDots(*face, QLatin1Char(letter));
        EXPECT_GT(Overlap(SetDots(font, letter), reference), 0.95) << letter;
    }
    const Dots referenceE = ReferenceDots(*face, QLatin1Char('E'));
    const Dots referenceM = ReferenceDots(*face, QLatin1Char('m'));
    EXPECT_EQ(markers, (std::array<int, 3>{TopRow(referenceE) - 1, TopRow(referenceM) - 1, BottomRow(referenceM)}));
    const QImage paper(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(*face, &paper);
    EXPECT_EQ(font.Width('A'), metrics.horizontalAdvance(QLatin1Char('A')));
    EXPECT_EQ(font.Height('A'), metrics.height());
    EXPECT_TRUE(font.IsDefined(9));
    EXPECT_TRUE(font.IsDefined(255));
}

TEST(FrmImportTest, AVerticalMultiplierDrawsTheCharactersTwiceAsHigh)
{
    const std::optional<QFont> face = MonoFace(12);
    if (!face)
        GTEST_SKIP() << "the DejaVu Sans Mono file of fonts-dejavu-core is missing";
    FontDocument single;
    FontDocument tall;
    std::array<int, 3> markers{};
    for (FontDocument* font : {&single, &tall}) {
        FrmImport window(*font, markers);
        window.SetSourceFont(*face);
        window.txtRange->setText(QStringLiteral("72"));
        window.txtVMult->setText(font == &tall ? QStringLiteral("2.00") : QStringLiteral("1.00"));
        window.btnbegin[0]->click();
    }
    const Dots low = SetDots(single, 'H');
    const Dots high = SetDots(tall, 'H');
    ASSERT_FALSE(low.empty());
    EXPECT_NEAR(BottomRow(high) - TopRow(high), 2 * (BottomRow(low) - TopRow(low)), 2);
    EXPECT_NEAR(tall.Height('H'), 2 * single.Height('H'), 1);
    EXPECT_NEAR(tall.Width('H'), single.Width('H'), 1);
}

TEST(FrmImportTest, BeginWithoutATypefaceOrWithABadMultiplierChangesNothing)
{
    FontDocument font;
    std::array<int, 3> markers{6, 13, 29};
    FrmImport window(font, markers);
    fonttest::MessageLog messages;
    window.btnbegin[0]->click();
    window.SetSourceFont(QFont(QStringLiteral("Anything"), 10));
    window.txtHMult->setText(QStringLiteral("0"));
    window.btnbegin[0]->click();
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("The font name is invalid. Please check your font selection and try again."),
                           QStringLiteral("The multipliers must be numbers above 0.")}));
    EXPECT_FALSE(font.IsDefined(65));
    EXPECT_FALSE(font.FontChanged);
}
