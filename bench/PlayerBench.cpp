// One match tick of the 23 people on the pitch without ball play: half of each side running to
// points across the pitch (a new point whenever one is reached), the others standing, the referee
// showing a card; the team grids, every player's frame, AI, fatigue and movement, the referee,
// and the shove grid. Reported per player.
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/player/PlayerShove.h"
#include "match/team/Team.h"
#include "match/view/AnimationManager.h"
#include "match/view/GVCamera.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The match managers with the built animations, a normal match in open play.
struct PlayerTickWorld {
    CResourceManager packs;
    CResourceManager* previous;
    CResFile pack;
    CGame* game;
    CGlobal* global;
    CSoundManager* sound;
    CAIManager* ai;
    int destinationTurn = 0;

    PlayerTickWorld()
    {
        std::srand(1);
        previous = GetResourceManager();
        SetResourceManager(&packs);
        if (pack.Open((std::string(GV_GAME_DIR) + "/res.pak").c_str()))
            packs.AddResFile(&pack, CResourceManager::SLOT_COUNT);
        game = new CGame;
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetGVCamera(new CGVCamera);
        sound = new CSoundManager;
        ai = new CAIManager;
        ai->SetGame(game);
        ai->InitializeSoundManager(sound);
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        ai->GetAnimationManager()->Initialize(nullptr);
        ai->GetDevice()->InitializeNewMatchInfo(nullptr);
        ai->GetDevice()->NewMatch(0, 0);
        ai->GetDevice()->SetGame(nullptr);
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
    ~PlayerTickWorld()
    {
        delete ai;
        delete sound;
        delete game;
        SetGlobal(nullptr);
        delete global;
        SetResourceManager(previous);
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

} // namespace
