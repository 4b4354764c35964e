// The training of a new player's first match, played from the title as the player plays it (the
// platform's keys and the pointer, frame by frame): the drill's buttons by keys, and, at a throw-in
// with its tip and the help it opens, each way of closing them and of pausing, by keys and by
// clicks on what is drawn, in English, French and Spanish, with pictures under
// build/shots/training/<language>/.
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The training's touch list: its captions are held to its areas.
constexpr int kTrainingScreen = 132;

class TrainingOverlay : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
    }

    CGame* G() { return world.Game(); }
    CDevice* D() { return G()->GetAIManager()->GetDevice(); }
    const _TeamShareStatus& S() { return G()->GetAIManager()->GetTeamManager()->m_ShareStatus; }
    CGSMatchPlaying* M() { return world.Match(); }
    int TrainingState() { return D()->GetTrainingState(); }
    bool Paused() { return M()->GetState() == CGameState::STATE_UNDER_MENU && world.CurrentId() == MENU_PAUSE; }

    // A click as the platform gives it in a match: to the pointer of the screens and to the touch
    // screen's zones (the pause corner), down one frame and up the next.
    void Click(int x, int y)
    {
        CTouchScreen* ts = G()->GetTouchScreen();
        const TouchPoint p = {int16_t(x), int16_t(y)};
        g_mouseX = x;
        g_mouseY = y;
        g_bMousePressed = true;
        ts->TouchBegan(p, kFinger);
        world.Frames(1);
        g_bMousePressed = false;
        ts->TouchEnded(p, kFinger);
        world.Frames(3);
    }
    static constexpr int kFinger = 1;

    void Shot(const std::string& name) { world.Shot(gvtest::ShotPath("training", GetParam(), name + ".png")); }
    // The faults of the texts the next frame draws over the match.
    std::string MatchTextFaults()
    {
        gvtest::TextFit fit;
        world.Frames(1);
        return fit.Faults(&world.Factory()->GetLayout(), kTrainingScreen, 0);
    }

    // From the title with Return alone to the question, "Yes", and the kick-off with J: the first
    // drill, sprinting with the ball.
    void ToTheFirstDrill()
    {
        world.Enter(MENU_MAIN);
        for (int i = 0; i < 7; ++i)
            world.Key(GvKey::Return, i == 6 ? 0 : 8);
        ASSERT_TRUE(world.FramesUntil([&] { return M() && M()->GetState() == CGameState::STATE_RUNNING; }, 1500));
        world.Frames(5);
        ASSERT_TRUE(M()->IsTutorialQuestionShown());
        world.Key(GvKey::Return);
        ASSERT_EQ(TrainingState(), TRAINING_STATE_COURSE1_INTRO);
        ASSERT_TRUE(world.FramesUntil([&] { return TrainingState() == TRAINING_STATE_COURSE1_FIRST; }, 400, [&] {
            if (S().matchState == MATCH_STATE_KICKOFF && S().ticksInState > 30)
                world.Key('j', 0);
            return true;
        })) << "the kick-off starts the first drill";
    }

    // Up held and J tapped until the ball is out for a throw-in and its tip has opened the help.
    void ToAThrowIn()
    {
        G()->KeyEvent(GvKey::Up, true);
        int frame = 0;
        const bool out = world.FramesUntil([&] { return S().matchState == MATCH_STATE_THROWIN; }, 600, [&] {
            ++frame;
            if (frame % 20 == 10 || frame % 20 == 12)
                G()->KeyEvent('j', frame % 20 == 10);
            return true;
        });
        G()->KeyEvent(GvKey::Up, false);
        G()->KeyEvent('j', false);
        ASSERT_TRUE(out) << "the ball did not go out";
        ASSERT_TRUE(world.FramesUntil([&] { return M()->IsTrainingHelpOpen(); }, 300)) << "no tip at the throw-in";
        ASSERT_EQ(M()->GetTipsState(), 1);
    }

    gvtest::MenuWorld world{GetParam(), gvtest::MenuWorld::WITH_PICTURES};
};

TEST_P(TrainingOverlay, KeysStepTheDrillsAndEveryTipAndHelpClosesWhilePauseAlwaysPauses)
{
    ToTheFirstDrill();
    if (HasFatalFailure())
        return;

    // The drill's buttons by keys: Return steps on once the drill is done (its caption says so),
    // Backspace steps back.
    world.Key(GvKey::Return);
    EXPECT_EQ(TrainingState(), TRAINING_STATE_COURSE1_FIRST) << "Return waits for the drill";
    G()->KeyEvent(GvKey::Right, true);
    G()->KeyEvent(GvKey::LeftShift, true);
    const bool done =
        world.FramesUntil([&] { return M()->IsTrainingStateCompleted(TRAINING_STATE_COURSE1_FIRST); }, 300);
    G()->KeyEvent(GvKey::LeftShift, false);
    G()->KeyEvent(GvKey::Right, false);
    ASSERT_TRUE(done) << "the sprint drill was not done";
    Shot("drill-done");
    EXPECT_EQ(MatchTextFaults(), "") << "the done drill's caption";
    world.Key(GvKey::Return, 2);
    EXPECT_EQ(TrainingState(), TRAINING_STATE_COURSE1_FIRST + 1) << "Return on a done drill is the next button";
    world.Key(GvKey::Backspace, 2);
    EXPECT_EQ(TrainingState(), TRAINING_STATE_COURSE1_FIRST) << "Backspace is the previous button";

    ToAThrowIn();
    if (HasFatalFailure())
        return;
    Shot("throw-in-tip-and-help");
    EXPECT_EQ(MatchTextFaults(), "") << "the tip and the help";

    // Each way of closing the tip and the help, and of pausing over them, from the help opened
    // by the tip. The pause keeps both for when the drill resumes; Return, Space and a click on
    // the help's arrow close both, a click on the tip the tip alone.
    const int arrowX = 95, arrowY = 27;  // the middle of the help's arrow as drawn
    struct Case {
        const char* name;
        int key;  // a key pressed and let go, or 0 for the click
        int x, y; // the click
        bool paused, tip, help;
    } cases[] = {
        {"escape", GvKey::Escape, 0, 0, true, true, true},
        {"p", 'p', 0, 0, true, true, true},
        {"pause-button-click", 0, 20, 20, true, true, true},
        {"return", GvKey::Return, 0, 0, false, false, false},
        {"space", GvKey::Space, 0, 0, false, false, false},
        {"arrow-click", 0, arrowX, arrowY, false, false, false},
        {"corner-click", 0, 65, 20, false, false, false},
        {"tip-click", 0, 240, 50, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tip shows for as long as the throw-in waits; put up again, it opens the help again.
        if (M()->GetTipsState() != 1) {
            M()->SetTipsState(1);
            world.Frames(1);
        }
        ASSERT_EQ(S().matchState, MATCH_STATE_THROWIN);
        ASSERT_TRUE(M()->IsTrainingHelpOpen());
        if (c.key)
            world.Key(c.key, 2);
        else
            Click(c.x, c.y);
        EXPECT_EQ(Paused(), c.paused);
        if (Paused()) {
            if (GetParam() == 0 || c.key == GvKey::Escape)
                Shot(std::string("pause-over-tip-") + c.name);
            EXPECT_EQ(gvtest::FrameTextFaults(world), "") << "the pause menu";
            // Resumed with Return held a while: the key that resumes closes nothing.
            G()->KeyEvent(GvKey::Return, true);
            const bool resumed = world.FramesUntil([&] { return M()->GetState() == CGameState::STATE_RUNNING; }, 60);
            world.Frames(3);
            G()->KeyEvent(GvKey::Return, false);
            world.Frames(2);
            ASSERT_TRUE(resumed);
        }
        EXPECT_EQ(M()->GetTipsState() == 1, c.tip);
        EXPECT_EQ(M()->IsTrainingHelpOpen(), c.help);
        if (!c.tip && !c.help && GetParam() == 0)
            Shot(std::string("closed-by-") + c.name);
    }

    // J throws the ball in; in open play the tip is gone and the caption back.
    world.Frames(2);
    M()->SetTipsState(-1);
    if (M()->IsTrainingHelpOpen())
        world.Key(GvKey::Return, 2);
    world.Key('j', 0);
    EXPECT_TRUE(world.FramesUntil([&] { return S().matchState == MATCH_STATE_OPENPLAY; }, 200)) << "the throw";
    world.Frames(2);
    EXPECT_EQ(M()->GetTipsState(), 0);
    EXPECT_FALSE(M()->IsTrainingHelpOpen());
    Shot("after-the-throw");

    // The course's end with drills left: its caption names Backspace, which goes back.
    D()->SetTrainingState(TRAINING_STATE_COURSE1_END);
    world.Frames(1);
    EXPECT_EQ(M()->GetTrainingTextId(), 229);
    Shot("course-end-not-done");
    EXPECT_EQ(MatchTextFaults(), "") << "the course's end";
    world.Key(GvKey::Backspace, 2);
    EXPECT_EQ(TrainingState(), TRAINING_STATE_COURSE1_LAST);
}

INSTANTIATE_TEST_SUITE_P(Languages, TrainingOverlay, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace

// The same tip in a friendly, without the training's help: Return, Space or a click on the tip
// dismiss it, and nothing else takes the key.
TEST(MatchThrowInTip, ReturnSpaceOrAClickOnItDismissIt)
{
    gvtest::MenuWorld world(0);
    ASSERT_TRUE(world.Ready()) << world.Error();
    ASSERT_TRUE(world.StartFriendly());
    ASSERT_TRUE(world.PlayIntoOpenPlay());
    CGSMatchPlaying* match = world.Match();
    CTeamManager* tm = world.Game()->GetAIManager()->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    // The ball out over the near touchline, to the player's side.
    tm->SetMatchState(MATCH_STATE_THROWIN, tm->GetTeam(0), 20000, 86016);
    ASSERT_TRUE(world.FramesUntil([&] { return match->GetTipsState() == 1; }, 300)) << "no tip at the throw-in";
    struct Case {
        const char* name;
        int key;  // or 0 for a click on the tip
    } cases[] = {{"return", GvKey::Return}, {"space", GvKey::Space}, {"click", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match->SetTipsState(1);
        if (c.key)
            world.Key(c.key, 2);
        else
            world.Tap(240, 50, 2);
        EXPECT_EQ(match->GetTipsState(), -1);
        EXPECT_EQ(s.matchState, MATCH_STATE_THROWIN) << "the throw waits for its own key";
        EXPECT_EQ(match->GetState(), CGameState::STATE_RUNNING);
    }
}
