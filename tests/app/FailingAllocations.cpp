// Loaded into the program under test (LD_PRELOAD): every allocation of eight
// mebibytes or more fails, as it does in a process whose address space is
// nearly used up, while the program's smaller needs are met as usual.

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_calloc(size_t count, size_t size);

namespace {
constexpr size_t kRefusedFrom = size_t(8) << 20;
}

void* malloc(size_t size)
{
    if (size >= kRefusedFrom) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void* realloc(void* block, size_t size)
{
    if (size >= kRefusedFrom) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, size);
}

void* calloc(size_t count, size_t size)
{
    if (size != 0 && count >= kRefusedFrom / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}
}
