// Which players the human inputs drive: the automatic switch with one and two inputs, the manual
// switch, the ranking of candidates, the hand-over, and who takes part at the start of a drill.
#include "support/TeamWorld.h"

#include <gtest/gtest.h>

namespace {

using gvtest::TeamWorld;

class TeamControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.OpenPlay();
        team = w.Team(0);
        first = w.Inputs()->GetInput(0);
        first->m_iTeamID = 0;
        P(10)->SetInputHandle(first);
        w.Inputs()->CalculateInputCountOfTeam();
    }
    // A second human on side 0, as a multiplayer peer would be, driving `place`.
    CInput* AddSecondInput(int place)
    {
        CInputManager* inputs = w.Inputs();
        CInput* input = new CInput(inputs, 1, 0, 0, 0);
        inputs->m_pInput[1] = input;
        inputs->m_iInputCount = 2;
        P(place)->SetInputHandle(input);
        inputs->CalculateInputCountOfTeam();
        return input;
    }
    CPlayer* P(int i) { return w.P(0, i); }

    TeamWorld w;
    CTeam* team;
    CInput* first;
};

TEST_F(TeamControl, OneInputFollowsTheBall)
{
    ASSERT_EQ(team->GetMyTeamInputCount(), 1);
    ASSERT_EQ(first->GetAssociatePlayer(), P(10));
    // A loose ball: the nearest player gets the input.
    w.PlaceBall(-19000, -79000);
    w.Settle();
    team->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(first->GetAssociatePlayer(), P(5));
    EXPECT_EQ(P(5)->m_iControlMode, CONTROL_MODE_HUMAN);
    EXPECT_EQ(P(5)->m_Status.command, PLAYER_COMMAND_INPUTHANDLE);
    EXPECT_EQ(P(10)->m_pInput, nullptr);
    EXPECT_EQ(P(10)->m_iControlMode, CONTROL_MODE_COMPUTER);

    // The side wins the ball far away: the input goes to the new owner.
    w.GiveBall(P(8));
    w.Settle();
    team->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(first->GetAssociatePlayer(), P(8));

    // A human on the ball keeps it, even with the ball elsewhere.
    w.Ball()->m_Position = P(2)->m_Status.position;
    w.Settle();
    team->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(first->GetAssociatePlayer(), P(8));

    // The opponents' owner: the input goes to the best-placed defender, never to the keeper.
    w.GiveBall(w.P(1, 9));
    w.Put(w.P(1, 9), -100000, 0);
    w.Ball()->m_Position = w.P(1, 9)->m_Status.position;
    w.Settle();
    team->SetupPlayerInputHandle_Auto();
    ASSERT_NE(first->GetAssociatePlayer(), nullptr);
    EXPECT_NE(first->GetAssociatePlayer(), P(0));
}

TEST_F(TeamControl, TwoInputsShareTheTwoBestPlaced)
{
    CInput* second = AddSecondInput(9);
    ASSERT_EQ(team->GetMyTeamInputCount(), 2);
    // A loose ball by place 3; place 4 is the next nearest. The input of place 9, nearer place 3,
    // goes there, the other to place 4.
    w.PlaceBall(-59000, -79000);
    w.Settle();
    team->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(second->GetAssociatePlayer(), P(3));
    EXPECT_EQ(P(3)->m_iControlMode, CONTROL_MODE_PEER);
    EXPECT_EQ(first->GetAssociatePlayer(), P(4));
    EXPECT_EQ(P(4)->m_iControlMode, CONTROL_MODE_HUMAN);
    EXPECT_EQ(P(9)->m_iControlMode, CONTROL_MODE_COMPUTER);
    EXPECT_EQ(P(10)->m_iControlMode, CONTROL_MODE_COMPUTER);

    // The second input asks for a switch: only it moves, to a player by the ball.
    w.PlaceBall(1000, -79000);
    w.Settle();
    team->m_iSwitchMask = 1 << 1;
    team->SetupPlayerInputHandle_Manuel();
    EXPECT_EQ(first->GetAssociatePlayer(), P(4));
    ASSERT_NE(second->GetAssociatePlayer(), nullptr);
    EXPECT_NE(second->GetAssociatePlayer(), P(3));
    EXPECT_NE(second->GetAssociatePlayer(), P(4));
    EXPECT_EQ(second->GetAssociatePlayer()->m_iControlMode, CONTROL_MODE_PEER);
}

TEST_F(TeamControl, RankingByDistanceHalvesAHumansWay)
{
    const M3DXVector3 point(0, 0, 0);
    w.Put(P(10), 3000, 0);
    w.Put(P(5), 2000, 0);
    int order[10];
    team->GetNearInputPlayer(&point, order, false, true);
    EXPECT_EQ(order[9], 10) << "3000 / 2 beats 2000";
    EXPECT_EQ(order[8], 5);
    // A player off the pitch is never a candidate.
    w.Put(P(6), 100, 0);
    P(6)->SetAvailable(0);
    team->GetNearInputPlayer(&point, order, false, true);
    EXPECT_EQ(order[0], 6);
    // By the ball's way to the goal, humans last on request.
    P(6)->SetAvailable(1);
    team->GetNearInputPlayer(&point, order, true, false);
    EXPECT_NE(order[9], 10);
}

TEST_F(TeamControl, HandOversAndTheFocusList)
{
    // A keeper making a save never receives the input.
    P(0)->SetState(PLAYER_STATE_GK_SAVE, nullptr);
    ASSERT_EQ(P(0)->m_Status.state, PLAYER_STATE_GK_SAVE);
    EXPECT_EQ(team->ChangeFocusPlayerTo(P(0), 0), 0);
    EXPECT_EQ(P(0)->m_pInput, nullptr);
    EXPECT_EQ(team->ChangeFocusPlayerTo(nullptr, 0), 0);
    EXPECT_EQ(team->ChangeFocusPlayerTo(P(4), 3), 0) << "no such input";
    EXPECT_EQ(team->ChangeFocusPlayerTo(P(4), 0), 1);
    EXPECT_EQ(P(4)->m_pInput, first);

    // The list holds four players at most, each once.
    _TeamFocusInfo focus = {};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(CTeam::AddNeedFocusPlayerToList(P(i), &focus), 1);
    EXPECT_EQ(CTeam::AddNeedFocusPlayerToList(P(2), &focus), 0);
    EXPECT_EQ(CTeam::AddNeedFocusPlayerToList(P(5), &focus), 0);
    EXPECT_EQ(focus.count, 4);
    EXPECT_TRUE(CTeam::IsPlayerInFocusPlayers(P(3), &focus));
    EXPECT_FALSE(CTeam::IsPlayerInFocusPlayers(P(5), &focus));
}

TEST_F(TeamControl, TheDirectionToTakeTheBall)
{
    EXPECT_EQ(team->GetPlayerBestDirection(P(7)), 4);
    EXPECT_EQ(w.Team(1)->GetPlayerBestDirection(w.P(1, 7)), 12);
    // The kick-off's receiver plays the ball back first.
    P(9)->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    w.S().prevMatchState = MATCH_STATE_KICKOFF;
    w.S().ticksInState = 5;
    EXPECT_EQ(team->GetPlayerBestDirection(P(9)), 12);
    w.S().ticksInState = 25;
    EXPECT_EQ(team->GetPlayerBestDirection(P(9)), 4);
}

TEST_F(TeamControl, TheDrillsPlaceTheirPlayers)
{
    for (int side = 0; side < 2; ++side)
        w.Team(side)->SetupPlayersAvailableStatus(3, 0);
    CPlayer* keeper0 = P(0);
    CPlayer* keeper1 = w.P(1, 0);
    EXPECT_EQ(keeper0->m_Status.position.x - keeper1->m_Status.position.x, -268000);
    EXPECT_EQ(P(10)->m_Status.position.x, -10000);
    EXPECT_EQ(w.P(1, 10)->m_Status.position.x, 10000);
    EXPECT_EQ(P(10)->m_pInput, first);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(P(i)->m_iControlMode, CONTROL_MODE_OFF) << i;
        EXPECT_EQ(w.P(1, i)->m_iControlMode, CONTROL_MODE_OFF) << i;
    }
    // A normal match: everyone takes part, the side's input drives place 10.
    for (int side = 0; side < 2; ++side)
        w.Team(side)->SetupPlayersAvailableStatus(0, 0);
    for (int i = 0; i <= 10; ++i)
        EXPECT_NE(P(i)->m_iControlMode, CONTROL_MODE_OFF) << i;
    EXPECT_EQ(P(10)->m_pInput, first);
    EXPECT_EQ(w.P(1, 10)->m_pInput, nullptr);
}

} // namespace
