// The parameter window's buttons and menus that talk to the printer: each runs
// its exchange with the window marked busy and shows the outcome on the status bar.

#include "frmNewParameters.h"

#include "ParameterDefaults.h"
#include "ParameterReader.h"
#include "ParameterStore.h"
#include "ParameterWriter.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

void frmNewParameters::ConnectExchanges()
{
    m_session.ShowProgress = [this](const QString& text) { SetStatusText(text); };
    connect(cmdRetrieveAll, &QPushButton::clicked, this, [this] { cmdRetrieveAll_Click(); });
    connect(cmdRetrieveOne, &QPushButton::clicked, this, [this] { cmdRetrieveOne_Click(); });
    connect(cmdUploadAll, &QPushButton::clicked, this, [this] { cmdUploadAll_Click(); });
    connect(cmdUploadOne, &QPushButton::clicked, this, [this] { cmdUploadOne_Click(); });
    connect(cmdStoreValues, &QPushButton::clicked, this, [this] { cmdStoreValues_Click(); });
    connect(CmdPrintSlip, &QPushButton::clicked, this, [this] { CmdPrintSlip_Click(); });
    connect(cmdSetOneDefault, &QPushButton::clicked, this, [this] { cmdSetOneDefault_Click(); });
    for (int32_t index = 0; index < MnuUpload1.size(); ++index)
        connect(MnuUpload1[index], &QAction::triggered, this, [this, index] { MnuUpload1_Click(index); });
    for (int32_t index = 0; index < MnuDef.size(); ++index)
        connect(MnuDef[index], &QAction::triggered, this, [this, index] { MnuDef_Click(index); });
}

void frmNewParameters::ShowReport(const StatusReport& report)
{
    SetStatusText(report.Text);
    if (report.Colour != StatusColour::Keep)
        ShowStatusColour(report.Colour);
}

void frmNewParameters::FirstShown()
{
    Exchange([this] {
        ParameterReader::AllOutcome outcome;
        const std::optional<StatusReport> report = ParameterReader(m_session).ReadAtLoad(outcome);
        if (outcome.Finished)
            UpdateValues(false);
        if (report)
            ShowReport(*report);
    });
}

void frmNewParameters::cmdRetrieveAll_Click()
{
    Exchange([this] {
        ParameterReader::AllOutcome outcome;
        const StatusReport report = ParameterReader(m_session).RetrieveAll(&outcome);
        if (outcome.Finished)
            UpdateValues(false);
        ShowReport(report);
    });
}

void frmNewParameters::cmdRetrieveOne_Click()
{
    Exchange([this] {
        const ParameterReader::OneOutcome outcome = ParameterReader(m_session).RetrieveOne(SelectedParameter());
        if (outcome.Report)
            ShowReport(*outcome.Report);
        if (outcome.Finished)
            UpdateValues(false);
    });
}

void frmNewParameters::cmdUploadAll_Click()
{
    Exchange([this] {
        if (const std::optional<StatusReport> report = ParameterWriter(m_session).UploadAll())
            ShowReport(*report);
    });
}

void frmNewParameters::cmdUploadOne_Click()
{
    const int32_t number = SelectedParameter();
    Exchange([this, number] {
        ParameterWriter writer(m_session);
        if (!writer.AsksForLink(number)) {
            if (const std::optional<StatusReport> report = writer.UploadOne(number))
                ShowReport(*report);
            return;
        }
        // The item chosen writes before the menu returns; the check follows whether one was chosen or not.
        ShowPopup(Mnu[2]);
        ShowReport(writer.Verify(number));
    });
}

void frmNewParameters::MnuUpload1_Click(int32_t index)
{
    ParameterWriter(m_session).UploadLinked(SelectedParameter(), index == 1);
}

void frmNewParameters::cmdStoreValues_Click()
{
    Exchange([this] {
        if (const std::optional<StatusReport> report = ParameterStore(m_session).Store())
            ShowReport(*report);
    });
}

void frmNewParameters::CmdPrintSlip_Click()
{
    Exchange([this] {
        if (const std::optional<StatusReport> report = ParameterStore(m_session).PrintSelfTest())
            ShowReport(*report);
    });
}

void frmNewParameters::cmdSetOneDefault_Click()
{
    ParameterDefaults defaults(m_session);
    if (defaults.OffersMenu()) {
        ShowPopup(Mnu[3]);
        return;
    }
    const ParameterDefaults::Outcome outcome = defaults.SetToDefault(SelectedParameter(), cmbSets->currentIndex());
    for (const StatusReport& report : outcome.Reports)
        ShowReport(report);
    if (outcome.Refresh)
        UpdateValues(false);
}

void frmNewParameters::MnuDef_Click(int32_t index)
{
    Exchange([this, index] {
        const ParameterDefaults::Outcome outcome = ParameterDefaults(m_session).MenuItem(
            ParameterDefaults::Item(index), SelectedParameter(), cmbSets->currentIndex());
        for (const StatusReport& report : outcome.Reports)
            ShowReport(report);
        if (outcome.Refresh)
            UpdateValues(false);
    });
}
