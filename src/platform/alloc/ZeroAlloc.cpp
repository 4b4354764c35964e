// The one allocation routine of the program: every `new` returns zero-filled memory.
// Game objects are written so that their fields start at zero and constructors set only
// what differs, so clearing is done here once rather than by memset in each constructor.
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace {

// Freed memory stays with the program: a frame's drawing allocates and frees the same large
// blocks every frame (the 3D driver's too), and handing them back to the system and taking them
// again each frame costs more than the drawing (page faults on every frame).
struct KeepFreedMemory {
    KeepFreedMemory()
    {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 16 << 20);
    }
} s_keepFreedMemory;

void* ZeroAllocate(std::size_t size)
{
    if (size == 0)
        size = 1;
    void* p = std::calloc(1, size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* ZeroAllocateAligned(std::size_t size, std::align_val_t align)
{
    std::size_t a = static_cast<std::size_t>(align);
    if (size == 0)
        size = 1;
    std::size_t rounded = (size + a - 1) / a * a;
    void* p = std::aligned_alloc(a, rounded);
    if (!p)
        throw std::bad_alloc();
    std::memset(p, 0, rounded);
    return p;
}

} // namespace

void* operator new(std::size_t size) { return ZeroAllocate(size); }
void* operator new[](std::size_t size) { return ZeroAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::calloc(1, size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::calloc(1, size ? size : 1); }
void* operator new(std::size_t size, std::align_val_t a) { return ZeroAllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return ZeroAllocateAligned(size, a); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
