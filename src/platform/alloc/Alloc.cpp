// The one allocation routine of the program (see Alloc.h): new blocks handed out plain, cleared
// or filled with a pattern, as the build and the environment choose.
#include "platform/alloc/Alloc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

// The build picks one of three ways (the GV_ALLOC_PATTERN option of CMake):
//   GV_ALLOC_ZERO  every block cleared, the old promise, kept while the option is off;
//   GV_ALLOC_FILL  every block filled with the pattern (the test programs under the option);
//   neither        plain, unless GV_ALLOC_PATTERN is set in the environment.
#if defined(GV_ALLOC_ZERO) && defined(GV_ALLOC_FILL)
#error "an allocation routine either clears or fills"
#endif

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

enum Fill : int { kUnknown = -1, kPlain = 0, kPattern = 1, kZero = 2 };

#if defined(GV_ALLOC_ZERO)
constexpr int kBuiltFill = kZero;
#elif defined(GV_ALLOC_FILL)
constexpr int kBuiltFill = kPattern;
#else
constexpr int kBuiltFill = kUnknown;
#endif

// Unknown until the first allocation reads the environment. The first allocation happens while
// the program is still starting (one thread), and a race could only store the same answer twice.
constinit std::atomic<int> s_fill{kBuiltFill};

int CurrentFill()
{
    int fill = s_fill.load(std::memory_order_relaxed);
    if (fill == kUnknown) {
        const char* value = std::getenv("GV_ALLOC_PATTERN");
        fill = value && *value && std::strcmp(value, "0") != 0 ? kPattern : kPlain;
        s_fill.store(fill, std::memory_order_relaxed);
    }
    return fill;
}

void* Allocate(std::size_t size) noexcept
{
    if (size == 0)
        size = 1;
    int fill = CurrentFill();
    if (fill == kZero)
        return std::calloc(1, size);
    void* p = std::malloc(size);
    if (p && fill == kPattern)
        std::memset(p, gvalloc::kAllocPattern, size);
    return p;
}

void* AllocateOrThrow(std::size_t size)
{
    void* p = Allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    std::size_t a = static_cast<std::size_t>(align);
    if (size == 0)
        size = 1;
    // aligned_alloc takes a size that is a multiple of the alignment.
    std::size_t rounded = (size + a - 1) / a * a;
    void* p = std::aligned_alloc(a, rounded);
    if (!p)
        throw std::bad_alloc();
    int fill = CurrentFill();
    if (fill != kPlain)
        std::memset(p, fill == kZero ? 0 : gvalloc::kAllocPattern, rounded);
    return p;
}

} // namespace

bool gvalloc::FillsNewMemory() { return CurrentFill() == kPattern; }
bool gvalloc::ClearsNewMemory() { return CurrentFill() == kZero; }
// calloc clears only memory it reuses; operator delete[] below is free, which takes it back.
void* gvalloc::AllocateZeroed(std::size_t size) noexcept { return std::calloc(1, size ? size : 1); }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
