#pragma once
// Trying the font in a kiosk printer: the port settings, the free slot search,
// the font upload, the paragraph test and the erase commands, each through the
// port I/O control.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class PortIOInterface;
}

class PrinterFontTest {
public:
    enum class Model { Mrx68XX, Mrx3410, Mrx3430, Mrx8100 };

    struct PortChoice {
        // "COMn", "LPTn", a device path, or "address:port".
        QString Name;
        bool Parallel = true;
        QString Baud = QStringLiteral("9600");
        // "None", "XON/XOFF" or "Hardware".
        QString Handshaking = QStringLiteral("XON/XOFF");
        // "None", "Odd" or "Even".
        QString Parity = QStringLiteral("None");
        QString DataBits = QStringLiteral("8");
    };

    static constexpr int SlotCount = 8;
    static constexpr int SendBufferSize = 2048;

    explicit PrinterFontTest(platform::PortIOInterface& io) : m_io(io) {}

    // "baud=9600 parity=n data=8 stop=1".
    static QString SerialSettingsText(const PortChoice& port);
    [[nodiscard]] bool OpenPort(const PortChoice& port);
    void ClosePort();

    // One line of the printer's answer: up to a line feed, carriage returns and
    // line feeds left out; the line also ends after its second zero byte.
    QByteArray ReadLine();

    struct SlotSearch {
        // The first free slot; empty when none was found.
        std::optional<int> FreeSlot;
        // The message that reports what went wrong, empty when a slot was found.
        QString Failure;
    };
    // Asks the open port's printer for its font slots.
    SlotSearch FindFreeSlot(Model model);

    // The upload: ESC "&" NUL and the printer font file, sent through the send
    // buffer (record and entries, then the rows). False when the port did not
    // take every byte.
    [[nodiscard]] bool Upload(const QByteArray& fontFile);

    // Everything the paragraph test sends after the port opened, for slot n.
    static QByteArray ParagraphTest(Model model, int slot, bool highestQuality);

    static QByteArray EraseAllCommand() { return QByteArrayLiteral("\x1b&C"); }
    static QByteArray EraseUpperCommand() { return QByteArrayLiteral("\x1b&D"); }

    // Writes the bytes; false when the port did not take them all.
    [[nodiscard]] bool Send(const QByteArray& bytes);

private:
    // The 2,048-byte send buffer: full blocks go out as they fill, Flush sends the rest.
    bool SendBuffered(const QByteArray& bytes);
    bool Flush();

    platform::PortIOInterface& m_io;
    QByteArray m_buffer;
};
