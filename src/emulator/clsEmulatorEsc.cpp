// The ESC command frame of the emulated printer: reads the command byte and
// hands over to the command's handler.

#include "clsEmulator.h"

#include <algorithm>
#include <array>

clsEmulator::EscHandler clsEmulator::EscHandlerFor(uint8_t command)
{
    struct EscCommand {
        uint8_t Byte;
        EscHandler Handler;
    };
    // Every ESC command of the printer language, by command byte.
    static constexpr std::array<EscCommand, 33> kEscCommands = {{
        {0x00, &clsEmulator::DoLoadFirmware},
        {0x05, &clsEmulator::EnquiryHandler},
        {0x06, &clsEmulator::DoAcknowledgeMarker},
        {0x0C, &clsEmulator::DoEjectPaperOnly},
        {0x1E, &clsEmulator::DoCutPaperOnly},
        {'!', &clsEmulator::DoLegacyFontSelection},
        {'&', &clsEmulator::FlashCommandHandler},
        {'3', &clsEmulator::DoLegacyLineSpacing},
        {'?', &clsEmulator::DoFullReset},
        {'B', &clsEmulator::DoOnOffAttribute},
        {'F', &clsEmulator::DoLegacyTabPositions},
        {'J', &clsEmulator::DoAdvancePaper},
        {'L', &clsEmulator::DoInlineLogo},
        {'N', &clsEmulator::DoAlignment},
        {'P', &clsEmulator::DoTestPage},
        {'Q', &clsEmulator::DoAdvancePaper},
        {'S', &clsEmulator::DoBitBlockTransfer},
        {'T', &clsEmulator::DoOnOffAttribute},
        {'b', &clsEmulator::DoPrintBitmap},
        {'d', &clsEmulator::DoSendLineFeeds},
        {'f', &clsEmulator::DoLegacyPresenterLoop},
        {'g', &clsEmulator::DoPrintLogo},
        {'h', &clsEmulator::DoSizeMultiplier},
        {'i', &clsEmulator::DoOnOffAttribute},
        {'j', &clsEmulator::DoReversePaper},
        {'l', &clsEmulator::DoDotLineBlock},
        {'o', &clsEmulator::DoOrientation},
        {'p', &clsEmulator::DoForcePrintout},
        {'r', &clsEmulator::DoRulerLine},
        {'s', &clsEmulator::DoDotLineBlock},
        {'t', &clsEmulator::DoTextAtPosition},
        {'u', &clsEmulator::DoUnderline},
        {'w', &clsEmulator::DoSizeMultiplier},
    }};
    const auto known = std::find_if(kEscCommands.begin(), kEscCommands.end(),
                                    [command](const EscCommand& c) { return c.Byte == command; });
    return known == kEscCommands.end() ? nullptr : known->Handler;
}

void clsEmulator::DoEscCommand()
{
    const int32_t escPos = InputPos();
    const uint8_t command = m_input.GetByte();
    const EscHandler handler = EscHandlerFor(command);
    if (handler == nullptr) {
        Progress(QStringLiteral("Unknown ESC 2-byte command: 1B ") + HexByte(command), QStringLiteral("(Unknown)"),
                 escPos, InputPos(), KindWarning);
        return;
    }
    m_escCommand = command;
    (this->*handler)(escPos);
}
