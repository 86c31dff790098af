#pragma once
// The USB report window: the USB picture of a computer as a report tree, the
// detail lines of the selected node below it, the text export of those lines
// and the complete report file.

#include "usb/USBNodeList.h"
#include "usb/UsbDetailText.h"
#include "usb/UsbDeviceDetail.h"
#include "usb/UsbReportTree.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

class QAction;
class QMenu;
class QMenuBar;
class QTreeWidget;

class frmUSBReport final : public QDialog {
    Q_OBJECT
public:
    // Shows the computer that enumeration finds, with the words of names.
    frmUSBReport(UsbEnumeration enumeration, UsbNameTables names, QWidget* parent = nullptr);
    ~frmUSBReport() override;

    // The driver key of the device whose node is selected after every build of the tree.
    QString strSelectDeviceKey;

    QTreeWidget* tvUSB;
    QTreeWidget* tvInfo;
    QMenuBar* mnuBar;
    QMenu* mnuFile;
    QAction* mnuExportTab;
    QAction* mnuExportFull;
    QAction* mnuImportFull;
    QAction* mnuClose;
    QAction* mnuRefresh;

    // The list the report tree shows.
    const USBNodeList& NodeList() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    enum class Mode { Local, Imported };

    void Form_Load();
    void BuildDeviceTree(const QString& rootCaption, Mode mode);
    void ShowNodeDetails();
    void mnuRefresh_Click();
    void mnuExportTab_Click();
    void mnuExportFull_Click();
    void mnuImportFull_Click();
    // The path the user chose in a report-file dialog; empty when cancelled.
    QString ChooseReportFile(bool save);

    UsbEnumeration m_enumeration;
    UsbNameTables m_names;
    USBNodeList m_list;
    UsbDetailLines m_details;
    QHash<QString, QIcon> imlUSB;
    bool m_loaded = false;
};
