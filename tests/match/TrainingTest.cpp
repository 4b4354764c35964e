// The training drills: the match context's bookkeeping, and the two courses and the first-match
// tutorial run through the frame loop's entry points (the application's update with the pointer
// of the frame), with the exercises reported as the ball and the players report them.
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/view/GSMatchPlaying.h"
#include "menu/MenuFactory.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/TestGame.h"

#include "MatchWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ---- the match context's bookkeeping ----------------------------------------------------------

class TrainingBookkeepingTest : public ::testing::Test {
protected:
    gvtest::MatchWorld world;
    CDevice* device = world.Device();
};

TEST_F(TrainingBookkeepingTest, InitTrainingStatePicksTheFirstStateAndTheAIType)
{
    struct Case {
        const char* name;
        int type;
        int tutorial;
        int aiType;
        int state;
    } cases[] = {
        {"course 1", 7, 0, 5, 3},
        {"course 1 as the first-match tutorial", 7, 1, 5, 2},
        {"course 2", 8, 0, 5, 11},
        {"a normal match", 0, 0, 0, 1},
        {"free training", 5, 0, 5, 1},
        {"a drill of the team", 3, 0, 3, 1},
    };
    for (const Case& c : cases) {
        device->m_NewMatchInfo.tutorial = uint8_t(c.tutorial);
        device->SetNextTrainingState(17);
        EXPECT_EQ(device->InitTrainingState(c.type), c.aiType) << c.name;
        EXPECT_EQ(device->GetTrainingState(), c.state) << c.name;
        EXPECT_EQ(device->GetNextTrainingState(), 0) << c.name;
        EXPECT_TRUE(device->IsTrainingStateDone()) << c.name << ": an introduction may be stepped over at once";
    }
    // The touch-pad tutorial keeps the state its caller chose.
    device->SetTrainingState(30);
    EXPECT_EQ(device->InitTrainingState(9), 5);
    EXPECT_EQ(device->GetTrainingState(), 30);
}

TEST_F(TrainingBookkeepingTest, ADrillCompletesOnTheCallAfterItsFrameCount)
{
    device->SetTrainingState(14);
    for (int call = 1; call <= 30; ++call)
        ASSERT_EQ(device->IsTrainingStateComplete(14, 30), 0) << call;
    EXPECT_EQ(device->IsTrainingStateComplete(14, 30), 1);
    EXPECT_TRUE(device->IsTrainingStateDone());
    EXPECT_EQ(device->IsTrainingStateComplete(14, 30), 0) << "a done drill completes once";

    device->SetTrainingState(15);
    EXPECT_EQ(device->IsTrainingStateComplete(14, 0), 0) << "only the current drill counts";
    EXPECT_FALSE(device->IsTrainingStateDone());
}

TEST_F(TrainingBookkeepingTest, AReceptionCompletesOnlyTheDrillTheKickAwaited)
{
    device->SetTrainingState(6);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 0), 0) << "no kick has awaited it";
    EXPECT_EQ(device->WaitTrainingStateComplete(5), 0) << "not the current drill";
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 1);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 0) << "one frame counted of two";
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 1);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 1);
    EXPECT_TRUE(device->IsTrainingStateDone());
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 0) << "a done drill is not awaited again";
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 0);
}

TEST_F(TrainingBookkeepingTest, TheScheduledDrillFollowsAfterSixtyOneTicks)
{
    world.NewNormalMatch();
    device->m_NewMatchInfo.aiType = AI_TYPE_TRAINING;
    device->SetTrainingState(9);
    device->SetNextTrainingState(10);
    for (int tick = 1; tick <= 60; ++tick) {
        world.ai->Update();
        ASSERT_EQ(device->GetTrainingState(), 9) << tick;
    }
    world.ai->Update();
    EXPECT_EQ(device->GetTrainingState(), 10);
    EXPECT_FALSE(device->IsTrainingStateDone());
    EXPECT_EQ(device->GetNextTrainingState(), 0);
}

TEST_F(TrainingBookkeepingTest, AResultCountsOnlyWhenArmedAndEndsTheTouchPadStep)
{
    struct Case {
        int armed;
        int expect;
    } cases[] = {{1, 1}, {0, 0}};
    for (const Case& c : cases) {
        device->m_iTPStep = 2;
        device->m_iTrainingResultArmed = c.armed;
        device->SetResult(1);
        EXPECT_EQ(device->m_iTrainingResult, c.expect) << c.armed;
        EXPECT_EQ(device->m_iTPStep, 3) << c.armed;
    }
}

// ---- the courses through the frame loop --------------------------------------------------------

// The match screen's training buttons: pause and help at the top, previous and next (areas 7
// and 8, placed by the overlay) beside the caption.
constexpr int kListTraining = 132;
struct Point {
    int x, y;
};
constexpr Point kPause = {60, 20};
constexpr Point kHelp = {335, 20};
constexpr Point kPrevious = {120, 100};
constexpr Point kNext = {320, 100};
constexpr Point kElsewhere = {240, 200};

class TrainingCourseTest : public ::testing::Test {
protected:
    gvtest::TestGame app;
    CGame* game = nullptr;
    CDevice* device = nullptr;
    CTeamManager* flow = nullptr;
    CFootBall* ball = nullptr;
    CMenuFactory* factory = nullptr;
    CGSMatchPlaying* match = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(app.Started());
        game = app.Game();
        factory = new CMenuFactory(game, nullptr);
        game->SetMenuFactory(factory);
        game->SetLanguageIndex(LANGUAGE_ENGLISH);
        StringInGame::Load(LANGUAGE_ENGLISH);
        // The overlay's captions are drawn in the game's fonts.
        game->InitFont();
        game->GetTouchScreen()->SetFloatPad(false);
        _TouchList* list = factory->GetTouchList(kListTraining, 0);
        list->count = 9;
        list->areas[0] = _TouchArea{45, 2, 40, 41, 0, CGSMatchPlaying::TRAINING_ID_PAUSE};
        list->areas[1] = _TouchArea{321, 6, 36, 34, 0, CGSMatchPlaying::TRAINING_ID_HELP};
        // Areas the overlay does not use; 7 and 8 start anywhere.
        for (int i = 2; i < 9; ++i)
            list->areas[i] = _TouchArea{short(i * 10), 300, 5, 5, 0, short(20 + i)};
        list->areas[7].param = CGSMatchPlaying::TRAINING_ID_PREVIOUS;
        list->areas[8].param = CGSMatchPlaying::TRAINING_ID_NEXT;
        device = game->GetAIManager()->GetDevice();
        flow = game->GetAIManager()->GetTeamManager();
        ball = game->GetAIManager()->GetFootBall();
        g_mouseX = g_mouseY = 0;
        g_bMousePressed = false;
    }

    void TearDown() override { g_bMousePressed = false; }

    void StartCourse(int mode)
    {
        game->SetGameMode(mode);
        app.EnterState(CGameState::GS_MATCH);
        match = static_cast<CGSMatchPlaying*>(game->GetCurrenState());
        ASSERT_EQ(match->GetState(), CGameState::STATE_RUNNING);
    }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            game->Update();
            game->Paint();
            game->UpdateLastFrameTime();
        }
    }

    void Tap(Point p)
    {
        g_mouseX = p.x;
        g_mouseY = p.y;
        g_bMousePressed = true;
        Frame();
        g_bMousePressed = false;
        Frame();
    }

    int State() const { return device->GetTrainingState(); }
    std::string Caption() const { return match->GetTrainingText(); }
    static std::string Text(int id) { return StringInGame::GetText(id); }

    // The first kick of a course, as any kick of the ball makes it.
    void Kick()
    {
        ball->PutDownFootball(0, 0);
        ball->SetBallOutTo(FOOTBALLSTATE_PASS, 20000, 0);
    }
    // A drill the players report by counting frames (the sprint, ball control, the tricks).
    void RunDrill(int state, int next)
    {
        ASSERT_EQ(State(), state);
        for (int frame = 0; frame <= 20; ++frame)
            if (device->IsTrainingStateComplete(state, 20))
                device->SetNextTrainingState(next);
        ASSERT_EQ(device->GetNextTrainingState(), next);
    }
    // A pass drill: the kick awaits the drill, the team-mate's reception completes it.
    void PassDrill(int state)
    {
        device->WaitTrainingStateComplete(state);
        if (device->IsWaitingStateComplete(state, 1))
            device->SetNextTrainingState(state + 1);
    }
    // A shot of side 0's player 9, followed until its hook fires.
    void Shoot(FOOTBALLSTATE kind)
    {
        CPlayer* shooter = flow->GetTeam(0)->GetPlayer(9);
        flow->m_ShareStatus.pBallOwner = nullptr;
        flow->m_ShareStatus.pPrevBallOwner = shooter;
        flow->m_ShareStatus.pLastKicker = shooter;
        // From the own half, so the flight lasts.
        ball->PutDownFootball(-60000, 0);
        if (kind == FOOTBALLSTATE_SHOOT)
            ball->SetBallOutTo(kind, 1, 0, 60, 30);
        else
            ball->SetBallOutTo(kind, 1, 0, 60, 0);
        for (int i = 0; i < 40 && !device->IsTrainingStateDone(); ++i)
            Frame();
        EXPECT_TRUE(device->IsTrainingStateDone()) << "flight of " << ball->m_iTargetFrame << " frames, now "
                                                    << ball->m_Buffer.currentFrame << ", kind " << ball->m_eState;
    }
    // A done drill shows as completed from the next frame on; the next button then steps on.
    void Next(int expect)
    {
        Frame();
        Tap(kNext);
        ASSERT_EQ(State(), expect);
    }
};

TEST_F(TrainingCourseTest, TheFirstCourseRunsFromTheFirstKickToTheTrainingMenu)
{
    StartCourse(7);
    EXPECT_EQ(device->GetAIType(), AI_TYPE_TRAINING);
    EXPECT_EQ(State(), 3);
    EXPECT_EQ(flow->GetMatchState(), MATCH_STATE_KICKOFF);
    EXPECT_EQ(match->GetTrainingTextId(), 210);
    EXPECT_EQ(Caption(), Text(210));
    EXPECT_FALSE(Caption().empty());

    Kick();
    Frame();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(match->GetTrainingTextId(), 211);
    Tap(kNext);
    EXPECT_EQ(State(), 4) << "the next button waits for the drill";

    RunDrill(4, 5);
    Frame();
    EXPECT_TRUE(match->IsTrainingStateCompleted(4));
    EXPECT_EQ(match->GetTrainingTextId(), 227);
    Next(5);
    EXPECT_EQ(match->GetTrainingTextId(), 212);

    for (int s = 5; s <= 8; ++s) {
        SCOPED_TRACE(s);
        PassDrill(s);
        Next(s + 1);
        EXPECT_EQ(match->GetTrainingTextId(), 212 + s - 4);
    }
    Shoot(FOOTBALLSTATE_SHOOT);
    EXPECT_EQ(device->GetNextTrainingState(), 10) << "a shot ends the last drill";
    Next(10);
    EXPECT_EQ(match->GetTrainingTextId(), 228);
    EXPECT_EQ(Caption(), Text(228));

    Tap(kNext);
    EXPECT_TRUE(game->GetAchievement()->IsTrainingFinished(0));
    EXPECT_FALSE(game->GetAchievement()->IsTrainingFinished(1));
    EXPECT_EQ(factory->GetFactoryMode(), -1);
    EXPECT_EQ(factory->GetCurMenuID(), 22);
    Frame();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
}

TEST_F(TrainingCourseTest, StepsBackKeepTheirMarksAndTheEndWaitsForEveryDrill)
{
    StartCourse(7);
    Kick();
    RunDrill(4, 5);
    Next(5);
    PassDrill(5);
    Next(6);
    Tap(kPrevious);
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(match->GetTrainingTextId(), 227) << "the mark of a done drill stays";
    Tap(kNext);
    EXPECT_EQ(State(), 6);
    Tap(kNext);
    EXPECT_EQ(State(), 6) << "drill 6 is not done";

    // At the end with drills 6 to 9 missing, the course is not complete.
    device->SetTrainingState(10);
    Frame();
    EXPECT_FALSE(match->IsTrainingStateCompleted(10));
    EXPECT_EQ(match->GetTrainingTextId(), 229);
    Tap(kNext);
    EXPECT_EQ(State(), 10);
    EXPECT_FALSE(game->GetAchievement()->IsTrainingFinished(0));
    Tap(kPrevious);
    EXPECT_EQ(State(), 9);
    Tap(kPrevious);
    Tap(kPrevious);
    Tap(kPrevious);
    Tap(kPrevious);
    EXPECT_EQ(State(), 5);
    Tap(kPrevious);
    EXPECT_EQ(State(), 4) << "the first drill";
    Tap(kPrevious);
    EXPECT_EQ(State(), 4) << "has no previous";
}

TEST_F(TrainingCourseTest, TheSecondCourseStepsOverBallControlAndEndsWithAChip)
{
    StartCourse(8);
    EXPECT_EQ(State(), 11);
    EXPECT_EQ(match->GetTrainingTextId(), 218);
    Kick();
    Frame();
    EXPECT_EQ(State(), 12);
    EXPECT_EQ(match->GetTrainingTextId(), 219);

    PassDrill(12);
    Next(14);
    EXPECT_TRUE(match->IsTrainingStateCompleted(13)) << "ball control is stepped over";
    EXPECT_EQ(match->GetTrainingTextId(), 221);
    Tap(kPrevious);
    EXPECT_EQ(State(), 12) << "and stepped over backwards too";
    Tap(kNext);
    EXPECT_EQ(State(), 14);

    for (int s = 14; s <= 16; ++s) {
        SCOPED_TRACE(s);
        RunDrill(s, s + 1);
        Next(s + 1);
        EXPECT_EQ(match->GetTrainingTextId(), 221 + s - 13);
    }
    Shoot(FOOTBALLSTATE_LOBSHOOT);
    EXPECT_EQ(device->GetNextTrainingState(), 18) << "a chip ends the last drill";
    Next(18);
    EXPECT_EQ(match->GetTrainingTextId(), 230);

    Tap(kNext);
    EXPECT_TRUE(game->GetAchievement()->IsTrainingFinished(1));
    EXPECT_EQ(factory->GetCurMenuID(), 22);
}

TEST_F(TrainingCourseTest, ADoneDrillMovesOnByItselfAfterSixtyOneFrames)
{
    StartCourse(8);
    Kick();
    Frame();
    PassDrill(12);
    Frame(60);
    EXPECT_EQ(State(), 12);
    Frame();
    EXPECT_EQ(State(), 13);
    Frame();
    EXPECT_EQ(match->GetTrainingTextId(), 290);
}

TEST_F(TrainingCourseTest, CaptionsFollowTheStateItsMarkAndThePad)
{
    StartCourse(7);
    struct Case {
        int state;
        bool done;
        bool floatPad;
        int caption;
    } cases[] = {
        {3, true, false, 210},   {4, false, false, 211}, {4, false, true, 1620}, {4, true, false, 227},
        {9, false, false, 216},  {11, true, false, 218}, {12, false, false, 219}, {13, false, false, 290},
        {17, false, false, 224}, {17, true, false, 227}, {18, false, false, 229},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        device->SetTrainingState(c.state);
        if (c.done)
            device->SetNextTrainingState(c.state + 1);
        game->GetTouchScreen()->SetFloatPad(c.floatPad);
        match->UpdateTrainingText();
        EXPECT_EQ(match->GetTrainingTextId(), c.caption);
        EXPECT_EQ(Caption(), Text(c.caption));
    }
}

TEST_F(TrainingCourseTest, HelpOpensAndClosesAndHoldsTheButtonsMeanwhile)
{
    StartCourse(7);
    Kick();
    RunDrill(4, 5);
    Frame();
    Tap(kHelp);
    EXPECT_TRUE(match->IsTrainingHelpOpen());
    Tap(kNext);
    EXPECT_EQ(State(), 4) << "the buttons wait while help is open";
    Tap(kElsewhere);
    EXPECT_TRUE(match->IsTrainingHelpOpen());
    Tap(kPause);
    EXPECT_FALSE(match->IsTrainingHelpOpen()) << "the pause button closes help";
    EXPECT_EQ(match->GetState(), CGameState::STATE_RUNNING) << "and pauses nothing";

    // A throw-in tip opens help and keeps it open until the tip is dismissed.
    match->SetTipsState(1);
    Frame();
    EXPECT_TRUE(match->IsTrainingHelpOpen());
    Tap(kPause);
    EXPECT_TRUE(match->IsTrainingHelpOpen());
    match->SetTipsState(-1);
    Tap(kPause);
    EXPECT_FALSE(match->IsTrainingHelpOpen());
    Tap(kNext);
    EXPECT_EQ(State(), 5);
}

TEST_F(TrainingCourseTest, ThePauseButtonAndThePauseKeyPauseTheDrill)
{
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        StartCourse(7);
        if (key) {
            game->GetKeypad()->OperateKey(0x100000, true);
            Frame();
            game->GetKeypad()->OperateKey(0x100000, false);
        } else {
            Tap(kPause);
        }
        EXPECT_EQ(match->GetState(), CGameState::STATE_UNDER_MENU);
        EXPECT_EQ(factory->GetCurMenuID(), 1);
        EXPECT_TRUE(game->GetAIManager()->IsPaused());
        EXPECT_EQ(game->GetAIManager()->GetPausingDevice(), 0);
    }
}

TEST_F(TrainingCourseTest, TheContinueAreaStepsOnFromADoneState)
{
    factory->GetTouchList(kListTraining, 0)->areas[1].param = CGSMatchPlaying::TRAINING_ID_CONTINUE;
    StartCourse(8);
    Tap(kHelp);
    EXPECT_EQ(State(), 12) << "the introduction is done from the start";
    Tap(kHelp);
    EXPECT_EQ(State(), 12) << "drill 12 is not";
}

// ---- the first-match tutorial ------------------------------------------------------------------

class FirstMatchTutorialTest : public TrainingCourseTest {
protected:
    // A normal single match of a player who has never played: the new match turns it into the
    // tutorial.
    void StartFirstMatch()
    {
        StartCourse(7);
        ASSERT_NE(game->GetTournament()->GetSetting().firstPlay, 0);
        device->NewMatch(0, 0);
        ASSERT_TRUE(device->IsFirstMatchTutorial());
        ASSERT_EQ(game->GetGameMode(), 7);
        Frame();
    }

    void ExpectRealMatch()
    {
        EXPECT_EQ(game->GetGameMode(), 0);
        EXPECT_EQ(device->GetAIType(), AI_TYPE_NORMAL);
        EXPECT_EQ(State(), TRAINING_STATE_NONE);
        EXPECT_FALSE(device->IsFirstMatchTutorial());
        EXPECT_EQ(flow->GetMatchState(), MATCH_STATE_WALKON);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(flow->GetTeam(side)->m_iGoals, 0);
            EXPECT_EQ(flow->GetTeam(side)->m_iShootOutGoalIndex, -1);
        }
        EXPECT_EQ(game->GetTournament()->GetSetting().firstPlay, 0);
        EXPECT_FALSE(match->IsTraining()) << "the real match shows no training overlay";
    }
};

TEST_F(FirstMatchTutorialTest, RunsBothCoursesAndThenTheRealMatch)
{
    StartFirstMatch();
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(match->GetTrainingTextId(), 1657);
    Tap(kNext);
    EXPECT_EQ(State(), 3);
    Kick();
    RunDrill(4, 5);
    for (int s = 5; s <= 9; ++s) {
        Next(s);
        if (s < 9)
            PassDrill(s);
    }
    Shoot(FOOTBALLSTATE_SHOOT);
    Frame();
    Tap(kNext);
    EXPECT_EQ(State(), 11) << "the tutorial goes on to the second course as soon as the first is complete";
    EXPECT_EQ(game->GetGameMode(), 8);
    EXPECT_EQ(flow->GetMatchState(), MATCH_STATE_KICKOFF);
    EXPECT_FALSE(game->GetAchievement()->IsTrainingFinished(0));

    Kick();
    Frame();
    PassDrill(12);
    Next(14);
    for (int s = 14; s <= 16; ++s) {
        RunDrill(s, s + 1);
        Next(s + 1);
    }
    Shoot(FOOTBALLSTATE_LOBSHOOT);
    Next(18);
    Tap(kNext);
    ExpectRealMatch();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    EXPECT_FALSE(game->GetAchievement()->IsTrainingFinished(1));
}

TEST_F(FirstMatchTutorialTest, PreviousOnTheWelcomeGoesStraightToTheMatch)
{
    StartFirstMatch();
    Tap(kPrevious);
    ExpectRealMatch();
    const int tick = flow->m_ShareStatus.ticksInState;
    Frame();
    EXPECT_GT(flow->m_ShareStatus.ticksInState, tick) << "the match runs on";
}

} // namespace
