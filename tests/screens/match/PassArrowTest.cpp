// The pass-target arrow marks the player's own team-mates: side 1's in an away competition
// match, side 0's otherwise, and never the computer's.
#include "match/FakeRuler.h"
#include "support/MatchWorld.h"

#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/match/PassArrow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PassArrow, MarksTheTeamMatesOfThePlayersOwnSide)
{
    struct Case {
        const char* what;
        int competitionHome;  // -1 no competition, else the ruler's IsHomeTeam
        int ballSide;         // the side of the ball owner and of his potential receiver
        bool receiverChosen;  // the side already has a designated receiver
        bool marked;
    };
    const Case cases[] = {
        {"friendly, own side on the ball", -1, 0, false, true},
        {"friendly, computer on the ball", -1, 1, false, false},
        {"home competition match, own side", 1, 0, false, true},
        {"away competition match, own side", 0, 1, false, true},
        {"away competition match, computer", 0, 0, false, false},
        {"away competition match, receiver chosen", 0, 1, true, false},
    };
    gvtest::MatchWorld world;
    world.NewNormalMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<gvtest::Competition> competition;
        if (c.competitionHome >= 0) {
            competition = std::make_unique<gvtest::Competition>();
            competition->ruler->home = c.competitionHome;
        }
        _TeamShareStatus s{};
        CTeam* team = world.Team(c.ballSide);
        CPlayer* owner = team->GetPlayer(4);
        CPlayer* mate = team->GetPlayer(7);
        ASSERT_NE(mate->m_iControlMode, CONTROL_MODE_OFF) << "the team-mate is on the pitch";
        s.pBallOwner = owner;
        s.pPotentialReceiver = mate;
        if (c.receiverChosen)
            s.pBallReceiver[c.ballSide] = team->GetPlayer(9);
        EXPECT_EQ(PassArrowTarget(s, OfflineUserSide()), c.marked ? mate : nullptr);
    }
}

} // namespace
