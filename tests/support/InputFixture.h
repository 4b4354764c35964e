#pragma once
// A match made of the managers the controller inputs use: both sides, the match status, the
// ball and the input manager, with a host that hands the match three keypads (the main one the
// local input's keys, the others a multiplayer peer's), as an application outside a match does.
// Tick feeds one frame of key bits the way the touch screen does and runs the input and its
// gauge as the controlled player's tick does.

#include "engine/Keypad.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "support/MatchHost.h"

#include <gtest/gtest.h>

#include <memory>

class InputFixture : public ::testing::Test {
protected:
    gvtest::MatchHost host;
    std::unique_ptr<CKeypad> keypads[gvtest::MatchHost::kKeypads];
    CDevice* device = nullptr;
    CTeamManager* tm = nullptr;
    CFootBall* ball = nullptr;
    CTeam* team[2] = {};
    CInputManager* inputs = nullptr;
    CInput* input = nullptr;
    CActionPowerGuage* gauge = nullptr;
    CKeypad* keypad = nullptr;
    CPlayer* player = nullptr;

    void SetUp() override
    {
        for (int i = 0; i < gvtest::MatchHost::kKeypads; ++i) {
            keypads[i].reset(new CKeypad(nullptr));
            host.keypads[i] = keypads[i].get();
        }
        IMatchHost* matchHost = Host();
        keypad = matchHost->GetKeypad(0);
        // Game objects rely on zero-filled allocation.
        tm = new CTeamManager();
        ball = new CFootBall();
        for (int s = 0; s < 2; ++s) {
            team[s] = new CTeam();
            team[s]->m_iSide = s;
            team[s]->m_iOpSide = 1 - s;
            team[s]->m_iAttackFlag = s == 0;
            team[s]->m_iInPossession = -1;
            team[s]->m_pShareStatus = &tm->m_ShareStatus;
        }
        for (int s = 0; s < 2; ++s) {
            team[s]->m_pOpTeam = team[1 - s];
            for (int i = 0; i < 11; ++i) {
                CPlayer* p = team[s]->GetPlayer(i);
                p->m_pOpTeam = team[1 - s];
                p->m_pShareStatus = &tm->m_ShareStatus;
                p->SetAvailable(1);
                // Everybody far from the ball unless a test moves him.
                p->m_Status.position = M3DXVector3(-100000 + 9000 * i, 0, s ? 60000 : -60000);
            }
        }
        // The host's keypads are the inputs' keys.
        device = new CDevice();
        device->SetHost(matchHost);
        inputs = new CInputManager(nullptr);
        inputs->SetupManager(device, inputs, nullptr, ball, tm, nullptr, nullptr, nullptr, nullptr);
        inputs->AllocInputManagerByUserCount();
        tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
        input = inputs->GetInput(0);
        ASSERT_NE(input, nullptr);
        gauge = input->GetPowerGuage();
        player = team[0]->GetPlayer(9);
        player->SetInputHandle(input);
    }

    // The match's host; a test of the whole application hands its own.
    virtual IMatchHost* Host() { return &host; }

    void TearDown() override
    {
        delete inputs;
        delete team[0];
        delete team[1];
        delete ball;
        delete tm;
        delete device;
    }

    // The controlled player owns the ball at x (along his attack), z.
    void OwnBallAt(int x, int z = 0)
    {
        player->m_Status.position = M3DXVector3(x, 0, z);
        ball->m_Position = player->m_Status.position;
        tm->m_ShareStatus.pBallOwner = player;
        team[0]->m_iInPossession = 1;
        team[1]->m_iInPossession = -1;
    }

    // The gauge's finished request (it must have one).
    static _PowerGuage Result(const CActionPowerGuage* g)
    {
        _PowerGuage r{};
        EXPECT_EQ(g->GetPowerGuageResult(&r), 1);
        return r;
    }

    // One frame: the keypad takes these bits over, then the controlled player's tick.
    void Tick(unsigned bits = 0)
    {
        keypad->OperateKey(int(bits), true);
        keypad->Update();
        input->UpdateInput();
        gauge->Update();
    }
    // A tap: one frame with the bits, one without.
    void Tap(unsigned bits)
    {
        Tick(bits);
        Tick();
    }
};
