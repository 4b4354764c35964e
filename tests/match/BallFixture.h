#pragma once
// The ball in the match framework's test world (every match manager built by the AI manager, a
// normal match kicked off into open play). The ball steps 50 ticks a frame, the nominal AI step;
// UseFirstSecondStep gives it the step of a frame loop that has not measured its rate yet (33).

#include "support/MatchWorld.h"
#include "competition/DataBaseRecords.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/KineticGoal.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "match/AnimationStore.h"

#include <gtest/gtest.h>

class BallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = new gvtest::MatchWorld;
        world->NewNormalMatch();
        world->KickOff();
        host = &world->host;
        device = world->Device();
        manager = world->Flow();
        anim = world->ai->GetAnimationManager();
        ball = world->Ball();
        device->SetHost(nullptr);
        Status().matchState = MATCH_STATE_OPENPLAY;
        Status().period = 1;
        Status().placementState = PLACEMENT_STATE_RESTART;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 11; ++i) {
                records[side][i].playerId = static_cast<uint16_t>(100 * (side + 1) + i);
                Player(side, i)->m_pDataBase = &records[side][i];
            }
        // Every shooter of these tests strikes with strength 80.
        for (int side = 0; side < 2; ++side)
            for (auto& abilities : Team(side)->m_Ability)
                abilities[1] = 80;
        ball->ResetStatus();
    }

    void TearDown() override { delete world; }

    void UseFirstSecondStep() { device->SetTickTimeOffset(33); }

    _TeamShareStatus& Status() { return manager->m_ShareStatus; }
    CTeam* Team(int side) { return manager->GetTeam(side); }
    CPlayer* Player(int side, int index) { return Team(side)->GetPlayer(index); }

    // The player had the ball and kicked it.
    void LastTouch(CPlayer* p)
    {
        Status().pBallOwner = nullptr;
        Status().pPrevBallOwner = p;
        Status().pLastKicker = p;
    }

    void Kick(M3DXVector3 from, FOOTBALLSTATE kind, int p1, int p2, int p3 = 0, int p4 = 0, int p5 = 0, int p6 = 0)
    {
        ball->PutDownFootball(from.x, from.z);
        ball->m_Position.y = from.y;
        ball->SetBallOutTo(kind, p1, p2, p3, p4, p5, p6);
    }

    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            ball->UpdateBallInfo();
    }

    // The ball moved by this tick's step, mid-flight, as the tick leaves it before the collision tests.
    void Step(M3DXVector3 from, M3DXVector3 to)
    {
        ball->m_PrevPosition = from;
        ball->m_Position = to;
        ball->m_Velocity = to - from;
    }

    gvtest::MatchWorld* world;
    gvtest::MatchHost* host;
    CDevice* device;
    CTeamManager* manager;
    CAnimationStore* anim;
    CFootBall* ball;
    _PlayerDataBase records[2][11];
};
