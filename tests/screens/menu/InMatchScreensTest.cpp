// The friendly's screens over the match as a player drives them: the pause menu's items in each
// situation and what each item does (keys and taps), the statistics at the end of a period (its
// two pages, the ratings' scrolling, the continue with its change of ends and kick-off), the
// result hand-over after the final whistle and the result screen, and the end-of-match question;
// pictures of each screen in the three languages.
#include "competition/CLType.h"
#include "competition/IMatchRuler.h"
#include "competition/MatchResult.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/EndMatchMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/PauseMenu.h"
#include "screens/menu/RematchMenu.h"
#include "screens/menu/Shots.h"
#include "screens/menu/StatisticsMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/MatchWindow.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

ComputerFriendlySettings Friendly(uint32_t seed = 11)
{
    ComputerFriendlySettings s;
    s.home = 3;
    s.away = 80;
    s.seed = seed;
    s.length = 4;
    return s;
}

// A friendly in the game's window, driven frame by frame with the player's keys and taps.
class InMatch : public ::testing::Test {
protected:
    void Start(uint32_t seed = 11)
    {
        w = std::make_unique<gvtest::MatchWindow>(Friendly(seed));
        ASSERT_TRUE(w->Load()) << w->Error();
        tm = w->AI()->GetTeamManager();
    }
    CGame* G() const { return w->Game(); }
    CMenuFactory* F() const { return G()->GetMenuFactory(); }
    int Menu() const { return F()->GetCurMenuID(); }
    CGSMatchPlaying* State() const { return w->State(); }
    const _TeamShareStatus& S() const { return tm->m_ShareStatus; }

    bool Frames(int n, int updates = 1)
    {
        for (int i = 0; i < n; ++i)
            if (!w->Frame(updates))
                return false;
        return true;
    }
    void Key(int key, int settle = 8)
    {
        G()->KeyEvent(key, true);
        w->Frame();
        G()->KeyEvent(key, false);
        Frames(1 + settle);
    }
    bool TapArea(const char* name, int settle = 8)
    {
        CMenu* menu = F()->GetCurMenu();
        const MenuLayoutEntry* e = menu ? F()->GetLayout().Find(Menu(), menu->GetTouchVariant(), name) : nullptr;
        if (!e)
            return false;
        Tap(e->x + e->w / 2, e->y + e->h / 2, settle);
        return true;
    }
    void Tap(int x, int y, int settle = 8)
    {
        g_mouseX = x;
        g_mouseY = y;
        g_bMousePressed = true;
        w->Frame();
        g_bMousePressed = false;
        Frames(1 + settle);
    }
    // Plays on (fast) until the match is in open play a while, where it may be paused.
    void ToOpenPlay()
    {
        ASSERT_TRUE(w->RunUntil([&] { return S().matchState == MATCH_STATE_OPENPLAY && S().ticksInState > 40 && State()->IsPauseWindowOpen(); },
                                4000, 4));
    }
    void Pause()
    {
        Key(GvKey::Escape);
        ASSERT_EQ(Menu(), MENU_PAUSE);
        ASSERT_EQ(State()->GetState(), CGameState::STATE_UNDER_MENU);
    }
    // Plays on at the fastest watched speed until the statistics screen opens.
    void ToStatistics()
    {
        ASSERT_TRUE(w->RunUntil([&] { return State()->GetState() == CGameState::STATE_UNDER_MENU && Menu() == MENU_STATISTICS; },
                                20000, 8));
    }
    void SetLanguage(int language)
    {
        G()->SetLanguageIndex(language);
        StringInGame::Load(language);
    }

    std::unique_ptr<gvtest::MatchWindow> w;
    CTeamManager* tm = nullptr;
};

std::vector<int> ItemsOf(const CPauseMenu* pause)
{
    std::vector<int> items;
    for (int i = 0; i < pause->GetItemCount(); ++i)
        items.push_back(pause->GetItemText(i));
    return items;
}

TEST_F(InMatch, EscapePausesAndTheFirstItemOrEscapeResumes)
{
    Start();
    ToOpenPlay();
    Pause();
    const int clock = S().clock;
    auto* pause = dynamic_cast<CPauseMenu*>(F()->GetCurMenu());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(ItemsOf(pause), (std::vector<int>{167, 125, 169, 83, 171, 172}));
    EXPECT_TRUE(w->AI()->IsPaused());
    Frames(10);
    EXPECT_EQ(S().clock, clock) << "the match stands still under the menu";

    // Return presses the item in the focus: resume.
    Key(GvKey::Return);
    EXPECT_EQ(State()->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(w->AI()->IsPaused());
    Frames(5);
    EXPECT_GT(S().clock, clock);

    // Escape resumes as well, and a tap on "resume" too.
    ToOpenPlay();
    Pause();
    Key(GvKey::Escape);
    EXPECT_EQ(State()->GetState(), CGameState::STATE_RUNNING);
    ToOpenPlay();
    Pause();
    ASSERT_TRUE(TapArea("item0"));
    EXPECT_EQ(State()->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(w->AI()->IsPaused());
}

TEST_F(InMatch, TheArrowsMoveThePauseFocusFromTheFirstPress)
{
    Start();
    ToOpenPlay();
    Pause();
    auto* pause = dynamic_cast<CPauseMenu*>(F()->GetCurMenu());
    ASSERT_NE(pause, nullptr);
    // Resume, settings, line-up down the left; strategy, replay, quit down the right.
    struct Step {
        int key;
        const char* area;
    };
    const Step steps[] = {{GvKey::Right, "item3"}, {GvKey::Down, "item4"}, {GvKey::Down, "item5"},
                          {GvKey::Left, "item2"},  {GvKey::Up, "item1"},   {GvKey::Up, "item0"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(pause->GetFocusArea(), pause->FindArea(s.area)) << s.area;
    }
    // Right, down, down and Return: quit, which asks first.
    Key(GvKey::Right);
    Key(GvKey::Down);
    Key(GvKey::Down);
    Key(GvKey::Return);
    EXPECT_EQ(Menu(), MENU_CONFIRM);
    EXPECT_TRUE(F()->IsQuitRequested());
}

// The paused match's backdrop from the match's sheet: the pause tab in the top right corner and
// the band along the bottom with its teal line, under the pause menu and under its quit question.
TEST_F(InMatch, ThePausedMatchsBackdropFramesTheFrozenPicture)
{
    // The sheet's teal, as drawn (the sheet keeps 4 bits a channel).
    const auto teal = [](uint32_t c) {
        const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        return r < 90 && g > 140 && b > 120 && g > r + 60;
    };
    const auto count = [&](const gvtest::Picture& p, int x0, int y0, int width, int height) {
        int n = 0;
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x)
                n += teal(p.At(x, y));
        return n;
    };
    Start();
    ToOpenPlay();
    const gvtest::Picture running = w->Shot();
    Pause();
    Frames(10);
    const gvtest::Picture paused = w->Shot();
    EXPECT_TRUE(gvtest::SavePng(paused, gvtest::ShotPath("friendly", 0, "pause-backdrop.png")));
    // The tab's teal disc round the two bars (frame 1 at (403, 0)).
    EXPECT_GT(count(paused, 425, 5, 32, 28), count(running, 425, 5, 32, 28) + 300) << "the pause tab";
    // The band's line across the bottom (frame 0 at (0, 195), its line 96 pixels down), outside
    // the menu's panel.
    EXPECT_GT(count(paused, 0, 286, 480, 10), count(running, 0, 286, 480, 10) + 400) << "the bottom band's line";
    // The line down the right edge from the tab to the band, right of the panel (frame 2 at
    // (310, 157)).
    EXPECT_GT(count(paused, 470, 60, 10, 220), 300) << "the line down the right edge";

    // The quit question keeps the same backdrop.
    ASSERT_TRUE(TapArea("item5"));
    ASSERT_EQ(Menu(), MENU_CONFIRM);
    Frames(2);
    const gvtest::Picture question = w->Shot();
    EXPECT_TRUE(gvtest::SavePng(question, gvtest::ShotPath("friendly", 0, "pause-quit-question.png")));
    EXPECT_GT(count(question, 425, 5, 32, 28), 300) << "the pause tab";
    ASSERT_TRUE(TapArea("no"));
    EXPECT_EQ(Menu(), MENU_PAUSE);
}

TEST_F(InMatch, ThePauseItemsOpenTheirScreensWhichLeadBack)
{
    Start();
    ToOpenPlay();
    Pause();
    struct Case {
        const char* area;
        int menu;
    };
    for (Case c : {Case{"item1", MENU_OPTIONS}, Case{"item2", MENU_FORMATION}, Case{"item3", MENU_STRATEGY}}) {
        ASSERT_TRUE(TapArea(c.area)) << c.area;
        EXPECT_EQ(Menu(), c.menu) << c.area;
        EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_IN_MATCH) << "in-match mode for " << c.area;
        EXPECT_EQ(State()->GetState(), CGameState::STATE_UNDER_MENU) << "the match stays paused";
        Key(GvKey::Escape);
        EXPECT_EQ(Menu(), MENU_PAUSE) << "back from " << c.area;
    }

    // Quit asks first; "no" returns to the pause menu, "yes" leaves the match for the title.
    ASSERT_TRUE(TapArea("item5"));
    ASSERT_EQ(Menu(), MENU_CONFIRM);
    EXPECT_TRUE(F()->IsQuitRequested());
    EXPECT_FALSE(F()->IsTrainingRequested());
    ASSERT_TRUE(TapArea("no"));
    EXPECT_EQ(Menu(), MENU_PAUSE);
    EXPECT_FALSE(F()->IsQuitRequested()) << "the flags are cleared on every entry";
    ASSERT_TRUE(TapArea("item5"));
    ASSERT_TRUE(TapArea("yes"));
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_MENU);
    EXPECT_EQ(Menu(), MENU_MAIN);
}

TEST_F(InMatch, TheReplayItemReplaysTheLastMomentsAndTheMatchGoesOnAfterIt)
{
    Start();
    ToOpenPlay();
    Frames(30, 4);
    ToOpenPlay();
    Pause();
    const int clock = S().clock;
    ASSERT_TRUE(TapArea("item4", 0));
    Frames(6);
    EXPECT_EQ(State()->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(w->AI()->IsPaused());
    EXPECT_TRUE(w->AI()->IsReplaying());
    EXPECT_EQ(S().clock, clock) << "the match waits while its replay runs";
    ASSERT_TRUE(w->RunUntil([&] { return !w->AI()->IsReplaying(); }, 2000));
    Frames(5);
    EXPECT_GT(S().clock, clock);
}

TEST_F(InMatch, ThePauseMenuFitsEachSituation)
{
    Start();
    ToOpenPlay();
    Pause();
    auto* pause = dynamic_cast<CPauseMenu*>(F()->GetCurMenu());
    ASSERT_NE(pause, nullptr);
    CDevice* device = w->AI()->GetDevice();
    _TeamShareStatus& s = tm->m_ShareStatus;
    const _TeamShareStatus saved = s;
    struct Case {
        const char* what;
        int gameMode, matchState, placement;
        bool tutorial, penalty, humanTaker;
        std::vector<int> items;
        int variant;
    };
    const std::vector<Case> cases = {
        {"open play", 0, MATCH_STATE_OPENPLAY, 0, false, false, false, {167, 125, 169, 83, 171, 172}, 0},
        {"a free kick the player takes", 0, MATCH_STATE_FREEKICK, PLACEMENT_STATE_POSITIONING, false, false, true,
         {167, 125, 169, 83, 1455, 171, 172}, 2},
        {"a free kick the computer takes", 0, MATCH_STATE_FREEKICK, PLACEMENT_STATE_POSITIONING, false, false, false,
         {167, 125, 169, 83, 171, 172}, 0},
        {"the end of a period", 0, MATCH_STATE_PERIODEND, 0, false, false, false, {167, 125, 172}, 0},
        {"the walk-on", 0, MATCH_STATE_WALKON, 0, false, false, false, {167, 125, 172}, 0},
        {"a shoot-out game", 0, MATCH_STATE_OPENPLAY, 0, false, true, false, {167, 125, 171, 172}, 1},
        {"the first-match tutorial", 0, MATCH_STATE_OPENPLAY, 0, true, false, false, {167, 125, 171, 1658, 172}, 0},
        {"a training course", 7, MATCH_STATE_OPENPLAY, 0, false, false, false, {167, 125, 168, 1022}, 1},
        {"free training", 5, MATCH_STATE_OPENPLAY, 0, false, false, false, {167, 125, 171, 168, 1022}, 0},
        {"a training course at a period's end", 8, MATCH_STATE_HANDOVER, 0, false, false, false, {167, 125, 172}, 0},
    };
    CPlayer* taker = tm->m_Team[0].GetPlayer(5);
    CInput* input = taker->m_pInput;
    for (const Case& c : cases) {
        G()->SetGameMode(c.gameMode);
        G()->SetPenaltyMode(c.penalty);
        device->m_NewMatchInfo.tutorial = c.tutorial ? 1 : 0;
        s.matchState = c.matchState;
        s.placementState = c.placement;
        s.pRestartTaker = taker;
        taker->m_pInput = c.humanTaker ? reinterpret_cast<CInput*>(tm) : nullptr;
        pause->OnEnter();
        EXPECT_EQ(ItemsOf(pause), c.items) << c.what;
        EXPECT_EQ(pause->GetTouchVariant(), c.variant) << c.what;
    }
    taker->m_pInput = input;

    // Each item does what it shows: quitting a training (the third item of a course at a period's
    // end, "Quit training" in open play) asks with both flags, so that "yes" leads back to the
    // training screen rather than the title.
    struct Quit {
        const char* what;
        int gameMode, matchState, item;
    };
    for (const Quit& q : {Quit{"a course at a period's end", 8, MATCH_STATE_HANDOVER, 2},
                          Quit{"a course in open play", 7, MATCH_STATE_OPENPLAY, 3},
                          Quit{"free training", 5, MATCH_STATE_OPENPLAY, 4}}) {
        G()->SetGameMode(q.gameMode);
        s.matchState = q.matchState;
        pause->OnEnter();
        pause->SetCurrentItem(q.item);
        pause->GoNext();
        EXPECT_EQ(Menu(), MENU_CONFIRM) << q.what;
        EXPECT_TRUE(F()->IsQuitRequested()) << q.what;
        EXPECT_TRUE(F()->IsTrainingRequested()) << q.what;
        F()->ChangeMenu(MENU_PAUSE, 0, 0);
    }
    // In a training course "back to training" asks with the training flag.
    {
        G()->SetGameMode(7);
        s.matchState = MATCH_STATE_OPENPLAY;
        pause->OnEnter();
        pause->SetCurrentItem(2);
        pause->GoNext();
        EXPECT_EQ(Menu(), MENU_CONFIRM);
        EXPECT_TRUE(F()->IsTrainingRequested());
        EXPECT_FALSE(F()->IsQuitRequested());
        F()->ChangeMenu(MENU_PAUSE, 0, 0);
    }

    // Moving down past the last item leaves none chosen, except in a shoot-out, where it wraps.
    G()->SetGameMode(0);
    G()->SetPenaltyMode(false);
    s.matchState = MATCH_STATE_OPENPLAY;
    pause->OnEnter();
    EXPECT_EQ(pause->GetCurrentItem(), -1);
    pause->OnItemMoveDown();
    EXPECT_EQ(pause->GetCurrentItem(), 0);
    pause->OnItemMoveUp();
    EXPECT_EQ(pause->GetCurrentItem(), 5) << "up from the first wraps to the last";
    pause->OnItemMoveDown();
    EXPECT_EQ(pause->GetCurrentItem(), -1);
    G()->SetPenaltyMode(true);
    pause->OnEnter();
    for (int i = 0; i < 4; ++i)
        pause->OnItemMoveDown();
    pause->OnItemMoveDown();
    EXPECT_EQ(pause->GetCurrentItem(), 0);
    G()->SetPenaltyMode(false);
    device->m_NewMatchInfo.tutorial = 0;
    s = saved;
}

TEST_F(InMatch, TheStatisticsFollowEachPeriodAndTheResultIsHandedOver)
{
    // An away win (0-1): no achievement comes between the ratings and the result screen.
    Start(12);
    w->AI()->SetCvCUpdateRatio(8);
    ToStatistics();
    ASSERT_TRUE(State() != nullptr);
    EXPECT_EQ(S().period, PERIOD_FIRST_HALF);
    auto* stats = dynamic_cast<CStatisticsMenu*>(F()->GetCurMenu());
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->GetPage(), 0);
    EXPECT_EQ(stats->GetSavedCvCRate(), 8);
    EXPECT_EQ(w->AI()->GetCvCUpdateRatio(), 1) << "one update a frame while the screen is open";

    // Return: the ratings, a window of the first seven participants of each side.
    Key(GvKey::Return);
    EXPECT_EQ(Menu(), MENU_STATISTICS);
    EXPECT_EQ(stats->GetPage(), 1);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(stats->GetWindowEntry(side, 0), stats->GetFirstParticipant(side));
        for (int row = 1; row < CStatisticsMenu::kWindow; ++row)
            EXPECT_GT(stats->GetWindowEntry(side, row), stats->GetWindowEntry(side, row - 1));
    }
    // The lists scroll by key (left and right choose the side) and by the buttons.
    const int first1 = stats->GetWindowEntry(1, 0);
    Key(GvKey::Right);
    Key(GvKey::Down);
    EXPECT_NE(stats->GetWindowEntry(1, 0), first1) << "the away list moved down by one";
    ASSERT_TRUE(TapArea("up1"));
    EXPECT_EQ(stats->GetWindowEntry(1, 0), first1);
    ASSERT_TRUE(TapArea("up1"));
    EXPECT_EQ(stats->GetWindowEntry(1, 0), first1) << "the top stops it";
    const int first0 = stats->GetWindowEntry(0, 0);
    ASSERT_TRUE(TapArea("down0"));
    EXPECT_NE(stats->GetWindowEntry(0, 0), first0);
    EXPECT_EQ(stats->GetWindowEntry(1, 0), first1);

    // Escape does not leave a match's statistics.
    Key(GvKey::Escape);
    EXPECT_EQ(Menu(), MENU_STATISTICS);
    EXPECT_EQ(State()->GetState(), CGameState::STATE_UNDER_MENU);

    // Going on: the second half kicks off, ends changed, at the speed the match was watched at.
    const int attack0 = tm->m_Team[0].m_iAttackFlag, attack1 = tm->m_Team[1].m_iAttackFlag;
    Key(GvKey::Return, 0);
    EXPECT_EQ(State()->GetState(), CGameState::STATE_RUNNING);
    EXPECT_EQ(S().period, PERIOD_SECOND_HALF);
    EXPECT_EQ(S().matchState, MATCH_STATE_KICKOFF);
    EXPECT_NE(tm->m_Team[0].m_iAttackFlag, attack0);
    EXPECT_NE(tm->m_Team[1].m_iAttackFlag, attack1);
    EXPECT_EQ(S().pRestartTeam, tm->m_Team[0].m_iAttackFlag ? &tm->m_Team[0] : &tm->m_Team[1]);
    EXPECT_EQ(w->AI()->GetCvCUpdateRatio(), 8);

    // The final whistle: statistics, ratings, then the result handed over and the result screen.
    ToStatistics();
    EXPECT_TRUE(tm->CanEndMatch());
    CDevice* device = w->AI()->GetDevice();
    device->m_NewMatchInfo.cards[0][3][0] = 1;
    device->m_NewMatchInfo.injury[1][4] = 2;
    // A tap anywhere goes on; on the ratings page a tap outside the buttons.
    Tap(240, 150);
    EXPECT_EQ(stats->GetPage(), 1);
    Tap(240, 150);
    EXPECT_EQ(Menu(), MENU_REMATCH);
    EXPECT_EQ(G()->GetCurrenGameState(), CGameState::GS_MATCH) << "the result shows over the match scene";
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_NONE);
    EXPECT_EQ(device->m_NewMatchInfo.cards[0][3][0], 0) << "the card and injury marks are cleared";
    EXPECT_EQ(device->m_NewMatchInfo.injury[1][4], 0);

    // The result screen: its focus starts on play again, so a Return too many after the ratings
    // never leaves the match; Escape (back) goes to the title.
    const _TouchList* list = F()->GetCurMenu()->GetCurrentTouchList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(F()->GetCurMenu()->GetFocusArea(), 0);
    EXPECT_EQ(list->areas[F()->GetCurMenu()->GetFocusArea()].action, CMenu::ACTION_SELECT);
    EXPECT_EQ(list->areas[F()->GetCurMenu()->GetFocusArea()].param, 0) << "play again";
    Key(GvKey::Escape);
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_MENU);
    EXPECT_EQ(Menu(), MENU_MAIN);
}

TEST_F(InMatch, TheResultScreenPlaysAgainOrAsksBeforeTheTitle)
{
    Start();
    w->AI()->SetCvCUpdateRatio(8);
    ToStatistics();
    F()->ChangeMenu(MENU_REMATCH, 0, 0);
    ASSERT_TRUE(TapArea("menu"));
    ASSERT_EQ(Menu(), MENU_CONFIRM);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_REMATCH_QUIT);
    ASSERT_TRUE(TapArea("no"));
    EXPECT_EQ(Menu(), MENU_REMATCH);
    ASSERT_TRUE(TapArea("again"));
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_MATCH) << "the same match again";
}

TEST_F(InMatch, InACupTheResultGoesToItsRulerAndTheRoundResultsFollow)
{
    Start();
    CTournament* tournament = G()->GetTournament();
    tournament->EnterTournament(CL_WORLD_CUP);
    tournament->NewTournament();
    tournament->InitTournament(3);
    IMatchRuler* ruler = CTournament::GetCurTournament();
    ASSERT_NE(ruler, nullptr);
    const int round = ruler->GetCurRound();
    auto fixture = [&]() -> const MatchResult* {
        for (const MatchResult& m : ruler->GetCurRoundMatchResults())
            if (m.homeTeam == 3 || m.awayTeam == 3)
                return &m;
        return nullptr;
    };
    ASSERT_NE(fixture(), nullptr);
    EXPECT_EQ(fixture()->homeGoals, kNoGoals);

    w->AI()->SetCvCUpdateRatio(8);
    ToStatistics();
    Key(GvKey::Return);
    Key(GvKey::Return, 0);
    ToStatistics();
    ASSERT_TRUE(tm->CanEndMatch());
    Key(GvKey::Return);
    Key(GvKey::Return);
    // An achievement the match earned is announced first and goes on to the result; without one
    // the result comes at once.
    if (G()->GetRequestedGameState() == CGameState::GS_TROPHY) {
        EXPECT_EQ(G()->GetAchievement()->GetNextMenuID(), MENU_ALL_MATCH_RESULT);
    } else {
        EXPECT_EQ(Menu(), MENU_ALL_MATCH_RESULT);
        EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_MENU);
    }
    EXPECT_EQ(ruler->GetCurRound(), round) << "the round results advance the round, not the hand-over";
    ASSERT_NE(fixture(), nullptr);
    EXPECT_NE(fixture()->homeGoals, kNoGoals) << "the played match is the fixture's result";
    if (fixture()->homeTeam == 3) {
        EXPECT_EQ(fixture()->homeGoals, tm->m_Team[0].m_iGoals);
    }
    tournament->ExitTournament();
}

TEST(StatisticsFigures, RatingsPossessionGrowthAndHistoryNames)
{
    struct Rating {
        int rating, whole, tenth;
    };
    for (Rating r : {Rating{655, 6, 6}, Rating{550, 5, 5}, Rating{1000, 10, 0}, Rating{594, 5, 9}, Rating{595, 6, 0}}) {
        int whole = -1, tenth = -1;
        splitPlayerScore(r.rating, whole, tenth);
        EXPECT_EQ(whole, r.whole) << r.rating;
        EXPECT_EQ(tenth, r.tenth) << r.rating;
    }
    struct Possession {
        int a, b, percent;
    };
    for (Possession p : {Possession{0, 0, 0}, Possession{50, 50, 50}, Possession{3000, 1000, 75},
                         Possession{1000, 3000, 25}, Possession{5000, 0, 100}}) {
        EXPECT_EQ(CStatisticsMenu::PossessionPercent(p.a, p.b), p.percent) << p.a << " " << p.b;
    }
    struct Growth {
        int rating, points;
    };
    for (Growth g : {Growth{550, 20}, Growth{599, 20}, Growth{600, 25}, Growth{650, 30}, Growth{700, 50},
                     Growth{749, 50}, Growth{750, 60}, Growth{800, 80}, Growth{1000, 80}}) {
        EXPECT_EQ(CStatisticsMenu::GrowthPointsForRating(g.rating), g.points) << g.rating;
    }
    // A 16-character online name keeps 15 characters and its terminator in the history record.
    uint8_t field[17];
    std::memset(field, 0xAA, sizeof field);
    const char full[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
    CStatisticsMenu::PutHistoryName(field, full);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field)), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(field[15], 0);
    EXPECT_EQ(field[16], 0xAA) << "nothing is written past the field";
    CStatisticsMenu::PutHistoryName(field, "Kim");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field)), "Kim");
}

TEST(EndMatchQuestion, TheAnswersDependOnTheWayInAndTheCompetition)
{
    gvtest::MenuWorld world;
    ASSERT_TRUE(world.Ready()) << world.Error();
    CMenuFactory* f = world.Factory();
    auto* screen = world.Screen<CEndMatchMenu>(MENU_END_MATCH);
    ASSERT_NE(screen, nullptr);

    // Outside a match and a competition: "no" is chosen first, up and down wrap.
    f->SetFactoryMode(FACTORY_MODE_NONE);
    world.Enter(MENU_END_MATCH);
    EXPECT_EQ(screen->GetAnswerBase(), 2);
    EXPECT_FALSE(screen->IsFromPause());
    EXPECT_EQ(screen->GetCurrentItem(), 1);
    screen->OnItemMoveDown();
    EXPECT_EQ(screen->GetCurrentItem(), 0);
    screen->OnItemMoveUp();
    EXPECT_EQ(screen->GetCurrentItem(), 1);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_END_MATCH) << "no way back outside a match";
    // "No" starts a match; "yes" (a tap) goes to the title.
    screen->GoNext();
    EXPECT_EQ(world.Game()->GetRequestedGameState(), CGameState::GS_MATCH);
    world.Game()->SetGameState(CGameState::GS_NONE);
    ASSERT_TRUE(world.TapArea("yes"));
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);

    // From the pause menu: back and "no" lead to it.
    f->SetFactoryMode(FACTORY_MODE_IN_MATCH);
    world.Enter(MENU_END_MATCH);
    EXPECT_TRUE(screen->IsFromPause());
    screen->GoBack();
    EXPECT_EQ(world.CurrentId(), MENU_PAUSE);

    // In a competition, outside a match: "yes" does nothing, "no" opens the competition hub.
    CTournament* tournament = world.Game()->GetTournament();
    tournament->EnterTournament(CL_WORLD_CUP);
    f->SetFactoryMode(FACTORY_MODE_NONE);
    world.Enter(MENU_END_MATCH);
    EXPECT_EQ(screen->GetAnswerBase(), 0);
    screen->SetCurrentItem(0);
    screen->GoNext();
    EXPECT_EQ(world.CurrentId(), MENU_END_MATCH);
    screen->SetCurrentItem(1);
    screen->GoNext();
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    tournament->ExitTournament();
}

// Pictures of the pause menu, both statistics pages and the result screen in each language.
TEST_F(InMatch, PicturesOfTheScreensInEachLanguage)
{
    Start();
    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        ToOpenPlay();
        Pause();
        Frames(10);
        EXPECT_TRUE(gvtest::SavePng(w->Shot(), gvtest::ShotPath("friendly", language, "pause.png")));
        Key(GvKey::Escape);
    }
    w->AI()->SetCvCUpdateRatio(8);
    ToStatistics();
    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        Frames(2);
        EXPECT_TRUE(gvtest::SavePng(w->Shot(), gvtest::ShotPath("friendly", language, "statistics.png")));
    }
    Key(GvKey::Return);
    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        Frames(2);
        EXPECT_TRUE(gvtest::SavePng(w->Shot(), gvtest::ShotPath("friendly", language, "ratings.png")));
    }
    F()->ChangeMenu(MENU_REMATCH, 0, 0);
    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        Frames(8);
        EXPECT_TRUE(gvtest::SavePng(w->Shot(), gvtest::ShotPath("friendly", language, "result.png")));
    }
    F()->ChangeMenu(MENU_END_MATCH, 0, 0);
    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        Frames(2);
        EXPECT_TRUE(gvtest::SavePng(w->Shot(), gvtest::ShotPath("friendly", language, "end_match.png")));
    }
    SetLanguage(0);
}

} // namespace
