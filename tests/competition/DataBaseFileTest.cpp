/*
 * Checks how team, player and name data is packed into bytes and read back, using files built in
 * memory. Records are packed and unpacked for a round trip, then turned into the match engine's
 * own structures, where some values are shifted or reordered. The readers are then given ids,
 * offsets and sizes on both sides of each limit: they must report failure instead of reading past
 * the data.
 */
#include "competition/DataBaseFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a team file with the given table and number of records. Each record is filled with its
// own index, so a reader that lands on the wrong record is noticed from the first byte. The table
// and the record count are independent, which lets a test make them disagree.
std::vector<uint8_t> TeamFile(std::vector<int32_t> table, int records)
{
    std::vector<uint8_t> data(size_t(records) * kDBTeamRecordSize);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i / kDBTeamRecordSize);
    std::vector<uint8_t> out;
    CDataBaseFile::WriteTeamFile(&out, table, data.data(), records);
    return out;
}

}  // namespace

TEST(DataBaseFile, TeamRecordRoundTrip)
{
    DBTeamFields in, out;
    std::memset(static_cast<void*>(&in), 0, sizeof(in));
    in.kitAColour = 3;
    in.kitASecond = 12;
    in.kitBColour = 15;
    in.kitBSecond = 0;
    in.formation = 23;
    in.passStyle = 11;
    in.playingRegion = 6;
    for (int i = 0; i < 8; ++i) in.ratings[i] = uint8_t(60 + i);
    uint8_t rec[kDBTeamRecordSize];
    CDataBaseFile::PackTeam(in, rec);
    // Two four-bit values share a byte. Byte 0 holds the two main colours, 3 and 15, as 0x3F; byte
    // 1 the second colours, 12 and 0, as 0xC0; byte 3 the pass style 11 and the region 6 as 0xB6.
    EXPECT_EQ(rec[0], 0x3F);
    EXPECT_EQ(rec[1], 0xC0);
    EXPECT_EQ(rec[3], 0xB6);
    CDataBaseFile::UnpackTeam(rec, &out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof(in)), 0);

    _TeamDataBase match = {};
    CDataBaseFile::FillTeamDataBase(rec, 7, &match);
    // The kit number is the team id plus one, so id 7 gives 8, while both id fields keep 7.
    EXPECT_EQ(match.kitNumber, 8);
    EXPECT_EQ(match.teamId, 7);
    EXPECT_EQ(match.teamIdAgain, 7);
    EXPECT_EQ(match.kitAColour, 3);
    EXPECT_EQ(match.kitASecond, 12);
    EXPECT_EQ(match.kitBColour, 15);
    EXPECT_EQ(match.kitBSecond, 0);
    EXPECT_EQ(match.ratings[0], 60);
    EXPECT_EQ(match.passStyle, 11);
    EXPECT_EQ(match.playingRegion, 6);
}

TEST(DataBaseFile, PlayerRecordRoundTrip)
{
    DBPlayerFields in, out;
    std::memset(static_cast<void*>(&in), 0, sizeof(in));  // padding too, so the records compare bytewise
    std::memset(static_cast<void*>(&out), 0, sizeof(out));
    in.nameOffset = 0x01020304;
    // Four bytes are copied so that the terminating zero goes along with the three letters.
    std::memcpy(in.shortCode, "VER", 4);
    in.birthDay = 29;
    in.birthMonth = 11;
    in.birthYear7 = 25;
    in.kickingSide = 2;
    in.playStyle = 4;
    in.positionBits = 0x4801;
    for (int i = 0; i < 9; ++i) in.ability[i] = uint8_t(91 + i % 9);
    in.skinTone = 2;
    in.hairColour = 3;
    in.hairStyle = 1;
    in.height = 201;
    in.weight = 99;
    in.specialSkills = 0xA5;
    in.furtherFlag = 1;
    in.nameLength = 14;
    in.price = 999;
    uint8_t rec[kDBPlayerRecordSize];
    CDataBaseFile::PackPlayer(in, rec);
    // The month is split over two bytes. For 11, binary 1011, the low three bits (3) sit above the
    // day: 29 + 3 * 32 = 125. The remaining high bit goes to bit 0 of byte 9, below the year: 1 +
    // 25 * 2 = 51.
    EXPECT_EQ(rec[8], 29 | (11 & 7) << 5);
    EXPECT_EQ(rec[9], 1 | 25 << 1);
    EXPECT_EQ(rec[22], 2 << 6 | 3 << 4 | 1 << 2);
    CDataBaseFile::UnpackPlayer(rec, &out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof(in)), 0);

    // The match record takes the ability bytes in the order 13, 14, 16, 17, 15, 18, 19, 20, 21.
    for (int i = 0; i < 9; ++i) rec[13 + i] = uint8_t(i);
    _PlayerDataBase match = {};
    CDataBaseFile::FillPlayerDataBase(rec, "A Very Long Player Name", &match);
    // Filling the ability bytes with their own index makes the reordering visible: byte 15, the
    // third one, ends up fifth, and bytes 16 and 17 move up one place.
    const uint8_t order[9] = {0, 1, 3, 4, 2, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(match.ability, order, 9), 0);
    // The name is cut at 16 characters and compared by length, so the check does not rely on a
    // terminator after them.
    EXPECT_EQ(std::string(match.name, 16), "A Very Long Play");
    // The stored year counts from 1960: 25 becomes 1985.
    EXPECT_EQ(match.birthYear, 1985);
    EXPECT_EQ(match.birthMonth, 11);
    EXPECT_EQ(match.kickingSide, 2);
    EXPECT_EQ(match.playStyle, 4);
    // The skill bits are spread out one per entry, lowest first. 0xA5 is binary 10100101, so
    // entries 0 and 7 are set and entry 1 is not.
    EXPECT_EQ(match.specialSkill[0], 1);
    EXPECT_EQ(match.specialSkill[1], 0);
    EXPECT_EQ(match.specialSkill[7], 1);
    EXPECT_EQ(match.furtherFlag, 1);
    EXPECT_STREQ(match.shortCode, "VER");
}

// Both readers of "db_team.bin" skip the same header and table; the counted one also stops at the
// table's last entry.
TEST(DataBaseFile, BothTeamReadersAgreeOnTheLayout)
{
    std::vector<uint8_t> file = TeamFile({32, 69, 249}, 249);
    DBTeamFileLayout layout;
    ASSERT_TRUE(CDataBaseFile::ParseTeamHeader(file.data(), file.size(), &layout));
    EXPECT_EQ(layout.tableCount, 3);
    // The team count is the last entry of the table, not the number of entries.
    EXPECT_EQ(layout.teamCount, 249);
    // Eight bytes come before the table, and three entries of four bytes follow: 8 + 12 = 20.
    EXPECT_EQ(layout.recordsOffset, 20u);
    EXPECT_EQ(file[0], 'G');
    for (int t : {0, 100, 248}) {
        uint8_t a[kDBTeamRecordSize] = {}, b[kDBTeamRecordSize] = {};
        EXPECT_TRUE(CDataBaseFile::ReadTeamRecord(file.data(), file.size(), layout, t, a));
        EXPECT_TRUE(CDataBaseFile::ReadTeamRecordCounted(file.data(), file.size(), t, b));
        EXPECT_EQ(a[0], t);
        EXPECT_EQ(std::memcmp(a, b, sizeof(a)), 0);
    }

    // A table that counts fewer teams than the file holds bounds the counted reader only.
    std::vector<uint8_t> short10 = TeamFile({10}, 20);
    uint8_t rec[kDBTeamRecordSize];
    // The fill value shows that a refused read leaves the caller's buffer as it was.
    std::memset(rec, 0xEE, sizeof(rec));
    EXPECT_FALSE(CDataBaseFile::ReadTeamRecordCounted(short10.data(), short10.size(), 10, rec));
    EXPECT_EQ(rec[0], 0xEE);
    EXPECT_TRUE(CDataBaseFile::ReadTeamRecordCounted(short10.data(), short10.size(), 9, rec));
    ASSERT_TRUE(CDataBaseFile::ParseTeamHeader(short10.data(), short10.size(), &layout));
    // This reader goes by the file size alone, so record 19 is found although the table stops at
    // 10 teams. Record 20 would start at the end of the file.
    EXPECT_TRUE(CDataBaseFile::ReadTeamRecord(short10.data(), short10.size(), layout, 19, rec));
    EXPECT_FALSE(CDataBaseFile::ReadTeamRecord(short10.data(), short10.size(), layout, 20, rec));
}

TEST(DataBaseFile, HostileTeamFiles)
{
    DBTeamFileLayout layout;
    std::vector<uint8_t> file = TeamFile({249}, 249);
    uint8_t rec[kDBTeamRecordSize];

    EXPECT_FALSE(CDataBaseFile::ParseTeamHeader(nullptr, 0, &layout));
    // Seven bytes cannot hold the eight that come before the table. With one table entry 12 bytes
    // are needed, so 11 fail as well.
    EXPECT_FALSE(CDataBaseFile::ParseTeamHeader(file.data(), 7, &layout));
    // The table runs past the end of the file.
    EXPECT_FALSE(CDataBaseFile::ParseTeamHeader(file.data(), 11, &layout));
    // Negative and huge table sizes.
    for (uint32_t n : {0xFFFFFFFFu, 0x80000000u, 0x40000000u}) {
        std::vector<uint8_t> bad = file;
        // Overwrites the table size, a little-endian number at bytes 4 to 7. 0x40000000 entries of
        // four bytes make 2 to the power of 32, which would wrap to 0 in 32-bit arithmetic and
        // look like an empty table.
        for (int i = 0; i < 4; ++i) bad[4 + size_t(i)] = uint8_t(n >> (8 * i));
        EXPECT_FALSE(CDataBaseFile::ParseTeamHeader(bad.data(), bad.size(), &layout)) << n;
        EXPECT_FALSE(CDataBaseFile::ReadTeamRecordCounted(bad.data(), bad.size(), 0, rec)) << n;
    }
    // A record cut short by the end of the file.
    EXPECT_FALSE(CDataBaseFile::ReadTeamRecordCounted(file.data(), file.size() - 1, 248, rec));
    // The missing byte belongs to record 248 only; the one before it is still whole.
    EXPECT_TRUE(CDataBaseFile::ReadTeamRecordCounted(file.data(), file.size() - 1, 247, rec));
    // Ids outside the team count, either side.
    for (int id : {-1, 249, 1 << 30}) EXPECT_FALSE(CDataBaseFile::ReadTeamRecordCounted(file.data(), file.size(), id, rec));
    // An empty table counts no teams.
    std::vector<uint8_t> none = TeamFile({}, 3);
    EXPECT_FALSE(CDataBaseFile::ReadTeamRecordCounted(none.data(), none.size(), 0, rec));
}

TEST(DataBaseFile, PlayerAndNameBounds)
{
    // The 29 bytes after the third record are too few for a fourth, so id 3 must fail although
    // data is left at its offset.
    std::vector<uint8_t> players(3 * kDBPlayerRecordSize + 29, 7);
    uint8_t rec[kDBPlayerRecordSize];
    EXPECT_TRUE(CDataBaseFile::ReadPlayerRecord(players.data(), players.size(), 2, rec));
    EXPECT_FALSE(CDataBaseFile::ReadPlayerRecord(players.data(), players.size(), 3, rec));
    EXPECT_FALSE(CDataBaseFile::ReadPlayerRecord(players.data(), players.size(), -1, rec));

    const char text[] = "Abcdefghijklmnopqrstuvwxyz";
    const uint8_t* names = reinterpret_cast<const uint8_t*>(text);
    // The terminator of the literal is not part of the name data, which leaves 26 bytes. An empty
    // name at offset 26 is therefore still in range, while one at 27 is not.
    const size_t size = sizeof(text) - 1;
    char out[kDBNameLength + 1];
    struct Case { uint32_t offset; int length; int ok; const char* name; };
    const Case cases[] = {
        {0, 5, 1, "Abcde"},
        {0, 255, 1, "Abcdefghijklmnop"},   // a long name is cut to 16
        {20, 6, 1, "uvwxyz"},               // ends exactly at the end of the file
        {21, 6, 0, ""},                     // one byte past it
        {0xFFFFFFF0u, 16, 0, ""},           // offset plus length would wrap
        {26, 0, 1, ""},
        {27, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Filling the buffer first proves that ReadName writes the terminator itself, and that a
        // refused read leaves an empty string, not old text.
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(CDataBaseFile::ReadName(names, size, c.offset, c.length, out), c.ok) << c.offset;
        EXPECT_STREQ(out, c.name) << c.offset;
    }
}
