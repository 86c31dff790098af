#include "clsHeapArray.h"

#include "core/RaisedError.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {
constexpr int32_t kMinimumSize = 1024;
constexpr int64_t kLargestLength = std::numeric_limits<int32_t>::max();
constexpr const char* kGrowthFailure = "Heap Re-Allocation Failure";

[[noreturn]] void Raise(int32_t number, const char* description)
{
    throw RaisedError(number, QStringLiteral("clsHeapArray"), QString::fromLatin1(description));
}

[[noreturn]] void RaiseOutOfRange() { Raise(RuntimeError::SubscriptOutOfRange, "Subscript out of range"); }

// Makes room for capacity bytes; a block still shared with a view is copied
// first, so the view keeps what it showed.
void Reserve(QByteArray& block, int64_t capacity, int32_t number, const char* failure)
{
    try {
        block.reserve(qsizetype(capacity));
    } catch (const std::bad_alloc&) {
        Raise(number, failure);
    }
}
} // namespace

void clsHeapArray::Init(int32_t lngStartingHeapSize, int32_t lngReAllocBlockSize)
{
    if (lngReAllocBlockSize < kMinimumSize)
        Raise(ErrHeapSize, "Minimum Re-Allocation Size is 1024.");
    if (lngStartingHeapSize < kMinimumSize)
        Raise(ErrHeapSize, "Minimum Starting Size is 1024.");
    TakeNewBlock(lngStartingHeapSize);
    m_startingSize = lngStartingHeapSize;
    m_reAllocBlockSize = lngReAllocBlockSize;
}

void clsHeapArray::Place(const QByteArray& bytData, int32_t& lngSize)
{
    RequireInit();
    if (lngSize < 0) {
        if (bytData.size() > kLargestLength)
            Raise(ErrHeapSize, kGrowthFailure);
        lngSize = int32_t(bytData.size());
    }
    if (lngSize > bytData.size())
        RaiseOutOfRange();
    if (lngSize == 0)
        return;
    int64_t total = m_totalLength;
    if (int64_t(UsedLength()) + lngSize > total)
        total += std::max(lngSize, m_reAllocBlockSize);
    if (total > kLargestLength)
        Raise(ErrHeapSize, kGrowthFailure);
    Reserve(m_block, total, ErrHeapSize, kGrowthFailure);
    m_block.append(bytData.constData(), lngSize);
    m_totalLength = int32_t(total);
}

void clsHeapArray::Clear()
{
    RequireInit();
    TakeNewBlock(m_startingSize);
}

void clsHeapArray::GetPiece(QByteArray& bytData, int32_t lngStartPosition, int32_t& lngSize) const
{
    RequireInit();
    if (lngStartPosition < 0 || lngSize < 0)
        RaiseOutOfRange();
    lngSize = int32_t(std::clamp<int64_t>(int64_t(UsedLength()) - lngStartPosition, 0, lngSize));
    bytData = lngSize > 0 ? QByteArray(m_block.constData() + lngStartPosition, lngSize) : QByteArray();
}

QByteArray clsHeapArray::CreateReference()
{
    RequireInit();
    if (m_reference)
        Raise(ErrHeapUse, "Cannot Create Reference - Reference System Is Busy");
    m_reference = m_block;
    return m_block;
}

void clsHeapArray::DestoryReference(QByteArray& bytArray)
{
    if (!m_reference || bytArray.constData() != m_reference->constData() || bytArray.size() != m_reference->size())
        Raise(ErrHeapUse, "The specified array isn't one created with CreateReference");
    bytArray = QByteArray();
    m_reference.reset();
}

void clsHeapArray::RequireInit() const
{
    if (m_startingSize == 0)
        Raise(ErrNotInitialized, "Heap Not Initialized - Call Init First");
}

void clsHeapArray::TakeNewBlock(int32_t size)
{
    QByteArray block;
    Reserve(block, size, ErrHeapUse, "Heap Initial Allocation Failure");
    m_block = std::move(block);
    m_totalLength = size;
}
