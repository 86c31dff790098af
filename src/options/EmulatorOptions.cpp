#include "options/EmulatorOptions.h"

#include "emulator/clsEmulator.h"
#include "emulator/clsEmulatorSettings.h"
#include "options/OptionsMainWindow.h"
#include "options/OptionsNumbers.h"
#include "platform/MessageBox.h"

namespace {

constexpr int32_t kFewestRetained = 1;
constexpr int32_t kMostRetained = 99;

// The weighted channel rounded to the nearest whole number. 255 is odd, so a
// quotient never ends in exactly one half and no tie rule is needed.
int32_t Blend(int32_t numerator) { return (numerator + 127) / 255; }

struct MemoryTarget {
    void (clsEmulator::*set)(int32_t);
    int32_t (clsEmulator::*get)() const;
    LongSetting clsEmulatorSettings::*setting;
    int32_t defaultSize;
};

MemoryTarget Target(EmulatorOptions::Memory which)
{
    switch (which) {
    case EmulatorOptions::Memory::Font:
        return {&clsEmulator::SetMaxFont, &clsEmulator::MaxFont, &clsEmulatorSettings::FreeFont,
                clsEmulator::DefaultMaxFont};
    case EmulatorOptions::Memory::Logo:
        return {&clsEmulator::SetMaxLogo, &clsEmulator::MaxLogo, &clsEmulatorSettings::FreeLogo,
                clsEmulator::DefaultMaxLogo};
    case EmulatorOptions::Memory::Ram:
        break;
    }
    return {&clsEmulator::SetMaxRAM, &clsEmulator::MaxRAM, &clsEmulatorSettings::FreeRam, clsEmulator::DefaultMaxRAM};
}

} // namespace

EmulatorOptions::EmulatorOptions(clsEmulatorSettings& settings, OptionsMainWindow& mainWindow)
    : m_settings(settings),
      m_mainWindow(mainWindow)
{
}

EmulatorOptions::Sample EmulatorOptions::HighlightSample(int32_t color, int32_t alpha)
{
    Sample sample;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t channel = color >> shift & 0xFF;
        sample.Back |= Blend(alpha * channel + (255 - alpha) * 255) << shift;
        sample.Text |= Blend(alpha * channel) << shift;
    }
    return sample;
}

QString EmulatorOptions::DefaultMemoryText(Memory which) { return QString::number(Target(which).defaultSize); }

int32_t EmulatorOptions::TakeMemory(Memory which, const QString& text)
{
    const MemoryTarget target = Target(which);
    clsEmulator& emulator = m_mainWindow.Emulator();
    // A number beyond 32 bits is no size at all: the emulator keeps what it has.
    if (const std::optional<int32_t> size =
            OptionsNumbers::WholeNumber(text.isEmpty() ? DefaultMemoryText(which) : text))
        (emulator.*target.set)(*size);
    const int32_t kept = (emulator.*target.get)();
    m_settings.*target.setting = kept;
    return kept;
}

QString EmulatorOptions::TakeHardwareTag(const QString& text)
{
    const QString tag = text.isEmpty() ? clsEmulator::DefaultHardwareTag() : text;
    clsEmulator& emulator = m_mainWindow.Emulator();
    emulator.SetHardwareTag(tag);
    m_settings.HardwareTag = tag;
    return emulator.HardwareTag();
}

void EmulatorOptions::TakeSensedWidth(int32_t mm)
{
    m_mainWindow.Emulator().SetSensedWidth(mm);
    m_settings.SensedWidth = mm;
}

int32_t EmulatorOptions::TakeRetainCount(const QString& text)
{
    const double asked = OptionsNumbers::LeadingNumber(text);
    if (!(asked >= kFewestRetained && asked <= kMostRetained))
        return m_settings.PrintsRetained();
    // The question names the printouts that the stored count will really drop.
    const int32_t count = OptionsNumbers::WholeNumber(text).value_or(m_settings.PrintsRetained());
    const int32_t held = m_mainWindow.EmulatorRetainedCount();
    if (held > count) {
        const int32_t lost = held - count;
        const QString question =
            QStringLiteral("The current printout buffer is larger than the size you have specified. The eldest ") +
            (lost == 1 ? QStringLiteral("printout") : QString::number(lost) + QStringLiteral(" printouts")) +
            QStringLiteral(" will be lost. Is this okay?");
        if (platform::MsgBox(question, platform::MsgButtons::YesNoCancel, platform::MsgIcon::None,
                             QStringLiteral("Quorvel Retained Printout Count Change Warning")) != platform::vbYes)
            return m_settings.PrintsRetained();
    }
    m_settings.PrintsRetained = count;
    m_mainWindow.ResetEmulatorRetainedCount();
    return count;
}

void EmulatorOptions::TakeShowProgress(bool on)
{
    m_mainWindow.Emulator().SetSendProgress(on);
    m_settings.ShowProgress = on;
    m_mainWindow.ShowEmulatorProgress(on);
}

void EmulatorOptions::TakeDrawBox(bool on)
{
    m_settings.DrawBox = on;
    m_mainWindow.RedrawEmulatorImage();
}

void EmulatorOptions::TakeAlphaLevel(uint8_t alpha)
{
    m_settings.AlphaLevel = alpha;
    m_mainWindow.RedrawEmulatorImage();
}

void EmulatorOptions::TakeColor(std::optional<int32_t> chosen)
{
    if (chosen)
        m_settings.Color = *chosen;
    m_mainWindow.RedrawEmulatorImage();
}

bool EmulatorOptions::RestoreDefaults()
{
    if (platform::MsgBox(QStringLiteral("This will destroy the current printer configuration and restore the defaults "
                                        "for all printer options. Are you sure you want to do this?"),
                         platform::MsgButtons::YesNoCancel) != platform::vbYes)
        return false;
    m_mainWindow.Emulator().DefaultPrinter();
    for (const Memory which : {Memory::Font, Memory::Logo, Memory::Ram})
        TakeMemory(which, DefaultMemoryText(which));
    TakeHardwareTag(clsEmulator::DefaultHardwareTag());
    TakeSensedWidth(WideWidth);
    return true;
}
