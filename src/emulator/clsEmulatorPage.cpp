// The emulated printer's page lifecycle: start, growth, cut additions, minimum
// length, eject report, form feed and the hand-over of a finished page.

#include "clsEmulator.h"

namespace {

constexpr uint8_t LF = 0x0A;
constexpr int32_t kAutocutLines = 16;
constexpr int32_t kEjectMM = 50;
constexpr int32_t kRetainedMM = 20;

} // namespace

void clsEmulator::GrowPage(int32_t lines, bool advance)
{
    if (m_page.GrowPage(lines, advance))
        m_pageInProgress = true;
}

bool clsEmulator::EnsurePageLines(int32_t lines)
{
    if (PageRefusesPrint())
        return false;
    if (!m_page.HasRoomFor(lines)) {
        m_pageFull = true;
        ReportFailedCommand(EmuPageImage::TooLong().Description());
        return false;
    }
    if (m_page.EnsurePageLines(lines))
        m_pageInProgress = true;
    return true;
}

bool clsEmulator::PageRefusesPrint()
{
    if (!m_pageFull)
        return false;
    ++m_droppedPrints;
    return true;
}

void clsEmulator::DoStartPageOperation()
{
    if (!m_newPage)
        return;
    const QString lines = QString::number(m_headToCutter);
    const QString text = m_carryOver
                             ? QStringLiteral("The first ") + lines +
                                   QStringLiteral(" pixel lines of this page are from the previous page, because "
                                                  "auto advance before cut was disabled.")
                             : QStringLiteral("The first ") + lines +
                                   QStringLiteral(" pixel lines of this page are part of a previous cut operation.");
    m_carryOver = false;
    Progress(text, QStringLiteral("(None)"), -1, -1, KindConsequence, 0, 0, m_page.WidthBytes() * 8, m_headToCutter);
    m_newPage = false;
}

void clsEmulator::AutocutAdvance()
{
    m_carryOverLines.clear();
    m_carryOver = false;
    if (m_parameters[49] == 0) {
        m_carryOver = true;
        // A head-to-cutter distance raised after the page began may exceed the page.
        m_carryOverLines = m_page.TakeLastLines(m_headToCutter);
        const int32_t carried = int32_t(m_carryOverLines.size() / m_page.WidthBytes());
        Progress(QString::number(carried) +
                     QStringLiteral(" pixel lines of this page appears on the next page because auto advance before "
                                    "cut is disabled."),
                 QStringLiteral("N49"), -1, -1, KindConsequence);
        return;
    }
    GrowPage(kAutocutLines, true);
    Progress(QString::number(kAutocutLines) +
                 QStringLiteral(" pixel lines were added to this page by the autocut system (N49)."),
             QStringLiteral("N49"), -1, -1, KindConsequence, 0, m_page.Lines() - kAutocutLines, m_page.WidthBytes() * 8,
             m_page.Lines());
}

void clsEmulator::FeedToMinimumPage()
{
    const int32_t lines = m_page.Lines();
    if (m_fixedLength <= lines)
        return;
    const bool setByPresenter = m_fixedLength > m_parameters[37] * 256 + m_parameters[38];
    Progress(QStringLiteral("Feed ") + QString::number(m_fixedLength - lines) +
                 QStringLiteral(" pixel lines to meet the minimum page size of ") + QString::number(m_fixedLength) +
                 QStringLiteral(" pixel lines (set by ") +
                 (setByPresenter ? QStringLiteral("cutter to presenter distance") : QStringLiteral("N37 and N38")) +
                 QStringLiteral(")."),
             QStringLiteral("N37,N38"), -1, -1, KindConsequence, 0, m_page.PageY(), m_page.WidthBytes() * 8,
             m_fixedLength);
    m_page.SetPageY(lines);
    GrowPage(m_fixedLength - lines, true);
}

void clsEmulator::ReportEject(int32_t pageLines, int32_t mm)
{
    if (!m_sendProgress)
        return;
    const int32_t wall = m_parameters[47];
    const int32_t ejected = wall + mm;
    const int32_t largest = pageLines / 8 - kRetainedMM;
    const QString text = largest >= ejected
                             ? QStringLiteral("Page ejected: %1mm (%2mm added by N47).").arg(ejected).arg(wall)
                             : QStringLiteral("Page ejected: %1mm (%2mm added by N47, adjusted to retain 25mm in "
                                              "printer).")
                                   .arg(largest)
                                   .arg(wall);
    Progress(text, QStringLiteral("(None)"), -1, -1, KindNote);
}

QString clsEmulator::CompletesPrintoutText() const
{
    return m_cutAwaitingEject ? QStringLiteral(" (completes printout).") : QStringLiteral(".");
}

void clsEmulator::FormFeed(bool commitLineFeed)
{
    if (commitLineFeed && m_text.Length() != 0)
        CommitTextByte(LF);
    PrintPendingFixedPage();
    if (m_parameters[34] == 0)
        return;
    AutocutAdvance();
    FeedToMinimumPage();
    Progress(QStringLiteral("Cut and eject paper induced by <FF> per N34 (completes printout)."),
             QStringLiteral("(None)"), InputPos(), InputPos(), KindReceived);
    ReportEject(m_page.Lines(), kEjectMM);
    ReportPresenterRule();
    HandOverPrintout();
}

void clsEmulator::HandOverPrintout()
{
    m_cutAwaitingEject = false;
    if (m_droppedPrints > 0)
        ProgressAlways(QString::number(m_droppedPrints) +
                           QStringLiteral(" more prints were dropped because the page is longer than the emulator can "
                                          "hold."),
                       QStringLiteral("(None)"), -1, -1, KindWarning);
    ReportLongPage();
    // The record holds the newest bytes read for this page; bytes already
    // received for the next page stay queued and go with that page.
    const QByteArray record = m_input.ReadBytes(m_inputQueueLimit);
    emit Printout(m_page.Bytes(), record, m_page.Lines(), m_input.DroppedOfPage() + m_input.Pos() - record.size());
    m_input.DropRead();
    StartNewPage();
    if (m_carryOver)
        m_page.OverwriteTop(m_carryOverLines);
}
