// The remembered password's protected storage: what is sealed opens again only for the same
// user on the same machine, and nothing of it is readable in the files.
#include "link/service/ProtectedStore.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty string
// rather than an error, so a caller has to rule out an empty result before a search that finds
// nothing means something.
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
    // The machine id and the user number are handed in, so one process can play two machines and
    // two users.
    const ProtectedStore mine(folder, "machine-a", 1000);
    ASSERT_TRUE(mine.Put("keeper_7", "s3cret_pw"));

    std::string secret;
    ASSERT_TRUE(mine.Get("keeper_7", secret));
    EXPECT_EQ(secret, "s3cret_pw");
    // The same user on the same machine, through a fresh object, opens it too.
    EXPECT_TRUE(ProtectedStore(folder, "machine-a", 1000).Get("keeper_7", secret));

    // Each row changes one thing from the store that sealed the password: the machine id, the user
    // number, the folder or the account name. The third row keeps machine and user but points at a
    // folder where nothing was sealed.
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
        // Filled again for each row: after the first refusal the string is empty, and the later
        // rows would pass even if Get left it alone.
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
    // An empty or unreadable file would pass both searches below without proving anything.
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("Pw_visible_1"), std::string::npos);
    EXPECT_EQ(sealed.find("striker"), std::string::npos) << "the file name and content do not name the account";
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits, so a folder's 040700 compares as 0700: full access for
    // the owner and none for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(store.EntryPath("striker").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The test makes no key itself; the Put above left it in the folder beside the entry.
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
    // A second Put for the same account replaces the first, so Get has one answer, the newer one.
    ASSERT_TRUE(store.Put("winger", "second"));
    ASSERT_TRUE(store.Get("winger", secret));
    EXPECT_EQ(secret, "second");

    // A flipped byte in the sealed text no longer opens.
    std::string bytes = ReadAll(store.EntryPath("winger"));
    // Flipping the lowest bit of the last byte keeps the length, so the refusal has to come from
    // the content and not from a size check.
    bytes.back() = char(bytes.back() ^ 0x01);
    // The stream is a temporary: it closes at the end of this statement, so the changed bytes are
    // in the file before Get reads it.
    std::ofstream(store.EntryPath("winger"), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(store.Get("winger", secret));

    // Seals over the damaged entry first. Otherwise the Get after Remove would fail because of the
    // flipped bit and say nothing about Remove.
    ASSERT_TRUE(store.Put("winger", "third"));
    store.Remove("winger");
    EXPECT_FALSE(store.Get("winger", secret));
    EXPECT_FALSE(store.Put("", "x")) << "an entry needs an account";
    EXPECT_FALSE(ProtectedStore("", "machine-a", 1000).Put("a", "b")) << "no folder, no store";
    EXPECT_FALSE(ProtectedStore(dir.File("g2"), "", 1000).Put("a", "b")) << "no machine id, no store";
}

// A sealed entry that is not one (a FIFO, a link, a file larger than any sealed password) is
// refused; the log names it by its whole path, and says why, without a byte of what it holds.
TEST(ProtectedStore, AnEntryThatCannotBeASealedPasswordIsRefusedByItsWholePath)
{
    gvtest::TempDir dir;
    const ProtectedStore store(dir.File("goalvex"), "machine-a", ::getuid());
    const std::string entry = store.EntryPath("keeper_7");
    // Makes the folder the cases below put their entries in, and gives the link case a real sealed
    // entry to point at.
    ASSERT_TRUE(store.Put("other", "not_theirs"));
    // The phrase has 15 characters, so 334 rounds give 5010 bytes, cut to 5000, above the limit of
    // 4096. Repeating it lets the log search below catch a leak from nearly anywhere in the file.
    const std::string oversized = [] {
        std::string bytes;
        while (bytes.size() < 5000)
            bytes += "Pw_in_the_file_";
        return bytes.substr(0, 5000);
    }();
    const struct {
        const char* what;
        std::function<void()> make;
        std::string logged;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }, entry + " is a FIFO: refused"},
        {"a link", [&] { ASSERT_EQ(::symlink(store.EntryPath("other").c_str(), entry.c_str()), 0); },
         entry + " is a link: refused"},
        {"too large", [&] { std::ofstream(entry, std::ios::binary) << oversized; },
         entry + " holds 5000 bytes, more than a sealed password ever takes (4096): it is ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's entry; on the first round there is none, which is no error. A
        // link is removed without its target. If it stayed, the next case would write its 5000
        // bytes through it into the other account's entry.
        std::filesystem::remove(entry);
        // A failed ASSERT inside the lambda returns from the lambda alone; this wrapper makes it
        // end the test.
        ASSERT_NO_FATAL_FAILURE(c.make());
        std::string secret = "left over";
        ::testing::internal::CaptureStderr();
        // Nobody writes to the FIFO, so a plain blocking open for reading would hang here instead
        // of returning false.
        EXPECT_FALSE(store.Get("keeper_7", secret));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(secret, "");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Pw_in_the_file"), std::string::npos) << log;
    }
}

// The folder and the key are judged on every use, not only when the key is made: a store whose
// folder or key is a link, open to others or another user's keeps the remembered password unused,
// and the log says why.
TEST(ProtectedStore, AStoreThatIsNotTheUsersAloneIsNotUsed)
{
    gvtest::TempDir dir;
    const std::string folder = dir.File("goalvex");
    const std::string key = folder + "/device.key";
    // Built once, before anything is tampered with, and used for all the rows, so a refusal cannot
    // come from a check made in the constructor.
    const ProtectedStore store(folder, "machine-a", 1000);
    ASSERT_TRUE(store.Put("keeper_7", "s3cret_pw"));
    const std::string keyBytes = ReadAll(key);
    // Another store, sound, that a link could lead to.
    const std::string other = dir.File("other");
    // Same account, machine and user as the first store, so a followed link would lead to a
    // well-formed key and entry.
    ASSERT_TRUE(ProtectedStore(other, "machine-a", 1000).Put("keeper_7", "their_pw"));

    // Path and mode are captured by value because the returned lambda runs later, in the loop,
    // when the arguments are gone.
    const auto chmodOf = [](const std::string& path, mode_t mode) {
        return [path, mode] { ASSERT_EQ(::chmod(path.c_str(), mode), 0); };
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* logged;
        bool rootOnly;
    } cases[] = {
        {"the folder a link", [&] {
             // Renamed rather than deleted, so the original folder with its key and entry can be
             // put back after the case.
             ASSERT_EQ(::rename(folder.c_str(), dir.File("moved").c_str()), 0);
             ASSERT_EQ(::symlink(other.c_str(), folder.c_str()), 0);
         }, "goalvex is a link: the remembered password is not used", false},
        {"the folder open to others", chmodOf(folder, 0755), "goalvex is open to other users", false},
        {"the key open to others", chmodOf(key, 0644), "device.key is open to other users", false},
        {"the key a link", [&] {
             ASSERT_EQ(::unlink(key.c_str()), 0);
             ASSERT_EQ(::symlink((other + "/device.key").c_str(), key.c_str()), 0);
         }, "device.key is a link: refused", false},
        {"the key a FIFO", [&] {
             ASSERT_EQ(::unlink(key.c_str()), 0);
             ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
         }, "device.key is a FIFO: refused", false},
        {"the folder another user's", [&] { ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0); },
         "goalvex belongs to another user", true},
        {"the key another user's", [&] { ASSERT_EQ(::chown(key.c_str(), 65534, 65534), 0); },
         "device.key belongs to another user", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The skip leaves the whole test, not just this row, so the rows that need root have to
        // stay last in the table.
        if (c.rootOnly && ::geteuid() != 0)
            GTEST_SKIP() << "files of another user need root to be made; the rows before ran";
        ASSERT_NO_FATAL_FAILURE(c.make());
        std::string secret = "left over";
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(store.Get("keeper_7", secret));
        // Sealing is checked as well as opening, under a new account, and the captured log covers
        // both calls.
        EXPECT_FALSE(store.Put("keeper_8", "new_pw")) << "nothing is sealed with a key others may know";
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(secret, "");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The other store's key keeps its 32 bytes: nothing was written through a link.
        EXPECT_EQ(ReadAll(other + "/device.key").size(), 32u);
        // Back to sound for the next case.
        std::filesystem::remove_all(folder);
        // After the first case the folder was a link: remove_all deleted the link and not what it
        // led to, and the original moves back. In the other cases the damaged folder is gone and
        // Put makes a new folder, key and entry.
        if (std::filesystem::exists(dir.File("moved")))
            std::filesystem::rename(dir.File("moved"), folder);
        else
            ASSERT_TRUE(store.Put("keeper_7", "s3cret_pw"));
        // Proves the repair, so a refusal in the next case comes from that case's change.
        ASSERT_TRUE(store.Get("keeper_7", secret)) << c.what;
        EXPECT_EQ(secret, "s3cret_pw");
    }
}
