// The shipped profile of the emulated printer: every command of its list, as
// the interpreter turns it into bytes, does on the emulator what its name says.

#include "EmuFlashFixture.h"

#include "comm/PrinterDetection.h"
#include "printer/EmulatedPrinter.h"
#include "printer/PrinterDescriptionFile.h"
#include "printer/clsPrinter.h"
#include "printer/colCommands.h"
#include "script/clsScriptProcessor.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <vector>

namespace {

class EmulatedPrinterProfile : public EmuFlashFixture {
protected:
    void SetUp() override
    {
        EmuFlashFixture::SetUp();
        const QDir shipped(QStringLiteral(QV_SOURCE_DIR "/resources/Printers"));
        ASSERT_EQ(printer.LoadPrinter(shipped.filePath(EmulatedPrinter::FileName), clsPrinter::LoadFull),
                  PrinterDescriptionFile::DescriptionLoaded);
    }

    QByteArray Bytes(const QString& script)
    {
        int32_t status = 0;
        int32_t length = 0;
        int32_t loops = 1;
        const QByteArray bytes = interpreter.SimpleIn(script, &printer, status, length, loops, 0);
        EXPECT_EQ(status, 0) << script.toStdString();
        return bytes;
    }

    // Sends the text, then the command, on an emulator as it starts.
    void Send(const QByteArray& before, const QString& command)
    {
        Recreate();
        emulator->RecieveByteData(before + Bytes(command));
    }

    QByteArray Reply() { return emulator->ReadFromEmulator(emulator->DataLengthInQueue()); }

    bool Reported(const char* text) const { return recorder->Texts().contains(QString::fromLatin1(text)); }

    static bool HasInk(const EmuPrintout& page) { return page.image.count('\0') != page.image.size(); }

    clsPrinter printer;
    clsScriptProcessor interpreter;
};

TEST_F(EmulatedPrinterProfile, EveryCommandDoesWhatItsNameSays)
{
    const auto reported = [this](std::initializer_list<const char*> texts) {
        // The list's array lasts only as long as the call: the check keeps a copy.
        return [this, texts = std::vector<const char*>(texts)](const QString& command) {
            Send({}, command);
            for (const char* text : texts)
                EXPECT_TRUE(Reported(text)) << text << "\n" << recorder->Texts().join(u'\n').toStdString();
        };
    };
    const auto answers = [this](const QByteArray& reply) {
        return [this, reply](const QString& command) {
            Send({}, command);
            EXPECT_EQ(Reply(), reply);
        };
    };
    const auto printsOnePage = [this](const QString& command) {
        Send({}, command);
        ASSERT_EQ(recorder->printouts.size(), 1);
        EXPECT_TRUE(HasInk(recorder->printouts.first()));
    };
    const std::map<QString, std::function<void(const QString&)>> checks = {
        {"Initialize Printer",
         [&](const QString& command) {
             Send("\x1B"
                  "B\x01",
                  command);
             EXPECT_TRUE(Reported("Full printer reset."));
         }},
        {"Clear Text Buffer",
         [&](const QString& command) {
             Send("waiting text", command + QStringLiteral("<LF><RS>"));
             ASSERT_EQ(recorder->printouts.size(), 1);
             EXPECT_FALSE(HasInk(recorder->printouts.first())) << "the text was dropped";
         }},
        {"Status Enquiry", answers(QByteArray(1, '\x06'))},
        {"Extended Status Enquiry", answers(QByteArray("\x11\x02\x01\x00", 4))},
        {"Firmware Version Enquiry", answers(QByteArray("\x03\x32", 2))},
        {"Device ID Enquiry",
         [&](const QString& command) {
             Send({}, command);
             const DetectableDescription detection{printer.PrinterGUID(), printer.DetectMode(), printer.DetectReply()};
             EXPECT_TRUE(printer.CanDetect());
             EXPECT_TRUE(detection::AnswerMatches(detection, Reply())) << "detection knows the emulator's answer";
         }},
        {"Print Self Test Page", printsOnePage},
        {"Print Font Test Page", printsOnePage},
        {"Line Feed",
         [&](const QString& command) {
             Send("Line", command + QStringLiteral("<RS>"));
             ASSERT_EQ(recorder->printouts.size(), 1);
             EXPECT_TRUE(HasInk(recorder->printouts.first())) << "the line was printed";
             Send("Line", QStringLiteral("<RS>"));
             ASSERT_EQ(recorder->printouts.size(), 1);
             EXPECT_FALSE(HasInk(recorder->printouts.first())) << "without it the text waits";
         }},
        {"Cut Paper",
         [&](const QString& command) {
             Send("Printed\n", command);
             ASSERT_EQ(recorder->printouts.size(), 1);
             EXPECT_TRUE(HasInk(recorder->printouts.first()));
             EXPECT_FALSE(emulator->PageUnfinished());
         }},
        {"Partial Cut",
         [&](const QString& command) {
             Send({}, command);
             EXPECT_EQ(recorder->Texts().filter(QRegularExpression(QStringLiteral("^Partial cut\\."))).size(), 1);
             EXPECT_TRUE(recorder->printouts.isEmpty()) << "the page goes on";
         }},
        {"Feed Lines", reported({"Send 3 line feeds."})},
        {"Advance Paper", reported({"Advance paper 24 dot lines."})},
        {"Bold On", reported({"Turn bold on."})},
        {"Bold Off", reported({"Turn bold off."})},
        {"Italics On", reported({"Turn italics on."})},
        {"Italics Off", reported({"Turn italics off."})},
        {"Underline On", reported({"Set underline: 1."})},
        {"Underline Off", reported({"Set underline: 0."})},
        {"Reverse On", reported({"Turn reverse on."})},
        {"Reverse Off", reported({"Turn reverse off."})},
        {"Double Height", reported({"Set height multiplier: 1."})},
        {"Double Width", reported({"Set width multiplier: 1."})},
        {"Normal Size", reported({"Set height multiplier: 0.", "Set width multiplier: 0."})},
        {"Align Left", reported({"Set text alignment left."})},
        {"Align Center", reported({"Set text alignment center."})},
        {"Align Right", reported({"Set text alignment right."})},
    };
    int checked = 0;
    for (const auto& command : *printer.CommandCollection()) {
        // The interpreter's own commands send nothing of the printer's language.
        if (command->Category == QStringLiteral("Editor Commands"))
            continue;
        SCOPED_TRACE(command->DisplayName.toStdString());
        const auto check = checks.find(command->DisplayName);
        ASSERT_NE(check, checks.end()) << "every printer command has its check";
        check->second(command->Command);
        // Unknown commands and refused operands are warnings.
        for (const EmuItem& item : recorder->items)
            EXPECT_NE(item.kind, clsEmulator::KindWarning) << item.text.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, int(checks.size()));
    EXPECT_TRUE(messages.isEmpty());
}

// Tools > Print Self Test Page sends the profile's slip of the chosen width:
// each one comes out as a page of its own.
TEST_F(EmulatedPrinterProfile, EverySelfTestSlipPrintsAPage)
{
    const QStringList widths = printer.AllWidthOptionsInMM();
    ASSERT_FALSE(widths.isEmpty());
    for (const QString& width : widths) {
        SCOPED_TRACE(width.toStdString());
        const auto slip = printer.TestByIntendedWidth(width, clsPrinter::SelfTestSlip);
        ASSERT_NE(slip, nullptr);
        Recreate();
        emulator->RecieveByteData(slip->UncompressedData());
        ASSERT_EQ(recorder->printouts.size(), 1);
        EXPECT_TRUE(HasInk(recorder->printouts.first()));
        EXPECT_FALSE(emulator->PageUnfinished());
    }
}

} // namespace
