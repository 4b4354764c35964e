// The remembered password's protected storage: what is sealed opens again only for the same
// user on the same machine, and nothing of it is readable in the files.
#include "link/service/ProtectedStore.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ProtectedStore, OpensOnlyForTheSameUserOnTheSameMachine)
{
    gvtest::TempDir dir;
    const std::string folder = dir.File("config/goalvex");
    const ProtectedStore mine(folder, "machine-a", 1000);
    ASSERT_TRUE(mine.Put("keeper_7", "s3cret_pw"));

    std::string secret;
    ASSERT_TRUE(mine.Get("keeper_7", secret));
    EXPECT_EQ(secret, "s3cret_pw");
    // The same user on the same machine, through a fresh object, opens it too.
    EXPECT_TRUE(ProtectedStore(folder, "machine-a", 1000).Get("keeper_7", secret));

    struct Case {
        const char* why;
        ProtectedStore store;
        const char* account;
    } cases[] = {
        {"another machine id", ProtectedStore(folder, "machine-b", 1000), "keeper_7"},
        {"another user", ProtectedStore(folder, "machine-a", 1001), "keeper_7"},
        {"another user's own secret", ProtectedStore(dir.File("other/goalvex"), "machine-a", 1000), "keeper_7"},
        {"another account name", ProtectedStore(folder, "machine-a", 1000), "keeper_8"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.why);
        secret = "left over";
        EXPECT_FALSE(c.store.Get(c.account, secret));
        EXPECT_TRUE(secret.empty());
    }
}

TEST(ProtectedStore, KeepsNothingInTheClearAndOnlyForTheUser)
{
    gvtest::TempDir dir;
    const std::string folder = dir.File("goalvex");
    const ProtectedStore store(folder, "machine-a", ::getuid());
    ASSERT_TRUE(store.Put("striker", "Pw_visible_1"));
    const std::string sealed = ReadAll(store.EntryPath("striker"));
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("Pw_visible_1"), std::string::npos);
    EXPECT_EQ(sealed.find("striker"), std::string::npos) << "the file name and content do not name the account";
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(store.EntryPath("striker").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder + "/device.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ProtectedStore, ReplacesForgetsAndRefusesDamagedEntries)
{
    gvtest::TempDir dir;
    const ProtectedStore store(dir.File("goalvex"), "machine-a", 1000);
    std::string secret;
    EXPECT_FALSE(store.Get("nobody", secret)) << "nothing sealed yet";
    ASSERT_TRUE(store.Put("winger", "first"));
    ASSERT_TRUE(store.Put("winger", "second"));
    ASSERT_TRUE(store.Get("winger", secret));
    EXPECT_EQ(secret, "second");

    // A flipped byte in the sealed text no longer opens.
    std::string bytes = ReadAll(store.EntryPath("winger"));
    bytes.back() = char(bytes.back() ^ 0x01);
    std::ofstream(store.EntryPath("winger"), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(store.Get("winger", secret));

    ASSERT_TRUE(store.Put("winger", "third"));
    store.Remove("winger");
    EXPECT_FALSE(store.Get("winger", secret));
    EXPECT_FALSE(store.Put("", "x")) << "an entry needs an account";
    EXPECT_FALSE(ProtectedStore("", "machine-a", 1000).Put("a", "b")) << "no folder, no store";
    EXPECT_FALSE(ProtectedStore(dir.File("g2"), "", 1000).Put("a", "b")) << "no machine id, no store";
}
