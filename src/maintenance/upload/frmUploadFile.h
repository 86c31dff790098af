#pragma once
// The upload window: one file list per kind kept in the settings file, the
// transfer of a listed file with its progress, and the direct upload of a
// stored file handed over by the program, shown as its progress frame alone.

#include "UploadFileList.h"
#include "UploadTransfer.h"

#include "platform/FileDialog.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFile;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clsCommuncation;
class clsPrinter;
class clsScriptProcessor;
class clsSingleStoredFileByt;
class frmEdit;
class frmExecuteScript;
class XmlStatusReader;

// What the window uses of the program around it.
struct UploadWindowHost {
    clsCommuncation& io;
    // The owner of the window; a direct upload stays hidden while it is hidden.
    QWidget* mainWindow = nullptr;
    // Serves the running script while a direct upload waits between blocks.
    clsScriptProcessor* scriptProcessor = nullptr;
    // The script progress window that a direct upload places itself below.
    frmExecuteScript* progressWindow = nullptr;
};

class frmUploadFile final : public QDialog {
    Q_OBJECT
public:
    frmUploadFile(const UploadWindowHost& host, QWidget* parent = nullptr);
    ~frmUploadFile() override;

    // Set up for the current printer, or, with objDataModeObject set, send the
    // stored file, leave the result code in it and close.
    void Form_Activate();
    // The stored file of a direct upload (not owned); null in normal use.
    clsSingleStoredFileByt* objDataModeObject = nullptr;
    // Rebuilds the shown list from the settings file, unless the kind box is hidden.
    void ReloadFilesFromXML();
    // The section of the kind; an empty kind takes the kind box's text and
    // gives it back.
    QString GetXMLName(QString& kind) const;
    void AddFileToSettings(const QString& path, const QString& displayName, const QString& section, bool save);
    static QString FixXPathStupidity(const QString& name) { return UploadFileList::FixXPathStupidity(name); }
    void LV_ColumnSort(int column);

    // Opens the file (FileHandle empty) and, unless OpenOnly, sends it with the
    // progress shown: 2 opened only, -1 not opened, 1 the send ran (the file is
    // then closed and FilePath emptied).
    int32_t UploadFileWithProgressUpdate(QString& FilePath, std::unique_ptr<QFile>& FileHandle, bool OpenOnly,
                                         bool Interactive);

    QLabel* lblFileType;
    QComboBox* cboFileType;
    QLabel* lblFileToUpload;
    QTreeWidget* lstFiles;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDOwn;
    QPushButton* cmdInsert;
    QPushButton* cmdView;
    QPushButton* cmdInformation;
    QPushButton* btnErase;
    QLabel* lblfw;
    QGroupBox* fraProgress;
    QLabel* lblProgress;
    QLabel* lblUploadProgress;
    QLabel* lblFileSize;
    QLabel* lblTotalBytes;
    QProgressBar* ProgressBar1;
    QLabel* lblstatus;
    QLabel* lblPleaseWait;
    QPushButton* cmdBegin;
    // The Add dialog's filter and title, set by the kind.
    platform::FileDialogRequest cdgDialog;
    // "Upload Context": "Insert as Resource" and "Insert as <FILE> Reference".
    QMenu* mnuUploadContext;
    QList<QAction*> mnuInsert;

    // A list item's stored path (its Tag) and description.
    static QString Tag(const QTreeWidgetItem* item);

signals:
    // A listed file went out completely; the firmware load is followed here,
    // before the window returns to idle.
    void FileSent(UploadTransfer::FollowUp followUp);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void reject() override;

private:
    void BuildControls();
    void ConnectControls();
    void cboFileType_Click();
    void SetUpForPrinter();
    void DirectUpload(clsSingleStoredFileByt& file);
    void Form_Unload();
    // Kinds and lists (frmUploadFile.cpp).
    void LoadList(const QString& section);
    QTreeWidgetItem* AddListItem(const QString& text, const QString& path, const pugi::xml_node& element);
    QList<UploadFileList::Entry> ShownEntries() const;
    void UpdateXMLTree(const QString& section, bool save);
    QString CurrentSection() const;
    // List editing (frmUploadFileList.cpp).
    void cmdAdd_Click();
    QString DefaultDescription(const QString& kind, const QString& fileName) const;
    void cmdRemove_Click();
    void MoveSelectedItem(int direction);
    void lstFiles_AfterLabelEdit(QTreeWidgetItem* item, int column);
    void DropFiles(const QStringList& paths);
    void KeepSorted();
    QTreeWidgetItem* SelectedItem() const;
    // Transfer (frmUploadFileTransfer.cpp).
    void SetListControlsEnabled(bool enabled);
    void ShowProgress(qint64 sent, qint64 total);
    void SaveFamily10Settings();
    void RestoreFamily10Settings();
    bool TransferRunning() const;
    // Stops the transfer under way, this window's or another's.
    void CancelTransfer();
    std::shared_ptr<clsPrinter> CurrentPrinter() const;
    // Begin Upload and the firmware load after it (frmUploadFileBegin.cpp).
    void ConnectBeginUpload();
    void cmdBegin_Click();
    void FollowFirmwareLoad(UploadTransfer::FollowUp followUp);
    std::shared_ptr<XmlStatusReader> objXMLProc;
    bool bolBootLoadPending = false;
    // File information and previews, insert into script and housekeeping (frmUploadFileInfo.cpp).
public:
    // The editor window that Insert writes into; unset, or null, when none is active.
    std::function<frmEdit*()> ActiveEditor;

private:
    void ConnectInfoControls();
    void cmdInformation_Click();
    void cmdView_Click();
    void PreviewLogotype();
    void ShowCurrentFirmware();
    void mnuInsert_Click(const QString& caption);
    void btnErase_Click();

    UploadWindowHost m_host;
    UploadFileList m_lists;
    QString m_section;
    QHash<QTreeWidgetItem*, pugi::xml_node> m_elements;
    bool bolSkipActivate = false;
    bool m_sorted = false;
    // No column until the first click, which sorts ascending.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The values a family-10 transfer changes, kept until it ends.
    bool bolCommSettingsSaved = false;
    bool m_savedPollEnabled = false;
    bool m_savedLeavePortsOpen = false;
    bool m_savedSaving = true;
    // This window's transfer while it runs.
    UploadTransfer* m_transfer = nullptr;
    // The close asked for during a transfer, done when the transfer ends.
    bool m_closePending = false;
    bool m_userClose = false;
    bool m_loading = false;
};
