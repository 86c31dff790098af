#include "PollStatusGroups.h"

namespace PollStatusGroups {

namespace {

const QByteArray kStatusReport = QByteArrayLiteral("\x1b\x05\x06");

QStringList Captions3410()
{
    return {QStringLiteral("Not used"),
            QStringLiteral("Not used"),
            QStringLiteral("Not used"),
            QStringLiteral("Black mark error"),
            QStringLiteral("Software error"),
            QStringLiteral("Power has been off since last poll"),
            QStringLiteral("Print data exists"),
            QStringLiteral("Pending error code"),
            QStringLiteral("Out of paper"),
            QStringLiteral("Paper near end"),
            QStringLiteral("Form feed button pressed"),
            QStringLiteral("Paper in presenter module"),
            QStringLiteral("Cutter not in home position"),
            QStringLiteral("Print head lifted"),
            QStringLiteral("Paper low (weekend sensor)"),
            QStringLiteral("Not used")};
}

QStringList Captions6800()
{
    return {QStringLiteral("Paper low (weekend)"),
            QStringLiteral("Paper near end"),
            QStringLiteral("Paper in presenter module"),
            QStringLiteral("Top of form reached"),
            QStringLiteral("Print head lifted/Test print in progress"),
            QStringLiteral("Hardware error at power on"),
            QStringLiteral("Power has been off since last poll"),
            QStringLiteral("Firmware download OK"),
            QStringLiteral("Parity error"),
            QStringLiteral("Software error"),
            QStringLiteral("Buffer overflow"),
            QStringLiteral("Lost commands"),
            QStringLiteral("Paper out or paper jammed"),
            QStringLiteral("Cutter not in home position"),
            QStringLiteral("Out of memory during logotype download"),
            QStringLiteral("Out of memory during character set download")};
}

// The 8100 and the 9300 differ from each other in nothing, and from the 34X0 group in four bits.
QStringList Captions8100()
{
    QStringList captions = Captions3410();
    captions[3] = QStringLiteral("Black-mark error");
    captions[13] = QStringLiteral("Head lifted");
    captions[14] = QStringLiteral("Paper low (weekend)");
    captions[15] = QStringLiteral("Paper in waste bin");
    return captions;
}

QStringList CaptionsM2()
{
    QStringList captions{QStringLiteral("Ticket present in lower rear ticket entry"),
                         QStringLiteral("Ticket present in upper rear ticket entry"),
                         QStringLiteral("Top-of-form ticket present"),
                         QStringLiteral("Ticket present at cutter position"),
                         QStringLiteral("Ticket present after cutter position"),
                         QStringLiteral("Cutter is in home position"),
                         QStringLiteral("Print head OK"),
                         QStringLiteral("Ticket present in front load")};
    for (int bit = 0; bit < 8; ++bit)
        captions << QStringLiteral("Not used");
    return captions;
}

QStringList Captions4700()
{
    QStringList captions = Captions8100();
    captions[4] = QStringLiteral("Not Used");
    captions[7] = QStringLiteral("Status code available");
    captions[10] = QStringLiteral("Not Used");
    captions[14] = QStringLiteral("Not Used");
    captions[15] = QStringLiteral("Retract mounted");
    return captions;
}

} // namespace

std::optional<PollStatusGroup> GroupFor(int32_t family)
{
    switch (family) {
    case 2:
    case 3:
        return PollStatusGroup{2, Captions3410(), false, {kStatusReport}};
    case 4:
        return PollStatusGroup{4, Captions6800(), false, {kStatusReport}};
    case 5:
        return PollStatusGroup{5, Captions8100(), false, {kStatusReport}};
    case 6:
        return PollStatusGroup{6, CaptionsM2(), true, {QByteArrayLiteral("!C\r\n"), QByteArrayLiteral("!S\r\n")}};
    case 7:
    case 8:
        return PollStatusGroup{7, Captions8100(), false, {kStatusReport}};
    case 9:
        return PollStatusGroup{9, Captions4700(), false, {kStatusReport}};
    default:
        return std::nullopt;
    }
}

std::array<std::optional<bool>, 16> Indicators(const PollStatusGroup& group, uint8_t first, uint8_t second)
{
    std::array<std::optional<bool>, 16> states;
    for (int bit = 0; bit < 8; ++bit) {
        states[size_t(bit)] = ((first >> bit) & 1) != 0;
        if (!group.FirstByteOnly)
            states[size_t(8 + bit)] = ((second >> bit) & 1) != 0;
    }
    return states;
}

} // namespace PollStatusGroups
