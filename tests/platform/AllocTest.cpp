#include "platform/alloc/Alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Fields {
    int a;
    char text[64];
    void* pointer;
    Fields() {} // sets nothing: what the allocation routine handed out shows
};

struct alignas(64) Wide {
    int v[40];
    Wide() {}
};

// Every byte of each form of new is the given one, even where a freed block with other bytes is
// handed out again.
void ExpectNewMemoryFilled(unsigned char fill)
{
    for (int round = 0; round < 50; ++round) {
        char* dirty = new char[4096];
        std::memset(dirty, fill ^ 0xFF, 4096);
        delete[] dirty;

        Fields* f = new Fields;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(f);
        for (std::size_t i = 0; i < sizeof(Fields); ++i)
            ASSERT_EQ(bytes[i], fill) << "object byte " << i;
        delete f;

        std::uint8_t* array = new std::uint8_t[4096];
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(array[i], fill) << "array byte " << i;
        delete[] array;

        std::uint8_t* nothrow = new (std::nothrow) std::uint8_t[100];
        ASSERT_NE(nothrow, nullptr);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(nothrow[i], fill) << "nothrow byte " << i;
        delete[] nothrow;

        Wide* w = new Wide;
        for (int x : w->v)
            ASSERT_EQ(static_cast<std::uint32_t>(x), 0x01010101u * fill);
        delete w;
    }
}

TEST(Alloc, AlignedNewIsAligned)
{
    for (int i = 0; i < 20; ++i) {
        Wide* w = new Wide;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
        delete w;
    }
}

TEST(Alloc, AClearingRoutineClearsEveryFormOfNew)
{
    if (!gvalloc::ClearsNewMemory())
        GTEST_SKIP() << "this build does not clear new memory";
    ExpectNewMemoryFilled(0);
}

TEST(Alloc, AFillingRoutineFillsEveryFormOfNew)
{
    if (!gvalloc::FillsNewMemory())
        GTEST_SKIP() << "this build hands out new memory unfilled";
    ExpectNewMemoryFilled(gvalloc::kAllocPattern);
}

// A zeroed block is zeros under every routine (the filling one included), whether it reuses a
// freed block with other bytes in it or is fresh from the system; delete[] takes it back.
TEST(Alloc, AZeroedBlockIsZerosWhateverTheRoutine)
{
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(4096), std::size_t(8) << 20}) {
        char* dirty = new char[size ? size : 1];
        std::memset(dirty, 0x5A, size ? size : 1);
        delete[] dirty;
        char* zeroed = static_cast<char*>(gvalloc::AllocateZeroed(size));
        ASSERT_NE(zeroed, nullptr) << size;
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(zeroed[i], 0) << "byte " << i << " of " << size;
        delete[] zeroed;
    }
}

// Run by the test below in a child started with GV_ALLOC_PATTERN=1.
TEST(Alloc, ChildUnderThePatternVariable)
{
    const char* value = std::getenv("GV_ALLOC_PATTERN");
    if (!value || std::strcmp(value, "1") != 0)
        GTEST_SKIP() << "runs only as the child of TheEnvironmentTurnsTheFillOn";
    ASSERT_TRUE(gvalloc::FillsNewMemory());
    ExpectNewMemoryFilled(gvalloc::kAllocPattern);
}

// A program started with GV_ALLOC_PATTERN set fills whatever it was built with: this program
// runs itself again so, with only the child test selected.
TEST(Alloc, TheEnvironmentTurnsTheFillOn)
{
    if (gvalloc::ClearsNewMemory())
        GTEST_SKIP() << "this build clears new memory whatever the environment says";
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    std::string filter = "--gtest_filter=Alloc.ChildUnderThePatternVariable";
    char* argv[] = {self, filter.data(), nullptr};
    std::string pattern = "GV_ALLOC_PATTERN=1";
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "GV_ALLOC_PATTERN=", 17) != 0)
            envp.push_back(*e);
    }
    envp.push_back(pattern.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child found new memory unfilled";
}

} // namespace
