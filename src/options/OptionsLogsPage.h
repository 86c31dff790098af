#pragma once
// The Logs page: the communication log's mode, record format and options.

#include "options/OptionsPage.h"

class LogOptionsEditor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class OptionsLogsPage final : public OptionsPage {
    Q_OBJECT
public:
    // Columns of lstLogOptions.
    enum Column : int { ColumnName, ColumnValue, ColumnDesc, ColumnDefault };

    explicit OptionsLogsPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;

    QLabel* lblDataLogging;
    QComboBox* cmbLogMode;
    QGroupBox* FraLoggingOptions;
    QWidget* picLog;
    QCheckBox* chkLiveFormats;
    QLabel* lblLogFormat;
    QComboBox* cmbLogFormat;
    QTreeWidget* lstLogOptions;
    QLabel* lblDesc;
    QLineEdit* txtTxtLogSet;
    QPushButton* cmdLogSet;
    QPushButton* cmdLogDefault;
    QPushButton* cmdSelectDirectory;

private:
    LogOptionsEditor Editor() const;
    void FillLogOptions();
    void LogModeClicked(int index);
    void LogFormatClicked(int index);
    void LiveFormatsClicked(bool checked);
    void LogOptionsClicked(QTreeWidgetItem* row);
    void SelectDirectoryClicked();
    void LogDefaultClicked();
    void LogSetClicked();
};
