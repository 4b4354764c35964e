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

// Fills a record with rising bytes that start at n * 7, so Record(5) begins with 35 and Record(24)
// with 168. The starts differ for the numbers used here, 0 to 24, so a comparison shows which
// record a slot holds.
std::vector<uint8_t> Record(int n)
{
    std::vector<uint8_t> r(CMatchHistorySave::kRecordSize);
    for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(n * 7 + int(i));
    return r;
}

// Sets every 97th byte to n + 1 and leaves the rest zero. Byte 0 is among those set, so replays of
// different numbers differ from their start, and the long runs of zeros let the upload test
// compress one into a small room.
std::vector<uint8_t> Replay(int n)
{
    std::vector<uint8_t> r(CReplaySave::kReplaySize);
    for (size_t i = 0; i < r.size(); i += 97) r[i] = uint8_t(n + 1);
    return r;
}

// Reads the slot map straight from the file, low byte first, without going through a store. A file
// that cannot be read or is shorter than 4 bytes gives 0xDEADBEEF, so a failed read cannot pass
// for an empty map.
uint32_t MapOnDisk(const std::string& path)
{
    std::vector<uint8_t> b;
    if (!gvtest::ReadFileBytes(path, b) || b.size() < 4) return 0xDEADBEEF;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

// Follows one history from a new file, past its twenty slots, to a second store that reads it
// back. A save puts its record into slot 0 and moves the older ones up by one slot.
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
    // A new file is the 4-byte map alone, with no room set aside for slots yet.
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(history->GetSaveMap(), 0u);

    // An empty slot leaves the buffer as it was.
    std::vector<uint8_t> out(68, 0xAB);
    EXPECT_EQ(history->GetMatchHistory(0, out.data(), 68), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(68, 0xAB));
    // Nothing is copied for an empty slot, so even a null buffer gets the plain answer 0.
    EXPECT_EQ(history->GetMatchHistory(0, nullptr, 68), 0);

    // The first record: map 1, the record at offset 4, on disk at once.
    ASSERT_EQ(history->SaveMatchHistory(Record(0).data(), 68), 0);
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    EXPECT_EQ(MapOnDisk(path), 1u);
    ASSERT_GE(bytes.size(), 72u);
    EXPECT_EQ(std::memcmp(&bytes[4], Record(0).data(), 68), 0);

    for (int n = 1; n < 25; ++n) {
        ASSERT_EQ(history->SaveMatchHistory(Record(n).data(), 68), 0);
        // The count stops at 20: n = 18 gives 19, n = 19 gives 20, and n = 20 to 24 stay there.
        const int expected = n + 1 < 20 ? n + 1 : 20;
        EXPECT_EQ(history->GetMatchHistoryCount(), expected);
        // Used slots have no gaps, so the map is a run of low bits: three records give 0x7, twenty
        // give 0xFFFFF.
        EXPECT_EQ(history->GetSaveMap(), (1u << expected) - 1);
    }
    // The newest first, the oldest five gone.
    for (int slot = 0; slot < 20; ++slot) {
        ASSERT_EQ(history->GetMatchHistory(slot, out.data(), 68), 1);
        // Slot 0 must hold Record(24) and slot 19 Record(5), as Record(0) to Record(4) were pushed
        // out.
        EXPECT_EQ(out, Record(24 - slot)) << slot;
    }
    // Slots run from 0 to 19, so 20 is answered like an empty slot.
    EXPECT_EQ(history->GetMatchHistory(20, out.data(), 68), 0);
    EXPECT_EQ(MapOnDisk(path), 0x000FFFFFu);

    // A new store over the file reads the same.
    history.reset();
    CMatchHistorySave again(path.c_str());
    ASSERT_EQ(again.SaveStartUpCheck(), 0);
    EXPECT_TRUE(again.GetSetAsidePath().empty());
    EXPECT_EQ(again.GetMatchHistoryCount(), 20);
    ASSERT_EQ(again.GetMatchHistory(19, out.data(), 68), 1);
    EXPECT_EQ(out, Record(5));
}

// A damaged history is never read: it is kept aside, byte for byte, and the history starts empty.
TEST(MatchHistory, DamagedHistoriesAreKeptAsideAndTheHistoryEmptied)
{
    // Builds a sound file: a map with its lowest bits set, low byte first, then one zeroed slot
    // per record. history(3) has the map 0x7, and history(0) is just 4 zero bytes.
    auto history = [](int records) {
        std::vector<uint8_t> b(size_t(4 + records * CMatchHistorySave::kSlotSize), 0);
        const uint32_t map = (1u << records) - 1;
        for (int s = 0; s < 4; ++s) b[size_t(s)] = uint8_t(map >> (8 * s));
        return b;
    };
    std::vector<uint8_t> hostile = history(20), gap = history(3), truncated = history(3), extended = history(20),
                         tail = history(3), bare = history(0);
    // Sets bits 24 to 31, so the map reads 0xFF0FFFFF while only bits 0 to 19 stand for slots.
    hostile[3] = 0xFF;
    // 0x5 is binary 101: slots 0 and 2 used, slot 1 free. Saving fills slots without a gap, so the
    // store does not write such a map.
    gap[0] = 0x5;
    truncated.resize(truncated.size() - 10);
    extended.push_back(0);
    tail.resize(tail.size() + 64, 0xA5);
    bare.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool damaged;
    };
    const Case cases[] = {
        {"sound, three records", history(3), false},
        {"sound, new", history(0), false},
        {"sound, the last record without its slot's padding", [] {
             std::vector<uint8_t> b = {1, 0, 0, 0};
             b.resize(4 + CMatchHistorySave::kRecordSize, 0);
             return b;
         }(), false},
        {"empty", {}, true},
        {"truncated", truncated, true},
        {"extended", extended, true},
        {"bytes past the records the map names", tail, true},
        {"a new history with a byte more", bare, true},
        {"a map with bits beyond the twenty slots", hostile, true},
        {"a map with a gap", gap, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("gvb_matchhistory.rec");
        ASSERT_TRUE(gvtest::WriteFileBytes(path, c.file));
        // An empty text means sound. The check has to run before the store starts up, because
        // SaveStartUpCheck puts a new file in the place of a damaged one.
        EXPECT_EQ(!CMatchHistorySave::CheckHistoryFile(path).empty(), c.damaged)
            << CMatchHistorySave::CheckHistoryFile(path);
        CMatchHistorySave store(path.c_str());
        // Damage is not a failed start: the result is 0 either way, and GetSetAsidePath tells the
        // two cases apart.
        ASSERT_EQ(store.SaveStartUpCheck(), 0);
        if (!c.damaged) {
            EXPECT_TRUE(store.GetSetAsidePath().empty());
            EXPECT_EQ(store.GetSaveMap(), MapOnDisk(path));
            continue;
        }
        EXPECT_EQ(store.GetSetAsidePath(), path + ".damaged");
        EXPECT_EQ(store.GetMatchHistoryCount(), 0);
        EXPECT_EQ(MapOnDisk(path), 0u);
        std::vector<uint8_t> kept;
        ASSERT_TRUE(gvtest::ReadFileBytes(path + ".damaged", kept));
        EXPECT_EQ(kept, c.file);
    }
    // Whatever the history writes, record after record past its twenty slots, it reads as sound.
    TempDir dir;
    const std::string path = dir.File("gvb_matchhistory.rec");
    CMatchHistorySave store(path.c_str());
    ASSERT_EQ(store.SaveStartUpCheck(), 0);
    const std::vector<uint8_t> record(size_t(CMatchHistorySave::kRecordSize), 7);
    // Going to 22 records covers each fill level from 1 to 20 and then two saves that push out the
    // oldest record.
    for (int n = 1; n <= CMatchHistorySave::kSlotCount + 2; ++n) {
        ASSERT_EQ(store.SaveMatchHistory(record.data(), int(record.size())), 0);
        EXPECT_EQ(CMatchHistorySave::CheckHistoryFile(path), "") << n << " records";
    }
}

// Unlike the history, this store holds its changes in memory until Flush or its destruction, so
// the test asks the store first and looks at the file afterwards.
TEST(ReplayStore, SlotsRatingsAndDeletion)
{
    TempDir dir;
    std::string name = dir.File("gvb_replay.rec");
    auto store = std::make_unique<CReplaySave>(name.c_str());
    name.assign(name.size(), 'x');
    // The directory goes in with its trailing slash. This call also creates the upload file there,
    // as 4 zero bytes.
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
    // Without a slot argument SaveReplay picks one and returns it. Starting from an empty store it
    // hands out 0, 1, 2 and so on up to 31, so the result equals n.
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
    // Slots 3 and 9 are both free here. The replay goes to 3, and 9 stays free, which the map
    // checks below rely on.
    EXPECT_EQ(store->SaveReplay(Replay(50).data(), CReplaySave::kReplaySize), 3);
    ASSERT_EQ(store->GetReplay(3, out.data(), int(out.size())), 1);
    EXPECT_EQ(out, Replay(50));
    ASSERT_EQ(store->GetReplay(31, out.data(), int(out.size())), 1);
    EXPECT_EQ(out, Replay(31));
    // This form lets the caller name the slot. 32 is one past the last slot and is refused with
    // -1.
    EXPECT_EQ(store->SaveReplay(32, Replay(1).data(), CReplaySave::kReplaySize), -1);
    EXPECT_EQ(store->GetReplay(-1, out.data(), int(out.size())), 0);

    // Nothing reaches the disk until the store is flushed.
    EXPECT_EQ(MapOnDisk(path), 0u);
    ASSERT_EQ(store->Flush(), 1);
    ASSERT_TRUE(gvtest::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes.size(), size_t(7588708));
    // Each bit is set except bit 9, the slot deleted and not filled again: 0xFFFFFFFF - 0x200 =
    // 0xFFFFFDFF.
    EXPECT_EQ(MapOnDisk(path), 0xFFFFFDFFu);
    // The ratings follow the 4-byte map, so the one for slot 5 is at byte 9.
    EXPECT_EQ(bytes[4 + 5], 4);

    // And the exit writes what changed since.
    store->DeleteReplay(0);
    // No Flush follows this deletion, so destroying the store has to write it. Clearing bit 0
    // turns the map's last digit from F to E.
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
    // uncompress reads size as the room in back and overwrites it with the length it produced, so
    // it must be set before the call.
    uLongf size = uLongf(back.size());
    ASSERT_EQ(uncompress(back.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(back, replay);

    // Noise does not compress into the room: refused, the previous copy stays.
    std::vector<uint8_t> noise(CReplaySave::kReplaySize);
    // The fixed seed gives the same noise in each run. Random bytes hardly repeat, so zlib cannot
    // make them noticeably shorter.
    std::mt19937 random(5);
    for (uint8_t& b : noise) b = uint8_t(random());
    EXPECT_EQ(store.SaveUploadReplay(noise.data(), int(noise.size())), 0);
    std::vector<uint8_t> still;
    ASSERT_TRUE(gvtest::ReadFileBytes(upload, still));
    // After a 0 the file still holds the earlier replay, so a caller must look at the result
    // before using the upload file.
    EXPECT_EQ(still, packed);
}

// A damaged store is never used: it is kept aside, byte for byte, and an empty store replaces
// it; a sound one is used as it is.
TEST(ReplayStore, DamagedStoresAreKeptAsideAndReplacedByAnEmptyOne)
{
    // The record check of the test: a stored record starts with 1.
    const CReplaySave::RecordCheck check = [](const uint8_t* r, size_t, std::string* why) {
        if (r[0] == 1) return true;
        *why = "its first byte is not 1";
        return false;
    };
    // The map and the number of slots are separate arguments so that they can disagree: store(0x5,
    // 2) names slots 0 and 2 but holds slots 0 and 1. Each slot begins with 1 to satisfy the
    // record check.
    auto store = [](uint32_t map, int slots) {
        std::vector<uint8_t> b(size_t(CReplaySave::kSlotOffset + slots * CReplaySave::kReplaySize), 0);
        for (int s = 0; s < 4; ++s) b[size_t(s)] = uint8_t(map >> (8 * s));
        for (int s = 0; s < slots; ++s) b[size_t(CReplaySave::kSlotOffset + s * CReplaySave::kReplaySize)] = 1;
        return b;
    };
    std::vector<uint8_t> truncated = store(0x3, 2);
    truncated.resize(truncated.size() - 1000);
    std::vector<uint8_t> extended = store(0x1, 1);
    extended.push_back(0);
    std::vector<uint8_t> flipped = store(0x3, 2);
    // Turns the first byte of the second slot from 1 into 0xFE. Length and map stay right, so only
    // the record check can notice.
    flipped[size_t(CReplaySave::kSlotOffset + CReplaySave::kReplaySize)] ^= 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool damaged;
        // A piece of the expected message. Messages count slots from 1, so bit 2 of the map 0x5
        // appears as "slot 3".
        const char* fault;
    };
    const Case cases[] = {
        {"sound, two replays", store(0x3, 2), false, ""},
        {"sound, new", std::vector<uint8_t>(4, 0), false, ""},
        {"empty", {}, true, "0 bytes long"},
        {"truncated", truncated, true, "bytes long"},
        {"extended", extended, true, "bytes long"},
        {"a map of every slot with no slot", {0xFF, 0xFF, 0xFF, 0xFF}, true, "names slot 1"},
        {"a map naming a slot past the end", store(0x5, 2), true, "names slot 3"},
        {"flipped bytes in a record", flipped, true, "slot 2 is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("gvb_replay.rec");
        ASSERT_TRUE(gvtest::WriteFileBytes(path, c.file));
        const std::string fault = CReplaySave::CheckStoreFile(path, check);
        if (c.damaged)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        else
            EXPECT_EQ(fault, "");
        {
            // The inner block destroys this store before the files are read and overwritten below,
            // since its destructor may still write.
            CReplaySave replays(path.c_str());
            ASSERT_EQ(replays.SaveStartUpCheck((dir.Path() + "/").c_str(), check), 0);
            if (!c.damaged) {
                EXPECT_TRUE(replays.GetSetAsidePath().empty());
                EXPECT_EQ(replays.GetSaveMap(), MapOnDisk(path));
                continue;
            }
            EXPECT_EQ(replays.GetSetAsidePath(), path + ".damaged");
            EXPECT_EQ(replays.GetSaveMap(), 0u) << "an empty store, with no phantom slots";
            EXPECT_EQ(replays.GetReplayCount(), 0);
        }
        std::vector<uint8_t> kept;
        ASSERT_TRUE(gvtest::ReadFileBytes(path + ".damaged", kept));
        EXPECT_EQ(kept, c.file) << "the damaged store is kept as it was";
        EXPECT_EQ(MapOnDisk(path), 0u);
        // Damaged again: kept beside the first, never over it.
        ASSERT_TRUE(gvtest::WriteFileBytes(path, c.file));
        // The name ending in ".damaged" is taken by the first round, so this start must move on to
        // ".damaged1".
        CReplaySave again(path.c_str());
        ASSERT_EQ(again.SaveStartUpCheck((dir.Path() + "/").c_str(), check), 0);
        EXPECT_EQ(again.GetSetAsidePath(), path + ".damaged1");
    }
}
