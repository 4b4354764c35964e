// The team AI of both sides for one tick of open play: pool assignment (offside line, pressing,
// covering and marking for the side without the ball, support for the side with it) and the 18
// pools of each side, with the ball owner carrying the ball round a loop through both halves.
// The players themselves are not run. Reported per side.
#include "MatchManagersWorld.h"

#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "view/GVCamera.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

struct TeamTickWorld : MatchManagersWorld {
    int turn = 0;

    TeamTickWorld()
    {
        CDevice* device = ai->GetDevice();
        device->InitializeNewMatchInfo(nullptr);
        device->m_NewMatchInfo.difficulty = 4;
        device->m_NewMatchInfo.participationMode = 2;
        device->NewMatch(0, 0);
        CTeamManager* flow = ai->GetTeamManager();
        flow->SetPlacementState(PLACEMENT_STATE_RESTART);
        flow->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        flow->m_ShareStatus.ticksInState = 100;
        // Both sides spread over the pitch in a loose shape.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i <= 10; ++i) {
                M3DXVector3 at((i * 23000 - 115000) * (side ? -1 : 1), 0, ((i * 37) % 11 - 5) * 14000);
                flow->GetTeam(side)->GetPlayer(i)->SetPosition(&at);
            }
    }

    void Tick()
    {
        CTeamManager* flow = ai->GetTeamManager();
        // The owner, one of side 0's midfielders, walks the ball round a loop.
        CPlayer* owner = flow->GetTeam(0)->GetPlayer(6 + (turn / 400) % 4);
        const int angle = (turn * 97) & 0xFFFF;
        M3DXVector3 at = CVectorHelper::Vec3FromDegreeAndLen(80000, angle);
        at.z = at.z * 3 / 4;
        owner->SetPosition(&at);
        ai->GetFootBall()->m_Position = at;
        flow->m_ShareStatus.pBallOwner = owner;
        flow->GetTeam(0)->m_iInPossession = 1;
        flow->GetTeam(1)->m_iInPossession = -1;
        ++turn;
        flow->GetTeam(0)->CalGridCoordinates();
        flow->GetTeam(1)->CalGridCoordinates();
        flow->UpdateInfo();
        flow->GetTeam(0)->UpdateTeamAI();
        flow->GetTeam(1)->UpdateTeamAI();
    }
};

void BM_TeamAITick(benchmark::State& state)
{
    TeamTickWorld world;
    for (auto _ : state)
        world.Tick();
    state.counters["per_side"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TeamAITick);

} // namespace
