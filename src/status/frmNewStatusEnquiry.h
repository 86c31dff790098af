#pragma once
// The status enquiry window: sends the family's enquiries or a typed one and
// shows the reply in a chosen format, once or continuously.

#include "ExchangeDialog.h"
#include "StatusEnquiry.h"

#include <QList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;
class PrinterReplyDecoder;
class clsCommuncation;
class clsPrinter;
class clsScriptProcessor;
class frmCustomQuery;

class frmNewStatusEnquiry final : public ExchangeDialog {
    Q_OBJECT
public:
    frmNewStatusEnquiry(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, QWidget* parent = nullptr);
    ~frmNewStatusEnquiry() override;

    QComboBox* cmbQueryName;
    QTextEdit* txtStatus;
    QLineEdit* txtBytes;
    QLineEdit* txtDelay;
    QCheckBox* chkCont;
    QPushButton* cmdRefresh;
    QPushButton* cmdClose;
    QLabel* stbarStatusBar;
    QTimer* tmrContinous;
    QList<QAction*> mnuFile;
    QList<QAction*> mnuDisplay;
    QMenu* mnuDisplayFormat;

protected:
    void FirstShown() override;
    void SetControlsEnabled(bool enabled) override;
    void Stopping() override;

private:
    void Load();
    void RunSelected();
    void RunEntry(const QString& entry);
    // Adds the entry at the end of the list and runs it.
    void AddAndRun(const QString& entry);
    void ShowOutcome(StatusEnquiry::Outcome outcome);
    void ShowNoData(const QString& text);
    void ShowReply();
    void SelectDisplay(int index);
    void SetContinuous(bool on);
    void ValidateDelay();
    void Export(bool binary);
    void StopAndClose();

    std::shared_ptr<clsPrinter> m_printer;
    std::unique_ptr<clsScriptProcessor> m_interpreter;
    std::unique_ptr<StatusEnquiry> m_enquiry;
    std::unique_ptr<PrinterReplyDecoder> m_decoder;
    std::unique_ptr<frmCustomQuery> m_customQuery;
    int m_display = 6;
};
