#include "options/OptionsEmulatorPage.h"

#include "core/clsGlobalObjects.h"
#include "emulator/clsEmulator.h"
#include "emulator/clsEmulatorSettings.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"
#include "platform/WindowUnits.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kCustomColors = 16;

// The system's colour dialog over the owner: the full dialog, black custom
// colours each time (the dialog keeps no choices between openings).
std::optional<int32_t> AskForColor(QWidget* owner, int32_t initial)
{
    for (int index = 0; index < kCustomColors; ++index)
        QColorDialog::setCustomColor(index, Qt::black);
    const QColor chosen = QColorDialog::getColor(platform::ColorFromStored(initial, owner->palette()), owner);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
}

QLabel* NamedLabel(const char* name, const QString& caption)
{
    auto* label = new QLabel(caption);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The frame's controls beside their labels, the fields as wide as the frame.
QFormLayout* FrameForm(QGroupBox* frame)
{
    auto* form = new QFormLayout(frame);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

QLineEdit* LimitedBox(const char* name, int maxLength)
{
    auto* box = Named(new QLineEdit, name);
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

OptionsEmulatorPage::OptionsEmulatorPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      ChooseColor(AskForColor)
{
    BuildVisualSettings();
    BuildFamilySettings();
    BuildEmulatorSettings();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraVisual);
    layout->addWidget(fra4700Family);
    layout->addWidget(fraEmu);
    layout->addStretch();
}

void OptionsEmulatorPage::BuildVisualSettings()
{
    fraVisual = Named(new QGroupBox(QStringLiteral("Visual Settings")), "fraVisual");
    chkDrawBox = Named(new QCheckBox(QStringLiteral("Draw Box Around Selection")), "chkDrawBox");
    lblHighlightColor = NamedLabel("lblHighlightColor", QStringLiteral("Highlight Color:"));
    picColor = Named(new QFrame, "picColor");
    picColor->setFrameShape(QFrame::Box);
    picColor->setAutoFillBackground(true);
    picColor->setCursor(Qt::PointingHandCursor);
    lblSelect = NamedLabel("lblSelect", QStringLiteral("Click to Select Color"));
    lblSelect->setAlignment(Qt::AlignCenter);
    // The label's clicks are the sample's.
    lblSelect->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* sample = new QHBoxLayout(picColor);
    sample->addWidget(lblSelect);
    picColor->installEventFilter(this);
    lblAlphaSel = NamedLabel("lblAlphaSel", QStringLiteral("Transparency:"));
    sldAlpha = Named(new QSlider(Qt::Horizontal), "sldAlpha");
    sldAlpha->setRange(0, 255);
    sldAlpha->setSingleStep(1);
    sldAlpha->setPageStep(5);
    // A value is set when the thumb is let go; while it moves only the sample follows.
    sldAlpha->setTracking(false);

    QFormLayout* form = FrameForm(fraVisual);
    form->addRow(chkDrawBox);
    form->addRow(lblHighlightColor, picColor);
    form->addRow(lblAlphaSel, sldAlpha);

    connect(chkDrawBox, &QCheckBox::toggled, this, [this](bool on) {
        if (Context().gate.IsOpen())
            Options().TakeDrawBox(on);
    });
    connect(sldAlpha, &QSlider::sliderMoved, this, &OptionsEmulatorPage::DrawHighlightSample);
    connect(sldAlpha, &QSlider::valueChanged, this, &OptionsEmulatorPage::sldAlpha_Change);
}

void OptionsEmulatorPage::BuildFamilySettings()
{
    fra4700Family = Named(new QGroupBox(QStringLiteral("MRX 4700 Family Emulation Options")), "fra4700Family");
    lblHWTag = NamedLabel("lblHWTag", QStringLiteral("Hardware Tag:"));
    txtHWTag = LimitedBox("txtHWTag", 255);
    // Wide enough for the whole default tag.
    txtHWTag->setMinimumWidth(
        txtHWTag->fontMetrics().horizontalAdvance(clsEmulator::DefaultHardwareTag() + QStringLiteral("MM")));
    lblFreeRAM = NamedLabel("lblFreeRAM", QStringLiteral("Available RAM:"));
    txtFreeRam = LimitedBox("txtFreeRam", 7);
    lblFreeFont = NamedLabel("lblFreeFont", QStringLiteral("Available Font Memory:"));
    txtFreeFont = LimitedBox("txtFreeFont", 7);
    lblFreeLogo = NamedLabel("lblFreeLogo", QStringLiteral("Available Logotype Memory:"));
    txtFreeLogo = LimitedBox("txtFreeLogo", 7);
    lblSensedWidth = NamedLabel("lblSensedWidth", QStringLiteral("Sensed Paper Width:"));
    cmbSenseWidth = Named(new QComboBox, "cmbSenseWidth");
    cmbSenseWidth->addItem(QStringLiteral("Narrow (54mm)"), EmulatorOptions::NarrowWidth);
    cmbSenseWidth->addItem(QStringLiteral("Wide (72mm)"), EmulatorOptions::WideWidth);

    QFormLayout* form = FrameForm(fra4700Family);
    form->addRow(lblHWTag, txtHWTag);
    form->addRow(lblFreeRAM, txtFreeRam);
    form->addRow(lblFreeFont, txtFreeFont);
    form->addRow(lblFreeLogo, txtFreeLogo);
    form->addRow(lblSensedWidth, cmbSenseWidth);

    using Memory = EmulatorOptions::Memory;
    for (const auto& [box, which] : {std::pair{txtFreeRam, Memory::Ram}, std::pair{txtFreeFont, Memory::Font},
                                     std::pair{txtFreeLogo, Memory::Logo}})
        connect(box, &QLineEdit::editingFinished, this, [this, box, which] { MemoryBox_Validate(box, which); });
    connect(txtHWTag, &QLineEdit::editingFinished, this, &OptionsEmulatorPage::txtHWTag_Validate);
    connect(cmbSenseWidth, &QComboBox::activated, this, &OptionsEmulatorPage::cmbSenseWidth_Click);
}

void OptionsEmulatorPage::BuildEmulatorSettings()
{
    fraEmu = Named(new QGroupBox(QStringLiteral("Emulator Settings")), "fraEmu");
    lblPrinterEmu = NamedLabel("lblPrinterEmu", QStringLiteral("Emulation Profile:"));
    // Shows the emulator's profile; there is no other to choose.
    cmbProfile = Named(new QComboBox, "cmbProfile");
    cmbProfile->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblPrintRetain = NamedLabel("lblPrintRetain", QStringLiteral("Number of Prints to Retain:"));
    txtRetainCount = LimitedBox("txtRetainCount", 3);
    btnDefault = Named(new QPushButton(QStringLiteral("Restore printer to original configuration")), "btnDefault");
    btnDefault->setAutoDefault(false);
    chkShowProgress = Named(new QCheckBox(QStringLiteral("Show Progress Pane")), "chkShowProgress");

    QFormLayout* form = FrameForm(fraEmu);
    form->addRow(lblPrinterEmu, cmbProfile);
    form->addRow(lblPrintRetain, txtRetainCount);
    form->addRow(btnDefault);
    form->addRow(chkShowProgress);

    connect(txtRetainCount, &QLineEdit::editingFinished, this, &OptionsEmulatorPage::txtRetainCount_Validate);
    connect(btnDefault, &QPushButton::clicked, this, &OptionsEmulatorPage::btnDefault_Click);
    connect(chkShowProgress, &QCheckBox::toggled, this, [this](bool on) {
        if (Context().gate.IsOpen())
            Options().TakeShowProgress(on);
    });
}

EmulatorOptions OptionsEmulatorPage::Options() const
{
    return EmulatorOptions(*Context().globals.objEMUsettings, Context().mainWindow);
}

void OptionsEmulatorPage::Fill()
{
    const clsEmulatorSettings& settings = *Context().globals.objEMUsettings;
    cmbProfile->clear();
    cmbProfile->addItem(settings.SelectedProfile());
    txtRetainCount->setText(QString::number(settings.PrintsRetained()));
    chkShowProgress->setChecked(settings.ShowProgress());
    ShowPrinterIdentity();
    sldAlpha->setValue(settings.AlphaLevel());
    chkDrawBox->setChecked(settings.DrawBox());
    DrawHighlightSample();
}

void OptionsEmulatorPage::ShowPrinterIdentity()
{
    const clsEmulatorSettings& settings = *Context().globals.objEMUsettings;
    txtHWTag->setText(settings.HardwareTag());
    txtFreeRam->setText(QString::number(settings.FreeRam()));
    txtFreeFont->setText(QString::number(settings.FreeFont()));
    txtFreeLogo->setText(QString::number(settings.FreeLogo()));
    cmbSenseWidth->setCurrentIndex(settings.SensedWidth() == EmulatorOptions::NarrowWidth ? 0 : 1);
}

void OptionsEmulatorPage::DrawHighlightSample()
{
    const EmulatorOptions::Sample sample =
        EmulatorOptions::HighlightSample(Context().globals.objEMUsettings->Color(), sldAlpha->sliderPosition());
    QPalette back = picColor->palette();
    back.setColor(QPalette::Window, platform::ColorFromStored(sample.Back, back));
    picColor->setPalette(back);
    QPalette text = lblSelect->palette();
    text.setColor(QPalette::WindowText, platform::ColorFromStored(sample.Text, text));
    lblSelect->setPalette(text);
}

bool OptionsEmulatorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picColor && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        picColor_Click();
        return true;
    }
    return OptionsPage::eventFilter(watched, event);
}

void OptionsEmulatorPage::MemoryBox_Validate(QLineEdit* box, EmulatorOptions::Memory which)
{
    if (Context().gate.IsOpen())
        box->setText(QString::number(Options().TakeMemory(which, box->text())));
}

void OptionsEmulatorPage::txtHWTag_Validate()
{
    if (Context().gate.IsOpen())
        txtHWTag->setText(Options().TakeHardwareTag(txtHWTag->text()));
}

void OptionsEmulatorPage::cmbSenseWidth_Click(int index)
{
    if (Context().gate.IsOpen() && index >= 0)
        Options().TakeSensedWidth(cmbSenseWidth->itemData(index).toInt());
}

void OptionsEmulatorPage::txtRetainCount_Validate()
{
    if (Context().gate.IsOpen())
        txtRetainCount->setText(QString::number(Options().TakeRetainCount(txtRetainCount->text())));
}

void OptionsEmulatorPage::picColor_Click()
{
    Options().TakeColor(ChooseColor(window(), Context().globals.objEMUsettings->Color()));
    DrawHighlightSample();
}

// Filling the page sets the slider too: the sample follows, nothing is stored.
void OptionsEmulatorPage::sldAlpha_Change(int value)
{
    DrawHighlightSample();
    if (Context().gate.IsOpen())
        Options().TakeAlphaLevel(uint8_t(value));
}

void OptionsEmulatorPage::btnDefault_Click()
{
    if (Options().RestoreDefaults())
        ShowPrinterIdentity();
}
