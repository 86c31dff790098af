// Loaded into the program under test (LD_PRELOAD): every allocation of eight
// mebibytes or more fails, as it does in a process whose address space is
// nearly used up, while the program's smaller needs are met as usual.
// QV_REFUSED_FROM in the environment moves the limit (a number of bytes).
// QV_THEN_REFUSED_FROM, when set, is the limit once one allocation has been
// refused: the space is then used up, and much smaller needs fail too.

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

size_t SizeFromEnvironment(const char* name)
{
    const char* text = getenv(name);
    return text ? size_t(strtoull(text, nullptr, 10)) : 0;
}

bool refusedOnce = false;

size_t RefusedFrom()
{
    // Read once the environment is there: allocations come before it too.
    static size_t from = 0;
    static size_t thenFrom = 0;
    if (from == 0) {
        if (!environ)
            return kDefaultLimit;
        from = SizeFromEnvironment("QV_REFUSED_FROM");
        if (from == 0)
            from = kDefaultLimit;
        thenFrom = SizeFromEnvironment("QV_THEN_REFUSED_FROM");
    }
    return refusedOnce && thenFrom > 0 ? thenFrom : from;
}

// True, with errno set, when an allocation of that size is refused.
bool Refused(size_t size)
{
    if (size < RefusedFrom())
        return false;
    refusedOnce = true;
    errno = ENOMEM;
    return true;
}
} // namespace

void* malloc(size_t size) { return Refused(size) ? nullptr : __libc_malloc(size); }

void* realloc(void* block, size_t size) { return Refused(size) ? nullptr : __libc_realloc(block, size); }

void* calloc(size_t count, size_t size)
{
    if (size != 0 && count > size_t(-1) / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return Refused(count * size) ? nullptr : __libc_calloc(count, size);
}
}
