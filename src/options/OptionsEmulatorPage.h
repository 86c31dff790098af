#pragma once
// The Emulator page: the emulated printer's profile, memory, paper width and the
// emulator window's highlight.

#include "options/EmulatorOptions.h"
#include "options/OptionsPage.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class OptionsEmulatorPage final : public OptionsPage {
    Q_OBJECT
public:
    // Asks for a colour, starting from the initial one; none when the user
    // cancels. Colours are RGB numbers with red in the low byte.
    using ColorChooser = std::function<std::optional<int32_t>(QWidget* owner, int32_t initial)>;

    explicit OptionsEmulatorPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;

    // Paints the colour sample from the stored colour and the slider's position.
    void DrawHighlightSample();

    // The system's colour dialog; tests put their answer here.
    ColorChooser ChooseColor;

    QGroupBox* fraVisual;
    QCheckBox* chkDrawBox;
    QLabel* lblHighlightColor;
    QFrame* picColor;
    QLabel* lblSelect;
    QLabel* lblAlphaSel;
    QSlider* sldAlpha;
    QGroupBox* fra4700Family;
    QLabel* lblHWTag;
    QLineEdit* txtHWTag;
    QLabel* lblFreeRAM;
    QLineEdit* txtFreeRam;
    QLabel* lblFreeFont;
    QLineEdit* txtFreeFont;
    QLabel* lblFreeLogo;
    QLineEdit* txtFreeLogo;
    QLabel* lblSensedWidth;
    QComboBox* cmbSenseWidth;
    QGroupBox* fraEmu;
    QLabel* lblPrinterEmu;
    QComboBox* cmbProfile;
    QLabel* lblPrintRetain;
    QLineEdit* txtRetainCount;
    QPushButton* btnDefault;
    QCheckBox* chkShowProgress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildVisualSettings();
    void BuildFamilySettings();
    void BuildEmulatorSettings();
    EmulatorOptions Options() const;
    // The controls that the factory reset sets back, from the settings.
    void ShowPrinterIdentity();
    void MemoryBox_Validate(QLineEdit* box, EmulatorOptions::Memory which);
    void txtHWTag_Validate();
    void cmbSenseWidth_Click(int index);
    void txtRetainCount_Validate();
    void picColor_Click();
    void sldAlpha_Change(int value);
    void btnDefault_Click();
};
