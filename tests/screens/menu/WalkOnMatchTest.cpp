// A match left alone from its walk-on reaches the kick-off by itself, on a single device and on
// the host of a two-device match (whose status messages carry the walk-on's stage to the other
// device).
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "engine/KeyBits.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/team/PlacementEntrance.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Every step's frames without a key, and a margin.
constexpr int kWalkOnFrames = 301 + 301 + 308 + 401 + 151;
constexpr int kBound = kWalkOnFrames + 60;

// The host of a test session without sockets: it keeps what it sends.
class HostDevice : public CMultiPlayerManager3 {
public:
    // Discovery stays out of the machine's own network.
    HostDevice() { SetRootNamespaceGuard(true); }
    uint32_t SendData(const char* data, int length, int) override
    {
        if (length >= 370 && MPGet16(reinterpret_cast<const uint8_t*>(data)) == entranceType)
            stages.push_back(int(MPGet16(reinterpret_cast<const uint8_t*>(data) + 368)));
        return 0;
    }
    unsigned entranceType = 0;
    std::vector<int> stages;
};

class WalkOnMatch : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { world = new gvtest::MenuWorld(0); }
    void TearDown() override
    {
        // The game owns the test's session and ends it with itself.
        delete world;
    }

    gvtest::MenuWorld* world = nullptr;
    HostDevice* host = nullptr;
};

} // namespace

TEST_P(WalkOnMatch, LeftAloneTheWalkOnEndsInTheKickOff)
{
    const bool asHost = GetParam();
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    // A friendly from the title with Return alone.
    ASSERT_TRUE(world->StartFriendly()) << "the match did not start";
    CTeamManager* tm = game->GetAIManager()->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    ASSERT_EQ(s.matchState, MATCH_STATE_WALKON);
    ASSERT_LE(s.ticksInState, 1);

    if (asHost) {
        // The match goes on as the host of a session whose guest plays side 1.
        // The game runs the test's session as its own, each frame.
        game->ReleaseMultiPlayerManager();
        host = new HostDevice;
        game->AdoptMultiPlayerManager(host);
        host->SetupAIManager(game->GetAIManager());
        host->SetHost(true);
        host->SetOwnAID(0);
        host->m_PlayerInfo[0] = MPPlayerInfo{1, "Host", 0, 3};
        host->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", 1, 7};
        host->EnterMPState(MPM3_STATE_ENTRANCE);
        host->entranceType = unsigned(CMPM3State_Entrance::kMessageType);
    }

    int frames = 0;
    while (s.matchState == MATCH_STATE_WALKON && frames < kBound) {
        world->Frames(1);
        ++frames;
    }
    EXPECT_EQ(s.matchState, MATCH_STATE_KICKOFF) << "no key was pressed";
    EXPECT_LE(frames, kBound);
    if (asHost) {
        // The guest's camera and announcement follow every stage.
        ASSERT_FALSE(host->stages.empty());
        for (int stage = ENTRANCE_STEP_TUNNEL; stage <= ENTRANCE_STEP_KICKOFF; ++stage)
            EXPECT_NE(std::find(host->stages.begin(), host->stages.end(), stage), host->stages.end()) << stage;
    }
}

INSTANTIATE_TEST_SUITE_P(SingleDeviceAndHost, WalkOnMatch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Host" : "SingleDevice"; });
