#include "EmuFlashFixture.h"

#include "core/ErrorReporter.h"
#include "emulator/EmuBits.h"
#include "emulator/EmuParameterTable.h"
#include "support/FileRefusals.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray Int32(int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray Counted(const QByteArray& bytes) { return Int32(int32_t(bytes.size())) + bytes; }

QByteArray Compress9(const QByteArray& body)
{
    uLongf length = compressBound(uLong(body.size()));
    QByteArray packed(qsizetype(length), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                        reinterpret_cast<const Bytef*>(body.constData()), uLong(body.size()), 9),
              Z_OK);
    packed.truncate(qsizetype(length));
    return packed;
}

uint32_t Crc(const QByteArray& bytes)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// A small flash: two fonts of which the second has no glyphs, and logotype slot 2.
EmuFlash SmallFlash()
{
    EmuFlash flash;
    flash.FirmwareTag = "tagFILETYPE:APP;";
    flash.FirmwareDate = " Jan 2 2026 10:11:12";
    flash.FontCount = 2;
    for (EmuFont& font : flash.Fonts)
        font.Header = QByteArray(800, '\0');
    flash.Fonts[0].Header[2] = 1;
    flash.Fonts[0].Header[4] = 8;
    flash.Fonts[0].Header[32 + 3 * 'A' + 2] = 2;
    flash.Fonts[0].Data = QByteArray("\x81\x42\x00", 3);
    flash.Fonts[0].ComputeGlyphOffsets();
    flash.Fonts[1].Data = QByteArray(1, '\0');
    flash.Logos[2].Header = QByteArray("\x02\x01\x02Logo\0\0\0\0\0\0\0\0\0", 16);
    flash.Logos[2].Data = QByteArray("\xF0\x0F", 2);
    return flash;
}

QByteArray GlyphOffsetTable(const EmuFlash& flash)
{
    QByteArray table;
    for (const EmuFont& font : flash.Fonts)
        for (int32_t offset : font.GlyphOffsets)
            table += Int32(offset);
    return table;
}

// The body of SmallFlash, field by field.
QByteArray SmallFlashBody(const EmuStateFile::ParameterBlock& parameters)
{
    const EmuFlash flash = SmallFlash();
    QByteArray usage(16, char(0xFF));
    usage[2] = 2;
    return Counted("tagFILETYPE:APP;") + Counted(" Jan 2 2026 10:11:12") + Int32(0) +
           QByteArray(reinterpret_cast<const char*>(parameters.data()), 256) + QByteArray(1, 2) +
           GlyphOffsetTable(flash) + flash.Fonts[0].Header + Counted(flash.Fonts[0].Data) + flash.Fonts[1].Header +
           Counted(QByteArray(1, '\0')) + usage + flash.Logos[2].Header + Counted(flash.Logos[2].Data) + Int32(0);
}

TEST(EmuStateFile, TheImageIsTheSignatureLengthsCrcAndTheLevel9Stream)
{
    const EmuStateFile::ParameterBlock parameters = TableDefaults();
    const QByteArray body = EmuStateFile::PackBody(SmallFlash(), parameters);
    EXPECT_EQ(body, SmallFlashBody(parameters));
    const QByteArray packed = Compress9(body);
    const QByteArray image = StateImage(body);
    EXPECT_EQ(image, QByteArray("\0TES", 4) + Int32(int32_t(packed.size())) + Int32(int32_t(body.size())) +
                         Int32(int32_t(Crc(packed))) + packed);
}

TEST(EmuStateFile, TheBuiltInDefaultMayHoldMoreButNotLess)
{
    const QByteArray image = StateImage(SmallFlashBody(TableDefaults()));
    QByteArray body;
    using EmuStateFile::ImageResult;
    EXPECT_EQ(EmuStateFile::Unpack(image + QByteArray(1, '\0'), {.Strict = false}, body), ImageResult::Ok);
    EXPECT_EQ(body, SmallFlashBody(TableDefaults()));
    EXPECT_EQ(EmuStateFile::Unpack(image.left(image.size() - 1), {.Strict = false}, body), ImageResult::TooShort);
    EXPECT_EQ(EmuStateFile::Unpack(image + QByteArray(1, '\0'), {}, body), ImageResult::LengthMismatch);
}

TEST(EmuStateFile, ARawLengthThePackedBytesCannotHoldIsRefused)
{
    const QByteArray body("abc");
    const QByteArray packed = StateImage(body).mid(EmuStateFile::HeaderSize);
    const auto image = [&](int32_t rawLength) {
        return QByteArray("\0TES", 4) + Int32(int32_t(packed.size())) + Int32(rawLength) + Int32(int32_t(Crc(packed))) +
               packed;
    };
    QByteArray read;
    using EmuStateFile::ImageResult;
    // A header may claim more than the body holds, up to what deflate can make of the packed bytes.
    EXPECT_EQ(EmuStateFile::Unpack(image(int32_t(1032 * packed.size())), {}, read), ImageResult::Ok);
    EXPECT_EQ(read, body);
    EXPECT_EQ(EmuStateFile::Unpack(image(int32_t(1032 * packed.size() + 1)), {}, read),
              ImageResult::DecompressionError);
    EXPECT_EQ(EmuStateFile::Unpack(image(int32_t(EmuStateFile::MaxRawLength)), {}, read),
              ImageResult::DecompressionError);
}

using StateFile = EmuFlashFixture;

TEST_F(StateFile, SaveAndLoadRoundTrip)
{
    const EmuStateFile::ParameterBlock parameters = TableDefaults();
    {
        const ScopedStateFile file(StateImage(SmallFlash(), parameters));
        Recreate();
    }
    EXPECT_EQ(emulator->Flash().FontCount, 2);
    EXPECT_EQ(emulator->Flash().FirmwareTag, "tagFILETYPE:APP;");
    EXPECT_FALSE(emulator->Flash().HasFirmwareImage);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Feed("\x1B&\x04");
    QLocale::setDefault(QLocale::c());
    const QByteArray saved = ReadFile(clsEmulator::StateFilePath());
    EmuStateFile::ParameterBlock live = parameters;
    live[130] = 38;
    EXPECT_EQ(saved, StateImage(SmallFlashBody(live)));
    EXPECT_EQ(notices,
              QStringList({"The emulated printer's flash memory was stored to disk (" +
                           QLocale(QLocale::English, QLocale::UnitedStates).toString(saved.size()) + " bytes)."}));
    // The default state holds a firmware image, which survives the round trip too.
    ASSERT_TRUE(emulator->LoadDefaultState(true));
    Feed("\x1B&\x04");
    const EmuFlash held = emulator->Flash();
    Recreate();
    EXPECT_EQ(EmuStateFile::PackBody(emulator->Flash(), {}), EmuStateFile::PackBody(held, {}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StateFile, AFontBeyondTheCountIsNotSaved)
{
    EmuFlash flash = SmallFlash();
    flash.FontCount = 1;
    const ScopedStateFile file(StateImage(flash, TableDefaults()));
    Recreate();
    EXPECT_EQ(emulator->Flash().FontCount, 1);
    EXPECT_TRUE(emulator->Flash().Fonts[1].Header.isEmpty());
}

// Told as every failed write of the program's files is, through the error
// handler, which a command-line run counts against its status.
TEST_F(StateFile, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    QStringList records;
    ErrorReporter::SetPrompt([&records](const QString& record) {
        records.append(record);
        return int32_t(ErrorReporter::ChoiceResume);
    });
    const int32_t reportsBefore = ErrorReporter::ReportCount();
    // A folder in the file's place cannot be replaced by a file.
    QDir().mkpath(clsEmulator::StateFilePath());
    Feed("\x1B&\x04");
    ErrorReporter::SetPrompt({});
    QDir(clsEmulator::StateFilePath()).removeRecursively();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(ErrorReporter::ReportCount(), reportsBefore + 1);
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].contains("Error Description: There was an error writing the emulated printer state to " +
                                    clsEmulator::StateFilePath()))
        << records[0].toStdString();
    EXPECT_TRUE(records[0].contains("The state was not saved.")) << records[0].toStdString();
}

struct DamageCase {
    const char* name;
    std::function<QByteArray(QByteArray image)> damage;
    QString reason; // empty: the "not valid" message
};

QByteArray Flip(QByteArray image, qsizetype at)
{
    image[at] = char(image[at] ^ 0x01);
    return image;
}

// An image of a body, with a correct header.
QByteArray ImageOf(const QByteArray& body) { return StateImage(body); }

QByteArray BodyOf(const QByteArray& image)
{
    QByteArray body;
    EXPECT_EQ(EmuStateFile::Unpack(image, {}, body), EmuStateFile::ImageResult::Ok);
    return body;
}

const QString kDefaultInstead = "\r\n\r\nThe emulated printer starts from its built-in default state instead.";

TEST_F(StateFile, DamagedFilesAreRefusedForTheDefaultState)
{
    const QByteArray good = StateImage(SmallFlash(), TableDefaults());
    const qsizetype fontCountAt = 4 + 16 + 4 + 20 + 4 + 256;
    const qsizetype usageAt = fontCountAt + 1 + 8192 + 2 * (800 + 4) + 3 + 1;
    const QList<DamageCase> cases = {
        {"15 bytes", [](QByteArray image) { return image.left(15); }, {}},
        {"bad header", [](QByteArray image) { return Flip(image, 1); }, "(bad header)."},
        {"longer than its packed body", [](QByteArray image) { return image + "x"; }, "(file length mismatch)."},
        {"shorter than its packed body", [](QByteArray image) { return image.left(image.size() - 1); },
         "(file length mismatch)."},
        {"flipped byte", [](QByteArray image) { return Flip(image, image.size() - 3); }, "(CRC mismatch)."},
        {"damaged stream with its CRC",
         [](QByteArray image) {
             QByteArray packed = image.mid(16, 4);
             QByteArray damaged = image.left(16) + packed;
             damaged.replace(4, 4, Int32(int32_t(packed.size())));
             damaged.replace(12, 4, Int32(int32_t(Crc(packed))));
             return damaged;
         },
         "(decompression error)."},
        {"nine fonts",
         [=](QByteArray image) {
             QByteArray body = BodyOf(image);
             body[fontCountAt] = 9;
             return ImageOf(body);
         },
         "(damaged contents)."},
        {"logotype slot 16",
         [=](QByteArray image) {
             QByteArray body = BodyOf(image);
             body[usageAt + 2] = 16;
             body[usageAt + 16] = 16;
             return ImageOf(body);
         },
         "(damaged contents)."},
        {"tag length past the end",
         [](QByteArray image) {
             QByteArray body = BodyOf(image);
             body.replace(0, 4, Int32(1 << 30));
             return ImageOf(body);
         },
         "(damaged contents)."},
        {"cut after the fonts", [=](QByteArray image) { return ImageOf(BodyOf(image).left(usageAt + 8)); },
         "(damaged contents)."},
    };
    const QString path = clsEmulator::StateFilePath();
    for (const DamageCase& c : cases) {
        messages.clear();
        const ScopedStateFile file(c.damage(good));
        emulator->HardReset();
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_EQ(messages[0].text,
                  (c.reason.isEmpty()
                       ? "The emulated printer state " + path + " is not valid and will not be used."
                       : "The emulated printer state " + path +
                             " does not appear to be a printer state file, it will not be used " + c.reason) +
                      " The file is kept as " + path + ".damaged." + kDefaultInstead)
            << c.name;
        EXPECT_EQ(messages[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(emulator->Flash().FontCount, 3) << c.name;
    }
}

// The refused file is kept beside before a save of the state can replace it,
// and a second one refused later takes the next free name.
TEST_F(StateFile, ARefusedFileIsKeptBesideWhereNoSaveReplacesIt)
{
    const QString path = clsEmulator::StateFilePath();
    const QByteArray good = StateImage(SmallFlash(), TableDefaults());
    const QByteArray damaged[] = {Flip(good, good.size() - 3), Flip(good, 1)};
    const QString kept[] = {path + ".damaged", path + ".damaged.2"};
    for (int n = 0; n < 2; ++n) {
        WriteFile(path, damaged[n]);
        messages.clear();
        Recreate();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(" The file is kept as " + kept[n] + "."))
            << messages[0].text.toStdString();
        Feed("\x1B&\x04");
        EXPECT_NE(ReadFile(path), QByteArray()) << "the state was saved";
    }
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(ReadFile(kept[n]), damaged[n]) << n;
        EXPECT_EQ(QFile::permissions(kept[n]) & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(kept[n]);
    }
}

TEST_F(StateFile, AnUnreadableFileIsRefusedForTheDefaultStateLikeADamagedOne)
{
    const ScopedStateFile file(StateImage(SmallFlash(), TableDefaults()));
    const qvtest::ClosedPath closed(clsEmulator::StateFilePath(), QFile::WriteOwner);
    if (!closed.Failure().isEmpty())
        GTEST_SKIP() << closed.Failure().toStdString();
    messages.clear();
    Recreate();
    emulator->RecieveByteData("Text\r\n");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The emulated printer state " + clsEmulator::StateFilePath() +
                                            " could not be read, it will not be used ("))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith(kDefaultInstead)) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(emulator->Flash().FontCount, 3);
}

TEST_F(StateFile, AnEmulatorStartedOnADamagedFilePrintsTextWithTheDefaultFonts)
{
    const ScopedStateFile file(Flip(StateImage(SmallFlash(), TableDefaults()), 1));
    messages.clear();
    Recreate();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.endsWith(kDefaultInstead)) << messages[0].text.toStdString();
    EXPECT_EQ(emulator->Flash().FontCount, 3);
    emulator->RecieveByteData("Text\r\n\x0C");
    EXPECT_TRUE(recorder->Texts().filter("no fonts loaded").isEmpty()) << recorder->Texts().join('|').toStdString();
    ASSERT_FALSE(recorder->printouts.isEmpty());
    const QByteArray& image = recorder->printouts.last().image;
    EXPECT_NE(image.count('\0'), image.size()) << "the text left no dots";
}

TEST_F(StateFile, ExpansionDataAndTrailingBytesLoadButAreReported)
{
    const QByteArray body = SmallFlashBody(TableDefaults());
    {
        const ScopedStateFile file(ImageOf(body.left(body.size() - 4) + Int32(5) + "12345"));
        emulator->HardReset();
    }
    EXPECT_EQ(emulator->Flash().FontCount, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "This emulated printer state has features that are not available in this version of "
                                "Quorvel. Those features will not be available (XML expansion data, 5 bytes).");
    EXPECT_EQ(messages[0].icon, platform::MsgIcon::Exclamation);
    messages.clear();
    ASSERT_TRUE(emulator->LoadDefaultState(true));
    {
        const ScopedStateFile file(ImageOf(body + "abcd"));
        emulator->HardReset();
    }
    EXPECT_EQ(emulator->Flash().FontCount, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "There was a byte size mismatch reading the printer state, but the read operation was "
                                "successful. This file may be from a newer version of Quorvel.");
    EXPECT_EQ(messages[0].icon, platform::MsgIcon::None);
}

TEST_F(StateFile, TagAndDateOfEitherFormLoad)
{
    EmuFlash flash = SmallFlash();
    flash.FirmwareTag = QString("tagFILETYPE:APP;tagARTICLE:2957;") + QChar(0) + "junk";
    flash.FirmwareDate = QString(" Jan 2 2026 10:11:12") + QChar(0);
    const ScopedStateFile file(StateImage(flash, TableDefaults()));
    emulator->HardReset();
    EXPECT_EQ(emulator->Flash().FirmwareTag, "tagFILETYPE:APP;tagARTICLE:2957;");
    EXPECT_EQ(emulator->Flash().FirmwareDate, " Jan 2 2026 10:11:12");
    EXPECT_EQ(notices, QStringList({"The emulated printer's flash memory was read from disk."}));
}

// A body read only in part (expansion data behind it) is written once as the
// state it holds; writing what that reads back gives the same bytes.
TEST(EmuStateFile, APartlyReadBodyIsStableFromItsFirstWrite)
{
    EmuFlash flash = SmallFlash();
    flash.FirmwareDate = QString(" Jan 2 2026") + QChar(0) + QChar(0);
    flash.FirmwareTag = QString("tag") + QChar(0) + "rest";
    QByteArray body = EmuStateFile::PackBody(flash, TableDefaults());
    body.chop(4);
    body += Int32(9) + QByteArray(9, 'x');
    EmuStateFile::State read;
    ASSERT_EQ(EmuStateFile::ParseBody(body, read).Result, EmuStateFile::BodyResult::Expansion);
    const QByteArray first = EmuStateFile::PackBody(read.Flash, read.Parameters);
    EmuStateFile::State again;
    ASSERT_EQ(EmuStateFile::ParseBody(first, again).Result, EmuStateFile::BodyResult::Complete);
    EXPECT_EQ(EmuStateFile::PackBody(again.Flash, again.Parameters), first);
    EXPECT_EQ(again.Flash.FirmwareDate, " Jan 2 2026");
    EXPECT_EQ(again.Flash.FirmwareTag, "tag");
}

TEST_F(StateFile, TheGeneratedDefaultStateLoads)
{
    ASSERT_TRUE(emulator->LoadDefaultState(false));
    EXPECT_EQ(notices, QStringList({"The emulated printer's flash memory was read from disk."}));
    EXPECT_TRUE(messages.isEmpty());
    const EmuFlash& flash = emulator->Flash();
    ASSERT_EQ(flash.FontCount, 3);
    const QList<std::tuple<QString, int, int, int>> fonts = {
        {"ATM9", 2, 25, 14}, {"ATM9_Bold", 2, 25, 14}, {"MRXMono 7H", 2, 21, 12}};
    for (int slot = 0; slot < 3; ++slot) {
        const auto& [name, bytesPerRow, cellHeight, advance] = fonts[slot];
        const EmuFont& font = flash.Fonts[size_t(slot)];
        EXPECT_EQ(font.Name(), name);
        EXPECT_EQ(font.BytesPerRow(), bytesPerRow);
        EXPECT_EQ(font.CellHeight(), cellHeight);
        EXPECT_EQ(font.Advance('A'), advance);
        EXPECT_EQ(font.Data.size(), font.GlyphDataSize() + 1);
        EXPECT_GT(font.RowCount('A'), 0);
    }
    EXPECT_EQ(flash.Logos[0].Name(), "Norvale Logo");
    EXPECT_EQ(flash.Logos[0].WidthBytes(), 38);
    EXPECT_EQ(flash.Logos[0].Height(), 212);
    EXPECT_EQ(flash.Logos[0].Data.size(), 38 * 212);
    for (int slot = 1; slot < 16; ++slot)
        EXPECT_TRUE(flash.Logos[size_t(slot)].IsFree());
    const QByteArray tag = "tagFILETYPE:APP;tagFWVERSION:2957-350;tagMODEL:MRX 47x0;tagTARGET:558342A,558202A,"
                           "558343D,558201D,558343F;tagVERSION:350;tagARTICLE:2957;";
    EXPECT_EQ(flash.FirmwareTag, tag);
    EXPECT_TRUE(QRegularExpression("^ [A-Z][a-z]{2} \\d{1,2} \\d{4} \\d{2}:\\d{2}:\\d{2}$")
                    .match(flash.FirmwareDate)
                    .hasMatch());
    ASSERT_TRUE(flash.HasFirmwareImage);
    EXPECT_EQ(flash.FirmwareImage.mid(256, tag.size() + 1), tag + QByteArray(1, '\0'));
    EXPECT_TRUE(flash.FirmwareImage.contains("Date:" + flash.FirmwareDate.toLatin1() + QByteArray(1, '\0')));
    EXPECT_TRUE(EmuBits::ISFWChecksumOK(flash.FirmwareImage, int32_t(flash.FirmwareImage.size())));
    EXPECT_EQ(emulator->Parameter(48), 80);
    EXPECT_EQ(emulator->Parameter(130), 38);
    EXPECT_EQ(emulator->Parameter(13), EmuParameterTable::DefaultValue(13));
}

TEST_F(StateFile, FactoryResetDeletesTheFileAndLoadsTheDefault)
{
    Feed("\x1B&C");
    ASSERT_TRUE(QFile::exists(clsEmulator::StateFilePath()));
    Recreate();
    EXPECT_EQ(emulator->Flash().FontCount, 0);
    emulator->DefaultPrinter();
    EXPECT_FALSE(QFile::exists(clsEmulator::StateFilePath()));
    EXPECT_EQ(emulator->Flash().FontCount, 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StateFile, AFactoryResetThatCannotDeleteTheFileSaysSo)
{
    Feed("\x1B&C");
    // A folder with content in the file's place cannot be deleted as a file.
    QFile::remove(clsEmulator::StateFilePath());
    WriteFile(clsEmulator::StateFilePath() + "/inside", "x");
    emulator->DefaultPrinter();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The emulated printer state " + clsEmulator::StateFilePath() +
                                            " could not be deleted ("));
    EXPECT_TRUE(messages[0].text.endsWith("The factory defaults were not restored."));
    EXPECT_EQ(emulator->Flash().FontCount, 0);
    QDir(clsEmulator::StateFilePath()).removeRecursively();
}

} // namespace
