// The input loop of the emulated printer and its one-byte control codes.

#include "clsEmulator.h"

#include "EmuTables.h"

#include "core/ErrorReport.h"
#include "platform/CodePage1252.h"

#include <new>

namespace {

constexpr uint8_t ENQ = 0x05;
constexpr uint8_t BS = 0x08;
constexpr uint8_t HT = 0x09;
constexpr uint8_t LF = 0x0A;
constexpr uint8_t FF = 0x0C;
constexpr uint8_t CR = 0x0D;
constexpr uint8_t CAN = 0x18;
constexpr uint8_t EM = 0x19;
constexpr uint8_t ESC = 0x1B;
constexpr uint8_t RS = 0x1E;
constexpr uint8_t US = 0x1F;
constexpr uint8_t FirstText = 0x20;
constexpr int32_t kEjectMM = 50;
constexpr int32_t kSafeUncutMM = 30;
constexpr uint8_t kCancelForce = 0x0B;
constexpr qsizetype kPassBeyondLimit = 64 * 1024;

} // namespace

void clsEmulator::RecieveStringData(const QString& text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = platform::ToCp1252(text);
    RecieveByteData(bytes, bytes.size());
}

void clsEmulator::RecieveByteData(const QByteArray& bytes, qsizetype count)
{
    count = std::min(count, bytes.size());
    qsizetype offset = 0;
    while (offset < count) {
        const qsizetype taken = std::min(count - offset, MakeRoomInInputQueue());
        m_input.Append(bytes.constData() + offset, taken);
        offset += taken;
        InterpretInput();
    }
}

// The queue keeps the bytes of the page for its printout record; a job that
// never completes a page must not grow it without limit. Which bytes of a
// delivery belong to the page being read is known only once they have been
// interpreted, so a pass may hold up to kPassBeyondLimit of the page's
// interpreted bytes beyond the limit: a page that ends in the pass keeps its
// newest bytes up to the limit whatever the delivery brought with it, and
// only a page that goes on past the limit loses its oldest bytes, before the
// next pass. Returns how many bytes the next pass may take.
qsizetype clsEmulator::MakeRoomInInputQueue()
{
    m_input.DropCommitted(m_input.Length() - m_inputQueueLimit);
    if (m_input.Length() - m_input.CommitPos() >= m_inputQueueLimit) {
        m_input.DropAll();
        Progress(QStringLiteral("An unfinished command longer than the input queue limit of ") +
                     QString::number(m_inputQueueLimit) + QStringLiteral(" bytes was discarded."),
                 QStringLiteral("(None)"), -1, -1, KindWarning);
    }
    return m_inputQueueLimit - m_input.Length() + std::min(m_input.CommitPos(), kPassBeyondLimit);
}

// Once a page, when the bytes read for it pass the limit: the user hears that
// its record will lack its oldest bytes.
void clsEmulator::ReportLongPage()
{
    if (m_longPageReported || m_input.DroppedOfPage() + m_input.Pos() <= m_inputQueueLimit)
        return;
    m_longPageReported = true;
    const QString limit = QString::number(m_inputQueueLimit);
    Progress(QStringLiteral("The input queue reached its limit of %1 bytes; the record of this page keeps its newest "
                            "%1 bytes and drops the oldest.")
                 .arg(limit),
             QStringLiteral("(None)"), -1, -1, KindWarning);
}

void clsEmulator::InterpretInput()
{
    DoStartPageOperation();
    for (;;) {
        try {
            if (!InterpretCommand())
                return;
        } catch (const EmuShortInput&) {
            m_input.Rewind();
            return;
        } catch (const std::bad_alloc&) {
            // The process is short of memory, not the command at fault: the
            // failure is the program's own error, for its owner to record.
            m_input.Rewind();
            throw;
        } catch (...) {
            SkipFailedCommand(std::current_exception());
        }
        m_input.Commit();
        ReportLongPage();
    }
}

// A command that fails for any reason but short input is ended; the next
// command starts with the byte after the failure, so the queue never stalls.
void clsEmulator::SkipFailedCommand(const std::exception_ptr& failure)
{
    if (m_input.Pos() <= m_input.CommitPos() && m_input.BytesLeft() > 0)
        m_input.GetByte();
    ReportFailedCommand(
        ErrorReport::FromException(QStringLiteral("ClassEmu:InterpretInput"), failure).ErrorDescription);
}

void clsEmulator::ReportFailedCommand(const QString& description)
{
    ProgressAlways(QStringLiteral("The command failed and was skipped: ") + description, QStringLiteral("(None)"),
                   PagePosition(m_input.CommitPos() + 1), InputPos(), KindWarning);
}

bool clsEmulator::InterpretCommand()
{
    if (m_input.BytesLeft() == 0)
        return false;
    const uint8_t b = m_input.GetByte();
    // A control byte ends the run of text even while progress is off, so that
    // a later run report never counts bytes of an earlier page.
    if (m_textRunCount != 0 && b < FirstText) {
        if (m_sendProgress)
            ReportTextRun();
        m_textRunCount = 0;
    }
    if (m_sendProgress)
        DoStartPageOperation();
    // A run of dot-line blocks ends at the first byte that does not begin
    // another block; an ESC tells by its command byte, which may come with the
    // next delivery.
    if (m_blockRunStartY != -1 && m_sendProgress) {
        if (b == ESC && m_input.BytesLeft() == 0)
            throw EmuShortInput();
        if (!(b == ESC && (m_input.NextByteIs('s') || m_input.NextByteIs('l'))))
            PurgeWorkingS(0);
    }
    if (b >= FirstText) {
        if (m_textRunCount == 0)
            m_textRunStart = m_text.Length();
        CommitTextByte(b);
        ++m_textRunCount;
    } else {
        DoControlCode(b);
    }
    return true;
}

// Reports the run of text before the byte just read.
void clsEmulator::ReportTextRun()
{
    const QString count = QString::number(m_textRunCount);
    Progress(count + QStringLiteral(" bytes of text committed to the text buffer."), QStringLiteral("(Text)"),
             InputPos() - m_textRunCount, InputPos() - 1, KindReceived);
    Progress(count + QStringLiteral(" bytes of text added to text buffer. Includes associated attributes."),
             QStringLiteral("(Text)"), m_textRunStart + 1, m_text.Length(), KindTextBuffer);
    m_textRunCount = 0;
}

void clsEmulator::DoControlCode(uint8_t code)
{
    const int32_t pos = InputPos();
    switch (code) {
    case ENQ:
    case EM:
        DoClearPresenter(code == EM);
        break;
    case BS:
        Progress(QStringLiteral("Backspace committed to text buffer."), QStringLiteral("<BS>"), pos, pos, KindReceived);
        CommitTextByte(BS);
        ++m_textRunCount;
        break;
    case HT:
        Progress(QStringLiteral("Horizontal Tab."), QStringLiteral("<HT>"), pos, pos, KindReceived);
        CommitTextByte(HT);
        ++m_textRunCount;
        break;
    case LF:
        Progress(QStringLiteral("Line feed.") +
                     (m_parameters[33] == 4 ? QStringLiteral(" Ignored per N33.") : QString()),
                 QStringLiteral("<LF>"), pos, pos, KindReceived);
        DoLineFeed();
        break;
    case FF:
        Progress(QStringLiteral("Form Feed.") +
                     (m_text.Length() != 0 ? QStringLiteral(" This renders text.") : QString()),
                 QStringLiteral("<FF>"), pos, pos, KindReceived);
        FormFeed(true);
        break;
    case CR:
        Progress(QStringLiteral("Carriage return.") +
                     (m_parameters[33] == 0 ? QStringLiteral(" Ignored per N33.") : QString()),
                 QStringLiteral("<CR>"), pos, pos, KindReceived);
        DoCarriageReturn();
        break;
    case CAN:
        DoCancel();
        break;
    case ESC:
        DoEscCommand();
        break;
    case RS:
        DoCutAndEject();
        break;
    case US:
        DoPartialCut();
        break;
    default:
        Progress(QStringLiteral("Unknown 1 byte command: ") + HexByte(code), QStringLiteral("(Unknown)"), pos, pos,
                 KindWarning);
        break;
    }
}

namespace {

const QString& CrLfCommitted()
{
    static const QString text =
        QStringLiteral("A CR and LF were committed to the text buffer per N33. This renders text.");
    return text;
}

} // namespace

void clsEmulator::DoCarriageReturn()
{
    const int32_t length = m_text.Length();
    switch (m_parameters[33]) {
    case 1:
    case 2:
        Progress(QStringLiteral("A carriage return was committed to the text buffer per N33."),
                 QStringLiteral("(Text)"), length, length, KindTextBuffer);
        CommitTextByte(CR);
        break;
    case 3:
    case 4: {
        const int32_t from = m_parameters[33] == 3 ? length : length + 1;
        Progress(CrLfCommitted(), QStringLiteral("(Text)"), from, from + 1, KindTextBuffer);
        CommitTextByte(CR);
        CommitTextByte(LF);
        break;
    }
    default:
        break;
    }
}

void clsEmulator::DoLineFeed()
{
    const int32_t length = m_text.Length();
    switch (m_parameters[33]) {
    case 0:
    case 1: {
        const int32_t from = m_parameters[33] == 0 ? length + 1 : length;
        Progress(CrLfCommitted(), QStringLiteral("(Text)"), from, from + 1, KindTextBuffer);
        CommitTextByte(CR);
        CommitTextByte(LF);
        break;
    }
    case 2:
    case 3:
        Progress(QStringLiteral("A line feed was committed to the text buffer per N33. This renders text."),
                 QStringLiteral("(Text)"), length, length, KindTextBuffer);
        CommitTextByte(LF);
        break;
    default:
        break;
    }
}

void clsEmulator::DoCancel()
{
    m_text.Empty();
    const uint8_t font = m_text.Current[EmuAttributes::FontSlot];
    m_text.Current = EmuAttributes{};
    m_text.Current[EmuAttributes::FontSlot] = font;
    Progress(QStringLiteral("Text buffer canceled."), QStringLiteral("<CAN>"), InputPos(), InputPos(), KindReceived);
    CommitAttributes(kCancelForce);
}

void clsEmulator::DoClearPresenter(bool enforced)
{
    const int32_t pos = InputPos();
    if (enforced) {
        Progress(QStringLiteral("Enforced clear presenter operation: full eject") + CompletesPrintoutText(),
                 QStringLiteral("<EM>"), pos - 1, pos, KindReceived);
        Progress(QStringLiteral("Page ejected completely."), QStringLiteral("(None)"), -1, -1, KindNote);
    } else {
        Progress(QStringLiteral("Presenter Cleared") + CompletesPrintoutText(), QStringLiteral("<ENQ>"), pos, pos,
                 KindReceived);
        ProgressAlways(QStringLiteral("Page ejected completely."), QStringLiteral("(None)"), -1, -1, KindNote);
    }
    if (m_cutAwaitingEject)
        HandOverPrintout();
}

void clsEmulator::DoCutAndEject()
{
    AutocutAdvance();
    FeedToMinimumPage();
    Progress(QStringLiteral("Cut and eject paper (completes printout)."), QStringLiteral("<RS>"), InputPos(),
             InputPos(), KindReceived);
    ReportEject(m_page.Lines(), kEjectMM);
    ReportPresenterRule();
    HandOverPrintout();
}

void clsEmulator::DoPartialCut()
{
    const int32_t pos = InputPos();
    const int32_t left = LeftMarginDots();
    const int32_t width = AvailableWidth();
    if (m_sendProgress) {
        const int32_t n60 = m_parameters[60];
        const int32_t y = m_page.PageY();
        const auto report = [&](const QString& text, int32_t kind) {
            Progress(text, QStringLiteral("<US>"), pos, pos, kind, left, y, left + width, y + m_headToCutter);
        };
        report(QStringLiteral("Partial cut. ") + QString::number(n60) + QStringLiteral("mm cut per N60."),
               KindReceived);
        const int32_t paperMM = width / 8;
        if (2 * n60 >= paperMM)
            report(QStringLiteral("A partial cut has resulted in a full cut because N48 is less than 2 times N60. "
                                  "This may cause a jam."),
                   KindWarning);
        else if (paperMM - 2 * n60 < kSafeUncutMM)
            report(QStringLiteral("The last partial cut is dangerously large (only ") +
                       QString::number(paperMM - 2 * n60) +
                       QStringLiteral("mm of the paper will remain uncut). This may cause a jam."),
                   KindWarning);
    }
    if (!EnsurePageLines(m_headToCutter))
        return;
    const int32_t widthBytes = width / 8;
    m_page.PlaceBitmap(EmuTables::PartialCutMark(widthBytes, m_headToCutter), 0, widthBytes, m_headToCutter, left / 8,
                       m_page.PageY(), widthBytes);
    m_page.AdvancePage(m_headToCutter);
}
