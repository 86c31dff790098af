#pragma once
// The kiosk printer's file transfer window: the program's upload file list,
// local files and the printer's own files in one tree, with the upload,
// download and printer functions behind its buttons.

#include "printer/KioskFileUpload.h"
#include "printer/KioskUploadProcedure.h"
#include "printer/KioskWorkAccount.h"
#include "printer/XmlStatusReader.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsCommuncation;
class clsMRXPrinterFileInterface;
class clsPrinter;
class clsStoredFilesByt;

class frmUpload final : public QDialog, private KioskUploadDisplay {
    Q_OBJECT
public:
    // Without a file interface the printer's directory cannot be read. A
    // window a running script opens works inside its run (Owner::Run).
    frmUpload(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, const QString& printerName,
              std::unique_ptr<clsMRXPrinterFileInterface> printerFiles,
              KioskWorkAccount::Owner owner = KioskWorkAccount::Owner::Window, QWidget* parent = nullptr);
    ~frmUpload() override;

    // The node's key, as the tree keeps it.
    static QString Key(const QTreeWidgetItem* node);
    QTreeWidgetItem* NodeByKey(const QString& key) const;
    // Selects the node and does what a click on it does.
    void ClickNode(QTreeWidgetItem* node);

    QTreeWidget* tvFiles;
    QGroupBox* fraProgress;
    QPushButton* cmdBegin;
    QPushButton* cmdAdd;
    QPushButton* cmdFunction;
    QPushButton* cmdRemove;
    QPushButton* cmdInformation;
    QPushButton* cmdInsert;
    QPushButton* cmdView;
    QProgressBar* ProgressBar1;
    QLabel* lblFileSize;
    QLabel* lblProgress;
    QLabel* lblTotalBytes;
    QLabel* lblUploadProgress;
    QLabel* lblPleaseWait;
    QLabel* lblstatus;
    QMenu* mnuFile;

protected:
    // A transfer in progress is cancelled rather than left without its window.
    void reject() override;

private:
    void BuildControls();
    void BuildTree();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int32_t image);
    void tvFiles_NodeClick(QTreeWidgetItem* node);
    void ReadPrinterDirectory(QTreeWidgetItem* printerNode);
    void cmdBegin_Click();
    void cmdAdd_Click();
    void cmdFunction_Click();
    void objPrinterCom_UploadProgress(int32_t lngProgress, int32_t lngTotal, bool bolReset, bool& bolCancel);
    void BeginUpload();
    void BeginDownload();
    // The key of the selected node's ancestor directly below a root (its own for such a node).
    QString TypeKey() const;
    void SetButtonsEnabled(std::initializer_list<QPushButton*> buttons, bool enabled);
    // The run that opened the window was stopped: the window's work ends with it.
    void CloseIfRunStopped();

    void TransferStarted(qint64 fileSize) override;
    void TransferProgress(qint64 sent, int32_t bar) override;
    void MonitorStarted(const QString& pleaseWait) override;
    void MonitorState(const QString& state) override;
    void TransferEnded() override;

    clsCommuncation& m_connection;
    std::shared_ptr<clsPrinter> m_printer;
    QString m_printerName;
    std::unique_ptr<clsMRXPrinterFileInterface> objPrinterCom;
    std::unique_ptr<clsStoredFilesByt> objListFiles;
    std::unique_ptr<clsStoredFilesByt> objPrinterFiles;
    XmlStatusReader objXMLProc;
    KioskWorkAccount m_account;
    KioskFileUpload m_upload;
    KioskUploadProcedure m_procedure;
    // The file last chosen in the open dialog.
    QString m_openFileName;
};
