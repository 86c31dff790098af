#include "LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// Below this the allocator's own pages serve, and the advice gains nothing.
constexpr qsizetype kAdvisedFrom = qsizetype(8) << 20;

} // namespace

QByteArray UnwrittenBuffer(qsizetype size)
{
    QByteArray buffer(size, Qt::Uninitialized);
    if (size >= kAdvisedFrom) {
        const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = (start + std::uintptr_t(size)) & ~(kHugePage - 1);
        // Only advice: where the system refuses it, the buffer is as good with small pages.
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    return buffer;
}

} // namespace platform
