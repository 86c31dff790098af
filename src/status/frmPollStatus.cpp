#include "frmPollStatus.h"

#include "PollStatus.h"

#include "comm/clsCommuncation.h"
#include "printer/clsPrinter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmPollStatus::frmPollStatus(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer,
                             const QString& printerName, QWidget* parent)
    : ExchangeDialog(connection, parent),
      m_printer(std::move(printer))
{
    setWindowTitle(QStringLiteral("Poll Printer Status - ") + printerName);
    Frame1 = new QGroupBox(this);
    auto* boxes = new QGridLayout(Frame1);
    const auto group = PollStatusGroups::GroupFor(Family());
    for (int box = 0; box < 16; ++box) {
        auto* check = new QCheckBox(group ? group->Captions[box] : QString(), Frame1);
        check->setObjectName(QStringLiteral("chkStatus%1").arg(box));
        // The boxes only show the printer's bits.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->setFocusPolicy(Qt::NoFocus);
        boxes->addWidget(check, box % 8, box / 8);
        chkStatus.append(check);
    }
    Frame1->setVisible(group.has_value());
    lblNote = new QLabel(this);
    cmdPoll = new QPushButton(QStringLiteral("Poll"), this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setToolTip(QStringLiteral("Close this dialog window"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblNote, 1);
    buttons->addWidget(cmdPoll);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(cmdPoll, &QPushButton::clicked, this, &frmPollStatus::cmdPoll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

int32_t frmPollStatus::Family() const { return m_printer ? m_printer->LegacyInterfaceEnum() : 0; }

void frmPollStatus::FirstShown() { cmdPoll_Click(); }

void frmPollStatus::cmdPoll_Click()
{
    const auto group = PollStatusGroups::GroupFor(Family());
    if (!group)
        return;
    Exchange([&] {
        const PollReply poll = PollPrinterStatus(Connection(), *group);
        if (poll.Outcome == PollReply::NoReply)
            lblNote->setText(QStringLiteral("No reply from the printer; the boxes show the last poll."));
        if (poll.Outcome != PollReply::Read)
            return;
        lblNote->clear();
        const auto states = PollStatusGroups::Indicators(*group, poll.First, poll.Second);
        for (int box = 0; box < 16; ++box)
            if (states[size_t(box)])
                chkStatus[box]->setChecked(*states[size_t(box)]);
    });
}

void frmPollStatus::SetControlsEnabled(bool enabled) { cmdPoll->setEnabled(enabled); }
