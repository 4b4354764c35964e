// The head-up display of a match the player plays himself, started from the title with Return
// alone: the player panel, the event card of a goal with the scorer's position (in the radar's
// place late in the scene), and the replay's hint line with its controls driven from the
// keyboard; in the three languages under build/shots/hud/<language>/.
#include "engine/KeyBits.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "match/view/GSMatchPlaying.h"
#include "menu/MenuIds.h"
#include "menu/MenuWorld.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kLanguageDir[3] = {"en", "fr", "sp"};

std::string ShotPath(int language, const std::string& name)
{
    const fs::path dir = fs::path(GV_BINARY_DIR) / "shots" / "hud" / kLanguageDir[language];
    fs::create_directories(dir);
    return (dir / name).string();
}

// Pixels of a box that differ between two pictures.
int Changed(const gvtest::Picture& a, const gvtest::Picture& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (a.At(x, y) != b.At(x, y))
                ++n;
    return n;
}

class HudPlayerShots : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
    }
    CGame* G() { return world.Game(); }
    CGSMatchPlaying* State()
    {
        if (G()->GetCurrenGameState() != CGameState::GS_MATCH)
            return nullptr;
        return static_cast<CGSMatchPlaying*>(G()->GetCurrenState());
    }
    CTeamManager* TM() { return G()->GetAIManager()->GetTeamManager(); }
    // From the title to the kick-off with Return alone, then on into open play.
    void KickOff()
    {
        world.Enter(MENU_MAIN);
        for (int i = 0; i < 7; ++i)
            world.Key(GvKey::Return, i == 6 ? 0 : 8);
        for (int i = 0; i < 1500 && !(State() && State()->GetState() == CGameState::STATE_RUNNING); ++i)
            world.Frames(1);
        ASSERT_TRUE(State() && State()->GetState() == CGameState::STATE_RUNNING) << "the match did not start";
        // A first match offers to teach the controls first: declined.
        if (G()->GetAIManager()->GetDevice()->IsFirstMatchTutorial()) {
            State()->LeaveFirstMatchTutorial();
            ASSERT_FALSE(G()->GetAIManager()->GetDevice()->IsFirstMatchTutorial());
        }
        const _TeamShareStatus& s = TM()->m_ShareStatus;
        for (int i = 0; i < 6000 && !(s.matchState == MATCH_STATE_OPENPLAY && s.ticksInState > 60); ++i) {
            // The player's side kicks off when he passes.
            if (s.matchState == MATCH_STATE_KICKOFF && s.ticksInState > 30)
                world.Key('j', 0);
            world.Frames(1);
        }
        ASSERT_EQ(s.matchState, MATCH_STATE_OPENPLAY);
    }
    gvtest::Picture Shot(int language, const std::string& name)
    {
        world.Frames(1);
        gvtest::Picture p = gvtest::ReadLandscape();
        gvtest::SavePng(p, ShotPath(language, name + ".png"));
        return p;
    }
    void SetLanguage(int language)
    {
        G()->SetLanguageIndex(language);
        StringInGame::Load(language);
    }

    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
};

TEST_F(HudPlayerShots, ThePiecesOfAPlayedMatchInEachLanguage)
{
    KickOff();
    CGSMatchPlaying* state = State();
    ASSERT_NE(state, nullptr);
    _TeamShareStatus& s = TM()->m_ShareStatus;
    CPlayer* focus = state->GetFocusPlayer();
    ASSERT_NE(focus, nullptr) << "the player controls one of his side";
    world.Frames(4);

    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        // The player panel shows while the match runs.
        G()->GetAIManager()->SetPaused(0, 0);
        Shot(language, "player-panel");

        G()->GetAIManager()->SetPaused(1, 0);
        focus = state->GetFocusPlayer();
        ASSERT_NE(focus, nullptr);
        const gvtest::Picture still = Shot(language, "paused");

        // A goal's event card: minute, the scorer's position in the formation and his name.
        const int matchState = s.matchState, placement = s.placementState, comment = s.commentId;
        CPlayer* scorer = s.pGoalScorer;
        s.pGoalScorer = focus;
        s.matchState = MATCH_STATE_GOAL;
        s.placementState = PLACEMENT_STATE_SCENEOVER;
        // Late in the scene, when the radar is back: the card takes its place.
        const int ticks = s.ticksInState;
        s.ticksInState = 320;
        s.commentId = -1;
        world.Frames(30);  // the camera settles on the still scene
        const gvtest::Picture radar = Shot(language, "goal-scene-radar");
        s.commentId = 3;
        const gvtest::Picture card = Shot(language, "event-card");
        EXPECT_GT(Changed(still, card, 38, 265, 404, 30), 2000) << "the card along the bottom";
        EXPECT_GT(Changed(radar, card, 181, 253, 92, 11), 300) << "no radar above the card";
        EXPECT_LT(Changed(radar, card, 0, 40, 480, 200), 50) << "the rest of the picture stays";
        s.ticksInState = ticks;
        s.pGoalScorer = scorer;
        s.matchState = matchState;
        s.placementState = placement;
        s.commentId = comment;
        world.Frames(2);

        // The replay: its hint line until a key works the controls.
        s.placementState = PLACEMENT_STATE_POSITIONING;
        state->StartReplay();
        ASSERT_EQ(state->GetReplayInterfaceMode(), 1);
        EXPECT_TRUE(state->IsReplayTextShown());
        const gvtest::Picture hint = Shot(language, "replay-hint");
        EXPECT_GT(Changed(still, hint, 100, 230, 280, 16), 100) << "the hint under the buttons";
        world.Key(GvKey::Return, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 2) << "Return plays";
        EXPECT_FALSE(state->IsReplayTextShown());
        world.Key(GvKey::Return, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 3) << "and stops";
        world.Key(GvKey::Left, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 3);
        world.Key(GvKey::Escape, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 0) << "Escape leaves the replay";
        EXPECT_FALSE(G()->GetAIManager()->IsReplaying());
        EXPECT_EQ(state->GetState(), CGameState::STATE_RUNNING) << "and does not pause the match";
        s.placementState = placement;
    }
    SetLanguage(0);
    G()->GetAIManager()->SetPaused(0, 0);
}

} // namespace
