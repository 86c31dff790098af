#pragma once
// What the Emulator page's controls do: each accepted change is stored in the
// emulator settings and applied at once to the running emulator and its window.

#include <QString>

#include <cstdint>
#include <optional>

class OptionsMainWindow;
class clsEmulatorSettings;

class EmulatorOptions {
public:
    enum class Memory { Ram, Font, Logo };

    // The highlight laid over white (the sample's back colour) and over black
    // (its text colour), as RGB numbers with red in the low byte.
    struct Sample {
        int32_t Back = 0;
        int32_t Text = 0;
    };

    static constexpr int32_t NarrowWidth = 54;
    static constexpr int32_t WideWidth = 72;

    EmulatorOptions(clsEmulatorSettings& settings, OptionsMainWindow& mainWindow);

    // The colour at the weight alpha / 255 (alpha from 0 to 255).
    static Sample HighlightSample(int32_t color, int32_t alpha);
    // The text an empty memory box is given: the emulator's default size.
    static QString DefaultMemoryText(Memory which);

    // The box's text (empty: the default) offered to the emulator; the size
    // the emulator keeps is stored and returned, so that the box shows it.
    int32_t TakeMemory(Memory which, const QString& text);
    // The tag (empty: the default tag) set and stored; returns the emulator's tag.
    QString TakeHardwareTag(const QString& text);
    void TakeSensedWidth(int32_t mm);
    // A count from 1 to 99 is stored and applied, after asking when the window
    // holds more printouts than that; returns the stored count, which the box shows.
    int32_t TakeRetainCount(const QString& text);
    void TakeShowProgress(bool on);
    void TakeDrawBox(bool on);
    void TakeAlphaLevel(uint8_t alpha);
    // A chosen colour is stored; chosen or not, the emulator window redraws.
    void TakeColor(std::optional<int32_t> chosen);
    // After the user agrees: the emulated printer's factory state, and its
    // memory sizes, hardware tag and sensed width back to their defaults.
    // False when the user declined.
    bool RestoreDefaults();

private:
    clsEmulatorSettings& m_settings;
    OptionsMainWindow& m_mainWindow;
};
