#include "options/ParallelModesPanel.h"

#include "comm/clsCommuncation.h"
#include "options/OptionsContext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QCheckBox* NewBox(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

ParallelModeRules::Masks StoredMasks(const clsCommuncationSettings& settings)
{
    return {uint16_t(settings.ParReadNeg()), uint16_t(settings.ParWriteNeg())};
}

} // namespace

ParallelModesPanel::ParallelModesPanel(OptionsContext& context, QWidget* parent)
    : QWidget(parent),
      fraWrite(new QGroupBox(QStringLiteral("Write Connection"))),
      fraRead(new QGroupBox(QStringLiteral("Read Connection"))),
      chkCent(NewBox("chkCent", QStringLiteral("Centronics Mode"))),
      chkIEEECompat(NewBox("chkIEEECompat", QStringLiteral("IEEE Compatibility Mode"))),
      chkNibble(NewBox("chkNibble", QStringLiteral("Nibble Mode"))),
      chkChanNibble(NewBox("chkChanNibble", QStringLiteral("Channel Nibble Mode"))),
      chkByte(NewBox("chkByte", QStringLiteral("Byte Mode"))),
      chkEPP(NewBox("chkEPP", QStringLiteral("EPP Mode (Read and Write)"))),
      chkECP(NewBox("chkECP", QStringLiteral("ECP Mode (Read and Write)"))),
      chkForceNeg(NewBox("chkForceNeg", QStringLiteral("Do not establish connection unless negotiation succeeds"))),
      lblMessage(new QLabel),
      m_context(context),
      m_boxes{chkCent, chkIEEECompat, chkNibble, chkChanNibble, chkByte, chkEPP, chkECP}
{
    setObjectName(QStringLiteral("fraParallel"));
    fraWrite->setObjectName(QStringLiteral("fraWrite"));
    fraRead->setObjectName(QStringLiteral("fraRead"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);

    auto* write = new QVBoxLayout(fraWrite);
    write->addWidget(chkCent);
    write->addWidget(chkIEEECompat);
    auto* read = new QVBoxLayout(fraRead);
    read->addWidget(chkNibble);
    read->addWidget(chkChanNibble);
    read->addWidget(chkByte);
    auto* directions = new QHBoxLayout;
    directions->addWidget(fraWrite);
    directions->addWidget(fraRead);
    auto* frame = new QGroupBox(QStringLiteral("Parallel Port Modes"));
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addLayout(directions);
    inFrame->addWidget(chkEPP);
    inFrame->addWidget(chkECP);
    inFrame->addWidget(chkForceNeg);
    inFrame->addWidget(lblMessage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    for (int32_t box = 0; box < ParallelModeRules::BoxCount; ++box)
        connect(m_boxes.at(std::size_t(box)), &QCheckBox::toggled, this,
                [this, box](bool ticked) { ModeBoxClicked(ParallelModeRules::Box(box), ticked); });
    connect(chkForceNeg, &QCheckBox::toggled, this, &ParallelModesPanel::chkForceNeg_Click);
}

void ParallelModesPanel::ShowParallelModes()
{
    clsCommuncationSettings& settings = *m_context.io.CommSettings;
    chkForceNeg->setChecked(settings.ForceParNeg());
    const ParallelModeRules::Masks widened = ParallelModeRules::Widened(StoredMasks(settings));
    StoreMasks(widened);
    for (int32_t box = 0; box < ParallelModeRules::BoxCount; ++box)
        m_boxes.at(std::size_t(box))->setChecked(ParallelModeRules::Shows(ParallelModeRules::Box(box), widened));
}

void ParallelModesPanel::TestParallelNegotiation()
{
    ParallelModeRules::TestNegotiation(m_context.io, [this](const QString& text) {
        lblMessage->setText(text);
        // The reopening holds the program for a moment: show where it stands first.
        lblMessage->repaint();
    });
}

void ParallelModesPanel::ModeBoxClicked(ParallelModeRules::Box box, bool ticked)
{
    if (!m_context.gate.IsOpen())
        return;
    StoreMasks(ParallelModeRules::Ticked(box, ticked, StoredMasks(*m_context.io.CommSettings)));
    TestParallelNegotiation();
}

void ParallelModesPanel::chkForceNeg_Click(bool ticked)
{
    if (!m_context.gate.IsOpen())
        return;
    m_context.io.CommSettings->ForceParNeg = ticked;
    if (!ticked)
        return;
    m_context.io.ClosePorts(false);
    m_context.io.QueryOpenPorts(false);
}

// Only a mask that changes is stored, so that showing the boxes writes nothing.
void ParallelModesPanel::StoreMasks(ParallelModeRules::Masks masks)
{
    clsCommuncationSettings& settings = *m_context.io.CommSettings;
    const ParallelModeRules::Masks stored = StoredMasks(settings);
    if (masks.read != stored.read)
        settings.ParReadNeg = int16_t(masks.read);
    if (masks.write != stored.write)
        settings.ParWriteNeg = int16_t(masks.write);
}
