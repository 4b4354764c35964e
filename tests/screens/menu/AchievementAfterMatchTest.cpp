// Achievements earned by a match are announced on the way out of it: a friendly played to the
// final whistle in the game's window, its statistics gone through, opens the trophy view before
// the result screen, which follows it in the menu state; the same match played again from there
// earns nothing new and goes straight to the result screen over the match.
#include "competition/MyAchievement.h"
#include "engine/KeyBits.h"
#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/TrophyDisplayMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/MatchWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

ComputerFriendlySettings HomeWinFriendly()
{
    ComputerFriendlySettings s;
    s.home = 3;
    s.away = 80;
    s.seed = 18; // a 1-0 home win
    s.length = 4;
    return s;
}

class AchievementAfterMatch : public ::testing::Test {
protected:
    CGame* G() const { return w->Game(); }
    CMenuFactory* F() const { return G()->GetMenuFactory(); }
    int Menu() const { return F()->GetCurMenuID(); }
    CMyAchievement* Tracker() const { return G()->GetAchievement(); }
    CGSMatchPlaying* State() const { return w->State(); }

    // One frame of the whole application (it switches game states between frames).
    void Step()
    {
        G()->Update();
        G()->Paint();
        glFinish();
    }
    void Key(int key)
    {
        G()->KeyEvent(key, true);
        Step();
        G()->KeyEvent(key, false);
        for (int i = 0; i < 9; ++i)
            Step();
    }
    // The match played at the fastest watched speed to the final whistle's statistics.
    void ToFullTime()
    {
        auto atStatistics = [&] {
            return State() && State()->GetState() == CGameState::STATE_UNDER_MENU && Menu() == MENU_STATISTICS;
        };
        w->AI()->SetCvCUpdateRatio(8);
        for (int period = 0; period < 4; ++period) {
            ASSERT_TRUE(w->RunUntil(atStatistics, 20000, 8));
            if (w->AI()->GetTeamManager()->CanEndMatch())
                return;
            Key(GvKey::Return);
            Key(GvKey::Return);
        }
        FAIL() << "no final whistle";
    }

    std::unique_ptr<gvtest::MatchWindow> w;
};

TEST_F(AchievementAfterMatch, AWonMatchAnnouncesItsNewAchievementsOnceThenTheResultScreenFollows)
{
    w = std::make_unique<gvtest::MatchWindow>(HomeWinFriendly());
    ASSERT_TRUE(w->Load()) << w->Error();
    ASSERT_EQ(Tracker()->GetNewAchievements(), 0u);
    ToFullTime();
    CTeamManager* tm = w->AI()->GetTeamManager();
    ASSERT_GT(tm->m_Team[0].m_iGoals, tm->m_Team[1].m_iGoals) << "the home side (the player's) wins this match";
    const uint32_t earned = Tracker()->GetNewAchievements();
    ASSERT_NE(earned & (1u << CMyAchievement::ACHIEVEMENT_FIRST_WIN), 0u);

    // Statistics, ratings, then the trophy view instead of the result screen.
    Key(GvKey::Return);
    ASSERT_EQ(Menu(), MENU_STATISTICS);
    G()->KeyEvent(GvKey::Return, true);
    Step();
    G()->KeyEvent(GvKey::Return, false);
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_TROPHY);
    Step();
    ASSERT_EQ(G()->GetCurrenGameState(), CGameState::GS_TROPHY);
    ASSERT_EQ(Menu(), MENU_TROPHY_DISPLAY);

    // Each new one once, lowest first; OK goes on to the next.
    std::vector<int> shown;
    for (int guard = 0; guard < CMyAchievement::ACHIEVEMENT_COUNT && Menu() == MENU_TROPHY_DISPLAY; ++guard) {
        auto* display = dynamic_cast<CTrophyDisplayMenu*>(F()->GetCurMenu());
        ASSERT_NE(display, nullptr);
        shown.push_back(display->GetShown());
        Key(GvKey::Return);
    }
    std::vector<int> expected;
    for (int i = 0; i < CMyAchievement::ACHIEVEMENT_COUNT; ++i)
        if (earned & (1u << i))
            expected.push_back(i);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Tracker()->GetNewAchievements(), 0u);
    EXPECT_TRUE(Tracker()->IsAchieved(CMyAchievement::ACHIEVEMENT_FIRST_WIN));

    // Where the match would have gone: the result screen, now in the menu state.
    EXPECT_EQ(G()->GetCurrenGameState(), CGameState::GS_MENU);
    ASSERT_EQ(Menu(), MENU_REMATCH);

    // The same match again from there: nothing new, so the result screen shows over the match.
    F()->GetCurMenu()->SetCurrentItem(0);
    F()->GetCurMenu()->GoNext();
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_MATCH);
    for (int i = 0; i < 1000 && !(State() && State()->GetState() == CGameState::STATE_RUNNING); ++i)
        Step();
    ASSERT_TRUE(State() && State()->GetState() == CGameState::STATE_RUNNING) << "the match again from the result screen";
    ToFullTime();
    EXPECT_EQ(Tracker()->GetNewAchievements(), 0u);
    Key(GvKey::Return);
    Key(GvKey::Return);
    EXPECT_EQ(Menu(), MENU_REMATCH);
    EXPECT_EQ(G()->GetCurrenGameState(), CGameState::GS_MATCH);
    EXPECT_EQ(G()->GetRequestedGameState(), CGameState::GS_NONE);
}

} // namespace
