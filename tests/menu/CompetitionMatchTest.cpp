// A league match played for real from the competition's hub: the hub's play button, the next
// match, the kits and the start screen into the match, the match to the final whistle, its
// statistics, the round's results and back to the hub with the round closed, the result where the
// ruler keeps it and the hub showing the fixtures.
#include "competition/IMatchRuler.h"
#include "competition/MatchResult.h"
#include "competition/Tournament.h"
#include "engine/KeyBits.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "match/view/GSMatchPlaying.h"
#include "menu/CupLeagueMainMenu.h"
#include "menu/CupLeagueSettingsMenu.h"
#include "menu/MenuIds.h"
#include "menu/MenuWorld.h"
#include "platform/PlatformEvent.h"
#include "shell/CheatCode.h"
#include "shell/Game.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

class CompetitionMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
        CheatDisable(CHEAT_2);
    }
    CGame* G() { return world.Game(); }
    IMatchRuler* R() { return CTournament::GetCurTournament(); }
    CGSMatchPlaying* State()
    {
        if (G()->GetCurrenGameState() != CGameState::GS_MATCH || G()->GetRequestedGameState() != CGameState::GS_NONE)
            return nullptr;
        return static_cast<CGSMatchPlaying*>(G()->GetCurrenState());
    }
    // The match played on without the player's hands: several of its updates to a drawn frame
    // while it runs, until a screen opens over it.
    bool PlayUntilMenu(int maxFrames)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            CGSMatchPlaying* state = State();
            if (!state)
                return false;
            if (state->GetState() == CGameState::STATE_UNDER_MENU)
                return true;
            if (state->GetState() == CGameState::STATE_RUNNING) {
                for (int i = 0; i < 8 && state->GetState() == CGameState::STATE_RUNNING; ++i) {
                    state->Update();
                    state->AdvanceFrameCounter();
                }
                G()->Paint();
                glFinish();
            } else {
                world.Frames(1);
            }
        }
        return false;
    }

    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
};

TEST_F(CompetitionMatch, AMatchFromTheHubIsPlayedAndItsRoundClosedBackAtTheHub)
{
    // A new league, its first club, from the game modes.
    world.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(world.TapArea("leagues"));
    ASSERT_TRUE(world.TapArea("choice"));
    ASSERT_TRUE(world.TapArea("new"));
    if (world.CurrentId() == MENU_LOAD_CONFIRM) {
        ASSERT_TRUE(world.TapArea("yes"));
    }
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    ASSERT_NE(R(), nullptr);
    const int round = R()->GetCurRound();
    const uint16_t mine = R()->GetMyTeamId();
    const Match fixture = R()->GetCurMatch();
    ASSERT_TRUE(fixture.homeTeam == mine || fixture.awayTeam == mine);

    // Hub, next match, kits, start: the match of the fixture.
    ASSERT_TRUE(world.TapArea("play"));
    ASSERT_EQ(world.CurrentId(), MENU_NEXT_MATCH);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_START_MATCH);
    world.Key(GvKey::Return);
    for (int i = 0; i < 1000 && !(State() && State()->GetState() == CGameState::STATE_RUNNING); ++i)
        world.Frames(1);
    ASSERT_TRUE(State() && State()->GetState() == CGameState::STATE_RUNNING) << "the match did not start";
    CTeamManager* tm = G()->GetAIManager()->GetTeamManager();
    EXPECT_EQ(tm->m_Team[0].m_iTeamID, fixture.homeTeam);
    EXPECT_EQ(tm->m_Team[1].m_iTeamID, fixture.awayTeam);

    // Half time and full time: the statistics and ratings each time.
    bool over = false;
    for (int period = 0; period < 4 && !over; ++period) {
        ASSERT_TRUE(PlayUntilMenu(20000)) << "period " << period;
        ASSERT_EQ(world.CurrentId(), MENU_STATISTICS);
        over = tm->CanEndMatch();
        world.Key(GvKey::Return);
        world.Key(GvKey::Return);
    }
    ASSERT_TRUE(over);
    const int homeGoals = tm->m_Team[0].m_iGoals, awayGoals = tm->m_Team[1].m_iGoals;
    // Achievements the match earned are announced first, then the round's results.
    for (int guard = 0; guard < 40 && G()->GetCurrenGameState() != CGameState::GS_MENU; ++guard)
        world.Frames(1);
    for (int guard = 0; guard < 40 && world.CurrentId() == MENU_TROPHY_DISPLAY; ++guard)
        world.Key(GvKey::Return);
    ASSERT_EQ(G()->GetCurrenGameState(), CGameState::GS_MENU);
    ASSERT_EQ(world.CurrentId(), MENU_ALL_MATCH_RESULT);
    EXPECT_EQ(R()->GetCurRound(), round) << "the round closes on the results, not before";
    bool found = false;
    for (const MatchResult& m : R()->GetCurRoundMatchResults())
        if (m.homeTeam == fixture.homeTeam && m.awayTeam == fixture.awayTeam) {
            found = true;
            EXPECT_EQ(m.homeGoals, homeGoals);
            EXPECT_EQ(m.awayGoals, awayGoals);
        }
    EXPECT_TRUE(found) << "the match played is the round's result";

    // Next: the round closed and saved, back at the hub showing the fixtures.
    world.Key(GvKey::Return);
    for (int guard = 0; guard < 40 && world.CurrentId() == MENU_TROPHY_DISPLAY; ++guard)
        world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(R()->GetCurRound(), round + 1);
    EXPECT_EQ(world.Screen<CCupLeagueMainMenu>(MENU_CUP_LEAGUE_MAIN)->GetInfoPage(), 1);
    CTournament::GetTournament()->ExitTournament();
}

} // namespace
