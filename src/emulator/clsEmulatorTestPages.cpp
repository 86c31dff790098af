// The full reset and the printer's built-in test pages: the self test, the
// font test and the page that tells about the emulator.

#include "clsEmulator.h"

#include "EmuParameterTable.h"

#include "platform/CodePage1252.h"

namespace {

constexpr char HT = 0x09;
const QByteArray kCrLf("\r\n");
constexpr int32_t kEjectMM = 50;
constexpr int kFirstTabStop = 15;
constexpr int kLastSavedTabStop = 29;
constexpr int kLastTabStop = 30;
constexpr int kSystem = 57;
constexpr uint8_t kNoTabStop = 255;
constexpr int32_t kRefusalWidth = 184;
constexpr int32_t kRefusalHeight = 19;
constexpr int32_t kSolidBlockLines = 128;
constexpr int32_t kBlockFeed = 8;

// A two-byte attribute or logotype record of the text buffer.
QByteArray Record(uint8_t marker, uint8_t data) { return QByteArray(1, char(marker)) + char(data); }

QByteArray FontRecord(uint8_t data) { return Record(EmuTextBuffer::MarkerType1, data); }
QByteArray SizeRecord(uint8_t data) { return Record(EmuTextBuffer::MarkerType2, data); }
QByteArray LayoutRecord(uint8_t data) { return Record(EmuTextBuffer::MarkerType4, data); }

const QByteArray kReverse = FontRecord(16);
const QByteArray kPlain = FontRecord(0) + SizeRecord(0);
const QByteArray kRight = LayoutRecord(4);

QByteArray Text(const QString& text) { return platform::ToCp1252(text); }

QByteArray Number(int64_t value) { return QByteArray::number(value); }

QByteArray Padded(int64_t value, int width) { return Number(value).rightJustified(width, ' '); }

QByteArray Heading(const char* text) { return SizeRecord(128) + text + SizeRecord(0) + kCrLf; }

// A label at the left and its value at the right of one line.
QByteArray Row(const char* label, const QByteArray& value) { return QByteArray(label) + kRight + value + kCrLf; }

} // namespace

void clsEmulator::DoFullReset(int32_t escPos)
{
    Progress(QStringLiteral("Full printer reset."), QStringLiteral("<ESC>?"), escPos, InputPos(), KindReceived);
    // The printer starts as newly switched on; the owner's settings of the
    // emulator (its hardware, progress and reply reporting) stay.
    ReleaseFixedPage();
    m_orientation = 0;
    m_dotLineCompression = false;
    m_cutAwaitingEject = false;
    m_carryOver = false;
    HardReset();
    m_newPage = true;
}

void clsEmulator::DoTestPage(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    const auto announce = [&](const QString& text) {
        Progress(text, QStringLiteral("<ESC>P<%1>").arg(n), escPos, InputPos(), KindReceived);
    };
    switch (n) {
    case 0:
        announce(QStringLiteral("Print self test page."));
        PrintSelfTestPage();
        break;
    case 1:
        announce(QStringLiteral("Print font test page."));
        PrintFontTestPage();
        break;
    case 247:
        announce(QStringLiteral("Print emulator information page (emulator only)"));
        PrintEmulatorInfoPage();
        break;
    default:
        Progress(QStringLiteral("Print unknown test page ") + QString::number(n) + QStringLiteral("."),
                 QStringLiteral("<ESC>P"), escPos, InputPos(), KindWarning);
        break;
    }
}

void clsEmulator::PrintTestText(const QByteArray& text)
{
    for (char b : text)
        CommitTextByte(uint8_t(b));
}

// Without a font a test page prints only the notice picture and is cut.
bool clsEmulator::RefuseTestPageWithoutFonts(const QString& refusal)
{
    if (m_flash.FontCount != 0)
        return false;
    DiscardTextNoFont(true);
    const int32_t left = LeftMarginDots();
    Progress(refusal, QStringLiteral("(None)"), -1, -1, KindWarning, left, m_page.PageY() - kRefusalHeight,
             left + kRefusalWidth, m_page.PageY());
    CutTestPage();
    return true;
}

void clsEmulator::CutTestPage()
{
    AutocutAdvance();
    FeedToMinimumPage();
    Progress(QStringLiteral("Internally driven paper cut operation."), QStringLiteral("(None)"), -1, -1,
             KindConsequence);
    ReportEject(m_page.Lines(), kEjectMM);
    HandOverPrintout();
}

void clsEmulator::PrintEmulatorInfoPage()
{
    if (RefuseTestPageWithoutFonts(
            QStringLiteral("The emulation information page was not printed because there are no fonts loaded.")))
        return;
    WithTestPageTabs([this] {
        PrintTestText(kReverse + SizeRecord(1) + " Norvale MRX Kiosk Printer Emulator" + HT + kPlain + kCrLf + kCrLf +
                      Row("Emulator version:", "0.101 Beta") + kCrLf + Heading("Emulator Settings:") + LayoutRecord(1) +
                      "Setting" + LayoutRecord(5) + "Value" + LayoutRecord(0) + kCrLf + "No Settings." + kCrLf + kCrLf +
                      kReverse + HT + kCrLf);
        GrowPage(m_headToCutter, true);
        CutTestPage();
    });
}

// The page's own tab stops and attributes while it prints; the host's come back after it.
void clsEmulator::WithTestPageTabs(const std::function<void()>& print)
{
    const EmuAttributes saved = m_text.Current;
    const std::array<uint8_t, 256> parameters = m_parameters;
    m_parameters[kFirstTabStop] = kNoTabStop;
    print();
    std::copy(parameters.begin() + kFirstTabStop, parameters.begin() + kLastSavedTabStop + 1,
              m_parameters.begin() + kFirstTabStop);
    m_text.Current = saved;
}

void clsEmulator::FeedTestPage(int32_t lines)
{
    GrowPage(lines, true);
    Progress(QStringLiteral("Internally driven paper advance operation."), QStringLiteral("(None)"), -1, -1,
             KindConsequence, 0, m_page.PageY() - lines, m_page.WidthBytes() * 8, m_page.PageY());
}

void clsEmulator::PrintFontTestPage()
{
    if (RefuseTestPageWithoutFonts(
            QStringLiteral("The font test page was not printed because there are no fonts loaded.")))
        return;
    WithTestPageTabs([this] { PrintFontTestLines(); });
}

void clsEmulator::PrintFontTestLines()
{
    const uint8_t slot = m_text.Current[EmuAttributes::FontSlot] & 7;
    const EmuFont& font = m_flash.Fonts[slot];
    PrintTestText(kReverse + SizeRecord(1) + "   " + Text(font.Name()) + HT + kPlain + kCrLf + kCrLf);
    int32_t widestDigit = 0;
    for (uint8_t digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, m_flash.Fonts[0].Advance(digit));
    const int32_t columnBytes = std::max(3 * ((widestDigit + 7) / 8), font.BytesPerRow());
    const int32_t step = (8 * columnBytes + 24) / 20;
    // A font too wide for one column still prints one code per line.
    const int32_t columns = std::clamp(AvailableWidth() / (20 * step), 1, 15);
    for (int i = 1; i <= 15; ++i)
        m_parameters[size_t(kFirstTabStop - 1 + i)] = uint8_t(step * i);
    for (int first = 32; first <= 255; first += columns) {
        const int last = std::min(first + columns - 1, 255);
        QByteArray characters = FontRecord(slot);
        QByteArray codes = FontRecord(0);
        for (int code = first; code <= last; ++code) {
            characters += char(code) + QByteArray(1, HT);
            codes += Number(code).rightJustified(3, '0') + HT;
        }
        m_text.Current[EmuAttributes::FontSlot] = slot;
        PrintTestText(characters + kCrLf);
        m_text.Current[EmuAttributes::FontSlot] = 0;
        PrintTestText(codes + kCrLf);
    }
    PrintTestText(kCrLf);
    m_parameters[kFirstTabStop] = kNoTabStop;
    PrintTestText(kReverse + HT + kCrLf);
    FeedTestPage(2 * m_headToCutter);
    CutTestPage();
}

void clsEmulator::PrintSelfTestPage()
{
    if (RefuseTestPageWithoutFonts(
            QStringLiteral("The self-test page was not printed because there are no fonts loaded.")))
        return;
    const EmuAttributes saved = m_text.Current;
    const QByteArray center = LayoutRecord(2);
    PrintTestText(FontRecord(0) + SizeRecord(129) + center + Text(TagField(m_hardwareTag, 2)) + " Kiosk Printer" +
                  kPlain + LayoutRecord(0) + kCrLf + kCrLf);
    if (!m_flash.Logos[0].IsFree())
        PrintTestText(center + Record(EmuTextBuffer::MarkerLogo, 0) + kCrLf + kCrLf);
    QByteArray serial = "0x";
    for (int i = 0; i < 6; ++i)
        serial += "00";
    PrintTestText("Manufacturer: NORVALE" + kCrLf + center + "www.norvale.com" + kCrLf + kCrLf +
                  Row("Firmware:", Text(TagField(m_flash.FirmwareTag, 1))) +
                  Row("Build Date:", Text(m_flash.FirmwareDate)) +
                  Row("PCA Revision:", Text(TagField(m_hardwareTag, 7))) + Row("USB chip revision:", "1.03") +
                  Row("Paper width:", QByteArray(m_sensedWidth == 72 ? "80-82.5" : "58-60") + " mm") +
                  Row("Serial number:", serial) + Row("Free RAM:", Number(m_maxRAM) + " bytes") + kCrLf + kCrLf);
    PrintTestText(Heading("Installed Fonts:") +
                  Row("Free font space:", Number(m_maxFont - int64_t(m_flash.FontMemoryUsed())) + " bytes") +
                  LayoutRecord(1) + "No.  Size Name" + LayoutRecord(0) + kCrLf);
    for (uint8_t i = 0; i < m_flash.FontCount && i < EmuFlash::FontSlots; ++i) {
        const EmuFont& font = m_flash.Fonts[i];
        const QByteArray size = Number(font.ListedSpace());
        PrintTestText(" " + Number(i) + QByteArray(std::max<qsizetype>(0, 7 - size.size()), ' ') + size + " " +
                      Text(font.Name()) + kCrLf);
        // The sample is cut to what fits on one line.
        if (!(m_text.Current == m_text.Recorded))
            CommitAttributes(0);
        const int32_t before = m_text.Length();
        for (char b : FontRecord(i) + "The quick brown fox jumps over the lazy dog" + FontRecord(0) + kCrLf)
            m_text.Put(uint8_t(b));
        m_text.Truncate(std::max(before, MeasureTextLine(0, 0).End));
        PrintTestText(FontRecord(0) + kCrLf);
    }
    PrintTestText(kCrLf + kCrLf + Heading("Installed Logotypes:") +
                  Row("Free logo space:", Number(m_maxLogo - int64_t(m_flash.LogoMemoryUsed())) + " bytes") +
                  LayoutRecord(1) + "No Size(X,Y) Name" + LayoutRecord(0) + kCrLf);
    for (int s = 0; s < EmuFlash::LogoSlots; ++s) {
        const EmuLogo& logo = m_flash.Logos[size_t(s)];
        if (!logo.IsFree())
            PrintTestText(Padded(s, 2) + " " + Padded(logo.WidthBytes(), 4) + " " + Padded(logo.Height(), 4) + " " +
                          Text(logo.Name()) + kCrLf);
    }
    PrintTestText(kCrLf + kCrLf + Heading("Parameter Settings:") + LayoutRecord(1) + "No. Name" + LayoutRecord(5) +
                  "Value" + LayoutRecord(0) + kCrLf);
    PrintSelfTestParameters();
    PrintTestText(kCrLf + kCrLf + Heading("Barcode Support:") + "(None)" + kCrLf + kCrLf + center + "PSU TEST LINE" +
                  kCrLf);
    PrintSolidBlock(kSolidBlockLines);
    FeedTestPage(kBlockFeed);
    PrintTestText(center + "Test passed without reset" + kCrLf + kCrLf);
    m_text.Current = saved;
    CutTestPage();
}

void clsEmulator::PrintSelfTestParameters()
{
    const auto onOff = [this](int bit, const char* on, const char* off) {
        return QByteArray(((m_parameters[kSystem] >> bit) & 1) != 0 ? on : off);
    };
    int lines = 0;
    for (int n = 1; n <= 60; ++n) {
        const QString name = EmuParameterTable::Name(n);
        if (name.isEmpty())
            continue;
        if (n == kFirstTabStop) {
            QByteArray first;
            QByteArray second;
            for (int t = kFirstTabStop; t <= 22; ++t)
                first += Number(m_parameters[size_t(t)]) + ",";
            for (int t = 23; t <= kLastTabStop; ++t)
                second += Number(m_parameters[size_t(t)]) + (t < kLastTabStop ? "," : "");
            PrintTestText(Padded(kFirstTabStop, 2) + "-" + Padded(kLastTabStop, 2) + ": " + Text(name) + kCrLf +
                          kRight + first + kCrLf + kRight + second + kCrLf);
            n = kLastTabStop;
        } else {
            PrintTestText(Padded(n, 2) + ": " + Text(name) + kRight + Number(m_parameters[size_t(n)]) + kCrLf);
            ++lines;
        }
        if (n == kSystem)
            PrintTestText(HT + QByteArray("b0: Clr pres. (") + onOff(0, "enabled", "disabled") + ")" + kCrLf + HT +
                          "b1: Pull det. (" + onOff(1, "enabled", "disabled") + ")" + kCrLf + HT + "b2: Horizontal (" +
                          onOff(2, "enabled", "disabled") + ")" + kCrLf + HT + "b3: Standard BM. (" +
                          onOff(3, "Yes", "No") + ")" + kCrLf + HT + "b4: Disable USB rec. (" + onOff(4, "Yes", "No") +
                          ")" + kCrLf);
        if (lines != 0 && lines % 5 == 0)
            PrintTestText(kCrLf);
    }
}

// Black dot lines across the printable width, copied over the page.
void clsEmulator::PrintSolidBlock(int32_t lines)
{
    const int32_t paperMM = m_parameters[48] != 0 ? m_parameters[48] : m_sensedWidth;
    const int32_t column = std::max(0, (m_page.WidthBytes() - paperMM) / 2);
    const int32_t bytes = std::min({255, AvailableWidth() / 8, m_page.WidthBytes() - column});
    for (int32_t r = 0; r < lines; ++r) {
        GrowPage(1, true);
        if (bytes > 0)
            std::fill_n(m_page.LineData(m_page.PageY() - 1) + column, bytes, uint8_t(0xFF));
    }
    const int32_t left = LeftMarginDots();
    Progress(QStringLiteral("Internally driven graphic block transfer."), QStringLiteral("(None)"), -1, -1,
             KindConsequence, left, m_page.PageY() - (lines - 1), left + AvailableWidth(), m_page.PageY());
}
