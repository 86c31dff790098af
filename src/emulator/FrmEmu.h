#pragma once
// The emulator window: feeds the emulator behind "Emulation Mode", shows its
// lamp, keeps its finished pages as retained printouts and shows one of them
// with the commands that made it.

#include "PrintoutRecorder.h"
#include "RetainedPrintouts.h"
#include "clsEmulator.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class QTreeView;
class EmulatorCommandModel;
class PrintoutPicture;
class cMDITabs;
class clsCommuncation;

class FrmEmu final : public QWidget {
    Q_OBJECT
public:
    // The window as a child of the area, loaded, its emulator fed by the connection's writes.
    static FrmEmu* CreateNew(QMdiArea& area, cMDITabs* tabs, clsCommuncation& io);

    FrmEmu(clsCommuncation& io, cMDITabs* tabs, QWidget* parent = nullptr);
    ~FrmEmu() override;

    void ReceieveByteData(const QByteArray& data, int32_t length);
    void ResetRetainedCount();
    // Draws the selected command's area again with the stored highlight; nothing when none is selected.
    void RedrawImage();
    void RecalulateSizes();
    void ConfigureTabs();
    // Everything reported so far is shown: no frame holds a list update or a drawing back.
    bool UpToDate() const;
    void DoVerticalScroll();
    void DoHorizantalScroll();
    void MatchVerticalScroll();
    // The selected retained printout's name; empty when none is selected.
    QString strGetSelectionName() const;
    // Each writes the selected retained printout; the failure's text, or empty.
    [[nodiscard]] QString CreateBufferByCurrentSelection(const QString& fileName) const;
    [[nodiscard]] QString CreateBitmapByCurrentSelection(const QString& fileName) const;
    // What a buffer file of the selected printout lacks, and why; empty when
    // its record is whole.
    QString SelectionRecordCut(const QString& fileName) const;

    int32_t lngPrintCount() const { return m_retained.Count(); }
    bool bolShowProgress = true;
    std::unique_ptr<clsEmulator> objEmulator;

    // The menu a right click on the printout pops up ("Emulator Context").
    QMenu* mnuEmu = nullptr;
    // The printout drawn now, without highlight.
    const QImage& ShownPrintout() const;

    QLabel* lblLED;
    QLabel* Shape1;
    QCheckBox* chkFeed;
    QPushButton* cmdHardReset;
    QLabel* lblPrints;
    QComboBox* cmbPrints;
    QPushButton* BtnConfig;
    QPushButton* cmdSensors;
    QFrame* Container;
    PrintoutPicture* Viewer;
    QScrollBar* scrVert;
    QScrollBar* scrHoriz;
    QFrame* imgSplitter;
    QTreeView* lstCommands;

signals:
    // "Config" with the emulator as the transmit port: the emulator options are to open.
    void OptionsRequested();

protected:
    // Closing only hides the window: the emulator behind "Emulation Mode" and
    // its printouts live as long as the program.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildControls();
    void objEmulator_EmulatorProgress(const QString& strProgress, const QString& strCommand, int32_t lngBufferStart,
                                      int32_t lngBufferEnd, int32_t lngBufferNumber, int32_t X1, int32_t Y1, int32_t X2,
                                      int32_t Y2);
    void objEmulator_Printout(const QByteArray& bytData, const QByteArray& bytBuffer, int32_t lngScanLines,
                              qint64 droppedBytes);
    void objEmulator_EmulatorNotice(const QString& strNotice);
    void AddPrintoutToList(const std::shared_ptr<clsPrintout>& printout);
    void ListPrintouts();
    void cmbPrints_Click(int index);
    void ShowPrint(const clsPrintout& printout, bool refill);
    // "(Incomplete Printout)": the page being received, with its rows so far.
    void ShowIncomplete(bool refill);
    void ClearCommands();
    void AddItemToProgressList(const std::shared_ptr<clsProgressItem>& item, bool update);
    void ShowReported();
    // Lists, draws and fits what the reports changed.
    void ShowChanges();
    // Whether anyone can see the window: a run without a display never shows it.
    bool Seen() const;
    // The window after it was out of sight: the newest printout and the rows of the page it lists last.
    void CatchUp();
    void SetRows(std::shared_ptr<ProgressList> rows);
    // Brings the command list up to the rows.
    void ListRows();
    // The row selected in the command list, or -1.
    int SelectedRow() const;
    void FitColumns();
    void lstCommands_ItemClick();
    void Highlight(const clsProgressItem& item);
    void Container_MouseDown(QMouseEvent* event);
    void Feed_MouseEvent(QMouseEvent* event);
    bool Splitter_MouseEvent(QEvent* event);
    void BtnConfig_Click();
    void cmdSensors_Click();
    void tmrLEDUpdate_Timer();
    void PlacePicture(int left, int top);
    std::shared_ptr<clsPrintout> SelectedPrintout() const;
    void SelectListEntry(int index);
    int ViewHeight() const;

    clsCommuncation& m_io;
    cMDITabs* m_tabs;
    RetainedPrintouts m_retained;
    PrintoutRecorder m_recorder;
    // The command list's rows, over m_rows.
    EmulatorCommandModel* m_commands = nullptr;
    // The items behind the rows of the command list, in row order: the page's
    // own list while it is being received, else a copy that new items join.
    std::shared_ptr<ProgressList> m_rows = std::make_shared<ProgressList>();
    // The rows are another list than the command list shows.
    bool m_rowsReplaced = false;
    // Areas of listed items moved with a printed fixed page.
    bool m_rowsMoved = false;
    // Reports came while nobody could see the window: it lists and draws them when shown.
    bool m_outOfSight = false;
    bool bolReactToSelection = true;
    // Pixels.
    int m_progressHeight = 0;
    int m_lastSplitterY = 0;
    bool m_splitterHeld = false;
    std::optional<bool> m_lampShown;
    // Inside the emulator's pass over a delivery; the last page it finished, to be drawn.
    bool m_delivering = false;
    std::shared_ptr<clsPrintout> m_finished;
    // The printout list misses a filed printout or the page being received.
    bool m_printoutsStale = false;
    QTimer* tmrLEDUpdate;
    QTimer* tmrShowTimer;
    // Runs for a frame after the window last showed what deliveries changed.
    QTimer* tmrFrame;
    // Runs from the last delivery a frame holds: the stream paused, or, when the
    // window showed less than a frame ago, until a frame has passed since.
    QTimer* tmrQuiet;
    // Deliveries within the frame changed what the window is to show as the frame ends.
    bool m_frameHeld = false;
    // Since the window last showed what deliveries changed.
    QElapsedTimer m_sinceShown;
};
