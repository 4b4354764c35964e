// The match history ring and the replay store: slots, maps, ratings, deletion and the upload copy.
#include "competition/MatchHistorySave.h"
#include "competition/ReplaySave.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using gvtest::TempDir;

std::vector<uint8_t> Record(int n)
{
    std::vector<uint8_t> r(CMatchHistorySave::kRecordSize);
    for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(n * 7 + int(i));
    return r;
}

std::vector<uint8_t> Replay(int n)
{
    std::vector<uint8_t> r(CReplaySave::kReplaySize);
    for (size_t i = 0; i < r.size(); i += 97) r[i] = uint8_t(n + 1);
    return r;
}

uint32_t MapOnDisk(const std::string& path)
{
    std::vector<uint8_t> b;
    if (!gvtest::ReadFileBytes(path, b) || b.size() < 4) return 0xDEADBEEF;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

TEST(MatchHistory, TheRingKeepsTheNewestTwentyInSlotOrder)
{
    TempDir dir;
    std::string name = dir.File("gvb_matchhistory.rec");
    auto history = std::make_unique<CMatchHistorySave>(name.c_str());
    // The store keeps its own copy of the name.
    name.assign(name.size(), 'x');
    ASSERT_EQ(history->SaveStartUpCheck(), 0);
    const std::string path = dir.File("gvb_matchhistory.rec");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(history->GetSaveMap(), 0u);

    // An empty slot leaves the buffer as it was.
    std::vector<uint8_t> out(68, 0xAB);
    EXPECT_EQ(history->GetMatchHistory(0, out.data(), 68), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(68, 0xAB));
    EXPECT_EQ(history->GetMatchHistory(0, nullptr, 68), 0);

    // The first record: map 1, the record at offset 4, on disk at once.
    ASSERT_EQ(history->SaveMatchHistory(Record(0).data(), 68), 0);
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    EXPECT_EQ(MapOnDisk(path), 1u);
    ASSERT_GE(bytes.size(), 72u);
    EXPECT_EQ(std::memcmp(&bytes[4], Record(0).data(), 68), 0);

    for (int n = 1; n < 25; ++n) {
        ASSERT_EQ(history->SaveMatchHistory(Record(n).data(), 68), 0);
        const int expected = n + 1 < 20 ? n + 1 : 20;
        EXPECT_EQ(history->GetMatchHistoryCount(), expected);
        EXPECT_EQ(history->GetSaveMap(), (1u << expected) - 1);
    }
    // The newest first, the oldest five gone.
    for (int slot = 0; slot < 20; ++slot) {
        ASSERT_EQ(history->GetMatchHistory(slot, out.data(), 68), 1);
        EXPECT_EQ(out, Record(24 - slot)) << slot;
    }
    EXPECT_EQ(history->GetMatchHistory(20, out.data(), 68), 0);
    EXPECT_EQ(MapOnDisk(path), 0x000FFFFFu);

    // A new store over the file reads the same; bits above the twenty slots are not counted.
    history.reset();
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    bytes[3] = 0xFF;
    ASSERT_TRUE(gvtest::WriteFileBytes(path, bytes));
    CMatchHistorySave again(path.c_str());
    ASSERT_EQ(again.SaveStartUpCheck(), 0);
    EXPECT_EQ(again.GetMatchHistoryCount(), 20);
    ASSERT_EQ(again.GetMatchHistory(19, out.data(), 68), 1);
    EXPECT_EQ(out, Record(5));
}

TEST(ReplayStore, SlotsRatingsAndDeletion)
{
    TempDir dir;
    std::string name = dir.File("gvb_replay.rec");
    auto store = std::make_unique<CReplaySave>(name.c_str());
    name.assign(name.size(), 'x');
    ASSERT_EQ(store->SaveStartUpCheck((dir.Path() + "/").c_str()), 0);
    const std::string path = dir.File("gvb_replay.rec");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(store->GetSaveMap(), 0u);
    ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("REPLAY_UPLOAD.REC"), bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>(4, 0));

    // A rating given to an empty slot stays and shows once a replay goes there.
    store->SetReplayLevel(5, 4);
    EXPECT_EQ(store->GetReplayLevel(5), 4);
    for (int n = 0; n < 32; ++n) ASSERT_EQ(store->SaveReplay(Replay(n).data(), CReplaySave::kReplaySize), n);
    EXPECT_EQ(store->GetReplayCount(), 32);
    EXPECT_EQ(store->GetReplayLevel(5), 4);
    // Full: nothing changes.
    EXPECT_EQ(store->SaveReplay(Replay(40).data(), CReplaySave::kReplaySize), -1);

    // The lowest free slot takes the next replay.
    store->DeleteReplay(3);
    store->DeleteReplay(9);
    EXPECT_EQ(store->GetReplayCount(), 30);
    std::vector<uint8_t> out(CReplaySave::kReplaySize);
    EXPECT_EQ(store->GetReplay(3, out.data(), int(out.size())), 0);
    EXPECT_EQ(store->SaveReplay(Replay(50).data(), CReplaySave::kReplaySize), 3);
    ASSERT_EQ(store->GetReplay(3, out.data(), int(out.size())), 1);
    EXPECT_EQ(out, Replay(50));
    ASSERT_EQ(store->GetReplay(31, out.data(), int(out.size())), 1);
    EXPECT_EQ(out, Replay(31));
    EXPECT_EQ(store->SaveReplay(32, Replay(1).data(), CReplaySave::kReplaySize), -1);
    EXPECT_EQ(store->GetReplay(-1, out.data(), int(out.size())), 0);

    // Nothing reaches the disk until the store is flushed.
    EXPECT_EQ(MapOnDisk(path), 0u);
    ASSERT_EQ(store->Flush(), 1);
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes.size(), size_t(7588708));
    EXPECT_EQ(MapOnDisk(path), 0xFFFFFDFFu);
    EXPECT_EQ(bytes[4 + 5], 4);

    // And the exit writes what changed since.
    store->DeleteReplay(0);
    store.reset();
    EXPECT_EQ(MapOnDisk(path), 0xFFFFFDFEu);
    CReplaySave again(path.c_str());
    ASSERT_EQ(again.SaveStartUpCheck((dir.Path() + "/").c_str()), 0);
    ASSERT_EQ(again.GetReplay(31, out.data(), int(out.size())), 1);
    EXPECT_EQ(out, Replay(31));
}

TEST(ReplayStore, TheUploadCopyIsRefusedWhenItDoesNotFit)
{
    TempDir dir;
    CReplaySave store(dir.File("gvb_replay.rec").c_str());
    ASSERT_EQ(store.SaveStartUpCheck((dir.Path() + "/").c_str()), 0);
    const std::string upload = dir.File("REPLAY_UPLOAD.REC");
    EXPECT_EQ(store.GetUploadPath(), upload);

    const std::vector<uint8_t> replay = Replay(7);
    ASSERT_EQ(store.SaveUploadReplay(replay.data(), int(replay.size())), 1);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(gvtest::ReadFileBytes(upload, packed));
    ASSERT_LE(packed.size(), size_t(CReplaySave::kUploadBufferSize));
    std::vector<uint8_t> back(replay.size());
    uLongf size = uLongf(back.size());
    ASSERT_EQ(uncompress(back.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(back, replay);

    // Noise does not compress into the room: refused, the previous copy stays.
    std::vector<uint8_t> noise(CReplaySave::kReplaySize);
    std::mt19937 random(5);
    for (uint8_t& b : noise) b = uint8_t(random());
    EXPECT_EQ(store.SaveUploadReplay(noise.data(), int(noise.size())), 0);
    std::vector<uint8_t> still;
    ASSERT_TRUE(gvtest::ReadFileBytes(upload, still));
    EXPECT_EQ(still, packed);
}
