#include "frmNewStatusEnquiry.h"

#include "frmCustomQuery.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "editor/EditorFont.h"
#include "platform/FileDialog.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "printer/PrinterReplyDecoder.h"
#include "printer/StatusEnquiries.h"
#include "printer/clsPrinter.h"
#include "script/clsScriptProcessor.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kLastSaveENQ = QStringLiteral("LastSaveENQ");
const QString kNoData = QStringLiteral("No data was returned by the printer.");

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

frmNewStatusEnquiry::frmNewStatusEnquiry(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer,
                                         QWidget* parent)
    : ExchangeDialog(connection, parent),
      m_printer(std::move(printer)),
      m_interpreter(std::make_unique<clsScriptProcessor>()),
      m_enquiry(std::make_unique<StatusEnquiry>(connection, *m_interpreter)),
      m_decoder(std::make_unique<PrinterReplyDecoder>())
{
    setWindowTitle(QStringLiteral("Status Enqiry"));
    m_interpreter->setCommuncationsObject(&connection);
    auto* fraEnquiry = new QGroupBox(QStringLiteral("Status Enquiry"), this);
    cmbQueryName = new QComboBox(fraEnquiry);
    txtStatus = new QTextEdit(fraEnquiry);
    txtStatus->setReadOnly(true);
    txtStatus->setAcceptRichText(false);
    txtStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    txtBytes = new QLineEdit(QStringLiteral("0"), fraEnquiry);
    txtBytes->setReadOnly(true);
    txtBytes->setAutoFillBackground(true);
    Paint(txtBytes, QPalette::Base, palette().color(QPalette::Light));
    txtDelay = new QLineEdit(fraEnquiry);
    chkCont = new QCheckBox(QStringLiteral("Continuous"), fraEnquiry);
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    stbarStatusBar = new QLabel(QStringLiteral("No Operation Pending."), this);
    stbarStatusBar->setFrameShape(QFrame::StyledPanel);
    tmrContinous = new QTimer(this);
    tmrContinous->setInterval(150);

    auto* grid = new QGridLayout(fraEnquiry);
    grid->addWidget(new QLabel(QStringLiteral("Query Name:"), fraEnquiry), 0, 0);
    grid->addWidget(cmbQueryName, 0, 1, 1, 5);
    grid->addWidget(txtStatus, 1, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Bytes Returned:"), fraEnquiry), 2, 0);
    grid->addWidget(txtBytes, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Poll Delay:"), fraEnquiry), 2, 2);
    grid->addWidget(txtDelay, 2, 3);
    grid->addWidget(chkCont, 2, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(fraEnquiry, 1);
    layout->addLayout(buttons);
    layout->addWidget(stbarStatusBar);

    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    mnuFile = {file->addAction(QStringLiteral("Export Result to Binary File...")),
               file->addAction(QStringLiteral("Export Result to Text File...")),
               file->addAction(QStringLiteral("Exit"))};
    connect(mnuFile[0], &QAction::triggered, this, [this] { Export(true); });
    connect(mnuFile[1], &QAction::triggered, this, [this] { Export(false); });
    connect(mnuFile[2], &QAction::triggered, this, &QDialog::close);
    mnuDisplayFormat = menuBar->addMenu(QStringLiteral("Display Format"));
    auto* formats = new QActionGroup(this);
    const QStringList captions{QStringLiteral("Decimal"),    QStringLiteral("Hexadecimal"),
                               QStringLiteral("Binary"),     QStringLiteral("String"),
                               QStringLiteral("SmartASCII"), QStringLiteral("Combination Hex\\String"),
                               QStringLiteral("Formatted"),  QStringLiteral("Text")};
    for (int index = 0; index < captions.size(); ++index) {
        QAction* item = mnuDisplayFormat->addAction(captions[index]);
        item->setCheckable(true);
        item->setChecked(index == m_display);
        formats->addAction(item);
        connect(item, &QAction::triggered, this, [this, index] { SelectDisplay(index); });
        mnuDisplay.append(item);
    }
    connect(txtStatus, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuDisplayFormat->popup(txtStatus->mapToGlobal(at)); });
    connect(cmbQueryName, &QComboBox::activated, this, [this] { RunSelected(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { RunSelected(); });
    connect(chkCont, &QCheckBox::clicked, this, [this](bool on) { SetContinuous(on); });
    connect(tmrContinous, &QTimer::timeout, this, [this] { RunSelected(); });
    connect(txtDelay, &QLineEdit::editingFinished, this, &frmNewStatusEnquiry::ValidateDelay);
    connect(cmdClose, &QPushButton::clicked, this, &frmNewStatusEnquiry::StopAndClose);
    resize(560, 420);
}

frmNewStatusEnquiry::~frmNewStatusEnquiry() = default;

void frmNewStatusEnquiry::FirstShown() { Load(); }

void frmNewStatusEnquiry::Load()
{
    txtStatus->setFont(EditorFont());
    txtDelay->setText(QString::number(Connection().GetCurrentReadTimeout()));
    chkCont->setChecked(false);
    const int32_t family = m_printer ? m_printer->LegacyInterfaceEnum() : 0;
    cmbQueryName->addItems(StatusEnquiries::EntriesFor(family, m_printer ? m_printer->LegacyInterfaceFlags() : 0));
    if (StatusEnquiries::StartsWithoutDelay(family))
        txtDelay->setText(QStringLiteral("0"));
    cmbQueryName->setCurrentIndex(0);
    RunSelected();
}

void frmNewStatusEnquiry::RunSelected()
{
    if (cmbQueryName->currentIndex() >= 0)
        Exchange([this] { RunEntry(cmbQueryName->currentText()); });
}

void frmNewStatusEnquiry::SetControlsEnabled(bool enabled)
{
    cmdRefresh->setEnabled(enabled);
    cmbQueryName->setEnabled(enabled);
}

void frmNewStatusEnquiry::Stopping() { SetContinuous(false); }

void frmNewStatusEnquiry::RunEntry(const QString& entry)
{
    if (entry == StatusEnquiries::kCustomEntry) {
        if (!m_customQuery)
            m_customQuery = std::make_unique<frmCustomQuery>(m_printer.get(), this);
        bool cancelled = false;
        const QString typed = m_customQuery->CustomQuery(cancelled);
        if (cancelled)
            return;
        m_customQuery.reset();
        AddAndRun(typed + StatusEnquiries::kCustomLabel);
        return;
    }
    const QString command = StatusEnquiries::CommandOf(entry);
    if (const auto name = StatusEnquiries::PlaceholderName(command)) {
        const QString answer = platform::InputBox(
            {StatusEnquiries::PlaceholderPrompt(*name), QStringLiteral("Value Required"), QString()});
        if (answer.isEmpty())
            return;
        const auto value = StatusEnquiries::PlaceholderValue(answer);
        if (!value) {
            platform::MsgBox(QStringLiteral("The ") + *name + QStringLiteral(" must lie between 0 and 255."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return;
        }
        AddAndRun(StatusEnquiries::FillPlaceholder(entry, *name, *value));
        return;
    }
    const int32_t family = m_printer ? m_printer->LegacyInterfaceEnum() : 0;
    const int32_t delay = StatusEnquiries::SendDelay(txtDelay->text());
    stbarStatusBar->setText(QStringLiteral("Sending Command and Waiting for Reply..."));
    ShowOutcome(m_enquiry->Run(command, m_printer.get(), family, delay));
}

void frmNewStatusEnquiry::AddAndRun(const QString& entry)
{
    cmbQueryName->addItem(entry);
    cmbQueryName->setCurrentIndex(cmbQueryName->count() - 1);
    RunEntry(entry);
}

void frmNewStatusEnquiry::ShowOutcome(StatusEnquiry::Outcome outcome)
{
    switch (outcome) {
    case StatusEnquiry::Outcome::NotConverted:
        stbarStatusBar->setText(QStringLiteral("No Operation Pending."));
        platform::MsgBox(m_enquiry->ConversionMessage(), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Error Converting Query"));
        return;
    case StatusEnquiry::Outcome::Cancelled:
        SetContinuous(false);
        ShowNoData(QStringLiteral("The print operation was canceled by the user."));
        return;
    case StatusEnquiry::Outcome::NoData:
        ShowNoData(QStringLiteral("No Data was returned by the printer."));
        return;
    case StatusEnquiry::Outcome::Reply:
        stbarStatusBar->setText(QStringLiteral("Operation Complete."));
        ShowReply();
        return;
    }
}

void frmNewStatusEnquiry::ShowNoData(const QString& text)
{
    Paint(txtStatus, QPalette::Text, Qt::red);
    txtStatus->setPlainText(text);
    stbarStatusBar->setText(kNoData);
    Paint(txtBytes, QPalette::Base, Qt::red);
    txtBytes->setText(QStringLiteral("0"));
}

void frmNewStatusEnquiry::ShowReply()
{
    Paint(txtStatus, QPalette::Text, Qt::black);
    Paint(txtBytes, QPalette::Base, palette().color(QPalette::Button));
    txtBytes->setText(QString::number(m_enquiry->LastReply().size()));
    txtStatus->setPlainText(
        m_decoder->FormatPrinterResponse(m_enquiry->LastReply(), m_display, m_enquiry->CurrentEnquiry()));
}

void frmNewStatusEnquiry::SelectDisplay(int index)
{
    mnuDisplay[index]->setChecked(true);
    if (index == m_display)
        return;
    m_display = index;
    if (m_enquiry->LastReply().isEmpty())
        ShowNoData(QStringLiteral("No Data was returned by the printer."));
    else
        ShowReply();
}

void frmNewStatusEnquiry::SetContinuous(bool on)
{
    chkCont->setChecked(on);
    if (!on) {
        tmrContinous->stop();
        return;
    }
    if (StatusEnquiries::SendDelay(txtDelay->text()) < StatusEnquiries::kContinuousDelayMs)
        txtDelay->setText(QString::number(StatusEnquiries::kContinuousDelayMs));
    tmrContinous->start();
}

void frmNewStatusEnquiry::ValidateDelay()
{
    const int32_t bounded = StatusEnquiries::BoundedDelay(txtDelay->text());
    if (bounded != StatusEnquiries::SendDelay(txtDelay->text()))
        txtDelay->setText(QString::number(bounded));
}

void frmNewStatusEnquiry::Export(bool binary)
{
    clsSettingsSaverLoader& store = *Globals()->objSettings->objSaverLoader;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.filters = {binary ? platform::FileDialogFilter{QStringLiteral("Binary File"), QStringLiteral("*.bin")}
                              : platform::FileDialogFilter{QStringLiteral("Text File"), QStringLiteral("*.txt")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    request.initialFolder = store.GS(kLastSaveENQ, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted)
        return;
    store.SS(kLastSaveENQ, answer.fileName);
    const QByteArray bytes = binary ? m_enquiry->LastReply() : txtStatus->toPlainText().toUtf8();
    if (const int32_t error = mdlFileFunctions::WriteWholeFile(answer.fileName, bytes))
        platform::MsgBox(QStringLiteral("There was an error writing to file. The error was: ") +
                         platform::SystemErrorText(error));
}

void frmNewStatusEnquiry::StopAndClose()
{
    SetContinuous(false);
    close();
}
