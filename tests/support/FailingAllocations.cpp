// Loaded into the program under test (LD_PRELOAD): every allocation of eight
// mebibytes or more fails, as it does in a process whose address space is
// nearly used up, while the program's smaller needs are met as usual.
// QV_REFUSED_FROM in the environment moves the limit (a number of bytes).

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_calloc(size_t count, size_t size);

namespace {
constexpr size_t kDefaultLimit = size_t(8) << 20;

size_t RefusedFrom()
{
    // Read once the environment is there: allocations come before it too.
    static size_t from = 0;
    if (from == 0) {
        if (!environ)
            return kDefaultLimit;
        const char* text = getenv("QV_REFUSED_FROM");
        const unsigned long long value = text ? strtoull(text, nullptr, 10) : 0;
        from = value > 0 ? size_t(value) : kDefaultLimit;
    }
    return from;
}
} // namespace

void* malloc(size_t size)
{
    if (size >= RefusedFrom()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void* realloc(void* block, size_t size)
{
    if (size >= RefusedFrom()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, size);
}

void* calloc(size_t count, size_t size)
{
    if (size != 0 && count >= RefusedFrom() / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}
}
