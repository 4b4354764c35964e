/*
 * Checks that memory from plain and over-aligned new arrives zero-filled, though no constructor or
 * initialiser here writes anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

struct Fields {
    int a;
    char text[64];
    void* pointer;
    Fields() {} // sets nothing: the allocation routine clears
};

TEST(ZeroAlloc, NewGivesZeroFilledObjectsAndArrays)
{
    for (int round = 0; round < 50; ++round) {
        // Dirty the heap so a reused block would show its old bytes.
        char* dirty = new char[4096];
        std::memset(dirty, 0xAB, 4096);
        delete[] dirty;

        Fields* f = new Fields;
        EXPECT_EQ(f->a, 0);
        EXPECT_EQ(f->pointer, nullptr);
        for (char c : f->text)
            EXPECT_EQ(c, 0);
        delete f;

        std::uint8_t* bytes = new std::uint8_t[4096];
        // The size matches the dirtied block's, making its reuse likely; ASSERT stops at the first
        // nonzero byte instead of reporting thousands.
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        delete[] bytes;
    }
}

// Alignment above new's default selects the separate std::align_val_t overload; with four-byte
// ints, 160 bytes of data pad to 192.
struct alignas(64) Wide {
    int v[40];
    Wide() {}
};

TEST(ZeroAlloc, AlignedNewIsAlignedAndZeroFilled)
{
    Wide* w = new Wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
    for (int x : w->v)
        EXPECT_EQ(x, 0);
    delete w;
}

} // namespace
