#include "graphics/clsToolSlip.h"

#include "comm/clsCommuncation.h"
#include "core/RaisedError.h"

#include <QScopeGuard>

#include <utility>

namespace {

// ESC "&P" 48 54: paper width 54; ESC "P" 0: print the self-test page.
const QByteArray kSelfTest("\x1B&P\x30\x36\x1BP\x00", 8);
const QByteArray kCutAndEject("\x1E\x00", 2);

} // namespace

clsToolSlip::clsToolSlip(QObject* parent) : QObject(parent)
{
    connect(&m_emulator, &clsEmulator::Printout, this,
            [this](const QByteArray& image, const QByteArray&, int32_t lines) { PageFinished(image, lines); });
}

bool clsToolSlip::Startup()
{
    if (!m_emulator.LoadDefaultState(true))
        return false;
    m_emulator.SetActiveReplyReporting(false);
    return true;
}

void clsToolSlip::SetBufferWidth(int32_t Bytes)
{
    m_emulator.AbortCurrentPage();
    m_emulator.SetImageBufferWidth(Bytes);
}

int32_t clsToolSlip::CompressionMode() const { return m_advanced ? 2 : m_compress ? 1 : 0; }

void clsToolSlip::SetCompressionMode(int32_t Mode)
{
    if (Mode < 0 || Mode > 2)
        return;
    m_compress = Mode != 0;
    m_advanced = Mode == 2;
}

void clsToolSlip::ST()
{
    m_emulator.RecieveByteData(kSelfTest);
    ThrowPendingFailure();
}

void clsToolSlip::PrintString(const QString& Text)
{
    m_emulator.RecieveStringData(Text);
    ThrowPendingFailure();
}

void clsToolSlip::PrintBytes(const QByteArray& Bytes, qsizetype Count)
{
    m_emulator.RecieveByteData(Bytes, Count);
    ThrowPendingFailure();
}

QByteArray clsToolSlip::PrintBytesAndReturnResult(const QByteArray& Bytes, qsizetype Count)
{
    m_result.clear();
    m_returnResult = true;
    const auto keepNoMore = qScopeGuard([this] { m_returnResult = false; });
    m_emulator.RecieveByteData(Bytes, Count);
    return std::exchange(m_result, QByteArray());
}

void clsToolSlip::PageFinished(const QByteArray& Image, int32_t Lines)
{
    const int32_t width = m_emulator.ImageBufferWidth();
    QByteArray page = m_converter.GraphicsConversion(Image, width * 8, Lines, 0, true, m_compress, false, m_advanced);
    if (AutoCut)
        page += kCutAndEject;
    if (m_returnResult) {
        m_result += page;
        return;
    }
    if (CommunicationsObject == nullptr) {
        m_pageWithoutConnection = true;
        return;
    }
    // A failed write has been reported by the connection; the page is gone either way.
    (void)CommunicationsObject->WriteDataByt(page, int32_t(page.size()), true, false);
}

void clsToolSlip::ThrowPendingFailure()
{
    if (!std::exchange(m_pageWithoutConnection, false))
        return;
    throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("clsToolSlip"),
                      QStringLiteral("A finished slip page has no connection to go to."));
}
