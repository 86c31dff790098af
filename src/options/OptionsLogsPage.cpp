#include "options/OptionsLogsPage.h"

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "options/LogOptionsEditor.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kDirectoryRow = QStringLiteral("DIR");

QString RowKey(const QTreeWidgetItem* row) { return row->data(OptionsLogsPage::ColumnName, Qt::UserRole).toString(); }

} // namespace

OptionsLogsPage::OptionsLogsPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      lblDataLogging(Named(new QLabel(QStringLiteral("Data Logging Mode:")), "lblDataLogging")),
      cmbLogMode(Named(new QComboBox, "cmbLogMode")),
      FraLoggingOptions(Named(new QGroupBox(QStringLiteral("Logging Options")), "FraLoggingOptions")),
      picLog(Named(new QWidget, "picLog")),
      chkLiveFormats(Named(new QCheckBox(QStringLiteral("Update Frame Markers in Real-time")), "chkLiveFormats")),
      lblLogFormat(Named(new QLabel(QStringLiteral("Log Format:")), "lblLogFormat")),
      cmbLogFormat(Named(new QComboBox, "cmbLogFormat")),
      lstLogOptions(Named(new QTreeWidget, "lstLogOptions")),
      lblDesc(Named(new QLabel(QStringLiteral("Select an option from the list to see more information.")), "lblDesc")),
      txtTxtLogSet(Named(new QLineEdit, "txtTxtLogSet")),
      cmdLogSet(Named(new QPushButton(QStringLiteral("Set")), "cmdLogSet")),
      cmdLogDefault(Named(new QPushButton(QStringLiteral("Default")), "cmdLogDefault")),
      cmdSelectDirectory(Named(new QPushButton(QStringLiteral("Select Directory")), "cmdSelectDirectory"))
{
    lstLogOptions->setRootIsDecorated(false);
    lstLogOptions->setHeaderLabels(
        {QStringLiteral("Setting Name"), QStringLiteral("Value"), QStringLiteral("Desc."), QStringLiteral("Default")});
    // The description shows below the list, not in it.
    lstLogOptions->setColumnHidden(ColumnDesc, true);
    lstLogOptions->header()->moveSection(ColumnDesc, ColumnDefault);
    lstLogOptions->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstLogOptions->header()->setStretchLastSection(false);
    // Room for the names and the usual values and defaults; a long folder scrolls.
    constexpr int kListCharacters = 90;
    lstLogOptions->setMinimumWidth(lstLogOptions->fontMetrics().averageCharWidth() * kListCharacters);
    lblDesc->setWordWrap(true);
    cmdSelectDirectory->setVisible(false);
    for (QPushButton* button : {cmdLogSet, cmdLogDefault, cmdSelectDirectory})
        button->setAutoDefault(false);

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(lblLogFormat);
    formatRow->addWidget(cmbLogFormat);
    formatRow->addStretch();
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(txtTxtLogSet, 1);
    editRow->addWidget(cmdLogSet);
    editRow->addWidget(cmdLogDefault);
    editRow->addWidget(cmdSelectDirectory);
    auto* options = new QVBoxLayout(picLog);
    options->setContentsMargins({});
    options->addWidget(chkLiveFormats);
    options->addLayout(formatRow);
    options->addWidget(lstLogOptions, 1);
    options->addWidget(lblDesc);
    options->addLayout(editRow);
    (new QVBoxLayout(FraLoggingOptions))->addWidget(picLog);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(lblDataLogging);
    modeRow->addWidget(cmbLogMode);
    modeRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modeRow);
    // The page keeps its size whether or not logging is on.
    QSizePolicy keepSize = FraLoggingOptions->sizePolicy();
    keepSize.setRetainSizeWhenHidden(true);
    FraLoggingOptions->setSizePolicy(keepSize);
    layout->addWidget(FraLoggingOptions, 1);
    layout->addStretch();

    connect(cmbLogMode, &QComboBox::currentIndexChanged, this, &OptionsLogsPage::LogModeClicked);
    connect(cmbLogFormat, &QComboBox::currentIndexChanged, this, &OptionsLogsPage::LogFormatClicked);
    connect(chkLiveFormats, &QCheckBox::toggled, this, &OptionsLogsPage::LiveFormatsClicked);
    connect(lstLogOptions, &QTreeWidget::currentItemChanged, this, &OptionsLogsPage::LogOptionsClicked);
    connect(lstLogOptions, &QTreeWidget::itemClicked, this, &OptionsLogsPage::LogOptionsClicked);
    connect(cmdSelectDirectory, &QPushButton::clicked, this, &OptionsLogsPage::SelectDirectoryClicked);
    connect(cmdLogDefault, &QPushButton::clicked, this, &OptionsLogsPage::LogDefaultClicked);
    connect(cmdLogSet, &QPushButton::clicked, this, &OptionsLogsPage::LogSetClicked);
}

void OptionsLogsPage::Fill()
{
    const clsCommuncationSettings& settings = *Context().io.CommSettings;
    chkLiveFormats->setChecked(settings.LogLiveFrameSep() != 0);

    cmbLogMode->clear();
    cmbLogFormat->clear();
    cmbLogMode->addItems(LogOptionsEditor::ModeItems());
    cmbLogFormat->addItems(LogOptionsEditor::FormatItems());
    if (settings.LogMode() >= cmbLogMode->count()) {
        // A mode the list does not offer is stored as "Logging Disabled" by the mode's own handler.
        cmbLogMode->setCurrentIndex(-1);
        OptionsGate::Opened storing(Context().gate);
        cmbLogMode->setCurrentIndex(0);
    } else {
        cmbLogMode->setCurrentIndex(settings.LogMode());
    }
    FraLoggingOptions->setVisible(cmbLogMode->currentIndex() != 0);

    FillLogOptions();
    // A format the list does not offer stays unselected.
    const int32_t format = settings.LogFormat();
    cmbLogFormat->setCurrentIndex(format >= 0 && format < cmbLogFormat->count() ? format : -1);
}

LogOptionsEditor OptionsLogsPage::Editor() const
{
    return LogOptionsEditor(*Context().io.CommSettings, *Context().io.objLogger);
}

void OptionsLogsPage::FillLogOptions()
{
    lstLogOptions->clear();
    for (const LogOptionsEditor::Row& option : Editor().Rows()) {
        auto* row = new QTreeWidgetItem(lstLogOptions);
        row->setData(ColumnName, Qt::UserRole, option.key);
        row->setText(ColumnName, option.name);
        row->setText(ColumnValue, option.value);
        row->setText(ColumnDesc, option.description);
        row->setText(ColumnDefault, option.defaultText);
    }
    QTreeWidgetItem* first = lstLogOptions->topLevelItem(0);
    {
        const QSignalBlocker once(lstLogOptions);
        lstLogOptions->setCurrentItem(first);
    }
    LogOptionsClicked(first);
}

void OptionsLogsPage::LogModeClicked(int index)
{
    if (!Context().gate.IsOpen())
        return;
    Editor().SetMode(index);
    FraLoggingOptions->setVisible(index != 0);
}

void OptionsLogsPage::LogFormatClicked(int index)
{
    if (!Context().gate.IsOpen())
        return;
    Editor().SetFormat(index);
}

void OptionsLogsPage::LiveFormatsClicked(bool checked)
{
    if (!Context().gate.IsOpen())
        return;
    Editor().SetLiveFrameMarkers(checked);
}

void OptionsLogsPage::LogOptionsClicked(QTreeWidgetItem* row)
{
    if (!row)
        return;
    lblDesc->setText(row->text(ColumnDesc));
    txtTxtLogSet->setText(row->text(ColumnValue));
    cmdSelectDirectory->setVisible(RowKey(row) == kDirectoryRow);
}

void OptionsLogsPage::SelectDirectoryClicked()
{
    const QString folder = platform::BrowseForFolder(QStringLiteral("Select Log Directory"), window());
    if (!folder.isEmpty())
        txtTxtLogSet->setText(folder);
}

void OptionsLogsPage::LogDefaultClicked()
{
    if (!Context().gate.IsOpen())
        return;
    if (const QTreeWidgetItem* row = lstLogOptions->currentItem()) {
        txtTxtLogSet->setText(row->text(ColumnDefault));
        LogSetClicked();
    }
}

void OptionsLogsPage::LogSetClicked()
{
    QTreeWidgetItem* row = lstLogOptions->currentItem();
    if (!row)
        return;
    const QString text = txtTxtLogSet->text();
    if (const std::optional<QString> refusal = Editor().SetOption(RowKey(row), text)) {
        platform::MsgBox(*refusal);
        return;
    }
    row->setText(ColumnValue, text);
}
