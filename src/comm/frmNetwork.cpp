#include "frmNetwork.h"

#include "core/mdlError.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmNetwork::frmNetwork(clsCommuncation& connection, clsSettings& settings, QWidget* parent)
    : QDialog(parent),
      cmbAddress(new QComboBox),
      txtPort(new QLineEdit),
      cmdPing(new QPushButton(QStringLiteral("Ping"))),
      lblPing(new QLabel(QStringLiteral("Press the 'Ping' button to ping the above address."))),
      picPing(new QLabel),
      cmdOK(new QPushButton(QStringLiteral("&OK"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      m_entry(connection, settings)
{
    setWindowTitle(QStringLiteral("Network Connection Settings"));
    cmbAddress->setEditable(true);
    cmbAddress->setInsertPolicy(QComboBox::NoInsert);
    cmbAddress->setMinimumContentsLength(24);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    picPing->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(iconSize, iconSize));
    lblPing->setWordWrap(true);

    auto* frame = new QGroupBox(QStringLiteral("TCP/IP Network Settings"));
    auto* fields = new QGridLayout(frame);
    auto* addressLabel = new QLabel(QStringLiteral("Network Address:"));
    addressLabel->setBuddy(cmbAddress);
    auto* portLabel = new QLabel(QStringLiteral("Port:"));
    portLabel->setBuddy(txtPort);
    fields->addWidget(addressLabel, 0, 0);
    fields->addWidget(cmbAddress, 0, 1);
    fields->addWidget(portLabel, 1, 0);
    fields->addWidget(txtPort, 1, 1);
    auto* pingRow = new QHBoxLayout;
    pingRow->addWidget(cmdPing);
    pingRow->addWidget(picPing);
    pingRow->addWidget(lblPing, 1);
    fields->addLayout(pingRow, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    cmdOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    // A dialog of fixed size: a window manager draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    // The buttons are driven here, not through the box's roles: OK closes only
    // once the entry is accepted.
    connect(cmdOK, &QPushButton::clicked, this, &frmNetwork::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPing, &QPushButton::clicked, this, [this] { Ping(cmbAddress, lblPing); });
    // Keys typed into the address arrive at the combo box, not at its line edit.
    for (QWidget* box : {static_cast<QWidget*>(cmbAddress), static_cast<QWidget*>(txtPort)})
        box->installEventFilter(this);

    SetupBoxes(cmbAddress, txtPort);
}

void frmNetwork::SetupBoxes(QComboBox* address, QLineEdit* port)
{
    const NetworkAddress::Entry entry = m_entry.CurrentEntry();
    // Items first: filling an empty list would replace the text.
    address->addItems(m_entry.RecentAddresses());
    address->setEditText(entry.address);
    // Typing replaces the address shown, as it would in any box the focus enters.
    address->lineEdit()->selectAll();
    port->setText(entry.port);
}

bool frmNetwork::Validate(QComboBox* address, QLineEdit* port)
{
    return mdlError::Trapped(QStringLiteral("frmNetwork:Validate"), false, [&] {
        QString text = address->currentText();
        const bool accepted = m_entry.Validate(text, port->text());
        ShowRecentAddresses();
        address->setEditText(text);
        return accepted;
    });
}

void frmNetwork::Ping(QComboBox* address, QLabel* status)
{
    mdlError::Trapped(QStringLiteral("frmNetwork:Ping"), [&] {
        QString text = address->currentText();
        m_entry.Ping(text, [status](const QString& shown) {
            status->setText(shown);
            // A wrapped line beside the button would otherwise get the button's height only.
            status->setMinimumHeight(status->heightForWidth(status->width()));
            // The ping holds the program for a moment: show where it stands first.
            status->repaint();
        });
        ShowRecentAddresses();
        address->setEditText(text);
    });
}

void frmNetwork::cmdOK_Click()
{
    if (Validate(cmbAddress, txtPort))
        accept();
}

void frmNetwork::ShowRecentAddresses()
{
    const QString typed = cmbAddress->currentText();
    cmbAddress->clear();
    cmbAddress->addItems(m_entry.RecentAddresses());
    cmbAddress->setEditText(typed);
}

bool frmNetwork::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdOK->click();
            return true;
        case Qt::Key_Escape:
            cmdCancel->click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
