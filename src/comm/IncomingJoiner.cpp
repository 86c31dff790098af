#include "IncomingJoiner.h"

#include "clsHeapArray.h"

#include <QTimer>

namespace {
constexpr int kFastIntervalMs = 1;
} // namespace

IncomingJoiner::IncomingJoiner(std::function<int32_t()> poll, std::function<int32_t()> quietMs, QObject* parent)
    : QObject(parent),
      m_poll(std::move(poll)),
      m_quietMs(std::move(quietMs)),
      m_block(std::make_unique<clsHeapArray>()),
      m_timer(new QTimer(this))
{
    m_block->Init(kLargestBlock, kLargestBlock);
    connect(m_timer, &QTimer::timeout, this, &IncomingJoiner::Tick);
}

IncomingJoiner::~IncomingJoiner() = default;

int32_t IncomingJoiner::AddPolled(const QByteArray& data, int32_t size) { return Add(data, size, true); }

int32_t IncomingJoiner::AddWhole(const QByteArray& data, int32_t size) { return Add(data, size, false); }

int32_t IncomingJoiner::Add(const QByteArray& data, int32_t size, bool fast)
{
    // A piece that would take the block past its size sends the block out
    // first, so that a printer that never pauses is joined in full blocks.
    const qsizetype pieceSize = size < 0 ? data.size() : size;
    if (m_block->UsedLength() > 0 && m_block->UsedLength() + pieceSize > kLargestBlock)
        Flush();
    m_block->Place(data, size);
    m_fast = fast;
    m_timer->start(fast ? kFastIntervalMs : qMax(1, int(m_quietMs())));
    return m_block->UsedLength();
}

bool IncomingJoiner::Active() const { return m_timer->isActive(); }

int32_t IncomingJoiner::UsedLength() const { return m_block->UsedLength(); }

QByteArray IncomingJoiner::Take()
{
    QByteArray view = m_block->CreateReference();
    QByteArray taken = view;
    m_block->DestoryReference(view);
    m_block->Clear();
    return taken;
}

void IncomingJoiner::Discard()
{
    m_timer->stop();
    m_block->Clear();
}

void IncomingJoiner::Tick()
{
    if (m_poll() > 0)
        return; // still coming: the fast phase goes on
    if (m_fast) {
        m_fast = false;
        m_timer->start(qMax(1, int(m_quietMs())));
        return;
    }
    Flush();
}

void IncomingJoiner::Flush()
{
    m_timer->stop();
    if (m_block->UsedLength() == 0)
        return;
    QByteArray view = m_block->CreateReference();
    emit Joined(view);
    m_block->DestoryReference(view);
    m_block->Clear();
}
