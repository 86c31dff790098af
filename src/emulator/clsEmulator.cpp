#include "clsEmulator.h"

#include "EmuBits.h"
#include "EmuParameterTable.h"
#include "EmuTables.h"

#include "core/mdlError.h"

#include <limits>

namespace {

constexpr int32_t kMinMemory = 32768;
constexpr int32_t kMaxMemory = 1024576;
constexpr int32_t kMinHeadTemp = -21;
constexpr int32_t kMaxHeadTemp = 88;
constexpr int32_t kOverTempFrom = 65;
constexpr int32_t kOverTemp = 6;
constexpr int32_t kWrongTarget = 14;
constexpr int32_t kLastErrorCode = 17;
constexpr int32_t kCompressionFailed = int32_t(0x80040039);
constexpr uint8_t kPresenterSpeedFloor = 38;
constexpr qsizetype kMinInputQueueLimit = 64;

bool IsOneTimeError(int32_t code) { return code == 10 || code == 11 || code == 12 || code == 16; }

// Stores a memory size when it lies in the emulated range; -1 is the default.
void SetMemory(int32_t& field, int32_t bytes, int32_t defaultBytes)
{
    if (bytes == -1)
        bytes = defaultBytes;
    if (bytes >= kMinMemory && bytes <= kMaxMemory)
        field = bytes;
}

} // namespace

QString clsEmulator::HexByte(uint8_t value) { return QString::number(value, 16).toUpper(); }

QString clsEmulator::DefaultFirmwareTag()
{
    return QStringLiteral("tagFILETYPE:APP;tagFWVERSION:2957-350;tagMODEL:MRX 47x0;tagTARGET:558342A,558343D,558202A,"
                          "558201D,558343F;tagVERSION:350;tagARTICLE:2957;");
}

QString clsEmulator::DefaultHardwareTag() { return QStringLiteral("tagMODEL:MRX 4730;HWT:558201D;PCA:558201-H;"); }

clsEmulator::clsEmulator(QObject* parent) : clsEmulator(StateStore::UserFile, parent) {}

clsEmulator::clsEmulator(StateStore store, QObject* parent) : QObject(parent), m_store(store) { Initialize(); }

void clsEmulator::Initialize()
{
    // Without compression only the stored printer state is lost, so the
    // emulator goes on after the failure has been reported.
    mdlError::Trapped(QStringLiteral("ClassEmu:Initialize"), [] {
        if (!EmuBits::CompressionSelfTest())
            throw RaisedError(kCompressionFailed, QStringLiteral("clsEmulator::Class_Initialize"),
                              QStringLiteral("Compression library failed to initialize."));
    });
    m_noFontsImage = EmuTables::NoFontsImage();
    ResetRunningState();
    m_newPage = true;
}

void clsEmulator::ResetRunningState()
{
    for (int n = 0; n < EmuParameterTable::ParameterCount; ++n)
        m_parameters[size_t(n)] = EmuParameterTable::DefaultValue(n);
    m_text.Reset();
    m_errorFlags.fill(false);
    m_oneTimeError = 0;
    m_input.Clear();
    m_textRunCount = 0;
    m_textRunStart = 0;
    SetReplyBuffer({});
    m_ledOn = true;
    m_flash.FirmwareTag = DefaultFirmwareTag();
    m_flash.ClearLogos();
    m_cursorX = m_cursorY = m_rotCursorX = m_rotCursorY = 0;
    m_blockRunStart = 0;
    m_blockRunStartY = -1;
    m_blockRunEndY = 0;
    ClearPage();
    LoadStartState();
    UpdateFixedLength();
    m_parameters[130] = kPresenterSpeedFloor;
}

void clsEmulator::SetHeadTemp(int32_t celsius)
{
    if (celsius < kMinHeadTemp || celsius > kMaxHeadTemp)
        return;
    m_headTemp = celsius;
    m_errorFlags[kOverTemp] = celsius >= kOverTempFrom;
}

void clsEmulator::SetMaxRAM(int32_t bytes) { SetMemory(m_maxRAM, bytes, DefaultMaxRAM); }

void clsEmulator::SetMaxFont(int32_t bytes) { SetMemory(m_maxFont, bytes, DefaultMaxFont); }

void clsEmulator::SetMaxLogo(int32_t bytes) { SetMemory(m_maxLogo, bytes, DefaultMaxLogo); }

void clsEmulator::SetSensedWidth(int32_t mm)
{
    if (mm == -1)
        mm = DefaultSensedWidth;
    if (mm == 72) {
        m_sensedWidth = 72;
        m_sensorStatus |= WideMediaGuide | NarrowMediaGuide;
    } else if (mm == 54) {
        m_sensedWidth = 54;
        m_sensorStatus = (m_sensorStatus & ~WideMediaGuide) | NarrowMediaGuide;
    }
}

void clsEmulator::SetHardwareTag(const QString& tag) { m_hardwareTag = tag.isEmpty() ? DefaultHardwareTag() : tag; }

bool clsEmulator::ErrorStatus(int32_t code) const
{
    if (IsOneTimeError(code))
        return m_oneTimeError == code;
    if (code < 1 || code > kLastErrorCode)
        return false;
    return m_errorFlags[size_t(code)];
}

void clsEmulator::SetErrorStatus(int32_t code, bool on)
{
    if (IsOneTimeError(code)) {
        if (on)
            m_oneTimeError = uint8_t(code);
        else if (m_oneTimeError == code)
            m_oneTimeError = 0;
        return;
    }
    if (code >= 1 && code <= kLastErrorCode)
        m_errorFlags[size_t(code)] = on;
}

void clsEmulator::SetImageBufferWidth(int32_t bytes)
{
    // A page needs at least one byte per line, and an input must not choose a
    // huge allocation through the width.
    if (bytes < 1 || bytes > MaxImageBufferWidth)
        return;
    m_page.SetWidthBytes(bytes);
    m_parameters[48] = NormalizeParmvalue(m_parameters[48], 48);
}

void clsEmulator::SetHeadToCutter(int32_t lines)
{
    if (lines >= 0 && lines <= EmuPageImage::MaxLines)
        m_headToCutter = lines;
}

void clsEmulator::SetCutterToPresenter(int32_t lines)
{
    if (lines >= 0 && lines <= EmuPageImage::MaxLines)
        m_cutterToPresenter = lines;
}

bool clsEmulator::HasPrinterError(bool forLed) const
{
    int32_t code = 0;
    for (int32_t c = 1; c <= kLastErrorCode && code == 0; ++c)
        if (m_errorFlags[size_t(c)])
            code = c;
    if (code == 0)
        code = m_oneTimeError;
    if (code == 0)
        return false;
    return !(forLed && (code == 12 || code == 16 || code == 17));
}

void clsEmulator::SetReplyBuffer(const QByteArray& reply)
{
    m_replyBuffer = reply;
    if (m_activeReplyReporting)
        emit DataReady(int32_t(m_replyBuffer.size()));
}

QByteArray clsEmulator::ReadFromEmulator(int32_t count)
{
    if (count == -1 || count >= m_replyBuffer.size()) {
        QByteArray all;
        all.swap(m_replyBuffer);
        return all;
    }
    if (count <= 0)
        return {};
    const QByteArray taken = m_replyBuffer.left(count);
    m_replyBuffer.remove(0, count);
    return taken;
}

void clsEmulator::AbortCurrentPage()
{
    m_input.Clear();
    StartNewPage();
}

void clsEmulator::ClearPage()
{
    m_longPageReported = false;
    m_page.Clear();
    GrowPage(m_headToCutter, true);
    m_pageInProgress = false;
    m_pageFull = false;
    m_droppedPrints = 0;
}

void clsEmulator::StartNewPage()
{
    ClearPage();
    m_newPage = true;
}

bool clsEmulator::bolLEDStatus()
{
    ++m_ledTicks;
    uint8_t code = 0;
    if (HasPrinterError(true)) {
        if (m_sensorStatus & FeedButton) {
            for (int32_t c : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
                if (m_errorFlags[size_t(c)]) {
                    code = uint8_t(c);
                    break;
                }
            }
            if (code == 0 && m_oneTimeError == 11)
                code = 11;
        }
    } else if ((m_parameters[52] & 1) && (m_sensorStatus & PaperLow)) {
        code = 2;
    }
    if (code != m_ledCode) {
        m_ledCode = code;
        m_ledBlinksLeft = 2 * code;
        m_ledTicks = 1;
        m_ledOn = false;
    }
    if (m_ledCode != 0) {
        if (m_ledBlinksLeft >= 1) {
            if (m_ledTicks % 10 == 0) {
                m_ledOn = !m_ledOn;
                --m_ledBlinksLeft;
            }
        } else if (m_ledBlinksLeft >= -2) {
            m_ledOn = false;
            if (m_ledTicks % 10 == 0)
                --m_ledBlinksLeft;
        } else {
            m_ledBlinksLeft = 2 * m_ledCode;
        }
    } else if (m_errorFlags[kWrongTarget] && (m_sensorStatus & FeedButton)) {
        m_ledOn = true;
    } else if (HasPrinterError(true)) {
        if (m_ledTicks % 5 == 0) {
            m_ledTicks = 1;
            m_ledOn = !m_ledOn;
        }
    } else {
        m_ledOn = true;
    }
    return m_ledOn;
}

void clsEmulator::Progress(const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind,
                           int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (m_sendProgress)
        emit EmulatorProgress(text, command, start, end, kind, x1, y1, x2, y2);
}

void clsEmulator::ProgressAlways(const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind,
                                 int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    emit EmulatorProgress(text, command, start, end, kind, x1, y1, x2, y2);
}

int32_t clsEmulator::BitClear(int32_t value, int32_t bit) { return EmuBits::BitClear(value, bit); }

int32_t clsEmulator::Shiftleft(int32_t value, int32_t count) { return EmuBits::Shiftleft(value, count); }

int32_t clsEmulator::ShiftRight(int32_t value, int32_t count) { return EmuBits::ShiftRight(value, count); }

bool clsEmulator::ISFWChecksumOK(const QByteArray& data, int32_t length)
{
    return EmuBits::ISFWChecksumOK(data, length);
}

bool clsEmulator::ISFWChecksumOKStr(const QString& text) { return EmuBits::ISFWChecksumOKStr(text); }

int32_t clsEmulator::TheLesserOf(int32_t a, int32_t b) { return EmuBits::TheLesserOf(a, b); }

int32_t clsEmulator::TheGreaterOf(int32_t a, int32_t b) { return EmuBits::TheGreaterOf(a, b); }

int32_t clsEmulator::PagePosition(qsizetype queueIndex) const
{
    return int32_t(std::min<qsizetype>(m_input.DroppedOfPage() + queueIndex, std::numeric_limits<int32_t>::max()));
}

void clsEmulator::SetInputQueueLimit(qsizetype bytes) { m_inputQueueLimit = std::max(bytes, kMinInputQueueLimit); }
