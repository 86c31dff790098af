#pragma once
// The node browser: the node chain of a kiosk printer's RAM with the printer's
// node CRC, firmware version and memory use, and one node's pixel data as a
// picture that can be saved as a one-bit BMP file.

#include "printer/MRXPrinterMemory.h"
#include "printer/NodeWalk.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class clsCommuncation;
class clsSettings;

class frmNodeBrowse final : public QDialog {
    Q_OBJECT
public:
    // Status polling of the connection stays paused while the window lives.
    frmNodeBrowse(clsCommuncation& connection, clsSettings& settings, QWidget* parent = nullptr);
    ~frmNodeBrowse() override;

    // Runs the node walk, as the window does when it opens; false when the
    // walk was cancelled or failed in a way that closes the window.
    bool Load();
    // Reads the node of the row when needed and shows its picture.
    void ShowNode(QTreeWidgetItem* row);
    // Saves the selected row's node as a BMP file the user chooses.
    void mnuSaveNode_Click();

    QPushButton* cmdRefresh;
    QPushButton* cmdClose;
    QGroupBox* fraFrame;
    QLineEdit* txtMem;
    QLineEdit* txtCRC;
    QLineEdit* txtConfig;
    QTreeWidget* lstView;
    QLabel* lblNodePrg;
    QWidget* Container;
    QLabel* Viewer;
    QScrollBar* VScroll1;
    QScrollBar* HScroll1;
    QProgressBar* ProgressBar1;
    QMenu* mnuPopUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void cmdRefresh_Click();
    void objMemReader_UploadProgress(int32_t lngProgress, int32_t lngTotal, bool bolReset, bool& bolCancel);
    NodeRecord* NodeOf(const QTreeWidgetItem* row);
    void ShowPicture(const NodeRecord& node);
    void PlaceViewer();

    clsCommuncation& m_connection;
    clsSettings& m_settings;
    MRXPrinterMemory objMemReader;
    ConnectionNodePort m_port;
    NodeWalk m_walk;
    bool m_cancel = false;
};
