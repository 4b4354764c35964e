// The training drills: the two courses and the first-match tutorial run through the frame loop's
// entry points (the application's update with the pointer and the keys of the frame): the human
// plays each exercise with the ball play, team-mates and keepers of the match, which report it
// done.
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/Keypad.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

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

// Key bits of the human's controls.
constexpr unsigned kPass = 0x1;
constexpr unsigned kThroughPass = 0x20;
constexpr unsigned kRight = 0x40;
constexpr unsigned kShot = 0x800;
constexpr unsigned kChip = 0x1000;
constexpr unsigned kTrickTap = 0x2000;
constexpr unsigned kTrickHold = 0x4000;
constexpr unsigned kTrickSwipe = 0x8000;
constexpr unsigned kLongPass = 0x10000;
constexpr unsigned kOneTwo = 0x200000;
constexpr unsigned kSprint = 0x1000000;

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
        // The match's step follows the frame rate measured over each second of frames: a run
        // slowed by a busy machine would play the drills with other steps (and other flights)
        // than a quick one. Unmeasured, every run takes the same steps.
        if (game->IsFpsShown())
            game->ShowFps();
        ASSERT_EQ(game->GetMeasuredFps(), 0) << "nothing measured yet: the step stays the unmeasured one";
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
        // The match loads in stages, one frame each, while the loading screen is drawn.
        for (int frame = 0; frame < 400 && match->GetState() == CGameState::STATE_LOADING; ++frame)
            Frame();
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

    // ---- the exercises, played by the human through the keypad ----

    struct Keys {
        unsigned bits;
        int frames;
    };

    CPlayer* Me() const { return game->GetAIManager()->GetInputManager()->GetInput(0)->GetAssociatePlayer(); }

    static void Stand(CPlayer* p, int x, int z, int direction)
    {
        _PlayerStatus& st = p->m_Status;
        st.position = st.prevPosition = st.destination = M3DXVector3(x, 0, z);
        st.direction = uint16_t(direction);
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(direction & 15));
        st.velocity = M3DXVector3();
        st.targetSpeed = st.speed = 0;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }

    // Where the coach puts the human's footballer for an exercise: standing at (x, z) facing the
    // attacked goal, the ball 700 in front of him and his, in open play, the keepers in their
    // goals. Returns him.
    CPlayer* Possess(int x, int z)
    {
        flow->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        CPlayer* me = Me();
        EXPECT_NE(me, nullptr);
        if (!me)
            return nullptr;
        Stand(me, x, z, 4);
        // As a drill's set-up does: no kick charged, no stick or key remembered from the last one.
        me->ClearPowerGuage();
        me->ClearInputCache(1, 1);
        // Both keepers on their goal lines.
        Stand(flow->GetTeam(0)->GetPlayer(0), -135168, 0, 4);
        Stand(flow->GetTeam(1)->GetPlayer(0), 135168, 0, 12);
        ball->ReleaseCapture();
        ball->PutDownFootball(0, 0);
        ball->m_Position = ball->m_PrevPosition = M3DXVector3(x + 700, 0, z);
        flow->m_ShareStatus.pBallOwner = me;
        flow->m_ShareStatus.pLastKicker = me;
        me->m_pTeam->m_iInPossession = 1;
        me->m_pOpTeam->m_iInPossession = -1;
        return me;
    }

    // A team-mate of the human's standing at (x, z), facing the human (12) or the attacked goal (4).
    void MateAt(int x, int z, int direction = 12)
    {
        CPlayer* me = Me();
        CPlayer* mate = flow->GetTeam(0)->GetPlayer(me && me->m_iIndex == 9 ? 8 : 9);
        Stand(mate, x, z, direction);
    }


    // One frame with these keys held (the keypad takes them at the frame's start).
    void KeyFrame(unsigned bits)
    {
        CKeypad* keypad = game->GetKeypad();
        keypad->OperateKey(-1, false);
        keypad->OperateKey(int(bits), true);
        Frame();
    }

    // How the human plays the team-mate he is given with a pass, once the passer is no longer his.
    enum Receive {
        kWait,       // leaves him to it
        kMeetIt,     // steers him to where the ball will be in ten frames
        kRunOntoIt,  // steers him to where the ball's flight ends and calls for it with B
    };

    unsigned ReceiveKeys(Receive how, const CPlayer* passer) const
    {
        static const unsigned kStick[8] = {0x4, 0x8, 0x40, 0x200, 0x100, 0x80, 0x10, 0x2};
        const CPlayer* me = Me();
        if (how == kWait || !me || me == passer)
            return 0;
        const _FootBallPositionBuffer& flight = ball->m_Buffer;
        M3DXVector3 aim = ball->m_Position;
        if (ball->IsBallMoving() && flight.frameCount > 0) {
            const int last = flight.frameCount - 1;
            aim = flight.pos[how == kMeetIt ? std::min(flight.currentFrame + 10, last) : last];
        }
        const M3DXVector3 to = aim - me->m_Status.position;
        const unsigned stick = kStick[((CVectorHelper::DirFromCoordinate(to.x, to.z) + 1) & 15) / 2];
        return how == kRunOntoIt ? stick | kPass : stick;
    }

    // Plays the keys, then the receiving keys, until the current drill is done (at most `limit`
    // frames in all); the keys stop at the frame that completes it.
    bool PlayUntilDone(std::initializer_list<Keys> keys, Receive how = kWait, int limit = 120)
    {
        const CPlayer* passer = Me();
        int frames = 0;
        for (const Keys& k : keys)
            for (int n = 0; n < k.frames; ++n, ++frames) {
                if (device->IsTrainingStateDone())
                    break;
                KeyFrame(k.bits);
            }
        for (; frames < limit && !device->IsTrainingStateDone(); ++frames)
            KeyFrame(ReceiveKeys(how, passer));
        KeyFrame(0);
        return device->IsTrainingStateDone();
    }

    // The kick-off out of a course's introduction: the human taps B once the opening view of the
    // kick-off has been shown, and his footballer passes to his partner.
    void KickOff()
    {
        const int intro = State();
        ASSERT_EQ(flow->GetMatchState(), MATCH_STATE_KICKOFF);
        for (int i = 0; i < 40; ++i)
            KeyFrame(0);
        EXPECT_EQ(State(), intro) << "nothing happens before the kick-off";
        KeyFrame(kPass);
        for (int i = 0; i < 20 && State() == intro; ++i)
            KeyFrame(0);
        ASSERT_NE(State(), intro) << "the kick-off starts the first drill";
        EXPECT_EQ(flow->GetMatchState(), MATCH_STATE_OPENPLAY);
        KeyFrame(0);
    }

    // One attempt at the drill of the current state, done as the caption asks; whether it is done.
    bool Attempt(int s)
    {
        switch (s) {
        case 4: // sprint with the ball
            Possess(-20000, 0);
            return PlayUntilDone({{kRight | kSprint, 60}});
        case 5: // short pass
            Possess(-20000, 0);
            MateAt(0, 2000);
            return PlayUntilDone({{kPass, 1}});
        case 12: // one-two: B tapped twice
            Possess(-20000, 0);
            MateAt(0, 2000);
            return PlayUntilDone({{kPass | kOneTwo, 1}, {0, 2}, {kPass | kOneTwo, 1}});
        case 6: // through pass: B held
            Possess(-20000, 0);
            MateAt(0, 0, 4);
            return PlayUntilDone({{kThroughPass, 4}}, kRunOntoIt);
        case 7: // long pass: B swiped up, briefly charged
            Possess(-20000, 0);
            MateAt(35000, 0);
            return PlayUntilDone({{kLongPass, 2}}, kMeetIt);
        case 8: // cross from the wing to a mate in the box
            Possess(90000, 50000);
            MateAt(110000, 0, 4);
            return PlayUntilDone({{kLongPass, 1}}, kRunOntoIt);
        case 9:  // shot
        case 17: // chip
            Possess(70000, 5000);
            return PlayUntilDone({{s == 9 ? kShot : kShot | kChip, 6}});
        case 14: // cross-over: the blank area held
            Possess(-20000, 0);
            return PlayUntilDone({{kRight | kTrickHold, 10}});
        case 15: // flip-flap: the blank area tapped twice
            Possess(-20000, 0);
            return PlayUntilDone({{kTrickTap, 1}, {0, 2}, {kTrickTap, 1}});
        case 16: // roulette: the blank area swiped
            Possess(-20000, 0);
            return PlayUntilDone({{kTrickSwipe, 3}});
        default:
            ADD_FAILURE() << "no drill to play in state " << s;
            return false;
        }
    }

    // The drill of the current state, tried again as a player would when a pass or cross is not
    // taken (a lofted ball's reception depends on the match's random draws), at most five times.
    void Play()
    {
        const int s = State();
        SCOPED_TRACE(s);
        bool done = false;
        for (int attempt = 0; attempt < 5 && !done; ++attempt) {
            done = Attempt(s);
            EXPECT_EQ(State(), s) << "a drill waits for the button, done or not";
        }
        EXPECT_TRUE(done) << "drill " << s;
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

    KickOff();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(match->GetTrainingTextId(), 211);
    Tap(kNext);
    EXPECT_EQ(State(), 4) << "the next button waits for the drill";

    Play();
    EXPECT_EQ(device->GetNextTrainingState(), 5);
    Frame();
    EXPECT_TRUE(match->IsTrainingStateCompleted(4));
    EXPECT_EQ(match->GetTrainingTextId(), 227);
    Next(5);
    EXPECT_EQ(match->GetTrainingTextId(), 212);

    for (int s = 5; s <= 8; ++s) {
        SCOPED_TRACE(s);
        Play();
        Next(s + 1);
        EXPECT_EQ(match->GetTrainingTextId(), 212 + s - 4);
    }
    Play();
    EXPECT_EQ(device->GetNextTrainingState(), 10) << "a shot ends the last drill";
    Next(10);
    EXPECT_EQ(match->GetTrainingTextId(), 228);
    EXPECT_EQ(Caption(), Text(228));

    Tap(kNext);
    EXPECT_TRUE(game->GetAchievement()->IsTrainingFinished(0));
    EXPECT_FALSE(game->GetAchievement()->IsTrainingFinished(1));
    EXPECT_EQ(factory->GetFactoryMode(), FACTORY_MODE_NONE);
    EXPECT_EQ(factory->GetCurMenuID(), MENU_TRAINING);
    Frame();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
}

TEST_F(TrainingCourseTest, StepsBackKeepTheirMarksAndTheEndWaitsForEveryDrill)
{
    StartCourse(7);
    KickOff();
    Play();
    EXPECT_EQ(device->GetNextTrainingState(), 5);
    Next(5);
    Play();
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
    KickOff();
    EXPECT_EQ(State(), 12);
    EXPECT_EQ(match->GetTrainingTextId(), 219);

    Play();
    Next(14);
    EXPECT_TRUE(match->IsTrainingStateCompleted(13)) << "ball control is stepped over";
    EXPECT_EQ(match->GetTrainingTextId(), 221);
    Tap(kPrevious);
    EXPECT_EQ(State(), 12) << "and stepped over backwards too";
    Tap(kNext);
    EXPECT_EQ(State(), 14);

    for (int s = 14; s <= 16; ++s) {
        SCOPED_TRACE(s);
        Play();
        EXPECT_EQ(device->GetNextTrainingState(), s + 1);
        Next(s + 1);
        EXPECT_EQ(match->GetTrainingTextId(), 221 + s - 13);
    }
    Play();
    EXPECT_EQ(device->GetNextTrainingState(), 18) << "a chip ends the last drill";
    Next(18);
    EXPECT_EQ(match->GetTrainingTextId(), 230);

    Tap(kNext);
    EXPECT_TRUE(game->GetAchievement()->IsTrainingFinished(1));
    EXPECT_EQ(factory->GetCurMenuID(), MENU_TRAINING);
}

TEST_F(TrainingCourseTest, ADoneDrillMovesOnByItselfAfterSixtyOneFrames)
{
    StartCourse(8);
    KickOff();
    // The one-two is done at the pass: that frame counts, and Play ends one frame later.
    Play();
    Frame(58);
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
    KickOff();
    Play();
    EXPECT_EQ(device->GetNextTrainingState(), 5);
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

    // A throw-in tip opens help; the help's close (the pause corner) closes it while the tip
    // shows too, the tip going with it, and pauses nothing. The tip shows for as long as the
    // throw-in is being taken (open play clears it), so here it is put up again for every frame.
    auto tipFrame = [&](bool pressed) {
        g_bMousePressed = pressed;
        match->SetTipsState(1);
        Frame();
    };
    tipFrame(false);
    EXPECT_TRUE(match->IsTrainingHelpOpen());
    g_mouseX = kPause.x;
    g_mouseY = kPause.y;
    tipFrame(true);
    tipFrame(false);
    EXPECT_FALSE(match->IsTrainingHelpOpen());
    EXPECT_EQ(match->GetState(), CGameState::STATE_RUNNING);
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
        EXPECT_EQ(factory->GetCurMenuID(), MENU_PAUSE);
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
        // As the match loading goes on: a training game mode starts at the kick-off.
        flow->SetMatchState(MATCH_STATE_KICKOFF, flow->GetTeam(0), 0, 0);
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
    KickOff();
    Play();
    EXPECT_EQ(device->GetNextTrainingState(), 5);
    for (int s = 5; s <= 9; ++s) {
        Next(s);
        if (s < 9)
            Play();
    }
    Play();
    Frame();
    Tap(kNext);
    EXPECT_EQ(State(), 11) << "the tutorial goes on to the second course as soon as the first is complete";
    EXPECT_EQ(game->GetGameMode(), 8);
    EXPECT_EQ(flow->GetMatchState(), MATCH_STATE_KICKOFF);
    EXPECT_FALSE(game->GetAchievement()->IsTrainingFinished(0));

    KickOff();
    Play();
    Next(14);
    for (int s = 14; s <= 16; ++s) {
        Play();
        EXPECT_EQ(device->GetNextTrainingState(), s + 1);
        Next(s + 1);
    }
    Play();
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
