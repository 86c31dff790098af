#include "FrmEmu.h"

#include "EmulatorCommandModel.h"
#include "PrintoutExport.h"
#include "PrintoutPicture.h"
#include "PrintoutView.h"
#include "clsEmulatorSettings.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "editor/cMDITabs.h"
#include "frmEmuSensors.h"
#include "platform/MessageBox.h"
#include "platform/WindowUnits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QTreeView>

#include <cstring>
#include <new>
#include <utility>

namespace {

clsEmulatorSettings& EmuSettings() { return *Globals()->objEMUsettings; }

// The measures of the window's fixed parts, in twips.
constexpr int32_t kTopRowTwips = 400;
// Tall enough to see and to take hold of.
constexpr int32_t kSplitterTwips = 120;
// The picture holds at most this many pixel lines.
constexpr int32_t kMaxShownLines = 16384;
// Milliseconds: a screen shows no more than some sixty pictures a second.
constexpr int kFrameMs = 16;
constexpr int kStreamFrameMs = 64;
// Milliseconds without a delivery that make a pause. A stream fast enough to
// spend its time in the emulator delivers sooner and keeps its longer frames.
constexpr int kPauseMs = 4;
constexpr int32_t kNoticeColour = 0xFFC000;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kLampOn = 0x00FFFF;
constexpr int32_t kLampOff = 0x008080;
const QString kIncomplete = QStringLiteral("(Incomplete Printout)");

void AddPanelText(const QString& text, int32_t colour)
{
    if (clsMainWindowServices* window = Globals() ? Globals()->objMainWindow : nullptr)
        window->AddText(text, QString(), 9, true, false, false, colour, 0, true);
}

// A one-bit page as a picture: a set bit is a black dot, the leftmost dot in
// the top bit, the page's own layout, so that its lines are copied as they are.
QImage PageImage(const QByteArray& image, int32_t widthBytes, int32_t lines)
{
    QImage picture(widthBytes * 8, lines, QImage::Format_Mono);
    if (picture.isNull() && lines > 0)
        throw std::bad_alloc();
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int32_t line = 0; line < lines; ++line) {
        const qsizetype from = qsizetype(line) * widthBytes;
        const qsizetype count = std::clamp<qsizetype>(image.size() - from, 0, widthBytes);
        uchar* dots = picture.scanLine(line);
        if (count > 0)
            std::memcpy(dots, image.constData() + from, size_t(count));
        std::memset(dots + count, 0, size_t(picture.bytesPerLine() - count));
    }
    return picture;
}

} // namespace

FrmEmu* FrmEmu::CreateNew(QMdiArea& area, cMDITabs* tabs, clsCommuncation& io)
{
    auto* form = new FrmEmu(io, tabs);
    QMdiSubWindow* frame = area.addSubWindow(form);
    frame->resize(platform::PixelsFromTwips(10000), platform::PixelsFromTwips(8000));
    frame->showNormal();
    return form;
}

FrmEmu::FrmEmu(clsCommuncation& io, cMDITabs* tabs, QWidget* parent)
    : QWidget(parent),
      m_io(io),
      m_tabs(tabs),
      tmrLEDUpdate(new QTimer(this)),
      tmrShowTimer(new QTimer(this)),
      tmrFrame(new QTimer(this)),
      tmrQuiet(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Emulation Window"));
    BuildControls();
    Form_Load();
}

FrmEmu::~FrmEmu() = default;

void FrmEmu::BuildControls()
{
    lblLED = new QLabel(QStringLiteral("Status LED:"), this);
    Shape1 = new QLabel(this);
    Shape1->setFixedSize(14, 14);
    chkFeed = new QCheckBox(QStringLiteral("Feed"), this);
    cmdHardReset = new QPushButton(QStringLiteral("Power"), this);
    lblPrints = new QLabel(QStringLiteral("Prints:"), this);
    cmbPrints = new QComboBox(this);
    cmbPrints->setMinimumContentsLength(24);
    cmbPrints->setPlaceholderText(QStringLiteral("(None)"));
    BtnConfig = new QPushButton(QStringLiteral("Config"), this);
    cmdSensors = new QPushButton(QStringLiteral("&Sensors and Errors"), this);
    auto* topRow = new QWidget(this);
    topRow->setObjectName(QStringLiteral("TopRow"));
    auto* row = new QHBoxLayout(topRow);
    row->setContentsMargins(4, 0, 4, 0);
    for (QWidget* control : std::initializer_list<QWidget*>{lblLED, Shape1, chkFeed, cmdHardReset, lblPrints, cmbPrints,
                                                            BtnConfig, cmdSensors})
        row->addWidget(control);
    row->addStretch();

    Container = new QFrame(this);
    Container->setAutoFillBackground(true);
    QPalette grey = Container->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Container->setPalette(grey);
    Viewer = new PrintoutPicture(Container);
    // Clicks on the picture are the view's.
    Viewer->setAttribute(Qt::WA_TransparentForMouseEvents);
    Viewer->hide();
    scrVert = new QScrollBar(Qt::Vertical, this);
    scrHoriz = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {scrVert, scrHoriz})
        bar->setRange(0, PrintoutView::kScrollRange);
    scrVert->setSingleStep(10);
    scrVert->setPageStep(120);
    scrHoriz->setSingleStep(50);
    scrHoriz->setPageStep(100);
    imgSplitter = new QFrame(this);
    imgSplitter->setAutoFillBackground(true);
    imgSplitter->setFrameShape(QFrame::Panel);
    imgSplitter->setFrameShadow(QFrame::Raised);
    imgSplitter->setCursor(Qt::SizeVerCursor);
    imgSplitter->setToolTip(QStringLiteral("Drag to give the command list more or less room"));
    m_commands = new EmulatorCommandModel(this);
    m_commands->SetList(m_rows);
    lstCommands = new QTreeView(this);
    lstCommands->setModel(m_commands);
    lstCommands->setRootIsDecorated(false);
    lstCommands->setItemsExpandable(false);
    lstCommands->setUniformRowHeights(true);
    lstCommands->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstCommands->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns fit the rows in sight: measuring every row of the page again on
    // each frame costs more than interpreting the deliveries.
    lstCommands->header()->setResizeContentsPrecision(0);

    for (QObject* watched : std::initializer_list<QObject*>{Container, chkFeed, imgSplitter})
        watched->installEventFilter(this);
    connect(chkFeed, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            objEmulator->SetSensor(clsEmulator::FeedButton);
        else
            objEmulator->ClearSensor(clsEmulator::FeedButton);
    });
    connect(cmdHardReset, &QPushButton::clicked, this, [this] {
        objEmulator->HardReset();
        ClearCommands();
        ShowReported();
    });
    connect(cmbPrints, &QComboBox::activated, this, &FrmEmu::cmbPrints_Click);
    connect(BtnConfig, &QPushButton::clicked, this, &FrmEmu::BtnConfig_Click);
    connect(cmdSensors, &QPushButton::clicked, this, &FrmEmu::cmdSensors_Click);
    connect(lstCommands, &QTreeView::clicked, this, &FrmEmu::lstCommands_ItemClick);
    connect(scrVert, &QScrollBar::valueChanged, this, [this] {
        if (bolReactToSelection)
            DoVerticalScroll();
    });
    connect(scrHoriz, &QScrollBar::valueChanged, this, [this] {
        if (bolReactToSelection)
            DoHorizantalScroll();
    });
    tmrLEDUpdate->setInterval(20);
    connect(tmrLEDUpdate, &QTimer::timeout, this, &FrmEmu::tmrLEDUpdate_Timer);
    tmrFrame->setSingleShot(true);
    tmrFrame->setInterval(kFrameMs);
    connect(tmrFrame, &QTimer::timeout, this, [this] {
        if (!std::exchange(m_frameHeld, false)) {
            tmrFrame->setInterval(kFrameMs);
            return;
        }
        ShowChanges();
        // A stream that goes on is shown less often, down to some fifteen
        // times a second, so that showing it takes a small share of its pace.
        tmrFrame->setInterval(std::min(tmrFrame->interval() * 2, kStreamFrameMs));
        tmrFrame->start();
    });
    // A stream that pauses is shown at once, not when its longer frame ends,
    // yet no sooner than a frame after the window last showed it.
    tmrQuiet->setSingleShot(true);
    connect(tmrQuiet, &QTimer::timeout, this, [this] {
        if (!m_frameHeld)
            return;
        const qint64 early = kFrameMs - m_sinceShown.elapsed();
        if (early > 0) {
            tmrQuiet->start(int(early));
            return;
        }
        m_frameHeld = false;
        ShowChanges();
        tmrFrame->setInterval(kFrameMs);
        tmrFrame->start();
    });
    tmrShowTimer->setInterval(250);
    connect(tmrShowTimer, &QTimer::timeout, this, [this] {
        tmrShowTimer->stop();
        if (QWidget* frame = parentWidget())
            frame->show();
        show();
    });
}

void FrmEmu::Form_Load()
{
    mdlError::Trapped(QStringLiteral("Emu:Load"), [this] {
        objEmulator = std::make_unique<clsEmulator>();
        objEmulator->SetActiveReplyReporting(true);
        connect(objEmulator.get(), &clsEmulator::EmulatorProgress, this, &FrmEmu::objEmulator_EmulatorProgress);
        connect(objEmulator.get(), &clsEmulator::Printout, this, &FrmEmu::objEmulator_Printout);
        connect(objEmulator.get(), &clsEmulator::EmulatorNotice, this, &FrmEmu::objEmulator_EmulatorNotice);
        connect(objEmulator.get(), &clsEmulator::DataReady, this,
                [this](int32_t length) { m_io.EmulationDataAvailable(length); });
        const clsEmulatorSettings& settings = EmuSettings();
        bolShowProgress = settings.ShowProgress();
        objEmulator->SetSendProgress(bolShowProgress);
        m_progressHeight = platform::PixelsFromTwips(settings.ProgressHeight());
        objEmulator->SetMaxFont(settings.FreeFont());
        objEmulator->SetMaxLogo(settings.FreeLogo());
        objEmulator->SetMaxRAM(settings.FreeRam());
        objEmulator->SetHardwareTag(settings.HardwareTag());
        objEmulator->SetSensedWidth(settings.SensedWidth());
        ResetRetainedCount();
        tmrLEDUpdate->start();
    });
}

// The emulator reports inside the call; the window shows what the reports
// changed once it has gone through the whole block, so that a long stream of
// receipts is not drawn page by page.
void FrmEmu::ReceieveByteData(const QByteArray& data, int32_t length)
{
    Viewer->show();
    {
        m_delivering = true;
        const auto delivered = qScopeGuard([this] { m_delivering = false; });
        objEmulator->RecieveByteData(data, std::clamp<qsizetype>(length, 0, data.size()));
    }
    ShowReported();
}

// The first delivery of a frame is shown as it comes; what those that follow
// within the frame change is shown together as it ends, so that a fast stream
// costs no more listing and drawing than the screen can show.
void FrmEmu::ShowReported()
{
    if (m_delivering)
        return;
    if (!Seen()) {
        m_outOfSight = true;
        return;
    }
    if (tmrFrame->isActive()) {
        m_frameHeld = true;
        tmrQuiet->start(kPauseMs);
        return;
    }
    ShowChanges();
    tmrFrame->start();
}

void FrmEmu::ShowChanges()
{
    m_sinceShown.start();
    const bool relisted = std::exchange(m_printoutsStale, false);
    if (relisted)
        ListPrintouts();
    const int rowsBefore = m_commands->rowCount();
    ListRows();
    const std::shared_ptr<clsPrintout> finished = std::exchange(m_finished, nullptr);
    // The view shows what the list selects: once the next page is listed, that
    // page, not the one before it.
    if ((relisted || finished) && m_recorder.IncompleteListed())
        ShowIncomplete(false);
    else if (finished)
        ShowPrint(*finished, false);
    if (finished) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            if (frame->isMinimized())
                frame->showMaximized();
            if (frame->mdiArea())
                frame->mdiArea()->setActiveSubWindow(frame);
        }
    } else if (m_commands->rowCount() != rowsBefore) {
        FitColumns();
    }
}

bool FrmEmu::UpToDate() const { return !m_frameHeld && !m_outOfSight && !m_rowsReplaced; }

bool FrmEmu::Seen() const { return window()->isVisible(); }

void FrmEmu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_outOfSight, false))
        CatchUp();
}

void FrmEmu::CatchUp()
{
    mdlError::Trapped(QStringLiteral("Emu:CatchUp"), [this] {
        m_printoutsStale = false;
        m_finished = nullptr;
        ListPrintouts();
        const std::shared_ptr<clsPrintout> newest = m_retained.AtListIndex(m_retained.Count() - 1);
        if (m_recorder.IncompleteListed())
            ShowIncomplete(false);
        else if (newest)
            ShowPrint(*newest, false);
        // A retained printout's items are copied, as rows may be added to them; the page's own list grows itself.
        SetRows(newest && !m_recorder.IncompleteListed() ? std::make_shared<ProgressList>(*newest->GetProgressList())
                                                         : m_recorder.Current());
    });
}

// The lamp is polled on every tick, as its blink codes count ticks, and
// repainted only when it changes.
void FrmEmu::tmrLEDUpdate_Timer()
{
    const bool lit = objEmulator->bolLEDStatus();
    if (m_lampShown && *m_lampShown == lit)
        return;
    m_lampShown = lit;
    const QColor colour = platform::ColorFromStored(lit ? kLampOn : kLampOff, Shape1->palette());
    Shape1->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid black; border-radius: 7px;").arg(colour.name()));
}

void FrmEmu::objEmulator_EmulatorProgress(const QString& strProgress, const QString& strCommand, int32_t lngBufferStart,
                                          int32_t lngBufferEnd, int32_t lngBufferNumber, int32_t X1, int32_t Y1,
                                          int32_t X2, int32_t Y2)
{
    mdlError::Trapped(QStringLiteral("Emu:objEmulator.EmulatorProgress"), [&] {
        const PrintoutRecorder::Filed filed = m_recorder.FileProgress(strProgress, strCommand, lngBufferStart,
                                                                      lngBufferEnd, lngBufferNumber, X1, Y1, X2, Y2);
        if (filed.StartedNewPage)
            SetRows(m_recorder.Current());
        for (const auto& moved : filed.Moved)
            AddItemToProgressList(moved, true);
        if (filed.FirstOfPage)
            m_printoutsStale = true;
        AddItemToProgressList(filed.Item, false);
        ShowReported();
    });
}

void FrmEmu::objEmulator_Printout(const QByteArray& bytData, const QByteArray& bytBuffer, int32_t lngScanLines,
                                  qint64 droppedBytes)
{
    mdlError::Trapped(QStringLiteral("Emu:objEmulator.printout"), [&] {
        const std::shared_ptr<clsPrintout> printout =
            m_recorder.FilePrintout(bytData, bytBuffer, droppedBytes, lngScanLines, QTime::currentTime());
        AddPrintoutToList(printout);
        m_finished = printout;
        ShowReported();
    });
}

void FrmEmu::objEmulator_EmulatorNotice(const QString& strNotice) { AddPanelText(strNotice, kNoticeColour); }

void FrmEmu::AddPrintoutToList(const std::shared_ptr<clsPrintout>& printout)
{
    mdlError::Trapped(QStringLiteral("Emu:AddPrintoutToList"), [&] {
        m_retained.File(printout);
        m_printoutsStale = true;
    });
}

// The list is rebuilt from the ring, the newest selected.
void FrmEmu::ListPrintouts()
{
    cmbPrints->clear();
    cmbPrints->addItems(m_retained.Names());
    if (m_recorder.IncompleteListed())
        cmbPrints->addItem(kIncomplete);
    SelectListEntry(cmbPrints->count() - 1);
}

void FrmEmu::SelectListEntry(int index)
{
    bolReactToSelection = false;
    cmbPrints->setCurrentIndex(index);
    bolReactToSelection = true;
}

void FrmEmu::ResetRetainedCount()
{
    mdlError::Trapped(QStringLiteral("Emu:ResetRetainedCount"), [this] {
        m_retained.Resize(EmuSettings().PrintsRetained());
        ListPrintouts();
    });
}

void FrmEmu::cmbPrints_Click(int index)
{
    if (!bolReactToSelection)
        return;
    // "(Incomplete Printout)" follows the retained printouts.
    if (index >= m_retained.Count() && m_recorder.IncompleteListed()) {
        ShowIncomplete(true);
        return;
    }
    if (const std::shared_ptr<clsPrintout> printout = m_retained.AtListIndex(index)) {
        ShowPrint(*printout, true);
        DoHorizantalScroll();
        DoVerticalScroll();
    }
}

std::shared_ptr<clsPrintout> FrmEmu::SelectedPrintout() const
{
    return m_retained.AtListIndex(cmbPrints->currentIndex());
}

QString FrmEmu::strGetSelectionName() const
{
    const std::shared_ptr<clsPrintout> printout = SelectedPrintout();
    return printout ? printout->Name : QString();
}

QString FrmEmu::CreateBufferByCurrentSelection(const QString& fileName) const
{
    const std::shared_ptr<clsPrintout> printout = SelectedPrintout();
    return printout ? PrintoutExport::WriteFile(fileName, printout->LetDataBuffer()) : QString();
}

QString FrmEmu::SelectionRecordCut(const QString& fileName) const
{
    const std::shared_ptr<clsPrintout> printout = SelectedPrintout();
    if (!printout || printout->DroppedDataBytes <= 0)
        return QString();
    return PrintoutExport::RecordCutText(fileName, printout->LetDataBuffer().size(), printout->DroppedDataBytes,
                                         objEmulator->InputQueueLimit());
}

QString FrmEmu::CreateBitmapByCurrentSelection(const QString& fileName) const
{
    const std::shared_ptr<clsPrintout> printout = SelectedPrintout();
    if (!printout)
        return QString();
    return PrintoutExport::WriteFile(
        fileName,
        PrintoutExport::BitmapFile(printout->LetImageBuffer(), objEmulator->ImageBufferWidth(), printout->LineCount));
}

void FrmEmu::ShowPrint(const clsPrintout& printout, bool refill)
{
    mdlError::Trapped(QStringLiteral("Emu:ShowPrint"), [&] {
        if (refill) {
            SetRows(std::make_shared<ProgressList>(*printout.GetProgressList()));
            ListRows();
        }
        int32_t lines = std::max(printout.LineCount, 0);
        if (lines > kMaxShownLines) {
            lines = kMaxShownLines;
            AddPanelText(QStringLiteral("The emulated printout was too large to be displayed. Only the first 16384 "
                                        "pixel lines are shown."),
                         kRed);
        }
        Viewer->SetPage(PageImage(printout.LetImageBuffer(), objEmulator->ImageBufferWidth(), lines));
        tmrShowTimer->start();
        RecalulateSizes();
    });
}

void FrmEmu::ShowIncomplete(bool refill)
{
    clsPrintout received;
    received.SetProgressList(m_recorder.Current());
    ShowPrint(received, refill);
}

void FrmEmu::ClearCommands() { SetRows(std::make_shared<ProgressList>()); }

// The list takes the new rows with the frame's other changes: a stream of
// short pages replaces its rows once per frame, not once per page.
void FrmEmu::SetRows(std::shared_ptr<ProgressList> rows)
{
    m_rows = std::move(rows);
    m_rowsReplaced = true;
    m_rowsMoved = false;
}

void FrmEmu::ListRows()
{
    if (std::exchange(m_rowsReplaced, false))
        m_commands->SetList(m_rows);
    else
        m_commands->Publish();
    if (std::exchange(m_rowsMoved, false))
        m_commands->ItemsChanged();
}

// A new item's row is listed with the frame's other changes; nothing is
// listed where nobody can see it.
void FrmEmu::AddItemToProgressList(const std::shared_ptr<clsProgressItem>& item, bool update)
{
    mdlError::Trapped(QStringLiteral("Emu:AddItemToProgressList"), [&] {
        if (!Seen()) {
            m_outOfSight = true;
            return;
        }
        if (update)
            m_rowsMoved = true;
        else if (m_rows != m_recorder.Current())
            m_rows->append(item);
    });
}

int FrmEmu::SelectedRow() const
{
    const QModelIndex current = lstCommands->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FrmEmu::lstCommands_ItemClick()
{
    mdlError::Trapped(QStringLiteral("Emu:lstCommands.ItemClick"), [this] {
        const std::shared_ptr<clsProgressItem> selected = m_commands->ItemAt(SelectedRow());
        if (!selected)
            return;
        const clsProgressItem& item = *selected;
        Highlight(item);
        if (item.X1 == 0 && item.Y1 == 0 && item.X2 == 0 && item.Y2 == 0)
            return;
        PlacePicture(Viewer->x(), PrintoutView::HighlightTop(item.Y1, item.Y2, ViewHeight(), ShownPrintout().height()));
        MatchVerticalScroll();
    });
}

void FrmEmu::RedrawImage()
{
    if (const std::shared_ptr<clsProgressItem> item = m_commands->ItemAt(SelectedRow()))
        Highlight(*item);
}

// The clean picture with the item's area marked, when it has one.
void FrmEmu::Highlight(const clsProgressItem& item)
{
    if (ShownPrintout().isNull())
        return;
    if (item.X1 == 0 && item.Y1 == 0 && item.X2 == 0 && item.Y2 == 0) {
        Viewer->ClearMark();
        return;
    }
    const clsEmulatorSettings& settings = EmuSettings();
    QColor colour = platform::ColorFromStored(settings.Color(), palette());
    colour.setAlpha(settings.AlphaLevel());
    Viewer->SetMark(QRect(QPoint(item.X1, item.Y1), QPoint(item.X2 - 1, item.Y2 - 1)), colour, settings.DrawBox());
}

void FrmEmu::Container_MouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (mnuEmu)
            mnuEmu->popup(event->globalPosition().toPoint());
        return;
    }
    // Every kept item gets its row first, so that the one found can be chosen.
    ListRows();
    const int found =
        PrintoutView::HitTest(*m_rows, int(m_commands->PositionOf(SelectedRow())),
                              int(event->position().x()) - Viewer->x(), int(event->position().y()) - Viewer->y());
    if (found < 0)
        return;
    Highlight(*(*m_rows)[found]);
    const QModelIndex row = m_commands->index(m_commands->RowOf(found), 0);
    lstCommands->clearSelection();
    lstCommands->setCurrentIndex(row);
    lstCommands->scrollTo(row);
    lstCommands->setFocus();
}

const QImage& FrmEmu::ShownPrintout() const { return Viewer->Page(); }

void FrmEmu::PlacePicture(int left, int top) { Viewer->move(left, top); }

int FrmEmu::ViewHeight() const { return Container->height(); }

void FrmEmu::DoVerticalScroll()
{
    mdlError::Trapped(QStringLiteral("Emu:DoVerticalScroll"), [this] {
        PlacePicture(Viewer->x(),
                     PrintoutView::ScrolledOffset(Viewer->height(), Container->height(), scrVert->value()));
    });
}

void FrmEmu::DoHorizantalScroll()
{
    mdlError::Trapped(QStringLiteral("Emu:DoHorizantalScroll"), [this] {
        PlacePicture(PrintoutView::ScrolledOffset(Viewer->width(), Container->width(), scrHoriz->value()), Viewer->y());
    });
}

void FrmEmu::MatchVerticalScroll()
{
    bolReactToSelection = false;
    scrVert->setValue(PrintoutView::ScrollValue(Viewer->y(), Viewer->height(), Container->height()));
    bolReactToSelection = true;
}

void FrmEmu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalulateSizes();
}

void FrmEmu::RecalulateSizes()
{
    mdlError::Trapped(QStringLiteral("Emu:Resize"), [this] {
        if (isMinimized() || width() == 0 || height() == 0)
            return;
        if (!m_splitterHeld)
            m_progressHeight = platform::PixelsFromTwips(EmuSettings().ProgressHeight());
        PrintoutView::LayoutInput in;
        in.Inner = size();
        in.Picture = ShownPrintout().size();
        in.TopRow = platform::PixelsFromTwips(kTopRowTwips);
        in.Splitter = std::max(platform::PixelsFromTwips(kSplitterTwips), 3);
        in.Progress = m_progressHeight;
        in.ShowProgress = bolShowProgress;
        in.HorizontalBar = scrHoriz->sizeHint().height();
        in.VerticalBar = scrVert->sizeHint().width();
        const PrintoutView::Layout layout = PrintoutView::Arrange(in);
        if (layout.Shortfall.width() > 0 || layout.Shortfall.height() > 0) {
            if (QWidget* frame = parentWidget())
                frame->resize(frame->size() + layout.Shortfall);
            return;
        }
        findChild<QWidget*>(QStringLiteral("TopRow"))->setGeometry(0, 0, width(), in.TopRow);
        Container->setGeometry(layout.View);
        scrVert->setGeometry(layout.VerticalBar);
        scrVert->setVisible(!layout.VerticalBar.isEmpty());
        scrHoriz->setGeometry(layout.HorizontalBar);
        scrHoriz->setVisible(!layout.HorizontalBar.isEmpty());
        bolReactToSelection = false;
        if (!scrVert->isVisible())
            scrVert->setValue(0);
        if (!scrHoriz->isVisible())
            scrHoriz->setValue(0);
        bolReactToSelection = true;
        imgSplitter->setGeometry(layout.Splitter);
        imgSplitter->setVisible(bolShowProgress);
        lstCommands->setGeometry(layout.Commands);
        lstCommands->setVisible(bolShowProgress);
        FitColumns();
        DoVerticalScroll();
        DoHorizantalScroll();
        ConfigureTabs();
    });
}

// The columns fit the rows in sight.
void FrmEmu::FitColumns()
{
    for (int column = 1; column < 4; ++column)
        lstCommands->resizeColumnToContents(column);
}

void FrmEmu::ConfigureTabs()
{
    if (!m_tabs || !Globals() || !Globals()->objSettings)
        return;
    const clsSettings& settings = *Globals()->objSettings;
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    if (frame && frame->isMaximized())
        m_tabs->setShowTabs(settings.UseTabs());
    else
        m_tabs->setShowTabs(!settings.MaximizedTabsOnly() && settings.UseTabs());
}

// Dragging the splitter shares the height between the view and the command
// list, and keeps the new share at once.
bool FrmEmu::Splitter_MouseEvent(QEvent* event)
{
    // Only for the mouse events below.
    const auto mouseY = [event] { return int(static_cast<QMouseEvent*>(event)->position().y()); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_splitterHeld = true;
        m_lastSplitterY = mouseY();
        imgSplitter->setBackgroundRole(QPalette::Dark);
        return true;
    case QEvent::MouseMove: {
        const int y = mouseY();
        if (!m_splitterHeld || y == m_lastSplitterY)
            return true;
        const int proposed = m_progressHeight - (y - m_lastSplitterY);
        if (proposed > 0 && proposed < height() - platform::PixelsFromTwips(kTopRowTwips) - imgSplitter->height()) {
            m_progressHeight = proposed;
            EmuSettings().ProgressHeight = platform::TwipsFromPixels(proposed);
            RecalulateSizes();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_splitterHeld = false;
        imgSplitter->setBackgroundRole(QPalette::Button);
        return true;
    default:
        return false;
    }
}

// Left and middle buttons hold the feed key while pressed; the right button latches it.
void FrmEmu::Feed_MouseEvent(QMouseEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (event->button() == Qt::RightButton) {
        if (press)
            chkFeed->setChecked(!chkFeed->isChecked());
        return;
    }
    chkFeed->setChecked(press);
}

bool FrmEmu::eventFilter(QObject* watched, QEvent* event)
{
    const bool buttonEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (watched == chkFeed && buttonEvent) {
        Feed_MouseEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (watched == Container && event->type() == QEvent::MouseButtonPress) {
        Container_MouseDown(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (watched == imgSplitter)
        return Splitter_MouseEvent(event);
    return QWidget::eventFilter(watched, event);
}

void FrmEmu::BtnConfig_Click()
{
    if (m_io.CurrentInterface() != clsCommuncation::InterfaceEmulation) {
        platform::MsgBox(QStringLiteral("You must have the emulator selected as your transmitting port in order to "
                                        "configure its settings."));
        return;
    }
    emit OptionsRequested();
}

void FrmEmu::cmdSensors_Click()
{
    frmEmuSensors dialog(*objEmulator, this);
    dialog.exec();
    chkFeed->setChecked(objEmulator->SensorStatus() & clsEmulator::FeedButton);
}

void FrmEmu::closeEvent(QCloseEvent* event)
{
    // The window comes back from the View menu.
    event->ignore();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->lower();
        frame->showMinimized();
        frame->hide();
    }
}
