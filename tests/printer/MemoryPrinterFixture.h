#pragma once
// A connection to a memory image printer on the far end of a pseudo-terminal,
// and the pieces of the images the tests give it: directory tables, file
// headers, the parameter block and the file-system area.

#include "printer/KioskTestPrinter.h"
#include "printer/MemoryImagePrinter.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "support/ConnectionFixture.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>

namespace memorytest {

// A directory table entry: first word 0, checksum, start and end.
inline QByteArray TableEntry(uint32_t start, uint32_t end, uint32_t checksum)
{
    return MemoryImagePrinter::BigEndian(0, 4) + MemoryImagePrinter::BigEndian(checksum, 4) +
           MemoryImagePrinter::BigEndian(start, 4) + MemoryImagePrinter::BigEndian(end, 4);
}

inline QByteArray EmptyEntries(int count) { return QByteArray(count * 16, '\xff'); }

// A file of the tables' memory: its header with the name at the offset, then
// bytes of a pattern up to the length.
inline QByteArray TableFile(int headerSize, int nameOffset, const QByteArray& name, int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 13 + seed) & 0xFF);
    bytes.replace(0, headerSize, QByteArray(headerSize, '\0'));
    bytes.replace(nameOffset, name.size(), name);
    return bytes;
}

// The byte sum of the file and of the memory bytes after it that complete its last word.
inline uint32_t ByteSum(const QByteArray& file, const QByteArray& following)
{
    uint32_t sum = 0;
    const QByteArray counted = file + following.left((4 - file.size() % 4) % 4);
    for (char byte : counted)
        sum += uint8_t(byte);
    return sum;
}

// A file-system entry: type, attribute, name with its NUL, length bytes, data.
inline QByteArray FileSystemEntry(uint8_t type, uint8_t attribute, const QByteArray& name, const QByteArray& length,
                                  const QByteArray& data)
{
    return QByteArray(1, char(type)) + char(attribute) + name + '\0' + length + data;
}

// The memory bytes after each file of the tables.
inline const QByteArray kFollowing("\x11\x22\x33", 3);

// A font or logotype of the tables' memory, with the bytes after it; its table entry.
inline QByteArray PutTableFile(MemoryImagePrinter& printer, uint32_t start, const QByteArray& file,
                               bool rightSum = true)
{
    printer.Put(start, file + kFollowing);
    return TableEntry(start, start + uint32_t(file.size()) + 1, ByteSum(file, kFollowing) + (rightSum ? 0 : 1));
}

// A file system of three entries (hardware tags, parameters and an unnamed
// logotype) at an odd address, so that the last entry starts after a pad byte.
inline QByteArray StandardFileSystem()
{
    return QByteArray("FIS\x01", 4) + FileSystemEntry(2, 'A', "tags", "\x04", "ab;c") +
           FileSystemEntry(3, 0, "", "\x85\x10", QByteArray(21, 'p')) + FileSystemEntry(8, 0, "", "\x03", "xyz") +
           '\0' + '\x3f';
}

// The files of the standard image as the printer holds them.
struct StandardImage {
    QByteArray alpha;
    QByteArray beta;
    QByteArray logo;
    QByteArray firmware;
};

// Two fonts, two logotypes ("Bad" with a wrong checksum), the firmware with its
// version tag and a file system, on a printer whose version allows large blocks.
inline StandardImage PutStandardImage(MemoryImagePrinter& printer, const QByteArray& fileSystem = StandardFileSystem())
{
    StandardImage image;
    printer.answers[MemoryImagePrinter::Version] = QByteArray::fromHex("0200");
    image.firmware = TableFile(0, 0, {}, 0x20000, 7);
    image.firmware.replace(0x100, 40, QByteArray("xx tagFWVERSION=R3.30;tagMODEL=K80;").leftJustified(40, '\0'));
    printer.Put(0, image.firmware);
    image.alpha = TableFile(32, 5, QByteArray("Al\0pha", 6), 100, 1);
    image.beta = TableFile(32, 5, "Beta", 57, 2);
    const QByteArray alpha = PutTableFile(printer, 0x020000, image.alpha);
    const QByteArray beta = PutTableFile(printer, 0x021000, image.beta);
    printer.Put(0x03FF80, EmptyEntries(6) + beta + alpha);
    image.logo = TableFile(16, 3, "Logo", 40, 3);
    const QByteArray logo = PutTableFile(printer, 0x040000, image.logo);
    const QByteArray bad = PutTableFile(printer, 0x041000, TableFile(16, 3, "Bad", 20, 4), false);
    printer.Put(0x05FF00, EmptyEntries(14) + bad + logo);
    QByteArray area(0x400, '\0');
    area.replace(0x105, fileSystem.size(), fileSystem);
    printer.Put(0xE00000, area);
    return image;
}

} // namespace memorytest

class MemoryPrinterFixture : public ConnectionFixture {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<kiosktest::TappedSerialIO>(terminal);
        io->afterWrite = [this](const QByteArray& received) {
            const QByteArray answer = printer.Feed(received.mid(m_fed));
            m_fed = received.size();
            if (!answer.isEmpty())
                terminal.Write(answer);
            if (afterCommand)
                afterCommand();
        };
        return io;
    }
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        if (terminal.SlavePath().isEmpty() || !terminal.MakeRaw())
            GTEST_SKIP() << "no pseudo-terminal";
        UsePort(terminal.SlavePath(), true);
        connection->setPollEnabled(false);
        // Answers are in place before they are read; a short quiet time ends a read the printer leaves unanswered.
        connection->CommSettings->SerialReadTimeoutBase = 150;
        // The windows and the downloads keep their folders in the general settings.
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        ASSERT_TRUE(folder.isValid());
    }

    porttest::PseudoTerminal terminal;
    memorytest::MemoryImagePrinter printer;
    QTemporaryDir folder;
    // Runs after each write the printer received, as a user acting meanwhile would.
    std::function<void()> afterCommand;

private:
    qsizetype m_fed = 0;
};
