// A highlight saved as a whole record: written from the match, kept in the replay store on disk,
// read back and put into a match again, it replays the frames that were recorded, frame by frame;
// a damaged record is refused and leaves the match as it was.
#include "support/MatchWorld.h"

#include "competition/ReplaySave.h"
#include "match/Device.h"
#include "match/ReplayRecord.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using gvtest::MatchWorld;

class SavedReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        anim = world.ai->GetAnimationManager();
        ASSERT_EQ(anim->Initialize(nullptr), 0);
        ASSERT_EQ(anim->LoadMeshAndTexture(nullptr), 0);
        world.NewNormalMatch();
        world.KickOff();
    }
    // Every player, the ball, a frame of its own.
    void Pose(int n)
    {
        for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
            _PlayerAnimation& a = anim->GetBoundPlayer(i)->m_Animation;
            a.renderPosition[0] = 90 * i + 7 * n;
            a.renderPosition[1] = i;
            a.renderPosition[2] = -40 * i - 3 * n;
            a.facing = int16_t(700 * i + n);
            a.action = (i + n) % kPlayerActionCount;
            a.time = uint16_t(512 * n + i);
        }
        world.Ball()->m_RenderPosition[0] = 2000 + 11 * n;
        world.Ball()->m_RenderPosition[2] = -1000 - 5 * n;
    }
    std::vector<_ReplayInfo_OneFrame> Record(int frames)
    {
        std::vector<_ReplayInfo_OneFrame> shown;
        for (int n = 0; n < frames; ++n) {
            Pose(n);
            anim->StorageReplayInfo();
            shown.push_back(anim->GetCurrentFrame());
        }
        return shown;
    }

    MatchWorld world;
    CAnimationStore* anim = nullptr;
};

TEST_F(SavedReplay, AStoredRecordPlaysBackTheFramesThatWereRecorded)
{
    world.Status().matchState = MATCH_STATE_OPENPLAY;
    // More frames than the ring holds: the replay starts at the oldest of the last 150.
    const int frames = 170;
    const std::vector<_ReplayInfo_OneFrame> shown = Record(frames);
    world.Status().clock = 31 * 12000 + 400;
    world.Team(0)->m_iGoals = 2;
    world.Team(1)->m_iGoals = 1;
    std::vector<uint8_t> record(ReplayRecord::kRecordBytes);
    anim->SaveReplayInfo(record.data(), false);
    ASSERT_TRUE(ReplayRecord::CheckRecord(record.data(), record.size(), nullptr));
    EXPECT_EQ(ReplayRecord::TimeStamp(record.data()), 31 * 12000 + 400);
    EXPECT_EQ(ReplayRecord::Goals(record.data(), 0), 2);
    EXPECT_EQ(ReplayRecord::TeamId(record.data(), 1), world.Device()->m_NewMatchInfo.teamId[1]);

    // Through the store on disk and back.
    gvtest::TempDir dir;
    {
        CReplaySave store(dir.File("gvb_replay.rec").c_str());
        ASSERT_EQ(store.SaveStartUpCheck((dir.Path() + "/").c_str()), 0);
        ASSERT_EQ(store.SaveReplay(5, record.data(), int(record.size())), 5);
        ASSERT_NE(store.Flush(), 0);
    }
    CReplaySave reread(dir.File("gvb_replay.rec").c_str());
    ASSERT_EQ(reread.SaveStartUpCheck((dir.Path() + "/").c_str()), 0);
    ASSERT_NE(reread.GetReplay(5, anim->GetSavedReplayBuffer(), ReplayRecord::kRecordBytes), 0);

    // The live match moves on meanwhile; the saved replay replaces what it shows.
    anim->StartNewReplayRecord();
    world.Status().clock = 0;
    world.Team(0)->m_iGoals = world.Team(1)->m_iGoals = 0;
    ASSERT_TRUE(anim->ApplaySavedReplay());
    EXPECT_EQ(world.Status().clock, 31 * 12000 + 400);
    EXPECT_EQ(world.Team(0)->m_iGoals, 2);
    EXPECT_EQ(world.Team(1)->m_iGoals, 1);
    EXPECT_EQ(anim->GetStoredFrames(), 150);
    EXPECT_EQ(anim->GetReplayCursor(), 0);
    for (int i = 0; i < 150; ++i) {
        anim->RenderReplayAll();
        const _ReplayInfo_OneFrame& expected = shown[size_t(frames - 150 + i)];
        ASSERT_EQ(std::memcmp(&anim->GetCurrentFrame(), &expected, sizeof expected), 0) << "frame " << i;
        // Applied to the scene: the players stand where they stood.
        EXPECT_EQ(anim->GetBoundPlayer(3)->m_Animation.renderPosition[0], expected.player[3].x);
        anim->ForwardReplayCursor();
    }
    EXPECT_TRUE(anim->IsReplayCursorReachEnd());
}

TEST_F(SavedReplay, AGoalsRecordNamesItsScorerAndTakesTheGoalsTime)
{
    Record(10);
    CTeam* home = world.Team(0);
    _PlayerDataBase* striker = home->GetPlayerDataBase(9);
    // A name as long as the record's field: the stored one keeps fifteen characters.
    std::memcpy(striker->name, "Bartholomewsson!", 16);
    const int scorer = striker->playerId;
    home->AddGoalInfo(12 * 12000, scorer, 0, 0xFFFF);
    home->m_iGoals = 1;
    world.Status().clock = 13 * 12000;
    std::vector<uint8_t> record(ReplayRecord::kRecordBytes);
    anim->SaveReplayInfo(record.data(), true);
    EXPECT_EQ(ReplayRecord::TimeStamp(record.data()), 12 * 12000);
    EXPECT_EQ(ReplayRecord::Name(record.data(), 0), "Bartholomewsson");
    EXPECT_TRUE(ReplayRecord::Name(record.data(), 1).empty()) << "no assistant";
}

TEST_F(SavedReplay, ADamagedRecordIsRefusedAndTheMatchKeepsItsRing)
{
    Record(20);
    std::vector<uint8_t> record(ReplayRecord::kRecordBytes);
    anim->SaveReplayInfo(record.data(), false);
    // A cursor beyond the frames kept.
    const int32_t cursor = 400;
    std::memcpy(record.data() + ReplayRecord::kCursor, &cursor, sizeof cursor);
    std::memcpy(anim->GetSavedReplayBuffer(), record.data(), record.size());
    Record(5);
    const int stored = anim->GetStoredFrames(), write = anim->GetReplayWritePos();
    EXPECT_FALSE(anim->ApplaySavedReplay());
    EXPECT_EQ(anim->GetStoredFrames(), stored);
    EXPECT_EQ(anim->GetReplayWritePos(), write);
}

} // namespace
