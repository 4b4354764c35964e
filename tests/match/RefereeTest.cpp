// The referee's decisions: offside at the moment of a pass, the referee figure, and the
// substitutions the formation screen asks for, including those a sending-off forbids.
#include "PitchPlaces.h"
#include "support/MatchWorld.h"

#include "match/TickTrace.h"

#include <gtest/gtest.h>

namespace {

using gvtest::MatchWorld;
using gvtest::Put;

class Offside : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
        // Side 0 attacks +x. Side 1's outfield players stand at x = 10000, the last of them at
        // 30000; its keeper, who does not count, on his line.
        CTeam* defenders = world.Team(1);
        for (int i = 1; i <= 10; ++i)
            Put(defenders->GetPlayer(i), 10000, i * 3000);
        Put(defenders->GetPlayer(4), 30000);
        Put(defenders->GetPlayer(0), 134000);
        passer = world.Team(0)->GetPlayer(6);
        Put(passer, 0);
        world.GiveBall(passer);
        attacker = world.Team(0)->GetPlayer(9);
    }
    int OffsideAt(int x)
    {
        Put(attacker, x);
        return world.Flow()->IsPlayerOffside(attacker, 0);
    }

    MatchWorld world;
    CPlayer* passer;
    CPlayer* attacker;
};

TEST_F(Offside, MarginBeyondTheLastDefender)
{
    struct Case {
        int x;
        int offside;
    };
    const Case cases[] = {{20000, 0}, {30000, 0}, {31280, 0}, {31281, 1}, {60000, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(OffsideAt(c.x), c.offside) << c.x;
    // A defender who takes no part does not hold the line.
    world.Team(1)->GetPlayer(4)->SetAvailable(0);
    EXPECT_EQ(OffsideAt(11281), 1);
    EXPECT_EQ(OffsideAt(11280), 0);
}

TEST_F(Offside, NeverInTheOwnHalfBehindTheBallOrFromACornerOrThrowIn)
{
    // All defenders up in the other half: the halfway line is the line.
    for (int i = 1; i <= 10; ++i)
        Put(world.Team(1)->GetPlayer(i), -40000);
    EXPECT_EQ(OffsideAt(-1000), 0);
    EXPECT_EQ(OffsideAt(1280), 0);
    EXPECT_EQ(OffsideAt(1281), 1);
    // Behind the passer.
    Put(passer, 50000);
    world.GiveBall(passer);
    EXPECT_EQ(OffsideAt(45000), 0);
    EXPECT_EQ(OffsideAt(55000), 1);
    for (int state : {int(MATCH_STATE_CORNERKICK), int(MATCH_STATE_THROWIN)}) {
        world.Flow()->SetMatchState(state, world.Team(0), 0, 0);
        EXPECT_EQ(OffsideAt(55000), 0) << state;
    }
}

TEST_F(Offside, SideAttackingMinusXAndTheStoredLine)
{
    // Mirror: side 1 attacks -x, side 0 defends its goal at -x.
    for (int i = 1; i <= 10; ++i)
        Put(world.Team(0)->GetPlayer(i), -12000);
    Put(world.Team(0)->GetPlayer(3), -25000);
    CPlayer* p = world.Team(1)->GetPlayer(10);
    world.GiveBall(world.Team(1)->GetPlayer(8));
    Put(p, -26280);
    EXPECT_EQ(world.Flow()->IsPlayerOffside(p, 1), 0);
    EXPECT_EQ(world.Status().offsideLineX, -25000);
    Put(p, -26281);
    EXPECT_EQ(world.Flow()->IsPlayerOffside(p, 1), 1);
}

TEST_F(Offside, ListTakenAtThePass)
{
    CAnimationStore* animation = world.ai->GetAnimationManager();
    for (int i = 0; i < 7; ++i)
        animation->StorageReplayInfo();
    Put(attacker, 40000);
    Put(world.Team(0)->GetPlayer(10), 35000);
    Put(world.Team(0)->GetPlayer(8), 20000);
    // The passer has let go of the ball.
    world.PlaceBall(0, 0);
    world.Status().pPrevBallOwner = passer;
    world.Status().prevTickMatchState = MATCH_STATE_OPENPLAY;
    world.Flow()->FindAllOffsidePlayer(world.Team(0));
    EXPECT_EQ(world.Status().pPotentialOffside[9], attacker);
    EXPECT_EQ(world.Status().pPotentialOffside[10], world.Team(0)->GetPlayer(10));
    EXPECT_EQ(world.Status().pPotentialOffside[8], nullptr);
    EXPECT_EQ(world.Status().pPotentialOffside[0], nullptr);
    EXPECT_EQ(world.Status().offsideReplayFrame, animation->GetReplayWritePos());
    EXPECT_EQ(world.Flow()->IsInOffsidePlayerList(attacker), 1);
    EXPECT_EQ(world.Flow()->IsInOffsidePlayerList(world.Team(0)->GetPlayer(8)), 0);

    // From a corner or throw-in taken on the previous tick nobody is listed.
    for (int state : {int(MATCH_STATE_CORNERKICK), int(MATCH_STATE_THROWIN)}) {
        world.Status().prevTickMatchState = state;
        world.Flow()->FindAllOffsidePlayer(world.Team(0));
        EXPECT_EQ(world.Flow()->IsInOffsidePlayerList(attacker), 0);
        EXPECT_EQ(world.Status().offsideReplayFrame, -1);
    }
    // Drills have no offside.
    world.Status().prevTickMatchState = MATCH_STATE_OPENPLAY;
    world.Device()->m_NewMatchInfo.aiType = 2;
    world.Flow()->FindAllOffsidePlayer(world.Team(0));
    EXPECT_EQ(world.Flow()->IsInOffsidePlayerList(attacker), 0);
}

TEST(Referee, AppearsOnlyToShowACard)
{
    MatchWorld world;
    world.NewNormalMatch();
    CTeamManager* flow = world.Flow();
    CPlayer& referee = flow->m_Referee;
    EXPECT_EQ(flow->CanRenderReferee(), 0);
    EXPECT_EQ(referee.m_Status.command, PLAYER_COMMAND_WAIT);
    CPlayerState* running = referee.m_pStateTable[PLAYER_STATE_RUNTO];
    running->SetComplete(false);
    referee.m_pCurrentState = running;
    flow->EnableReferee(1, world.Team(1)->GetPlayer(3), 0, world.Team(0)->GetPlayer(7));
    EXPECT_EQ(flow->CanRenderReferee(), 1);
    EXPECT_EQ(referee.m_Status.command, PLAYER_COMMAND_REFEREE_RAISECARD);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetRefereeCardType(), 0);
    EXPECT_TRUE(running->IsComplete());
    flow->EnableReferee(0, nullptr, 0, nullptr);
    referee.m_pCurrentState = nullptr;
    EXPECT_EQ(flow->CanRenderReferee(), 0);
    EXPECT_EQ(referee.m_Status.command, PLAYER_COMMAND_WAIT);
    // Off the pitch he is neither stepped nor drawn.
    TickTrace::Take();
    world.Device()->UpdateAI();
    world.Device()->AdvanceFrame();
    EXPECT_EQ(TickTrace::Take().find("ref"), std::string::npos);
}

class Substitution : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
        team = world.Team(0);
    }
    void Request(int slot, int member) { team->m_SquadSlot[slot].requested = uint8_t(member); }
    void SendOff(int member) { team->m_CardInfo[member].red = 1; }
    // What the flow does at the first ticks of a stoppage.
    void Stoppage(int ticks = 70)
    {
        world.Flow()->SetMatchState(MATCH_STATE_THROWIN, world.Team(1), 0, 86016);
        for (int i = 0; i < ticks; ++i)
            world.Flow()->UpdatePlacement();
    }
    int Current(int slot) { return team->m_SquadSlot[slot].current; }

    MatchWorld world;
    CTeam* team;
};

TEST_F(Substitution, BenchPlayerComesOnAndTheSubstituteCannotReturn)
{
    const int kits = world.ai->GetAnimationManager()->GetKitBuilds();
    team->m_iInjury[15] = 1;
    Request(5, 15);
    Request(15, 5);
    Stoppage(69);
    EXPECT_EQ(Current(5), 15);
    EXPECT_EQ(Current(15), 5);
    EXPECT_EQ(team->m_LineUpMap[5], 15);
    EXPECT_EQ(team->GetPlayer(5)->m_iInjured, 1);
    EXPECT_EQ(team->m_SquadSlot[15].hasPlayed, 1);
    EXPECT_EQ(team->m_SquadSlot[16].hasPlayed, 0);
    EXPECT_EQ(world.Status().benchPlayerCameOn, 1);
    EXPECT_EQ(world.Status().substitutionDone, 0);
    EXPECT_EQ(world.Status().substitutedSides, 1);
    EXPECT_GT(world.ai->GetAnimationManager()->GetKitBuilds(), kits);
    EXPECT_EQ(world.Flow()->m_SubstitutionLog[0][5][0], 5);
    EXPECT_EQ(world.Flow()->m_SubstitutionLog[0][5][1], 15);
    EXPECT_EQ(world.Flow()->m_SubstitutionLog[0][4][1], 4);
    // The crowd is told of the new player once the stoppage has lasted a while, and only once:
    // the restart may then go on.
    world.Flow()->UpdatePlacement();
    const int speech = world.sound->GetCurrentStream();
    EXPECT_TRUE(speech == 105 || speech == 106) << speech;
    EXPECT_EQ(world.Status().benchPlayerCameOn, 0);
}

TEST_F(Substitution, SentOffMembersNeverChangeBetweenPitchAndBench)
{
    struct Case {
        const char* what;
        int sentOff;   // member with a red card
        int yellows;   // member with two yellow cards (-1 none)
        int slotA, memberA, slotB, memberB;
    };
    const Case cases[] = {
        {"sent-off player swapped for a substitute", 5, -1, 5, 15, 15, 5},
        {"sent-off substitute brought on", 15, -1, 5, 15, 15, 5},
        {"two yellow cards count as sent off", -1, 16, 7, 16, 16, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.sentOff >= 0)
            SendOff(c.sentOff);
        if (c.yellows >= 0)
            team->m_CardInfo[c.yellows].yellow = 2;
        const int before = world.Status().substitutionDone;
        Request(c.slotA, c.memberA);
        Request(c.slotB, c.memberB);
        EXPECT_EQ(world.Flow()->DoSubstitution(), before);
        EXPECT_EQ(Current(c.slotA), c.memberB);
        EXPECT_EQ(team->m_SquadSlot[c.slotA].requested, team->m_SquadSlot[c.slotA].current);
        EXPECT_EQ(team->m_SquadSlot[c.slotB].requested, team->m_SquadSlot[c.slotB].current);
        EXPECT_EQ(world.Status().benchPlayerCameOn, 0);
    }
}

TEST_F(Substitution, PositionSwapWithASentOffTeamMateKeepsHimOut)
{
    SendOff(6);
    team->GetPlayer(6)->SetAvailable(0);
    Request(4, 6);
    Request(6, 4);
    EXPECT_EQ(world.Flow()->DoSubstitution(), 1);
    world.Flow()->RealDoSubstitution();
    EXPECT_EQ(Current(4), 6);
    EXPECT_EQ(Current(6), 4);
    // The sent-off member is off the pitch wherever he was moved; his team-mate plays.
    EXPECT_EQ(team->GetPlayer(4)->m_iControlMode, CONTROL_MODE_OFF);
    EXPECT_EQ(team->GetPlayer(4)->m_Status.position.z, 124416);
    EXPECT_EQ(team->GetPlayer(6)->m_iControlMode, CONTROL_MODE_COMPUTER);
    EXPECT_EQ(world.Status().benchPlayerCameOn, 0);
}

TEST_F(Substitution, OnlyAtStoppagesOfANormalMatch)
{
    Request(5, 15);
    Request(15, 5);
    // Open play: nothing changes.
    for (int i = 0; i < 10; ++i)
        world.Flow()->UpdatePlacement();
    EXPECT_EQ(Current(5), 5);
    // Training: nothing either.
    world.host.SetGameMode(7);
    world.Flow()->SetMatchState(MATCH_STATE_THROWIN, world.Team(1), 0, 86016);
    world.Flow()->UpdatePlacement();
    EXPECT_EQ(Current(5), 5);
    world.host.SetGameMode(0);
    world.Flow()->SetMatchState(MATCH_STATE_GOALKICK, world.Team(1), 0, 86016);
    world.Flow()->UpdatePlacement();
    EXPECT_EQ(Current(5), 15);
}

} // namespace
