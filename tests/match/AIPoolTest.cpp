/*
 * Checks how an AI pool takes players in and lets them go, and how it finds a player a free cell
 * on the team's position grid. The fixture ties a device, a team manager and a team together
 * through the manager's share status and puts a test pool in each of the team's pool slots.
 * Membership is kept twice, in the pool's member array and in the player's own pool link, and the
 * first tests check both. The grid tests set the match phase and fill the grid before they call
 * the pool, because both affect the outcome.
 */
#include "match/AIPool.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pool of a given type and level that counts its action starts.
class TestPool : public CAIPool {
public:
    TestPool(AI_POOL_TYPE type, int level) : m_type(type), m_level(level) {}
    AI_POOL_TYPE GetType() override { return m_type; }
    int GetLevel() override { return m_level; }
    void OnInitializeAction() override { ++m_actionStarts; }

    AI_POOL_TYPE m_type;
    int m_level;
    // Goes up once for each call of the hook, so a test can tell that InitializeAction reached the
    // derived pool and did so only once.
    int m_actionStarts = 0;
};

// One side with its 18 pools at their levels, bound to a team manager and a match context.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Indexed by the number of the pool type: type 0 gets level 5, type 8 gets level 2 and
        // type 17 gets level 11.
        static const int kLevels[AI_POOL_COUNT] = {5, 0, 0, 0, 0, 0, 0, 0, 2, 10, 10, 10, 10, 8, 11, 10, 10, 11};
        device = new CDevice;
        manager = new CTeamManager;
        manager->SetupManager(device, nullptr, nullptr, nullptr, manager, nullptr, nullptr, nullptr, nullptr);
        manager->m_ShareStatus.pRandom = device->GetRandom();
        manager->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
        manager->m_ShareStatus.placementState = PLACEMENT_STATE_RESTART;
        team = new CTeam;
        // The team and its players point at the manager's own status block, not at copies, so a
        // test that changes the phase in the manager changes it for them too.
        team->m_pShareStatus = &manager->m_ShareStatus;
        team->m_iAttackFlag = 1;
        team->m_iInPossession = -1;
        for (int i = 0; i < 11; ++i) {
            team->GetPlayer(i)->Initialize(&manager->m_ShareStatus, nullptr);
            team->GetPlayer(i)->SetAvailable(1);
        }
        for (int t = 0; t < AI_POOL_COUNT; ++t) {
            // The team's own pools make way for the counting ones.
            delete team->m_pAIPool[t];
            team->m_pAIPool[t] = new TestPool(static_cast<AI_POOL_TYPE>(t), kLevels[t]);
            // The pool has to be bound to the team before use, since Add and Remove are given bare
            // player indices and need a team to find the players in.
            team->m_pAIPool[t]->InitializePool(team);
        }
    }

    void TearDown() override
    {
        // The team goes first because it and its players point into the manager's status, which in
        // turn holds the random generator taken from the device.
        delete team;
        delete manager;
        delete device;
    }

    CAIPool* Pool(AI_POOL_TYPE t) { return team->m_pAIPool[t]; }
    CPlayer* Player(int i) { return team->GetPlayer(i); }

    // Lists the player indices in slot order and stops at the pool's count, so comparisons with it
    // check the order of the members as well as who they are.
    std::vector<int> Members(CAIPool* pool)
    {
        std::vector<int> out;
        for (int i = 0; i < pool->m_iCount; ++i)
            out.push_back(pool->m_pMembers[i]->m_iIndex);
        return out;
    }

    // Sets the grid cell only. The position in the world stays as it was, so a test that looks at
    // the position has to set it separately.
    void PlaceAt(int index, int column, int row)
    {
        Player(index)->m_Status.gridColumn = static_cast<int8_t>(column);
        Player(index)->m_Status.gridRow = static_cast<int8_t>(row);
    }

    // Gives the whole grid one value. Zero leaves every cell free, and another value makes them
    // all taken, after which a test can open single cells.
    void FillGrid(int8_t value)
    {
        for (int8_t& cell : team->m_PositionGrid)
            cell = value;
    }

    CDevice* device;
    CTeamManager* manager;
    CTeam* team;
};

TEST_F(PoolTest, AddRefusesAFullPoolAndAPlayerAlreadyIn)
{
    CAIPool* formation = Pool(AI_POOL_FORMATION);
    EXPECT_EQ(formation->m_iCapacity, 11);
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(formation->Add(i), 1);
    EXPECT_EQ(formation->m_iCount, 11);
    EXPECT_EQ(formation->Add(4), 0); // the twelfth
    EXPECT_EQ(formation->m_iCount, 11);
    // Remove returns the slot the player was in, which here happens to equal his index.
    EXPECT_EQ(formation->Remove(4), 4);
    // With ten members there is room again, so this refusal can only come from player 7 being in
    // the pool already.
    EXPECT_EQ(formation->Add(7), 0); // already a member
    EXPECT_EQ(formation->m_iCount, 10);
    EXPECT_EQ(formation->Add(4), 1);
    // A player who returns is appended at the end and does not get his old slot back.
    EXPECT_EQ(Members(formation), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 4}));
}

TEST_F(PoolTest, AddMovesAPlayerOutOfHisPreviousPool)
{
    CAIPool* formation = Pool(AI_POOL_FORMATION);
    CAIPool* press = Pool(AI_POOL_PRESS);
    formation->Add(1);
    formation->Add(2);
    formation->Add(3);
    // Nobody calls Remove on the formation pool. Add itself has to take player 2 out of it, or he
    // would be listed in two pools while his link names just one.
    EXPECT_EQ(press->Add(2), 1);
    EXPECT_EQ(Members(formation), (std::vector<int>{1, 3}));
    EXPECT_EQ(Members(press), (std::vector<int>{2}));
    EXPECT_EQ(Player(2)->m_Status.pool, press);
    EXPECT_EQ(Player(1)->m_Status.pool, formation);
}

TEST_F(PoolTest, RemoveClosesTheGapOrChangesNothing)
{
    CAIPool* mark = Pool(AI_POOL_MARK);
    mark->Add(5);
    mark->Add(6);
    mark->Add(7);
    EXPECT_EQ(mark->Remove(9), -1);
    EXPECT_EQ(Members(mark), (std::vector<int>{5, 6, 7}));
    // Player 6 sat in slot 1, so the result is the slot and not the player's index.
    EXPECT_EQ(mark->Remove(6), 1);
    EXPECT_EQ(Members(mark), (std::vector<int>{5, 7}));
    // The slot freed at the end must be nulled after the later members move down, or player 7
    // would still be listed there a second time.
    EXPECT_EQ(mark->m_pMembers[2], nullptr);
    EXPECT_EQ(Player(6)->m_Status.pool, nullptr);
    EXPECT_EQ(Player(7)->m_Status.pool, mark);
}

TEST_F(PoolTest, CleanUnlinksOnlyPlayersOfItsType)
{
    CAIPool* formation = Pool(AI_POOL_FORMATION);
    CAIPool* press = Pool(AI_POOL_PRESS);
    formation->Add(1);
    formation->Add(2);
    press->Add(3);
    // A stray pool of the same type: its player counts as one of this type.
    TestPool* other = new TestPool(AI_POOL_FORMATION, 5);
    other->InitializePool(team);
    other->Add(4);
    formation->Clean();
    EXPECT_EQ(formation->m_iCount, 0);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(formation->m_pMembers[i], nullptr);
    EXPECT_EQ(Player(1)->m_Status.pool, nullptr);
    // Player 4 was never in this pool's member array. He is unlinked because the pool his link
    // names has the type being cleaned, so Clean goes by the players' links and not just by its
    // own list.
    EXPECT_EQ(Player(4)->m_Status.pool, nullptr);
    EXPECT_EQ(Player(3)->m_Status.pool, press);
    delete other;
}

TEST_F(PoolTest, LevelsActionAndMatchLinks)
{
    CAIPool* freekick = Pool(AI_POOL_FREEKICK);
    CAIPool* kickoff = Pool(AI_POOL_KICKOFF);
    EXPECT_TRUE(freekick->CanCover(AI_POOL_KICKOFF));
    EXPECT_FALSE(kickoff->CanCover(AI_POOL_FREEKICK));
    EXPECT_FALSE(kickoff->CanCover(AI_POOL_GOALKICK));
    // 9 passes and 10 does not, although SetUp gives the types with those numbers the same level.
    // The argument is therefore compared as a plain number and not looked up as a type.
    EXPECT_TRUE(kickoff->CanCover(9));
    EXPECT_FALSE(kickoff->CanCover(10));

    kickoff->m_iActionCounter = 42;
    kickoff->InitializeAction();
    EXPECT_EQ(kickoff->m_iActionCounter, 0);
    EXPECT_EQ(static_cast<TestPool*>(kickoff)->m_actionStarts, 1);

    // The difficulty is set long after the pool was bound, so GetDifficult has to read it from the
    // device at the time of the call.
    device->m_NewMatchInfo.difficulty = 3;
    EXPECT_EQ(kickoff->GetDifficult(), 3);
    kickoff->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(manager->m_ShareStatus.placementState, PLACEMENT_STATE_POSITIONING);
    // The state being replaced, RESTART from SetUp, is kept as the previous one.
    EXPECT_EQ(manager->m_ShareStatus.prevPlacementState, PLACEMENT_STATE_RESTART);
}

TEST_F(PoolTest, ResetPlayerLeavesHimStandingAndWaiting)
{
    CPlayer* p = Player(8);
    CPlayerState* run = p->m_pStateTable[PLAYER_STATE_RUNTO];
    // Marked unfinished first, so that the check below proves ResetPlayer completes the state he
    // was in before switching him to waiting.
    run->SetComplete(false);
    p->m_Status.behavior = PLAYER_BEHAVIOR_STRUGGLE_PULL_RUN_M;
    p->m_Status.command = PLAYER_COMMAND_RUNTO;
    p->m_Status.state = PLAYER_STATE_RUNTO;
    p->m_Status.targetSpeed = 900;
    p->m_Status.speedFactor = 256;
    p->m_Status.velocity = M3DXVector3(10, 0, -20);
    Pool(AI_POOL_KICKOFF)->ResetPlayer(p);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_WAIT);
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_WAIT);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
    EXPECT_TRUE(run->IsComplete());
    EXPECT_EQ(p->m_Status.targetSpeed, 0);
    EXPECT_EQ(p->m_Status.speedFactor, 0);
    EXPECT_EQ(p->m_Status.velocity, M3DXVector3());
}

TEST_F(PoolTest, PositionGridMarksOtherPoolsPlayersTakingPart)
{
    PlaceAt(0, -16, 0); // keeper: never marked
    PlaceAt(1, 0, 0);   // in the press pool itself
    PlaceAt(2, 5, 5);   // formation pool: marked
    PlaceAt(3, -5, -5); // no pool
    PlaceAt(4, 8, -8);  // formation pool but not taking part
    Pool(AI_POOL_PRESS)->Add(0);
    Pool(AI_POOL_PRESS)->Add(1);
    Pool(AI_POOL_FORMATION)->Add(2);
    Pool(AI_POOL_FORMATION)->Add(4);
    Player(4)->SetAvailable(0);

    // The block each mark takes follows the phase of play and possession.
    struct Case {
        // The radius gives a square of 2 * radius + 1 cells a side around the player: 0 is one
        // cell, 1 is 3 by 3 and 2 is 5 by 5.
        int matchState, placementState, possession, side, radius;
    } cases[] = {
        {MATCH_STATE_OPENPLAY, PLACEMENT_STATE_BEGIN, -1, 0, 1}, {MATCH_STATE_OPENPLAY, PLACEMENT_STATE_BEGIN, 1, 0, 2},
        {MATCH_STATE_THROWIN, PLACEMENT_STATE_BEGIN, 1, 1, 0},   {MATCH_STATE_THROWIN, PLACEMENT_STATE_POSITIONING, 1, 1, 2},
    };
    for (const Case& c : cases) {
        manager->m_ShareStatus.matchState = c.matchState;
        manager->m_ShareStatus.placementState = c.placementState;
        team->m_iInPossession = static_cast<int16_t>(c.possession);
        team->m_iSide = c.side;
        // Leftover marks that the pool must wipe: cells outside the block are expected to be 0,
        // not 9.
        FillGrid(9);
        Pool(AI_POOL_PRESS)->InitializePositionGrid();
        for (int col = -16; col <= 16; ++col)
            for (int row = -10; row <= 10; ++row) {
                // For player 2 at (5, 5) with radius 1 this covers columns 4 to 6 and rows 4 to 6.
                // The mark is the side plus one, so side 0 can be told from an empty cell.
                bool inside = col >= 5 - c.radius && col <= 5 + c.radius && row >= 5 - c.radius && row <= 5 + c.radius;
                ASSERT_EQ(team->GetGridValue(col, row), inside ? c.side + 1 : 0)
                    << "state " << c.matchState << " cell " << col << "," << row;
            }
    }
}

TEST_F(PoolTest, SelectPositionKeepsAFreeOwnCell)
{
    PlaceAt(6, 3, -2);
    Player(6)->m_Status.position = M3DXVector3(24000, 0, -16000);
    Pool(AI_POOL_FORMATION)->SelectPosition(Player(6), 1);
    EXPECT_EQ(team->GetGridValue(3, -2), 1);
    // Open play without possession marks a radius of 1, and this is a corner of the block around
    // (3, -2).
    EXPECT_EQ(team->GetGridValue(4, -1), 1);
    EXPECT_EQ(Player(6)->m_Status.position, M3DXVector3(24000, 0, -16000));
}

TEST_F(PoolTest, SelectPositionWalksTheRingClockwiseFromAbove)
{
    // Ring 1 around (0, 0) in visiting order.
    const int ring[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    manager->m_ShareStatus.matchState = MATCH_STATE_THROWIN;
    manager->m_ShareStatus.placementState = PLACEMENT_STATE_BEGIN; // marks take one cell
    for (int freeAt = 0; freeAt < 8; ++freeAt) {
        FillGrid(4);
        team->m_PositionGrid[CTeam::GridIndex(ring[freeAt][0], ring[freeAt][1])] = 0;
        // The last cell of the ring is open as well, so the cell under test must win by being
        // visited earlier. With freeAt 2, both (1, 0) and (-1, -1) are free and (1, 0) has to be
        // taken.
        if (freeAt < 7)
            team->m_PositionGrid[CTeam::GridIndex(ring[7][0], ring[7][1])] = 0;
        PlaceAt(6, 0, 0);
        Pool(AI_POOL_FORMATION)->SelectPosition(Player(6), 0);
        EXPECT_EQ(team->GetGridValue(ring[freeAt][0], ring[freeAt][1]), 1) << freeAt;
    }
}

TEST_F(PoolTest, SelectPositionPlacesThePlayerInsideTheCellForEitherSide)
{
    // A fixed seed makes any random offset inside the cell the same on each run.
    device->SeedRandom(21);
    for (int flag = 0; flag <= 1; ++flag) {
        team->m_iAttackFlag = flag;
        FillGrid(0);
        // His own cell is taken, which forces a move to the first cell of ring 1, one row up at
        // (-4, 6).
        team->m_PositionGrid[CTeam::GridIndex(-4, 7)] = 2;
        PlaceAt(3, -4, 7);
        Pool(AI_POOL_FORMATION)->SelectPosition(Player(3), 1);
        EXPECT_EQ(team->GetGridValue(-4, 6), 1);
        const M3DXVector3& p = Player(3)->m_Status.position;
        EXPECT_LE(std::abs(p.x - team->GridToPos(-4)), 4096) << flag;
        EXPECT_LE(std::abs(p.z - team->GridToPos(6)), 4096) << flag;
        EXPECT_EQ(p.y, 0);
    }
}

TEST_F(PoolTest, SelectPositionSkipsCellsOffTheField)
{
    manager->m_ShareStatus.matchState = MATCH_STATE_CORNERKICK;
    manager->m_ShareStatus.placementState = PLACEMENT_STATE_BEGIN;
    FillGrid(0);
    team->m_PositionGrid[CTeam::GridIndex(16, 3)] = 2;
    team->m_PositionGrid[CTeam::GridIndex(16, 2)] = 2;
    PlaceAt(9, 16, 3);
    Pool(AI_POOL_FORMATION)->SelectPosition(Player(9), 0);
    // Column 16 is the last one. From (16, 3) the search finds (16, 2) taken, passes over the
    // three cells in column 17 and reaches (16, 4).
    EXPECT_EQ(team->GetGridValue(16, 4), 1);
    // A player standing beyond the goal line has no cell of his own on the grid.
    FillGrid(0);
    PlaceAt(9, 17, 0);
    Pool(AI_POOL_FORMATION)->SelectPosition(Player(9), 0);
    // Around (17, 0) the first five cells of the ring lie in columns 17 and 18, off the grid, so
    // (16, 1) is the first that can be used.
    EXPECT_EQ(team->GetGridValue(16, 1), 1);
}

TEST_F(PoolTest, SelectPositionSearchesEightRingsInOpenPlayAndSixteenOtherwise)
{
    struct Case {
        int matchState, distance;
        bool found;
    } cases[] = {
        {MATCH_STATE_OPENPLAY, 8, true},    {MATCH_STATE_OPENPLAY, 9, false},
        {MATCH_STATE_GOALKICK, 16, true},   {MATCH_STATE_GOALKICK, 17, false},
    };
    for (const Case& c : cases) {
        manager->m_ShareStatus.matchState = c.matchState;
        manager->m_ShareStatus.placementState = PLACEMENT_STATE_POSITIONING;
        team->m_iInPossession = -1;
        FillGrid(4);
        // The single free cell lies in the same row, so its distance in columns is its ring. From
        // column -16, distance 8 is column -8, which open play still finds, and distance 9 is
        // column -7, which it does not.
        int freeColumn = -16 + c.distance;
        team->m_PositionGrid[CTeam::GridIndex(freeColumn, 0)] = 0;
        PlaceAt(2, -16, 0);
        Pool(AI_POOL_FORMATION)->SelectPosition(Player(2), 0);
        EXPECT_EQ(team->GetGridValue(freeColumn, 0), c.found ? 1 : 0) << c.matchState << " ring " << c.distance;
        // Not found: his own cell (and its block) is marked again.
        EXPECT_EQ(team->GetGridValue(-16, 0), c.found ? 4 : 5) << c.matchState << " ring " << c.distance;
    }
}

} // namespace
