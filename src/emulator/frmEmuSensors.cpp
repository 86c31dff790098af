#include "frmEmuSensors.h"

#include "clsEmulator.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const std::map<int32_t, const char*> kErrorNames{
    {1, "1: Paper Jam"},           {2, "2: Cutter Stuck"},   {3, "3: Paper Out"},
    {4, "4: Head Open"},           {5, "5: Wrapped Paper"},  {6, "6: Over Temp"},
    {7, "7: Presenter Jam"},       {8, "8: Retract Jam"},    {10, "10: Blackmark Not Found"},
    {13, "13: Firmware Checksum"}, {14, "14: Wrong Target"},
};
const std::map<int32_t, const char*> kOneTimeNames{
    {16, "16: Wastebin Timeout Reached"}, {12, "12: Index Error"}, {11, "11: Calibration Error"}};
const std::pair<int32_t, const char*> kSensorNames[] = {
    {1, "Wide Media Guide Sense"},
    {2, "Narrow Media Guide Sense"},
    {4, "Paper Low"},
    {8, "Paper Out"},
    {16, "Paper at Presenter"},
    {32, "Front Retract Sensor"},
    {64, "Lower Retract Sensor"},
    {128, "Head Lifted"},
    {256, "Cutter Not Home"},
    {512, "Feed Button"},
};

} // namespace

frmEmuSensors::frmEmuSensors(clsEmulator& emulator, QWidget* parent) : QDialog(parent), m_emulator(emulator)
{
    setWindowTitle(QStringLiteral("Emulator Sensors And Errors"));
    auto* errors = new QGroupBox(QStringLiteral("Error Conditions"));
    auto* errorGrid = new QGridLayout(errors);
    int place = 0;
    for (const auto& [code, name] : kErrorNames) {
        ChkErrors[code] = new QCheckBox(QString::fromLatin1(name));
        errorGrid->addWidget(ChkErrors[code], place % 6, place / 6);
        ++place;
    }
    errorGrid->addWidget(new QLabel(QStringLiteral("One Time Errors:")), 6, 0);
    optNoOneTime = new QRadioButton(QStringLiteral("No One Time Error"));
    errorGrid->addWidget(optNoOneTime, 7, 0);
    place = 8;
    for (int32_t code : EmuConditions::OneTimeCodes) {
        optOneTime[code] = new QRadioButton(QString::fromLatin1(kOneTimeNames.at(code)));
        errorGrid->addWidget(optOneTime[code], place++, 0);
    }
    auto* sensors = new QGroupBox(QStringLiteral("Emulator Sensors"));
    auto* sensorList = new QVBoxLayout(sensors);
    for (const auto& [bit, name] : kSensorNames) {
        ChkSensors[bit] = new QCheckBox(QString::fromLatin1(name));
        sensorList->addWidget(ChkSensors[bit]);
    }
    auto* temperature = new QHBoxLayout;
    txtTemp = new QLineEdit;
    txtTemp->installEventFilter(this);
    temperature->addWidget(new QLabel(QStringLiteral("Head Temperature:")));
    temperature->addWidget(txtTemp);
    temperature->addWidget(new QLabel(QStringLiteral("°C")));
    sensorList->addLayout(temperature);
    cmdAccept = new QPushButton(QStringLiteral("&OK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    cmdAccept->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccept);
    buttons->addWidget(cmdCancel);
    auto* groups = new QHBoxLayout;
    groups->addWidget(errors);
    groups->addWidget(sensors);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    for (const EmuConditions::Link& link : EmuConditions::Links) {
        QCheckBox* error = ChkErrors.at(link.Error);
        QCheckBox* sensor = ChkSensors.at(link.Sensor);
        connect(error, &QCheckBox::toggled, this, [this, error, sensor] { LinkBoxes(error, sensor); });
        connect(sensor, &QCheckBox::toggled, this, [this, error, sensor] { LinkBoxes(sensor, error); });
    }
    connect(ChkErrors.at(EmuConditions::OverTemp), &QCheckBox::toggled, this, [this](bool on) {
        if (m_ready && !on && EmuConditions::LeadingNumber(txtTemp->text()) >= EmuConditions::OverTempCelsius)
            txtTemp->setText(QString::number(m_emulator.HeadTemp()));
    });
    connect(cmdAccept, &QPushButton::clicked, this, &frmEmuSensors::cmdAccept_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmEmuSensors::Form_Load()
{
    m_ready = false;
    const EmuConditions conditions = EmuConditions::Read(m_emulator);
    for (const auto& [code, box] : ChkErrors)
        box->setChecked(conditions.Errors.at(code));
    optNoOneTime->setChecked(true);
    for (const auto& [code, option] : optOneTime)
        if (conditions.OneTime == code)
            option->setChecked(true);
    for (const auto& [bit, box] : ChkSensors)
        box->setChecked(conditions.Sensors & bit);
    txtTemp->setText(QString::number(m_emulator.HeadTemp()));
    m_ready = true;
}

void frmEmuSensors::LinkBoxes(QCheckBox* changed, QCheckBox* mirror)
{
    if (!m_ready)
        return;
    m_ready = false;
    mirror->setChecked(changed->isChecked());
    m_ready = true;
}

bool frmEmuSensors::txtTemp_Validate()
{
    const double value = EmuConditions::LeadingNumber(txtTemp->text());
    m_ready = false;
    ChkErrors.at(EmuConditions::OverTemp)->setChecked(value >= EmuConditions::OverTempCelsius);
    m_ready = true;
    return value >= EmuConditions::LowestCelsius && value <= EmuConditions::HighestCelsius;
}

bool frmEmuSensors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtTemp && event->type() == QEvent::FocusOut && m_ready && !txtTemp_Validate())
        QTimer::singleShot(0, txtTemp, [this] { txtTemp->setFocus(); });
    return QDialog::eventFilter(watched, event);
}

void frmEmuSensors::cmdAccept_Click()
{
    EmuConditions chosen;
    for (const auto& [code, box] : ChkErrors)
        chosen.Errors[code] = box->isChecked();
    for (const auto& [code, option] : optOneTime)
        if (option->isChecked())
            chosen.OneTime = code;
    for (const auto& [bit, box] : ChkSensors)
        if (box->isChecked())
            chosen.Sensors |= bit;
    chosen.HeadTemp = EmuConditions::LeadingNumber(txtTemp->text());
    chosen.Apply(m_emulator);
    accept();
}
