#include "frmPollStatus.h"

#include "PollStatus.h"

#include "comm/clsCommuncation.h"
#include "printer/clsPrinter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmPollStatus::frmPollStatus(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer,
                             const QString& printerName, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_printer(std::move(printer))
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

void frmPollStatus::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    QTimer::singleShot(0, this, &frmPollStatus::cmdPoll_Click);
}

void frmPollStatus::cmdPoll_Click()
{
    if (m_busy)
        return;
    const auto group = PollStatusGroups::GroupFor(Family());
    if (!group)
        return;
    m_busy = true;
    cmdPoll->setEnabled(false);
    const QPointer<frmPollStatus> alive(this);
    const PollReply poll = PollPrinterStatus(m_connection, *group);
    if (!alive)
        return;
    m_busy = false;
    cmdPoll->setEnabled(true);
    if (poll.Outcome == PollReply::NoReply)
        lblNote->setText(QStringLiteral("No reply from the printer; the boxes show the last poll."));
    if (poll.Outcome == PollReply::Read) {
        lblNote->clear();
        const auto states = PollStatusGroups::Indicators(*group, poll.First, poll.Second);
        for (int box = 0; box < 16; ++box)
            if (states[size_t(box)])
                chkStatus[box]->setChecked(*states[size_t(box)]);
    }
    if (m_closeRequested)
        close();
}

void frmPollStatus::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        // The poll on the stack ends first; the window closes after it.
        m_connection.CancelPrint = true;
        m_closeRequested = true;
        event->ignore();
        return;
    }
    m_connection.ResetCancelPrint();
    QDialog::closeEvent(event);
}

void frmPollStatus::reject()
{
    if (m_busy) {
        close();
        return;
    }
    m_connection.ResetCancelPrint();
    QDialog::reject();
}
