// The ESC commands that move the paper without printing text: advance, line
// feeds, cut, eject and reverse, the forced printout and the orientation.

#include "clsEmulator.h"

namespace {

constexpr uint8_t LF = 0x0A;

} // namespace

void clsEmulator::PrintPendingFixedPage()
{
    if (IsFixedPageMode() && m_fixedPageAllocated)
        PrintFixedPage();
}

void clsEmulator::DoAdvancePaper(int32_t escPos)
{
    const bool quick = EscCommandByte() == 'Q';
    const int32_t n = quick ? m_input.GetWord() : m_input.GetByte();
    PrintPendingFixedPage();
    GrowPage(n, true);
    Progress((quick ? QStringLiteral("Quick advance paper ") : QStringLiteral("Advance paper ")) + QString::number(n) +
                 QStringLiteral(" dot lines."),
             quick ? QStringLiteral("<ESC>Q") : QStringLiteral("<ESC>J"), escPos, InputPos(), KindReceived, 0,
             m_page.PageY() - n, m_page.WidthBytes() * 8, m_page.PageY());
}

void clsEmulator::DoSendLineFeeds(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    Progress(QStringLiteral("Send ") + QString::number(n) + QStringLiteral(" line feeds."), QStringLiteral("<ESC>d"),
             escPos, InputPos(), KindReceived);
    for (uint8_t i = 0; i < n; ++i)
        CommitTextByte(LF);
}

void clsEmulator::DoCutPaperOnly(int32_t escPos)
{
    PrintPendingFixedPage();
    m_cutAwaitingEject = true;
    AutocutAdvance();
    FeedToMinimumPage();
    Progress(QStringLiteral("Cut paper only."), QStringLiteral("<ESC><30>"), escPos, InputPos(), KindReceived);
}

void clsEmulator::DoEjectPaperOnly(int32_t escPos)
{
    const uint8_t mm = m_input.GetByte();
    if (mm <= 127)
        Progress(QStringLiteral("Eject paper only: ") + QString::number(mm) + QStringLiteral("mm") +
                     CompletesPrintoutText(),
                 QStringLiteral("<ESC><FF>"), escPos, InputPos(), KindReceived);
    else
        Progress(QStringLiteral("Eject paper only, compatibility is not insured with values above 127: ") +
                     QString::number(mm) + QStringLiteral("mm") + CompletesPrintoutText(),
                 QStringLiteral("<ESC><FF>"), escPos, InputPos(), KindWarning);
    ReportEject(m_page.Lines(), mm);
    ReportPresenterRule();
    if (m_cutAwaitingEject)
        HandOverPrintout();
}

void clsEmulator::DoReversePaper(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    PrintPendingFixedPage();
    const int32_t y = m_page.PageY();
    const QString notation = QStringLiteral("<ESC>j");
    const int32_t left = LeftMarginDots();
    Progress(QStringLiteral("Reverse paper ") + QString::number(n) + QStringLiteral(" dot lines."), notation, escPos,
             InputPos(), KindReceived, left, std::max(0, y - n), left + AvailableWidth(), y);
    if (y - n <= 0) {
        Progress(
            QStringLiteral("The paper reverse caused the paper fall out of the printer. The paper was reversed the "
                           "maximum possible amount."),
            notation, escPos, InputPos(), KindWarning);
        m_page.SetPageY(0);
        return;
    }
    m_page.SetPageY(y - n);
}

void clsEmulator::DoForcePrintout(int32_t escPos)
{
    PrintPendingFixedPage();
    Progress(QStringLiteral("Force printout."), QStringLiteral("<ESC>p"), escPos, InputPos(), KindReceived);
}

void clsEmulator::DoOrientation(int32_t escPos)
{
    static const char* const kDegrees[] = {"0", "90", "180", "270"};
    const uint8_t n = m_input.GetByte();
    m_orientation = n & 3;
    const QString text = QStringLiteral("Orientation set to ") + QString::number(n) + QStringLiteral(" (rotate ") +
                         QLatin1String(kDegrees[m_orientation]) + QStringLiteral(" degrees).");
    if (n <= 3)
        Progress(text, QStringLiteral("<ESC>o"), escPos, InputPos(), KindReceived);
    else
        Progress(text + QStringLiteral(" The value used was outside the valid range for this function. Future "
                                       "compatibility is not guaranteed."),
                 QStringLiteral("<ESC>o"), escPos, InputPos(), KindWarning);
}
