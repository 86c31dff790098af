// The media calibration tab of the utilities window: "Collect Data", the
// calibration, "Store Settings", the scans, the paper mode and the printer
// operation switch, each driving its engine and showing what it found.

#include "frmUtilities.h"

#include "MediaCalibration.h"
#include "PaperModeSwitch.h"
#include "ScanGraph.h"
#include "SensorScan.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

enum Column { ColumnNumber = 0, ColumnBefore = 2, ColumnAfter = 3 };

} // namespace

void frmUtilities::ConnectCalibration()
{
    const auto run = [this](void (frmUtilities::*handler)()) {
        return [this, handler] { Exchange([this, handler] { (this->*handler)(); }); };
    };
    connect(cmdCOllect, &QPushButton::clicked, this, run(&frmUtilities::cmdCOllect_Click));
    connect(cmdBegin, &QPushButton::clicked, this, run(&frmUtilities::cmdBegin_Click));
    connect(cmdWriteToFlash, &QPushButton::clicked, this, run(&frmUtilities::cmdWriteToFlash_Click));
    connect(cmdScan, &QPushButton::clicked, this, run(&frmUtilities::cmdScan_Click));
    connect(cmdScanPVS, &QPushButton::clicked, this, run(&frmUtilities::cmdScanPVS_Click));
    for (int index = 0; index < optOption.size(); ++index)
        connect(optOption[index], &QRadioButton::clicked, this,
                [this, index] { Exchange([this, index] { optOption_Click(index); }); });
    connect(mnuDisablePrinterOP, &QAction::triggered, this,
            [this] { Exchange([this] { SwitchPrinterOperation(false); }); });
    connect(mnuEnablePrinterOP, &QAction::triggered, this,
            [this] { Exchange([this] { SwitchPrinterOperation(true); }); });
    cmdScan->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cmdScan, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuScanOpt->popup(cmdScan->mapToGlobal(at)); });

    connect(cmdClear, &QPushButton::clicked, Graph, &ScanGraph::cmdClear_Click);
    connect(cmdBMP, &QPushButton::clicked, Graph, &ScanGraph::cmdBMP_Click);
    connect(Graph, &ScanGraph::Readout, StatusBar1, [this](const QString& text) { StatusBar1->showMessage(text); });
    connect(Graph, &ScanGraph::Levels, this, [this](uint8_t whiteBalance, uint8_t outOfPaperLevel) {
        txtWB->setText(QString::number(whiteBalance));
        txtTray->setText(QString::number(outOfPaperLevel));
    });
}

void frmUtilities::cmdCOllect_Click()
{
    mdlError::Trapped(QStringLiteral("Utilities:cmdCollect"), [this] {
        DataCollection::Result result = DataCollection::Collect(Connection());
        if (result.printerTypeText)
            txtPrinterType->setText(*result.printerTypeText);
        if (!result.printer)
            return;
        m_collected = std::move(result.printer);
        optOption[PaperModeSwitch::OptionFor(*m_collected)]->setChecked(true);
        FillParameterList();
    });
}

void frmUtilities::FillParameterList()
{
    lstParameters->clear();
    for (const CalibrationParameterRow& row : CalibrationParameterList::Rows(m_collected->hasSensorParameters))
        lstParameters->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(row.number), row.name, QString::number(m_collected->parameters.Value(row.number))}));
    for (int column = ColumnNumber; column <= ColumnBefore; ++column)
        lstParameters->resizeColumnToContents(column);
}

void frmUtilities::cmdBegin_Click()
{
    if (!m_collected) {
        platform::MsgBox(QStringLiteral("Please click \"Collect Data\" first: the calibration starts from the "
                                        "printer's current parameters."));
        return;
    }
    mdlError::Trapped(QStringLiteral("Utilities:cmdBegin_Click"), [this] {
        const std::optional<MediaCalibration::Calibrated> result =
            MediaCalibration::Begin(Connection(), *m_collected, [this] { Graph->cmdClear_Click(); });
        if (!result)
            return;
        ShowAfterValues(result->after);
        if (Graph->DrawScanData(result->image, int32_t(result->image.size()), true, false))
            cmdWriteToFlash->setEnabled(true);
    });
}

void frmUtilities::ShowAfterValues(const CalibrationParameters& after)
{
    const QList<int32_t> changed =
        CalibrationParameterList::Changed(m_collected->parameters, after, m_collected->hasSensorParameters);
    for (int row = 0; row < lstParameters->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = lstParameters->topLevelItem(row);
        const int32_t number = item->text(ColumnNumber).toInt();
        item->setText(ColumnAfter, QString::number(after.Value(number)));
        QFont font = item->font(ColumnAfter);
        font.setBold(changed.contains(number));
        item->setFont(ColumnAfter, font);
    }
}

void frmUtilities::cmdWriteToFlash_Click() { (void)MediaCalibration::StoreSettings(Connection()); }

void frmUtilities::cmdScan_Click()
{
    const int32_t family = m_printer ? m_printer->LegacyInterfaceEnum() : 0;
    if (const std::optional<QByteArray> image = SensorScan::Scan37mm(Connection(), family))
        Graph->DrawScanData(*image, int32_t(image->size()), false, false);
}

void frmUtilities::cmdScanPVS_Click()
{
    SensorScan::StepScan scan;
    scan.sensor = qMax(0, cmbScanMode->currentIndex());
    const auto correct = [](QLineEdit* box, int32_t (*rule)(int32_t)) {
        const int32_t typed = SensorScan::TypedNumber(box->text());
        const int32_t value = rule(typed);
        if (value != typed)
            box->setText(QString::number(value));
        return value;
    };
    scan.steps = correct(txtSteps, SensorScan::CorrectedSteps);
    scan.delayUs = correct(txtDelay, SensorScan::CorrectedDelay);
    if (const std::optional<QByteArray> data =
            SensorScan::ScanSteps(Connection(), scan, Globals()->objSettings->PVSScanUnlock()))
        Graph->DrawScanData(*data, int32_t(data->size()), false, true);
}

void frmUtilities::optOption_Click(int index)
{
    if (!m_collected)
        return;
    mdlError::Trapped(QStringLiteral("Utilities:optOption_Click"), [this, index] {
        PaperModeSwitch::Choose(Connection(), *m_collected, PaperModeSwitch::Option(index));
    });
}

void frmUtilities::SwitchPrinterOperation(bool enable)
{
    PaperModeSwitch::SwitchOperation(Connection(), Globals()->objSettings->PrinterTypeIndex(), enable);
}
