/*
 * Turns the shipped text sources into a DbWorld with LoadDbWorld and that world into the team,
 * player and name files with GenerateDb. One test compares the bytes of separate runs, also after
 * changing a single team; the other damages a temporary copy of the sources and expects loading to
 * fail with a fitting message.
 */
#include "ContentFiles.h"

#include "competition/DataBaseRecords.h"
#include "content/db/DbGenerator.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using gvtest::kContent;

// Reads the sources afresh on each call. A failure is recorded with EXPECT because ASSERT cannot
// be used in a function that returns a value.
DbWorld LoadWorld()
{
    DbWorld world;
    std::string error;
    EXPECT_TRUE(LoadDbWorld(kContent, &world, &error)) << error;
    return world;
}

}  // namespace

TEST(DbGenerator, SameSourcesGiveTheSameBytes)
{
    DbWorld world = LoadWorld();
    DbOutput a, b;
    std::string error;
    ASSERT_TRUE(GenerateDb(world, &a, &error)) << error;
    // Loads the world a second time, so the comparison covers the reading as well as the
    // generating.
    ASSERT_TRUE(GenerateDb(LoadWorld(), &b, &error)) << error;
    EXPECT_EQ(a.teamFile, b.teamFile);
    EXPECT_EQ(a.playerFile, b.playerFile);
    EXPECT_EQ(a.nameFile, b.nameFile);
    EXPECT_EQ(a.playerNumber, b.playerNumber);
    EXPECT_EQ(a.playerFile.size(), size_t(kDBAllPlayerCount) * kDBPlayerRecordSize);
    EXPECT_EQ(a.texts[1].size(), 2u * kDBAllTeamCount);

    // Each team draws from its own sequence: another level for one club leaves every other team alone.
    world.teams[100].level -= 10;
    DbOutput c;
    ASSERT_TRUE(GenerateDb(world, &c, &error)) << error;
    // Players are stored team by team, so team t owns the bytes from t * team up to (t + 1) *
    // team.
    const size_t team = size_t(kDBPlayersPerTeam) * kDBPlayerRecordSize;
    for (size_t t = 0; t < size_t(kDBAllTeamCount); ++t) {
        bool same = std::equal(a.playerFile.begin() + long(t * team), a.playerFile.begin() + long((t + 1) * team),
                               c.playerFile.begin() + long(t * team));
        // Works both ways: team 100 has to differ, which proves that the level counts, and the
        // others have to stay equal.
        EXPECT_EQ(same, t != 100) << t;
    }
}

TEST(DbGenerator, BrokenSourcesAreReportedWithTheirLine)
{
    struct Case { const char* file; const char* from; const char* to; const char* message; };
    const Case cases[] = {
        {"teams.txt", "Kelsbury City   ", "Kelsbury City Athletic", "teams.txt:"},
        {"teams.txt", "| KEL | NOR |", "| KEL | XXX |", "unknown nation XXX"},
        {"teams.txt", "red/white | skyblue/purple", "red/white | mauve/purple", "a kit is"},
        {"teams.txt", " 88 | Tolsworth", " 87 | Tolsworth", "in order"},
        {"teams.txt", "| 65 |  0 |", "| 65 | 24 |", "formation"},
        {"nations.txt", "ALD | hellenic", "ALD | martian", "martian.txt"},
        {"names/nordic.txt", "Asksen", "Ask-sen", "letters"},
    };
    for (const Case& c : cases) {
        gvtest::TempDir dir;
        // A new copy for each case keeps the faults apart. It goes into a db subfolder because
        // LoadDbWorld is given the folder above it.
        std::filesystem::copy(kContent + "/db", dir.Path() + "/db", std::filesystem::copy_options::recursive);
        std::string path = dir.Path() + "/db/" + c.file;
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string s = text.str();
        size_t at = s.find(c.from);
        // Stops the test if the shipped text no longer holds the passage; an unedited copy would
        // prove nothing.
        ASSERT_NE(at, std::string::npos) << c.from;
        s.replace(at, std::strlen(c.from), c.to);
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before it is loaded.
        std::ofstream(path, std::ios::trunc) << s;

        DbWorld world;
        std::string error;
        EXPECT_FALSE(LoadDbWorld(dir.Path(), &world, &error)) << c.to;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
