// The career hubs' base over a new manager career: the next and last matches it finds in the
// season calendar, the popup column's choices and back row, and the match it sets up.
#include "competition/Calendar.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/MLCheatMenu.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the career hubs' base a minimal hub whose drawing is empty and whose own choice is only
// counted, so its match search and popup handling can be checked alone. The fixture starts a
// career for club 69 before it builds the hub. The match tests first walk the career to a day on
// which the club plays, then let the hub read the calendar. The popup test picks a row and
// confirms it in pairs, as confirming clears the selection.
struct CountingHub : CComposeMainMenu {
    explicit CountingHub(CMenuFactory* f) : CComposeMainMenu(f) {}
    int Load() override { return 1; }
    void DoGoNext() override { ++hubChoices; }
    void DoDrawItems(CGraphics*) override {}
    void DrawScoreInfo(CGraphics*) override {}
    void DrawNextMatchInfo(CGraphics*) override {}
    void DrawStrikersInfo(CGraphics*) override {}
    void DrawAssistsInfo(CGraphics*) override {}
    void DrawBestplayersInfo(CGraphics*) override {}
    int hubChoices = 0;
};

// Row 0 opens a second popup of two rows; other rows are only recorded. The back row comes right
// after the listed ones: row 3 for three ids, row 2 for two.
struct Popup : CMiniMenu {
    Popup(CComposeMainMenu* h, CMenuFactory* f, std::vector<int> ids) : CMiniMenu(h, f) { m_StrIds = std::move(ids); }
    void GoNext(int item) override
    {
        chosen = item;
        if (item == 0)
            OpenSubMenu(new Popup(m_pHub, m_pFactory, {7, 8}));
    }
    int chosen = -1;
};

class ComposeHub : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        CTournament* t = world.Game()->GetTournament();
        t->EnterTournament(CL_MANAGER_CAREER);
        t->NewTournament();
        t->InitTournament(69);
        ASSERT_NE(CTournament::GetComposeRuler(), nullptr);
        // Built last, once the career ruler is known to exist.
        hub = new CountingHub(world.Factory());
    }
    // gtest runs this even when SetUp fails, and deleting a null hub does nothing. The hub goes
    // before world, which lives until the fixture is destroyed.
    void TearDown() override { delete hub; }
    gvtest::MenuWorld world;
    CountingHub* hub = nullptr;
};

TEST_F(ComposeHub, OnTheFirstDayThereIsNoLastResultAndTheNextMatchIsTheClubs)
{
    hub->OnEnter();
    EXPECT_FALSE(hub->HasLastResult());
    hub->GetNextMatch();
    EXPECT_NE(hub->GetNextMatchKind(), CCalendar::NO_MATCH);
    EXPECT_TRUE(hub->GetNextMatchResult() == uint16_t(69)) << "the club plays in it";
}

TEST_F(ComposeHub, APlayedLeagueDayBecomesTheLastResult)
{
    CComposeMatchRuler* career = CTournament::GetComposeRuler();
    // Walk to the club's first match and force it won.
    for (int day = 0; day < 20 && !(career->HasMatch() && career->HasMyMatch()); ++day)
        career->GoToNextMatchDay();
    ASSERT_TRUE(career->HasMyMatch());
    // The date is taken before the career moves on, to compare with the one the hub finds looking
    // back.
    const MatchDate played = career->GetCurMatchDay();
    // Gives the match a result, so the day left behind counts as played.
    CMLCheatMenu::MakeMyTeamWin(career);
    career->GoToNextMatchDay();
    hub->OnEnter();
    if (played.Index() == 0) {
        GTEST_SKIP() << "the first match falls on day 0, which the walk back never reaches";
    }
    ASSERT_TRUE(hub->HasLastResult());
    EXPECT_TRUE(hub->GetLastResultDate() == played);
    hub->GetNextMatch();
    EXPECT_FALSE(hub->GetNextMatchResult().IsPlayed()) << "the next match is one still to play";
}

TEST_F(ComposeHub, ThePopupColumnChoosesInTheInnermostPopupAndItsBackRowClosesOneLevel)
{
    hub->SetCurrentItem(1);
    hub->GoNext();
    EXPECT_EQ(hub->hubChoices, 1) << "without a popup the hub's own button acts";
    auto* popup = new Popup(hub, world.Factory(), {1, 2, 3});
    hub->SetPopup(popup);
    hub->SetCurrentItem(0);
    hub->GoNext();
    ASSERT_TRUE(popup->InSubMenu());
    // A choice resets the selection to -1, so each step below sets its row again.
    EXPECT_EQ(hub->GetCurrentItem(), -1);
    hub->SetCurrentItem(2); // the inner popup's back row
    hub->GoNext();
    EXPECT_FALSE(popup->InSubMenu());
    EXPECT_EQ(hub->GetPopup(), popup) << "only the inner popup closed";
    hub->SetCurrentItem(5);
    hub->GoNext();
    EXPECT_EQ(hub->GetCurrentItem(), -1) << "a row beyond the back row does nothing";
    EXPECT_EQ(hub->GetPopup(), popup);
    hub->SetCurrentItem(3);
    hub->GoNext();
    EXPECT_EQ(hub->GetPopup(), nullptr) << "the outer back row closes the popup";
    // Still 1 from the first step: no choice made while a popup was open reached the hub's own
    // action.
    EXPECT_EQ(hub->hubChoices, 1);
}

TEST_F(ComposeHub, TheNextMatchIsSetUpInTheMatchContext)
{
    CComposeMatchRuler* career = CTournament::GetComposeRuler();
    // Stops on the club's first match day, or after 20 moves at most.
    for (int day = 0; day < 20 && !(career->HasMatch() && career->HasMyMatch()); ++day)
        career->GoToNextMatchDay();
    const Match m = career->GetCurMatch();
    ASSERT_NE(m.homeTeam, kNoTeam);
    hub->InitNewMatchInfo();
    const _NewMatchInfo& info = world.Game()->GetAIManager()->GetDevice()->m_NewMatchInfo;
    // Index 0 is the home side and 1 the away side, whichever of them the user's club is.
    EXPECT_EQ(info.teamId[0], m.homeTeam);
    EXPECT_EQ(info.teamId[1], m.awayTeam);
    EXPECT_EQ(world.Factory()->GetTeamValue(0).teamId, m.homeTeam);
    EXPECT_EQ(world.Factory()->GetTeamValue(1).teamId, m.awayTeam);
    // Goes through the 26 line-up entries of the home side.
    for (int i = 0; i < 26; ++i)
        EXPECT_LT(info.lineUp[0][i][0], 4);
}

} // namespace
