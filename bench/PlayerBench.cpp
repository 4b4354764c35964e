// One match tick of the 23 people on the pitch without ball play: half of each side running to
// points across the pitch (a new point whenever one is reached), the others standing, the referee
// showing a card; the team grids, every player's frame, AI, fatigue and movement, the referee,
// and the shove grid. Reported per player. Then a whole match tick with the ball contested: a
// pass played between two team-mates with an opponent sent for it as well, the three of them
// predicting their contact with the ball every tick, played again whenever someone has it.
#include "MatchManagersWorld.h"

#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/player/PlayerShove.h"
#include "match/team/Team.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The match managers with the built animations, a normal match in open play.
struct PlayerTickWorld : MatchManagersWorld {
    int destinationTurn = 0;

    PlayerTickWorld()
    {
        ai->GetAnimationManager()->Initialize(nullptr);
        ai->GetDevice()->InitializeNewMatchInfo(nullptr);
        ai->GetDevice()->NewMatch(0, 0);
        CTeamManager* flow = ai->GetTeamManager();
        for (int side = 0; side < 2; ++side) {
            CTeam* team = flow->GetTeam(side);
            for (_PlayerDataBase& r : team->m_PlayerDataBase) {
                for (uint8_t& a : r.ability)
                    a = 70;
                r.height = 180;
                r.weight = 75;
                r.positionBits = 0xFFFF;
            }
            team->BackupPlayerAbility();
        }
        flow->SetPlacementState(PLACEMENT_STATE_RESTART);
        flow->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 11; ++i)
                flow->GetTeam(side)->GetPlayer(i)->ApplyPlayerStatistics();
        flow->EnableReferee(1, flow->GetTeam(1)->GetPlayer(5), 1, nullptr);
    }

    // Runners with a finished run get the next point of a round across the pitch.
    void KeepRunning()
    {
        CTeamManager* flow = ai->GetTeamManager();
        for (int side = 0; side < 2; ++side)
            for (int i = 1; i <= 10; i += 2) {
                CPlayer* p = flow->GetTeam(side)->GetPlayer(i);
                if (p->m_Status.command == PLAYER_COMMAND_RUNTO && !p->IsCommandFinished())
                    continue;
                const int turn = destinationTurn++;
                _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, turn % 3 == 0 ? 1 : 0, 1,
                                        M3DXVector3(((turn * 37) % 200 - 100) * 1000, 0, ((turn * 53) % 140 - 70) * 1000)};
                p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
            }
    }

    void Tick()
    {
        CTeamManager* flow = ai->GetTeamManager();
        CTeam* teams[2] = {flow->GetTeam(0), flow->GetTeam(1)};
        for (CTeam* team : teams)
            for (int i = 0; i < 11; ++i)
                team->GetPlayer(i)->AdvanceFrame();
        flow->m_Referee.AdvanceFrame();
        teams[0]->CalGridCoordinates();
        teams[1]->CalGridCoordinates();
        for (CTeam* team : teams)
            for (int i = 0; i < 11; ++i) {
                CPlayer* p = team->GetPlayer(i);
                p->UpdatePlayerAI();
                p->UpdateFatigue();
                p->UpdatePosition();
            }
        flow->m_Referee.UpdatePlayerAI();
        flow->m_Referee.UpdatePosition();
        ai->GetPlayerShove()->ShoveAll();
    }
};

void BM_PlayersTick(benchmark::State& state)
{
    PlayerTickWorld world;
    for (auto _ : state) {
        world.KeepRunning();
        world.Tick();
    }
    state.counters["per_player"] =
        benchmark::Counter(23, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayersTick);

// The pass of the contested-ball tick: played again from the start once it is over.
struct ContestedBall {
    PlayerTickWorld& world;
    CPlayer* passer;
    CPlayer* receiver;
    CPlayer* rival;
    int passes = 0;

    explicit ContestedBall(PlayerTickWorld& w) : world(w)
    {
        CTeamManager* flow = world.ai->GetTeamManager();
        for (int side = 0; side < 2; ++side)
            flow->GetTeam(side)->m_bSuspendAI = 1;
        flow->EnableReferee(0, nullptr, 0, nullptr);
        passer = flow->GetTeam(0)->GetPlayer(6);
        receiver = flow->GetTeam(0)->GetPlayer(8);
        rival = flow->GetTeam(1)->GetPlayer(4);
        Restart();
    }
    void Put(CPlayer* p, int x, int z, int direction)
    {
        _PlayerStatus& st = p->m_Status;
        st.position = st.prevPosition = M3DXVector3(x, 0, z);
        st.direction = uint16_t(direction);
        st.facing = int16_t(direction * 4096);
        st.velocity = M3DXVector3();
        st.targetSpeed = st.speed = 0;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    }
    void Restart()
    {
        CTeamManager* flow = world.ai->GetTeamManager();
        _TeamShareStatus& s = flow->m_ShareStatus;
        if (s.matchState != MATCH_STATE_OPENPLAY) {
            flow->SetPlacementState(PLACEMENT_STATE_RESTART);
            flow->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        }
        // A little further each time, so the contest is not the same twice (the three stand apart
        // from the runners of KeepRunning, who have odd places).
        const int spread = (passes++ % 5) * 1500;
        Put(passer, 25000, 0, 12);
        Put(receiver, -5000, spread, 4);
        Put(rival, 10000, 3000 + spread, 0);
        CFootBall* ball = world.ai->GetFootBall();
        ball->PutDownFootball(24100, 0);
        s.pBallOwner = passer;
        s.pLastKicker = passer;
        flow->GetTeam(0)->m_iInPossession = 1;
        flow->GetTeam(1)->m_iInPossession = -1;
        _Cmd_Param_ShortPass pass = {receiver, receiver->m_Status.position};
        passer->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
    }
    void Tick()
    {
        CTeamManager* flow = world.ai->GetTeamManager();
        const _TeamShareStatus& s = flow->m_ShareStatus;
        CFootBall* ball = world.ai->GetFootBall();
        if (ball->m_eState == FOOTBALLSTATE_PASS && rival->m_Status.command != PLAYER_COMMAND_GETBALL)
            rival->SetBallReceiver();
        world.ai->GetDevice()->UpdateAI();
        const bool over = (s.pBallOwner && s.pBallOwner != passer) || s.matchState != MATCH_STATE_OPENPLAY ||
                          (!s.pBallOwner && !ball->IsBallMoving());
        if (over)
            Restart();
    }
};

void BM_PlayersTickContestedBall(benchmark::State& state)
{
    PlayerTickWorld world;
    ContestedBall contest(world);
    for (auto _ : state) {
        world.KeepRunning();
        contest.Tick();
    }
    state.counters["passes"] = benchmark::Counter(contest.passes);
}
BENCHMARK(BM_PlayersTickContestedBall);

} // namespace
