/*
 * Times the ball's flight computation on a small set of match objects, with no rendering or pack
 * loading set up here. Each benchmark builds its own Match, then repeats one call on the ball and
 * reads the buffer's frame count so that the result is used. Ordinary kicks come from a table
 * indexed by the benchmark argument, while the two rebounds pass a fixed position and velocity.
 */
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "view/AnimationManager.h"

#include <benchmark/benchmark.h>

// Computing a whole flight at the kick, per kick kind: the work a pass, shot or rebound costs.

namespace {

struct Match {
    Match()
    {
        device = new CDevice;
        manager = new CTeamManager;
        anim = new CAnimationManager;
        ball = new CFootBall;
        // All four objects must exist before this loop, since each is handed pointers to the
        // others. The remaining roles are passed as null.
        for (CAIBase* m : {static_cast<CAIBase*>(device), static_cast<CAIBase*>(manager), static_cast<CAIBase*>(anim),
                           static_cast<CAIBase*>(ball)})
            m->SetupManager(device, nullptr, nullptr, ball, manager, anim, nullptr, nullptr, nullptr);
        manager->SetupStatusAndInfo();
        manager->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
    }
    ~Match()
    {
        // Match owns the four objects through plain pointers, so it must not be copied. The device
        // goes last, after the objects that were given it.
        delete ball;
        delete anim;
        delete manager;
        delete device;
    }
    CDevice* device;
    CTeamManager* manager;
    CAnimationManager* anim;
    CFootBall* ball;
};

// The start spot and the six arguments passed on, in order, to SetBallOutTo. What p holds depends
// on the kind, so values cannot be moved between rows of different kinds.
struct Kick {
    const char* name = nullptr;
    int x = 0, z = 0;
    FOOTBALLSTATE kind{};
    int p[6] = {};
};

// A row's position is its benchmark argument: BM_KickFlight/3 is the shot. Inserting a row
// renumbers those after it.
const Kick kKicks[] = {
    {"dribble", 0, 0, FOOTBALLSTATE_DRIBBLE, {3000, 0, 0, 600, 0, 0}},
    {"pass", 0, 0, FOOTBALLSTATE_PASS, {30000, 8000, 0, 0, 0, 0}},
    {"through pass", 0, 0, FOOTBALLSTATE_THROUGHPASS, {30000, 10000, 0, 5, 0, 0}},
    {"shot", 100000, 5000, FOOTBALLSTATE_SHOOT, {1, -3000, 60, 5, 20, 0}},
    {"curling shot", 100000, 5000, FOOTBALLSTATE_SHOOT, {1, -3000, 30, 10, 0, -80}},
    {"lob", 100000, 0, FOOTBALLSTATE_LOBSHOOT, {1, 0, 20, 0, 0, 0}},
    {"long pass", 0, 0, FOOTBALLSTATE_LONGPASS, {60000, 20000, 0, 10, 10, 0}},
    {"cross", 100000, 70000, FOOTBALLSTATE_CROSS, {120000, 0, 1000, 0, 0, 0}},
    {"deflection", 0, 0, FOOTBALLSTATE_REFLECT, {20000, 0, 800, 0, 0, 0}},
    {"lofted deflection", 0, 0, FOOTBALLSTATE_REFLECT_OVERHEAD, {20000, 0, 0, 0, 4000, 0}},
};

void BM_KickFlight(benchmark::State& state)
{
    Match m;
    const Kick& k = kKicks[state.range(0)];
    state.SetLabel(k.name);
    for (auto _ : state) {
        // Puts the ball back on the start spot, so a kick does not begin where the previous one
        // left it.
        m.ball->PutDownFootball(k.x, k.z);
        m.ball->SetBallOutTo(k.kind, k.p[0], k.p[1], k.p[2], k.p[3], k.p[4], k.p[5]);
        benchmark::DoNotOptimize(m.ball->m_Buffer.frameCount);
    }
}
// DenseRange includes its upper bound, hence the - 1: ten rows give the arguments 0 to 9.
BENCHMARK(BM_KickFlight)->DenseRange(0, sizeof(kKicks) / sizeof(kKicks[0]) - 1);

void BM_ReboundFlight(benchmark::State& state)
{
    Match m;
    // The velocity's x is opposite in sign to the position's, so the ball comes back towards x =
    // 0.
    M3DXVector3 from(135348, 1000, 10586), vel(-600, 40, 0);
    for (auto _ : state) {
        m.ball->SetBallOutTo_Reflect_Hit(&from, &vel);
        benchmark::DoNotOptimize(m.ball->m_Buffer.frameCount);
    }
}
BENCHMARK(BM_ReboundFlight);

void BM_NetReboundFlight(benchmark::State& state)
{
    Match m;
    M3DXVector3 from(141000, 2000, 0), vel(-250, 0, 40);
    for (auto _ : state) {
        m.ball->SetBallOutTo_Reflect_Net(&from, &vel);
        benchmark::DoNotOptimize(m.ball->m_Buffer.frameCount);
    }
}
BENCHMARK(BM_NetReboundFlight);

} // namespace
