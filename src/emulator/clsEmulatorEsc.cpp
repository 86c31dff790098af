// The ESC command frame of the emulated printer: reads the command byte and
// hands over to the command's handler.

#include "clsEmulator.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t kFlashCommands = 0x26;

struct EscCommand {
    uint8_t Byte;
    const char* Name;
};

// Every ESC command of the printer language, by command byte.
constexpr std::array<EscCommand, 33> kEscCommands = {{
    {0x00, "Load firmware"},
    {0x05, "Status enquiries"},
    {0x06, "Acknowledge marker"},
    {0x0C, "Eject paper only"},
    {0x1E, "Cut paper only"},
    {0x21, "Font selection (legacy)"},
    {0x26, "Flash commands"},
    {0x33, "Line spacing (legacy)"},
    {0x3F, "Full printer reset"},
    {0x42, "Bold off / on"},
    {0x46, "Tab positions (legacy)"},
    {0x4A, "Advance paper"},
    {0x4C, "Inline logotype"},
    {0x4E, "Text alignment"},
    {0x50, "Test pages"},
    {0x51, "Quick advance paper"},
    {0x53, "Bit block transfer (obsolete)"},
    {0x54, "Reverse off / on"},
    {0x62, "Print bitmap"},
    {0x64, "Send line feeds"},
    {0x66, "Presenter loop length (legacy)"},
    {0x67, "Print logotype"},
    {0x68, "Height multiplier"},
    {0x69, "Italics off / on"},
    {0x6A, "Reverse paper"},
    {0x6C, "Dot-line data block, 2-byte length"},
    {0x6F, "Orientation"},
    {0x70, "Force printout"},
    {0x72, "Ruler line"},
    {0x73, "Dot-line data block, 1-byte length"},
    {0x74, "Print text at X, Y"},
    {0x75, "Underline"},
    {0x77, "Width multiplier"},
}};

// "<ESC>" and the command letter, or the bracketed mnemonic or number of a
// command byte that is a control code.
QString EscNotation(uint8_t command)
{
    switch (command) {
    case 0x05:
        return QStringLiteral("<ESC><ENQ>");
    case 0x06:
        return QStringLiteral("<ESC><ACK>");
    case 0x0C:
        return QStringLiteral("<ESC><FF>");
    default:
        break;
    }
    if (command < 0x20 || command == 0x7F)
        return QStringLiteral("<ESC><%1>").arg(command);
    return QStringLiteral("<ESC>") + QChar(command);
}

} // namespace

void clsEmulator::DoEscCommand()
{
    const int32_t escPos = InputPos();
    const uint8_t command = m_input.GetByte();
    const auto known = std::find_if(kEscCommands.begin(), kEscCommands.end(),
                                    [command](const EscCommand& c) { return c.Byte == command; });
    if (known == kEscCommands.end()) {
        Progress(QStringLiteral("Unknown ESC 2-byte command: 1B ") + HexByte(command), QStringLiteral("(Unknown)"),
                 escPos, InputPos(), KindWarning);
        return;
    }
    if (command == kFlashCommands) {
        FlashCommandHandler(escPos);
        return;
    }
    EscCommandNotBuilt(command, QString::fromLatin1(known->Name), escPos);
}

// A known command whose handler this emulator does not have yet: reported and
// skipped like an unknown one, never silently.
void clsEmulator::EscCommandNotBuilt(uint8_t command, const QString& name, int32_t escPos)
{
    Progress(name +
                 QStringLiteral(" is not supported by this emulator yet; its operands are interpreted as new input."),
             EscNotation(command), escPos, InputPos(), KindWarning);
}
