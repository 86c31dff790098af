#pragma once
// The emulated kiosk printer: interprets the bytes sent to it, composes one-bit
// pages, holds its parameters, sensors, errors and LED, keeps replies for the
// host, and reports every interpreted command as a progress item.

#include "EmuFlash.h"
#include "EmuInputQueue.h"
#include "EmuPageImage.h"
#include "EmuTextBuffer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>

class clsEmulator : public QObject {
    Q_OBJECT

public:
    // Progress kinds (the lngBufferNumber of EmulatorProgress).
    enum ProgressKind : int32_t {
        KindTextBufferWarning = -2,
        KindWarning = -1,
        KindReceived = 0,
        KindTextBuffer = 1,
        KindNote = 2,
        KindConsequence = 3,
        KindUnknown = 4,
        KindFixedText = 5,
        KindFixedDrawing = 6,
        KindFixedPrint = 7,
    };

    // Sensor bits of SensorStatus.
    enum Sensor : int32_t {
        WideMediaGuide = 1,
        NarrowMediaGuide = 2,
        PaperLow = 4,
        PaperOut = 8,
        PaperAtPresenter = 16,
        FrontRetract = 32,
        LowerRetract = 64,
        HeadLifted = 128,
        CutterNotHome = 256,
        FeedButton = 512,
    };

    static constexpr int32_t DefaultMaxRAM = 111847;
    static constexpr int32_t DefaultMaxFont = 130944;
    static constexpr int32_t DefaultMaxLogo = 130816;
    static constexpr int32_t DefaultSensedWidth = 72;
    static constexpr int32_t DefaultHeadTemp = 29;
    static constexpr int32_t DefaultImageBufferWidth = 80;
    static constexpr int32_t DefaultHeadToCutter = 72;
    static constexpr int32_t DefaultCutterToPresenter = 560;
    static constexpr int32_t MaxImageBufferWidth = 1024;
    // Bytes of a page its record keeps at most, its newest; an unfinished
    // command this long is dropped.
    static constexpr qsizetype DefaultInputQueueLimit = 32LL << 20;
    static QString DefaultHardwareTag();
    static QString DefaultFirmwareTag();

    // Where the emulated flash lives: the user's state file, or only in this
    // object (for printers the program runs for itself, which start from the
    // built-in default and leave the user's file alone).
    enum class StateStore { UserFile, Private };

    explicit clsEmulator(QObject* parent = nullptr);
    explicit clsEmulator(StateStore store, QObject* parent = nullptr);

    static int FeedStepsPerMM() { return 8; }
    static int PrintHeadDotsPerMM() { return 8; }

    int32_t HeadTemp() const { return m_headTemp; }
    void SetHeadTemp(int32_t celsius);
    int32_t MaxRAM() const { return m_maxRAM; }
    void SetMaxRAM(int32_t bytes);
    int32_t MaxFont() const { return m_maxFont; }
    void SetMaxFont(int32_t bytes);
    int32_t MaxLogo() const { return m_maxLogo; }
    void SetMaxLogo(int32_t bytes);
    int32_t SensedWidth() const { return m_sensedWidth; }
    void SetSensedWidth(int32_t mm);
    QString HardwareTag() const { return m_hardwareTag; }
    void SetHardwareTag(const QString& tag);
    bool SendProgress() const { return m_sendProgress; }
    void SetSendProgress(bool on) { m_sendProgress = on; }
    int32_t SensorStatus() const { return m_sensorStatus; }
    void SetSensorStatus(int32_t bits) { m_sensorStatus = bits; }
    bool ErrorStatus(int32_t code) const;
    void SetErrorStatus(int32_t code, bool on);
    bool ActiveReplyReporting() const { return m_activeReplyReporting; }
    void SetActiveReplyReporting(bool on) { m_activeReplyReporting = on; }
    int32_t ImageBufferWidth() const { return m_page.WidthBytes(); }
    void SetImageBufferWidth(int32_t bytes);
    int32_t HeadToCutter() const { return m_headToCutter; }
    void SetHeadToCutter(int32_t lines);
    int32_t CutterToPresenter() const { return m_cutterToPresenter; }
    void SetCutterToPresenter(int32_t lines);

    void AbortCurrentPage();
    // Text waits for a line feed, or the page holds print that no cut has completed.
    bool PageUnfinished() const { return m_pageInProgress || m_text.Length() > 0; }
    void SetSensor(int32_t mask) { m_sensorStatus |= mask; }
    void ClearSensor(int32_t mask) { m_sensorStatus &= ~mask; }

    int32_t DataLengthInQueue() const { return int32_t(m_replyBuffer.size()); }
    QByteArray ReadFromEmulator(int32_t count);

    void RecieveStringData(const QString& text);
    void RecieveByteData(const QByteArray& bytes, qsizetype count);
    void RecieveByteData(const QByteArray& bytes) { RecieveByteData(bytes, bytes.size()); }
    // Bounds the input queue, and so a page's record (at least 64 bytes).
    void SetInputQueueLimit(qsizetype bytes);
    qsizetype InputQueueLimit() const { return m_inputQueueLimit; }

    bool bolLEDStatus();

    void DoStartPageOperation();

    // Reports the open run of dot-line blocks, ending `offset` + 1 bytes before the read position.
    void PurgeWorkingS(int32_t offset);

    // Factory reset of the emulated flash: the state file goes and the default state is loaded.
    void DefaultPrinter();
    [[nodiscard]] bool LoadDefaultState(bool silent);
    // The emulated flash: firmware texts and image, fonts and logotypes.
    const EmuFlash& Flash() const { return m_flash; }
    // "PrinterState.tes" in the configuration folder.
    static QString StateFilePath();

    uint8_t NormalizeParmvalue(uint8_t value, uint8_t number);
    void HardReset();
    uint8_t Parameter(int number) const { return m_parameters[size_t(number & 0xFF)]; }
    // Stores a value as the parameter commands do: through its normalisation.
    void SetParameter(uint8_t number, uint8_t value) { m_parameters[number] = NormalizeParmvalue(value, number); }

    static int32_t BitClear(int32_t value, int32_t bit);
    static int32_t Shiftleft(int32_t value, int32_t count);
    static int32_t ShiftRight(int32_t value, int32_t count);
    static bool ISFWChecksumOK(const QByteArray& data, int32_t length);
    static bool ISFWChecksumOKStr(const QString& text);
    static int32_t TheLesserOf(int32_t a, int32_t b);
    static int32_t TheGreaterOf(int32_t a, int32_t b);

signals:
    void EmulatorNotice(const QString& strNotice);
    void EmulatorProgress(const QString& strProgress, const QString& strCommand, int32_t lngBufferStart,
                          int32_t lngBufferEnd, int32_t lngBufferNumber, int32_t X1, int32_t Y1, int32_t X2,
                          int32_t Y2);
    // bytBuffer holds the page's bytes but the first droppedBytes, which the
    // input queue's bound dropped from a page longer than it keeps.
    void Printout(const QByteArray& bytData, const QByteArray& bytBuffer, int32_t lngScanLines, qint64 droppedBytes);
    void DataReady(int32_t length);

private:
    // Creation and state.
    void Initialize();
    // The state a reset starts from: the user's file, or the built-in default for a private state.
    void LoadStartState();
    // Parameters, text, errors, input, replies and page back to their start.
    void ResetRunningState();
    static QString HexByte(uint8_t value);
    void SetReplyBuffer(const QByteArray& reply);
    bool HasPrinterError(bool forLed = false) const;
    // An empty page that begins with the head-to-cutter lines and takes print again.
    void ClearPage();
    void StartNewPage();

    // Progress items: the first only while SendProgress is on.
    void Progress(const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind, int32_t x1 = 0,
                  int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0);
    void ProgressAlways(const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind,
                        int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0);
    // Positions in progress items count the page's bytes from 1, those its
    // record dropped included, so that they do not depend on how the bytes
    // were delivered; past the largest one they stay at it.
    int32_t PagePosition(qsizetype queueIndex) const;
    int32_t InputPos() const { return PagePosition(m_input.Pos()); }

    // The input loop.
    void InterpretInput();
    bool InterpretCommand();
    void SkipFailedCommand(const std::exception_ptr& failure);
    void ReportFailedCommand(const QString& description);
    [[nodiscard]] qsizetype MakeRoomInInputQueue();
    void ReportLongPage();
    void ReportTextRun();
    void DoControlCode(uint8_t code);
    void DoCarriageReturn();
    void DoLineFeed();
    void DoCancel();
    void DoClearPresenter(bool enforced);
    void DoCutAndEject();
    void DoPartialCut();

    // The text buffer.
    void CommitTextByte(uint8_t value);
    void CommitAttributes(uint8_t force);
    void RenderTextBuffer();
    // The text goes as if its lines were printed, on a page that takes no more.
    void DropText();
    void DiscardTextNoFont(bool silent);

    // Text rendering.
    struct LineMetrics {
        int32_t Width = 0;
        int32_t Height = 0;
        int32_t End = 0;
        int32_t Ascent = 0;
        int32_t AlignX = 0;
        bool AlignChained = false;
        bool Overflow = false;
    };
    LineMetrics MeasureTextLine(int32_t start, int32_t x);
    int32_t NextTabStop(int32_t x) const;
    const EmuFont& CurrentFont() const;
    // Draws the line glyph by glyph into the first `height` rows of the line
    // rows; returns the dot where the line's text ends.
    int32_t DrawTextLine(int32_t start, const LineMetrics& line, int32_t height, int32_t extra, int32_t startX);
    bool DropUnprintableItem(int32_t start, int32_t x, int32_t height);
    void DiscardTextNoWidth();
    [[nodiscard]] bool PlaceTextLine(int32_t start, const LineMetrics& line, int32_t height, int32_t chainHeight,
                                     int32_t x, int32_t& y);

    // Geometry.
    bool IsFixedPageMode() const { return m_parameters[36] == 0; }
    void AllocateFixedPage();
    int32_t AvailableWidth() const;
    int32_t LeftMarginDots() const;
    void UpdateFixedLength();

    // Flash commands and the state file.
    void FlashCommandHandler(int32_t escPos);
    void DownloadFont(int32_t escPos);
    void DownloadLogo(int32_t escPos);
    void SetOneParameter(uint8_t number, int32_t escPos);
    void SetParameterBlock(int32_t escPos);
    void SaveState(const QString& fileName);
    // Keeps the flash after a command that stores it: in the user's file unless the state is private.
    void StoreFlash();
    [[nodiscard]] bool LoadState(const QString& fileName, bool forceDefault, bool silent);
    // What reading a state gave the flash; a refusal leaves the flash as it was.
    enum class StateRead { Loaded, LoadedWithRemark, Refused };
    // LoadState without showing a refusal: its text comes back in `refusal`.
    StateRead ReadState(const QString& fileName, bool forceDefault, bool silent, QString& refusal);
    // The stored state at start and at a hard reset; the built-in default in place of a refused one.
    void LoadStoredState();

    // The page.
    void GrowPage(int32_t lines, bool advance);
    // Makes the page hold `lines` more lines below PageY. A page that would grow
    // past the longest page is full: it refuses this print and every later one
    // until it ends; only the first refusal is reported, the others are counted.
    [[nodiscard]] bool EnsurePageLines(int32_t lines);
    // True, and the print counted as dropped, when the page is full.
    [[nodiscard]] bool PageRefusesPrint();
    void AutocutAdvance();
    void FeedToMinimumPage();
    void ReportEject(int32_t pageLines, int32_t mm);
    QString CompletesPrintoutText() const;
    void FormFeed(bool commitLineFeed);
    void HandOverPrintout();

    // Parameters.
    uint8_t NormalizePrintSpeed(uint8_t value);
    uint8_t NormalizePresenterSpeed(uint8_t value);
    uint8_t NormalizeFontAttributes(uint8_t value);
    uint8_t NormalizeFontSelection(uint8_t value);
    uint8_t NormalizePaperWidth(uint8_t value);
    void ReportPresenterRule();

    // ESC commands: each handler gets the position of its ESC.
    void DoEscCommand();
    using EscHandler = void (clsEmulator::*)(int32_t escPos);
    static EscHandler EscHandlerFor(uint8_t command);
    // The command byte of the ESC command being read, for handlers that serve two commands.
    uint8_t EscCommandByte() const { return m_escCommand; }
    static QString EscNotation(uint8_t command);
    // Attributes, legacy settings, character size and style.
    void DoOnOffAttribute(int32_t escPos);
    void DoAlignment(int32_t escPos);
    void DoInlineLogo(int32_t escPos);
    void DoLegacyFontSelection(int32_t escPos);
    void DoLegacyLineSpacing(int32_t escPos);
    void DoLegacyTabPositions(int32_t escPos);
    void DoLegacyPresenterLoop(int32_t escPos);
    void DoSizeMultiplier(int32_t escPos);
    void DoUnderline(int32_t escPos);
    // Paper movement, reverse, forced printout and orientation.
    void PrintPendingFixedPage();
    void DoAdvancePaper(int32_t escPos);
    void DoSendLineFeeds(int32_t escPos);
    void DoCutPaperOnly(int32_t escPos);
    void DoEjectPaperOnly(int32_t escPos);
    void DoReversePaper(int32_t escPos);
    void DoForcePrintout(int32_t escPos);
    void DoOrientation(int32_t escPos);
    // Pictures: bitmaps, logotypes, ruler lines and dot-line blocks.
    struct RowPicture {
        QByteArray Rows;
        int32_t Stride = 0;
        int32_t Height = 0;
    };
    // The first `width` dots of each source row, shifted right by `shift` dots;
    // a spill byte that lies beyond `room` dots is cleared.
    static RowPicture ShiftedRows(const QByteArray& source, int32_t sourceStride, int32_t height, int32_t width,
                                  int32_t shift, int32_t room);
    [[nodiscard]] bool PlaceOnVariablePage(const RowPicture& picture, int32_t x);
    void DoPrintBitmap(int32_t escPos);
    void DoBitBlockTransfer(int32_t escPos);
    void DoPrintLogo(int32_t escPos);
    void DoRulerLine(int32_t escPos);
    void DoDotLineBlock(int32_t escPos);
    // Text at a position.
    void DoTextAtPosition(int32_t escPos);
    int32_t FirstLineLength();
    // The fixed page.
    void PlaceOnFixedPage(const QByteArray& bitmap, int32_t widthBytes, int32_t height, int32_t x, int32_t y);
    static QByteArray TurnBitmap(const QByteArray& bitmap, int32_t& widthBytes, int32_t& height, int32_t& x, int32_t& y,
                                 int32_t fixedWidth);
    void ReportFixedPageArea(const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind,
                             int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void PrintFixedPage();
    void ReleaseFixedPage();
    static QString ClipText(bool width, bool height);
    // Replies: status enquiries, the acknowledge marker and the firmware load.
    // The field of a tag text (0 tagFILETYPE .. 7 PCA): the text after its name
    // and one separator up to the next ";", empty when either is missing.
    static QString TagField(const QString& tag, int field);
    void EnquiryHandler(int32_t escPos);
    QByteArray StatusReply();
    QByteArray ExtendedStatusReply();
    QByteArray FontAndLogoList() const;
    void DoAcknowledgeMarker(int32_t escPos);
    void DoLoadFirmware(int32_t escPos);
    // Reset and test pages.
    void DoFullReset(int32_t escPos);
    void DoTestPage(int32_t escPos);
    void PrintSelfTestPage();
    void PrintFontTestPage();
    void PrintFontTestLines();
    void WithTestPageTabs(const std::function<void()>& print);
    void FeedTestPage(int32_t lines);
    void PrintEmulatorInfoPage();
    void PrintTestText(const QByteArray& text);
    bool RefuseTestPageWithoutFonts(const QString& refusal);
    void CutTestPage();
    void PrintSelfTestParameters();
    void PrintSolidBlock(int32_t lines);

    // The dot-line block run and its compression.
    bool m_dotLineCompression = false;
    int32_t m_blockRunStart = 0;
    int32_t m_blockRunStartY = -1;
    int32_t m_blockRunEndY = 0;

    // Hardware properties.
    int32_t m_maxRAM = DefaultMaxRAM;
    int32_t m_maxFont = DefaultMaxFont;
    int32_t m_maxLogo = DefaultMaxLogo;
    int32_t m_sensedWidth = DefaultSensedWidth;
    QString m_hardwareTag = DefaultHardwareTag();
    bool m_sendProgress = true;
    int32_t m_headTemp = DefaultHeadTemp;
    int32_t m_headToCutter = DefaultHeadToCutter;
    int32_t m_cutterToPresenter = DefaultCutterToPresenter;
    bool m_activeReplyReporting = false;
    StateStore m_store = StateStore::UserFile;

    // Status, LED and replies.
    int32_t m_sensorStatus = 0;
    std::array<bool, 18> m_errorFlags{}; // indices 1..17
    uint8_t m_oneTimeError = 0;
    bool m_ledOn = true;
    int32_t m_ledTicks = 0;
    uint8_t m_ledCode = 0;
    int32_t m_ledBlinksLeft = 0;
    QByteArray m_replyBuffer;

    // Input and text.
    EmuInputQueue m_input;
    qsizetype m_inputQueueLimit = DefaultInputQueueLimit;
    // The page has passed the limit and the user has been told.
    bool m_longPageReported = false;
    uint8_t m_escCommand = 0;
    int32_t m_textRunCount = 0;
    int32_t m_textRunStart = 0;
    EmuTextBuffer m_text;

    // Flash.
    std::array<uint8_t, 256> m_parameters{};
    EmuFlash m_flash;

    // Page.
    EmuPageImage m_page{DefaultImageBufferWidth};
    bool m_newPage = true;
    bool m_pageInProgress = false;
    // Set by the first print the page refused; the later ones are only counted.
    bool m_pageFull = false;
    int64_t m_droppedPrints = 0;
    bool m_carryOver = false;
    QByteArray m_carryOverLines;
    bool m_cutAwaitingEject = false;
    int32_t m_fixedLength = 0;
    QByteArray m_noFontsImage;
    // The rows of the text line being drawn (an align chain's segments share
    // them), kept from line to line so that drawing a line allocates nothing.
    EmuPageImage m_lineRows{0};
    int32_t m_cursorX = 0;
    int32_t m_cursorY = 0;
    int32_t m_rotCursorX = 0;
    int32_t m_rotCursorY = 0;

    // Fixed page.
    bool m_fixedPageAllocated = false;
    QByteArray m_fixedPage;
    int32_t m_fixedWidth = 0;
    int32_t m_fixedHeight = 0;
    int32_t m_orientation = 0;
};
