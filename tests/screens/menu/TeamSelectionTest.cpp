// The team selection screen as a player drives it: browsing teams, areas and the two modes with the
// keys and with taps, choosing both sides, what the choice leaves in the match context, and the
// way back; the area/index arithmetic of the browser with the extra teams unlocked; and a picture
// of each step in the three languages.
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/TeamSelectionMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the team selection screen with simulated keys and taps, then reads back its step, its
// browsed team and the match data it leaves. SetUp brings a new world from the title to this
// screen by Return; a fatal failure there keeps the test body from running, so the bodies use
// screen unchecked. Within a test the state runs on from one input to the next, so an expected
// value depends on the inputs before it. The area arithmetic is tested through static functions
// without a world, and the picture tests build their own world for each language.
class TeamSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        world.Enter(MENU_MAIN);
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), MENU_TEAM_SELECTION) << "Return on the title opens the team selection";
        screen = world.Screen<CTeamSelectionMenu>(MENU_TEAM_SELECTION);
        ASSERT_NE(screen, nullptr);
    }
    CMenuFactory* F() { return world.Factory(); }
    CDevice* D() { return world.Game()->GetAIManager()->GetDevice(); }
    gvtest::MenuWorld world;
    CTeamSelectionMenu* screen = nullptr;
};

TEST(TeamBrowser, AreasAndIndicesMapToTeamsWithTheExtraTeams)
{
    struct Case {
        // The index is passed by reference and written back, so wrapped is the value it must hold
        // after the call.
        int area, index, unlock, team, wrapped;
    };
    // Area 0 ends at index 31, so 32 wraps to 0. Area 4 starts at team 60 and ends at index 8 with
    // unlock 0, so 9 wraps to team 60; with unlock 2, indices 9 and 10 give teams 246 and 247,
    // which do not follow on from 68, and 11 wraps. In area 13, index -1 wraps backwards to 22.
    for (Case c : {Case{0, 12, 0, 12, 12}, Case{0, 32, 0, 0, 0}, Case{4, 8, 0, 68, 8}, Case{4, 9, 0, 60, 0},
                   Case{4, 9, 2, 246, 9}, Case{4, 10, 2, 247, 10}, Case{4, 11, 2, 60, 0}, Case{5, 0, 0, 69, 0},
                   Case{13, 22, 0, 245, 22}, Case{13, -1, 0, 245, 22}}) {
        int index = c.index;
        EXPECT_EQ(CTeamSelectionMenu::TeamOfAreaIndex(c.area, index, c.unlock), c.team)
            << "area " << c.area << " index " << c.index << " unlock " << c.unlock;
        EXPECT_EQ(index, c.wrapped);
    }
    int index = 0;
    // An area past the last one, 13, has no team and answers -1 instead of wrapping.
    EXPECT_EQ(CTeamSelectionMenu::TeamOfAreaIndex(14, index, 0), -1);

    struct Back {
        int team, unlock, area, index;
    };
    // The inverse mapping falls back to area 0, index 0 for a team it cannot place: 247 is out of
    // reach with unlock 1 but sits at area 4, index 10 with unlock 2, and 300 is unknown even with
    // unlock 3.
    for (Back b : {Back{12, 0, 0, 12}, Back{68, 0, 4, 8}, Back{69, 0, 5, 0}, Back{245, 0, 13, 22},
                   Back{247, 1, 0, 0}, Back{247, 2, 4, 10}, Back{300, 3, 0, 0}}) {
        // No case expects -1, so a call that leaves either output unwritten fails.
        int area = -1, idx = -1;
        CTeamSelectionMenu::AreaIndexOfTeam(b.team, b.unlock, area, idx);
        EXPECT_EQ(area, b.area) << "team " << b.team << " unlock " << b.unlock;
        EXPECT_EQ(idx, b.index) << "team " << b.team << " unlock " << b.unlock;
    }
}

TEST_F(TeamSelection, TheKeysBrowseTeamsAreasAndModes)
{
    const int panel = screen->FindArea("choose");
    EXPECT_EQ(screen->GetSelectStep(), 0);
    EXPECT_EQ(screen->GetFocusArea(), panel) << "the focus starts on the browsed team";
    EXPECT_EQ(screen->GetCurTeamIndex(), 12) << "Europe opens on its default team";
    world.Key(GvKey::Right);
    EXPECT_EQ(screen->GetCurTeamIndex(), 13);
    world.Key(GvKey::Left);
    world.Key(GvKey::Left);
    EXPECT_EQ(screen->GetCurTeamIndex(), 11);
    EXPECT_EQ(screen->GetFocusArea(), panel) << "browsing keeps the focus on the panel";

    // The wheel's arrows turn the areas.
    screen->SetFocusArea(screen->FindArea("areanext"));
    world.Key(GvKey::Return);
    EXPECT_EQ(screen->GetCurTeamValue().area, 1);
    // The team index counts on through the areas: Europe takes 0 to 31, so Asia starts at 32 and
    // its default is its third team.
    EXPECT_EQ(screen->GetCurTeamIndex(), 32 + 2) << "Asia opens on its default team";
    world.Key(GvKey::Up);
    EXPECT_EQ(screen->GetFocusArea(), screen->FindArea("areaprev"));
    world.Key(GvKey::Return);
    // From area 1 the first Return goes to 0 and the second wraps to 4, not to a club area.
    world.Key(GvKey::Return);
    EXPECT_EQ(screen->GetCurTeamValue().area, 4) << "the national areas wrap";

    // Down from the panel reaches the tabs: a keyboard player can browse the clubs.
    screen->SetFocusArea(panel);
    world.Key(GvKey::Down);
    const int tab = screen->GetFocusArea();
    // Down may land on either tab. Whichever it is, Return on it must turn to the clubs, and its
    // number is kept to reach it again below.
    ASSERT_TRUE(tab == screen->FindArea("tabnat") || tab == screen->FindArea("tabclub")) << tab;
    world.Key(GvKey::Return);
    EXPECT_TRUE(screen->IsClubs());
    EXPECT_EQ(screen->GetCurTeamIndex(), 69);
    world.Key(GvKey::Up);
    EXPECT_EQ(screen->GetFocusArea(), panel);
    world.Key(GvKey::Right);
    EXPECT_EQ(screen->GetCurTeamIndex(), 70) << "the clubs browse on the panel";
    screen->SetFocusArea(screen->FindArea("areaprev"));
    world.Key(GvKey::Return);
    EXPECT_EQ(screen->GetCurTeamValue().area, 13) << "the club areas wrap";
    screen->SetFocusArea(screen->FindArea("areanext"));
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    // Two steps on from area 13 pass through 5, the first club area, to 6.
    EXPECT_EQ(screen->GetCurTeamValue().area, 6);
    screen->SetFocusArea(screen->FindArea("tabnat"));
    world.Key(GvKey::Return);
    EXPECT_FALSE(screen->IsClubs());
    // The national teams were left in area 4, yet the tab comes back to Europe's default: changing
    // the mode does not restore the last area.
    EXPECT_EQ(screen->GetCurTeamIndex(), 12);

    // A club chosen by keys alone: the panel takes it.
    screen->SetFocusArea(tab);
    world.Key(GvKey::Return);
    ASSERT_TRUE(screen->IsClubs());
    world.Key(GvKey::Up);
    world.Key(GvKey::Return);
    EXPECT_EQ(screen->GetSelectStep(), 1);
    // Club areas are numbered from 5, so this holds whichever club the panel showed.
    EXPECT_GE(screen->GetMyTeamValue().area, 5) << "the first side is a club";
}

TEST_F(TeamSelection, TapsBrowseAndChoose)
{
    ASSERT_TRUE(world.TapArea("teamnext"));
    EXPECT_EQ(screen->GetCurTeamIndex(), 13);
    ASSERT_TRUE(world.TapArea("teamprev"));
    ASSERT_TRUE(world.TapArea("teamprev"));
    EXPECT_EQ(screen->GetCurTeamIndex(), 11);
    // A tap on a flag beside the middle one brings it to the middle; the middle flag and the gaps
    // between flags change nothing.
    struct FlagTap {
        int x, index;
    };
    const int mid = CTeamSelectionMenu::kCarouselMiddleX, pitch = CTeamSelectionMenu::kFlagPitch;
    // The taps build on each other, starting from team 11: one pitch right gives 12, one left 11,
    // two right 13; the middle flag and a point half a pitch away leave 13; two single steps left
    // then give 12 and 11.
    for (FlagTap t : {FlagTap{mid + pitch, 12}, FlagTap{mid - pitch, 11}, FlagTap{mid + 2 * pitch, 13}, FlagTap{mid, 13},
                      FlagTap{mid + pitch / 2, 13}, FlagTap{mid - pitch, 12}, FlagTap{mid - pitch, 11}}) {
        world.Tap(t.x, 68);
        EXPECT_EQ(screen->GetCurTeamIndex(), t.index) << "a tap at x " << t.x;
    }
    ASSERT_TRUE(world.TapArea("areanext"));
    EXPECT_EQ(screen->GetCurTeamValue().area, 1);
    ASSERT_TRUE(world.TapArea("areaprev"));
    EXPECT_EQ(screen->GetCurTeamValue().area, 0);
    ASSERT_TRUE(world.TapArea("tabclub"));
    EXPECT_TRUE(screen->IsClubs());
    ASSERT_TRUE(world.TapArea("tabnat"));
    EXPECT_FALSE(screen->IsClubs());
    ASSERT_TRUE(world.TapArea("choose"));
    EXPECT_EQ(screen->GetSelectStep(), 1);
    // The flags were left on 11, but the trip through the areas and modes put the browser back on
    // the default team, 12.
    EXPECT_EQ(screen->GetMyTeamValue().teamId, 12);
    // With the first side taken, one tap on "next" leads to the stadium without a second tap on
    // "choose".
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
}

TEST_F(TeamSelection, ChoosingBothSidesSetsUpTheMatchAndGoesToTheStadium)
{
    CTeamManager* tm = world.Game()->GetAIManager()->GetTeamManager();
    // Both orders are disturbed first, slot 3 to 7 and entry 5 to 9, so the checks below pass only
    // if choosing the teams resets each entry to its own index.
    tm->GetTeam(0)->m_SquadSlot[3].current = 7;
    F()->GetPlayerSequence()[5] = 9;
    world.Key(GvKey::Return);
    ASSERT_EQ(screen->GetSelectStep(), 1);
    EXPECT_EQ(screen->GetCurTeamIndex(), 13) << "the browser moves on to the next team";
    // The browser already stands on 13 after the first choice, so one step right makes the second
    // side team 14.
    world.Key(GvKey::Right);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
    // The step is read after the stadium screen has taken over, so the screen object has to
    // outlive its time as the current menu.
    EXPECT_EQ(screen->GetSelectStep(), 3);
    const _NewMatchInfo& r = D()->m_NewMatchInfo;
    EXPECT_EQ(r.teamId[0], 12);
    EXPECT_EQ(r.teamId[1], 14);
    EXPECT_EQ(r.formation[0], screen->GetMyTeamValue().record.formation);
    EXPECT_EQ(r.formation[1], screen->GetOtherTeamValue().record.formation);
    EXPECT_EQ(tm->GetTeam(0)->m_SquadSlot[3].current, 3) << "the line-up order starts over";
    EXPECT_EQ(F()->GetPlayerSequence()[5], 5);
    EXPECT_EQ(r.lineUp[1][25][1], 25);
}

TEST_F(TeamSelection, BackStepsToTheFirstSideThenLeaves)
{
    // Choosing 13 instead of the default keeps the later check sharp: 12 would mean a reset
    // browser, and 14 a browser still on the team after the chosen one.
    world.Key(GvKey::Right);
    world.Key(GvKey::Return);
    ASSERT_EQ(screen->GetSelectStep(), 1);
    world.Key(GvKey::Escape);
    EXPECT_EQ(screen->GetSelectStep(), 0);
    EXPECT_EQ(screen->GetCurTeamIndex(), 13) << "back on the first side's team";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
}

TEST_F(TeamSelection, InShootOutModeTheSecondChoiceStartsTheMatch)
{
    // Leaves the screen the fixture opened and comes in again through the mode menu, since the tap
    // on "penalty" is what sets the mode.
    world.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(world.TapArea("penalty"));
    ASSERT_EQ(world.CurrentId(), MENU_TEAM_SELECTION);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    EXPECT_TRUE(world.Game()->IsPenaltyMode());
    // The change of state may still be pending or already made when the key returns, so either
    // counts.
    EXPECT_TRUE(world.Game()->GetRequestedGameState() == CGameState::GS_MATCH ||
                world.Game()->GetCurrenGameState() == CGameState::GS_MATCH);
}

// The parameter is the language number handed to the world.
class TeamSelectionShots : public ::testing::TestWithParam<int> {};

// Pixels of a band `margin` wide round a rectangle, down to `bottom` below it, that differ
// between two pictures.
int ChangedAround(const gvtest::Picture& a, const gvtest::Picture& b, int x, int y, int w, int h, int margin, int bottom)
{
    // Three bands that share no pixel: left, right, and one below that includes both corners;
    // nothing above is compared. For a 40 x 30 rectangle at (100, 50) with margin 6 and bottom
    // 100, the sides are 6 x 30 and the lower band is 52 x 20 from (94, 80). The bottom must not
    // lie above the rectangle's lower edge.
    return gvtest::Changed(a, b, x - margin, y, margin, h) + gvtest::Changed(a, b, x + w, y, margin, h) +
           gvtest::Changed(a, b, x - margin, y + h, w + 2 * margin, bottom - (y + h));
}

TEST_P(TeamSelectionShots, BothStepsDrawInEveryLanguage)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    // A world that cannot be set up with pictures skips the test, where the fixture above fails
    // it.
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    const auto edges = [](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(); };
    world.Enter(MENU_TEAM_SELECTION);
    world.Frames(7);
    EXPECT_EQ(gvtest::FrameTextFaults(world, {}, edges), "") << "the first side";
    const std::string dir = gvtest::ShotDir("friendly", language);
    ASSERT_TRUE(world.Shot(dir + "01-team-first.png"));
    // This picture of the first step is the baseline for every turn of the kit below.
    const gvtest::Picture first = gvtest::ReadLandscape();
    world.Key(GvKey::Return);
    world.Frames(7);
    auto* screen = world.Screen<CTeamSelectionMenu>(MENU_TEAM_SELECTION);
    ASSERT_NE(screen, nullptr);
    const std::string firstName = CDataBase::GetTeamName(screen->GetMyTeamValue().teamId);
    // The first side's small panel (the frame round its name) holds its turning kit: whichever way
    // the kit faces, nothing of the second step shows beside or under the panel, down to the tabs.
    const MenuLayoutEntry* tabs = world.Current()->GetLayout("tabs");
    ASSERT_NE(tabs, nullptr);
    // Each round runs one frame before its checks and 50 after, so the kit is looked at in four
    // different moments of its turn.
    for (int turn = 0; turn < 4; ++turn) {
        // Made before the frame because it records only while it lives, and by hand because the
        // name's line and the frames' edges are needed afterwards. Its destructor clears the
        // watchers, so two must not live at once.
        gvtest::TextFit fit;
        fit.HoldLinesClearOfEdges();
        world.Frames(1);
        EXPECT_EQ(fit.Faults(&world.Factory()->GetLayout(), MENU_TEAM_SELECTION, 0), "") << "the second side";
        const gvtest::TextFit::Line* name = fit.Find(firstName);
        ASSERT_NE(name, nullptr) << firstName;
        // Frames can nest, so the smallest by area that holds the name is taken: of 300 x 200 and
        // 120 x 90, the second. Both name and panel point into the recorder's lists, which grow
        // with further drawing, so they are used before the shot and the frames below.
        const MenuStyle::DrawnEdge* panel = nullptr;
        for (const MenuStyle::DrawnEdge& e : fit.Edges())
            if (gvtest::Inside(*name, e.x, e.y, e.w, e.h) && (!panel || e.w * e.h < panel->w * panel->h))
                panel = &e;
        ASSERT_NE(panel, nullptr) << "the first side's panel";
        EXPECT_EQ(ChangedAround(first, gvtest::ReadLandscape(), panel->x, panel->y, panel->w, panel->h, 6, tabs->y), 0)
            << "turn " << turn << ": the first side's kit hangs out of its panel";
        if (turn == 0)
            ASSERT_TRUE(world.Shot(dir + "02-team-second.png"));
        world.Frames(50);
    }
    ASSERT_TRUE(world.TapArea("tabclub"));
    ASSERT_TRUE(world.Shot(dir + "03-team-clubs.png"));
}

// Each language becomes a test of its own, so a fault in one does not stop the others.
INSTANTIATE_TEST_SUITE_P(Languages, TeamSelectionShots, ::testing::Values(0, 1, 2));

} // namespace
