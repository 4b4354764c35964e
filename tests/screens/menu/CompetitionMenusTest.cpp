// The cup and league screens as a player drives them: choosing a competition, its settings, the
// team (or a hand-made draw), then round after round through the hub, with the developer panel
// forcing the player's results; the table, stage and bracket the screens show against the
// ruler; auto-save after every round and a quit and resume in the middle; and a picture of each
// screen in the three languages under build/shots/competition/.
#include "competition/CLType.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/MyAchievement.h"
#include "competition/TeamGroup.h"
#include "competition/TeamMatrix.h"
#include "engine/MenuStyle.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/CupLeagueMainMenu.h"
#include "screens/menu/CupLeagueModeMenu.h"
#include "screens/menu/CupLeagueSettingsMenu.h"
#include "screens/menu/CupTeamSelectionMenu.h"
#include "screens/menu/LoadArchiveMenu.h"
#include "screens/menu/ManualGroupMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/MLCheatMenu.h"
#include "screens/menu/NextMatchMenu.h"
#include "screens/menu/TeamSelectionMenu.h"
#include "screens/menu/TeamTreeMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/CheatCode.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// The menu id that the hub's left move leads to while CHEAT_2 is on. Force checks that the panel
// came up under this id, and the career tests enter the panel by it without passing through the
// hub.
constexpr int kDebugPanel = 118;

// Every test gets a fresh object of this fixture and so its own menu world, starting with no
// competition entered. The helpers below check with ASSERT, which ends the helper alone: after a
// failed step in one of them the calling test runs on to its own next check.
class Competition : public ::testing::Test {
protected:
    // The developer switch is set by free functions and is not part of the world, so it is turned
    // off on both sides of a test. Without that, a test that ends with it on would change what a
    // left move on the hub does in the next one.
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        CheatDisable(CHEAT_2);
    }
    void TearDown() override { CheatDisable(CHEAT_2); }
    CMenuFactory* F() { return world.Factory(); }
    CTournament* T() { return world.Game()->GetTournament(); }
    // Asked for anew at each use: SavedRound and the quit in the middle of the league walk leave
    // the competition and load it again, so a ruler pointer taken before them must not be used
    // afterwards.
    IMatchRuler* R() { return T()->GetCurTournament(); }
    CCupLeagueMainMenu* Hub() { return world.Screen<CCupLeagueMainMenu>(MENU_CUP_LEAGUE_MAIN); }

    // From the game modes to the settings of a new competition: the mode's tile, the column
    // turned to the choice, new.
    void NewCompetition(bool league, int choice)
    {
        // Starting from the game modes makes the helper usable from any screen, so a test may call
        // it again in a loop.
        world.Enter(MENU_GAME_MODE);
        ASSERT_TRUE(world.TapArea(league ? "leagues" : "cups"));
        ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MODE);
        // The column opens on its first entry, so one tap down for each step of the choice is
        // enough and nothing has to be read back.
        for (int i = 0; i < choice; ++i)
            ASSERT_TRUE(world.TapArea("down"));
        ASSERT_TRUE(world.TapArea("choice"));
        ASSERT_EQ(world.CurrentId(), MENU_LOAD_ARCHIVE);
        // Leagues are numbered on from the six cups: league choice 3 must give kind 6 + 3 = 9,
        // while cup choice 3 stays kind 3.
        ASSERT_EQ(T()->GetCurTourType(), league ? 6 + choice : choice);
        ASSERT_TRUE(world.TapArea("new"));
        // The confirmation may or may not come between the load screen and the settings; answering
        // yes when it does lets the helper end on the settings either way.
        if (world.CurrentId() == MENU_LOAD_CONFIRM) {
            ASSERT_TRUE(world.TapArea("yes"));
        }
        ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
    }
    // The settings' auto-save row switched on, then next.
    void AutoSaveOnAndNext()
    {
        // The value is read first because the arrow steps a row of two values: stepping it blindly
        // would turn auto-save off where it was already on. The row is chosen before its arrow is
        // tapped.
        auto* settings = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
        if (settings->GetValue(CCupLeagueSettingsMenu::ROW_AUTOSAVE) == 0) {
            ASSERT_TRUE(world.TapArea("row3"));
            ASSERT_TRUE(world.TapArea("more3"));
        }
        ASSERT_EQ(settings->GetValue(CCupLeagueSettingsMenu::ROW_AUTOSAVE), 1);
        ASSERT_TRUE(world.TapArea("next"));
    }
    // The developer panel from the hub (a left move with the switch on) and one of its cells.
    void Force(int entry)
    {
        // The test must stand on the hub with CHEAT_2 on. The entry number names the cell's area,
        // so entry 6 taps "e6". The walks use 6 for a 4-0 win, 8 for a draw and 3 to win up to the
        // final; each comes back to the hub, so calls can follow one another.
        ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
        world.Key(GvKey::Left);
        ASSERT_EQ(world.CurrentId(), kDebugPanel);
        ASSERT_TRUE(world.TapArea(("e" + std::to_string(entry)).c_str()));
        ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    }
    // The round the save holds: the competition read back from the save image, then the hub again.
    int SavedRound()
    {
        // The kind has to be taken before the exit, since the same competition is entered again by
        // it.
        const int kind = T()->GetCurTourType();
        T()->ExitTournament();
        T()->EnterTournament(CL_TYPE(kind));
        // Failure to load, or a load that leaves no ruler, gives -1, which no round number equals,
        // so the caller's comparison fails instead of a null ruler being used.
        if (!T()->LoadTournament() || !R())
            return -1;
        // From here on the loaded competition replaces the one that was being played, so a walk
        // that calls this goes on from the save itself. The hub is entered again because the next
        // Force starts there.
        world.Enter(MENU_CUP_LEAGUE_MAIN);
        return R()->GetCurRound();
    }
    // Looks the player's team up in the sorted table. A team that is not in it gives -1, which
    // cannot be mistaken for a team without points.
    int MyPoints()
    {
        for (const TeamSortItem& item : R()->GetTeamSorted())
            if (item.teamId == R()->GetMyTeamId())
                return item.points;
        return -1;
    }

    gvtest::MenuWorld world;
};

// ---------------------------------------------------------------------------------------------
// Choice

TEST_F(Competition, TheChoiceTurnsBothWaysAndWrapsWithinItsMode)
{
    // A mode's tile, the number of competitions in its column and the kind of the first of them.
    struct Case {
        const char* tile;
        int count, firstKind;
    };
    // The two ranges follow one another: the cups are kinds 0 to 5 and the leagues kinds 6 to 14.
    for (Case c : {Case{"cups", 6, 0}, Case{"leagues", 9, 6}}) {
        world.Enter(MENU_GAME_MODE);
        ASSERT_TRUE(world.TapArea(c.tile));
        auto* choice = world.Screen<CCupLeagueModeMenu>(MENU_CUP_LEAGUE_MODE);
        EXPECT_EQ(choice->GetItemCount(), c.count) << c.tile;
        EXPECT_EQ(choice->GetCurrentItem(), 0);
        // One step up from entry 0 lands on the last entry; the two steps down that follow go over
        // the end again, to 0 and then 1, so the wrap is seen in both directions.
        ASSERT_TRUE(world.TapArea("up"));
        EXPECT_EQ(choice->GetCurrentItem(), c.count - 1) << c.tile << ": the first wraps to the last";
        ASSERT_TRUE(world.TapArea("down"));
        ASSERT_TRUE(world.TapArea("down"));
        EXPECT_EQ(choice->GetCurrentItem(), 1);
        // The last entry is kind 0 + 6 - 1 = 5 for the cups and 6 + 9 - 1 = 14 for the leagues.
        EXPECT_EQ(choice->KindOf(c.count - 1), c.firstKind + c.count - 1);
        // The count of six tells the cups from the leagues here: the first cup has 32 teams, the
        // first league 20.
        EXPECT_EQ(CCupLeagueModeMenu::TeamQuantity(choice->KindOf(0)), c.count == 6 ? 32 : 20);
        ASSERT_TRUE(world.TapArea("choice"));
        EXPECT_EQ(world.CurrentId(), MENU_LOAD_ARCHIVE);
        // The column stood on entry 1 when it was tapped, so the kind entered is 1 for the cups
        // and 7 for the leagues.
        EXPECT_EQ(T()->GetCurTourType(), c.firstKind + 1);
        ASSERT_TRUE(world.TapArea("back"));
        EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MODE) << "the load screen returns to the choice";
        ASSERT_TRUE(world.TapArea("back"));
        EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
        EXPECT_FALSE(T()->IsInTournament()) << "back leaves the competition kind";
    }
}

// What the choice says of each competition is what the competition then is: its teams, and the
// matches a team plays that goes all the way, one a round (a two-legged tie is two rounds), as
// the hub counts its rounds.
TEST_F(Competition, TheChoiceCountsTheTeamsAndMatchesTheCompetitionHas)
{
    // One row for each kind the two columns offer, with the test of membership that finds a team
    // entitled to play in it. A kind added to a column needs a row here to be checked.
    const struct {
        CL_TYPE kind;
        bool (*member)(int);
    } cases[] = {
        {CL_TYPE(0), CTeamGroup::IsEurope},    {CL_TYPE(1), CTeamGroup::IsSpanish},  {CL_TYPE(2), CTeamGroup::IsEurope},
        {CL_TYPE(3), CTeamGroup::IsAsia},      {CL_TYPE(4), CTeamGroup::IsAmerica},  {CL_TYPE(5), CTeamGroup::IsAfrica},
        {CL_TYPE(6), CTeamGroup::IsEnglish},   {CL_TYPE(7), CTeamGroup::IsItaly},    {CL_TYPE(8), CTeamGroup::IsFrench},
        {CL_TYPE(9), CTeamGroup::IsSpanish},   {CL_TYPE(10), CTeamGroup::IsGerman},  {CL_TYPE(11), CTeamGroup::IsPortugal},
        {CL_TYPE(12), CTeamGroup::IsArgentina}, {CL_TYPE(13), CTeamGroup::IsBrazil}, {CL_TYPE(14), CTeamGroup::IsEurope},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        IMatchRuler* r = gvtest::StartCompetition(T(), c.kind, gvtest::FirstTeam(c.member));
        ASSERT_NE(r, nullptr);
        // The left sides are computed from the kind alone, before any competition exists; the
        // right sides come from a ruler that has really been started. A change to one of them
        // without the other shows up here.
        EXPECT_EQ(CCupLeagueModeMenu::TotalGames(c.kind), r->GetTotalRound());
        EXPECT_EQ(CCupLeagueModeMenu::TeamQuantity(c.kind), r->GetTeamCount());
        // Each kind is left before the next is started, so no ruler of the round before is still
        // current.
        T()->ExitTournament();
    }
}

TEST_F(Competition, TheColumnFollowsASlowDragAndAFlickTurnsItThreeMore)
{
    world.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(world.TapArea("cups"));
    auto* choice = world.Screen<CCupLeagueModeMenu>(MENU_CUP_LEAGUE_MODE);
    // A slow drag of 110 pixels up (twenty moves): one step, no flick, and no tap on release.
    world.Drag(100, 200, 100, 90, 20, 0);
    EXPECT_EQ(choice->GetCurrentItem(), 1);
    EXPECT_FALSE(choice->IsFlicking());
    EXPECT_EQ(choice->GetOffset(), 0) << "the column snaps back on release";
    // The extra frames show that the release left nothing running: a flick would have turned the
    // column further by now.
    world.Frames(40);
    EXPECT_EQ(choice->GetCurrentItem(), 1);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MODE) << "a drag is no tap on the choice";
    // A quick one of 100 pixels down (four moves): a step under the finger, then three more.
    world.Drag(100, 110, 100, 210, 4, 0);
    // The flick is looked at before any more frames run. At this moment the column has taken the
    // drag's own step, 1 to 0; the three further turns come during the frames below.
    EXPECT_TRUE(choice->IsFlicking());
    EXPECT_EQ(choice->GetCurrentItem(), 0);
    world.Frames(80);
    EXPECT_FALSE(choice->IsFlicking());
    EXPECT_EQ(choice->GetCurrentItem(), 3) << "0, then 5, 4 and 3";
    EXPECT_EQ(choice->GetOffset(), 0);
    // A quick move shorter than 80 pixels neither flicks nor, short of a step, turns the column.
    world.Drag(100, 150, 100, 90, 3, 0);
    // This move is quick enough, three steps, but covers 60 pixels. Distance and speed must both
    // be there for a flick.
    EXPECT_FALSE(choice->IsFlicking());
    EXPECT_EQ(choice->GetCurrentItem(), 3);
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST_F(Competition, BeforeTheStartEveryRowChangesAndOnlyTheGroupCupsOfferTheDraw)
{
    // Which mode and entry to open, and how many rows its settings must have. The fifth row, row4,
    // is the one that offers the draw by hand.
    struct Case {
        bool league;
        int choice, rows;
    };
    // The first three cups have the draw row and so five rows; cup 3 and the first league stand
    // for those without it.
    for (Case c : {Case{false, 0, 5}, Case{false, 1, 5}, Case{false, 2, 5}, Case{false, 3, 4}, Case{true, 0, 4}}) {
        NewCompetition(c.league, c.choice);
        auto* s = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
        EXPECT_TRUE(s->IsBeforeGame());
        EXPECT_EQ(s->GetItemCount(), c.rows) << "kind " << T()->GetCurTourType();
        ASSERT_TRUE(world.TapArea("row0"));
        const int length = s->GetValue(0);
        ASSERT_TRUE(world.TapArea("more0"));
        // The length has four values before the start, and stepping past the last comes back to
        // the first: from 3 the arrow gives 0.
        EXPECT_EQ(s->GetValue(0), (length + 1) % 4);
        ASSERT_TRUE(world.TapArea("less0"));
        ASSERT_TRUE(world.TapArea("less0"));
        // One step up and two down leave the value one below where it began. Adding 3 instead of
        // taking away 1 keeps the remainder from going negative: from 0 the expected value is 3.
        EXPECT_EQ(s->GetValue(0), (length + 3) % 4);
        ASSERT_TRUE(world.TapArea("back"));
        EXPECT_EQ(world.CurrentId(), MENU_LOAD_ARCHIVE);
    }
}

// Return on a row steps its value on, as its right arrow does, on every row; a tap on a row chooses
// it and changes nothing.
TEST_F(Competition, ReturnOnARowStepsItsValueAndATapOnlyChoosesIt)
{
    NewCompetition(false, 0);
    auto* s = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
    ASSERT_EQ(s->GetItemCount(), 5);
    // The focus starts on the first row, so the loop below can go from row to row with Down alone.
    ASSERT_EQ(s->GetFocusArea(), s->FindArea("row0"));
    for (int row = 0; row < s->GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(s->GetFocusArea(), s->FindArea(("row" + std::to_string(row)).c_str()));
        const int before = s->GetValue(row);
        world.Key(GvKey::Return);
        // Each row wraps at its own number of options, so the expected value is built from that
        // row's count and not from a fixed one.
        EXPECT_EQ(s->GetValue(row), (before + 1) % s->GetOptionCount(row));
        EXPECT_EQ(s->GetCurrentItem(), row);
        // Down moves the focus to the next row, which the check at the top of the next pass
        // confirms. Where it goes from the last row is left open.
        world.Key(GvKey::Down);
    }
    const int length = s->GetValue(0);
    ASSERT_TRUE(world.TapArea("row0"));
    EXPECT_EQ(s->GetCurrentItem(), 0);
    EXPECT_EQ(s->GetValue(0), length);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
}

TEST_F(Competition, DuringACompetitionLengthAndDifficultyAreLockedAndNextSavesTheRest)
{
    NewCompetition(true, 0);
    // Auto-save must be on to begin with: the test later steps it off and expects it still on
    // after going back.
    AutoSaveOnAndNext();
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("settings"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
    auto* s = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
    EXPECT_FALSE(s->IsEditable());
    EXPECT_EQ(s->GetItemCount(), 4);
    const int length = s->GetValue(0), difficulty = s->GetValue(1);
    // The areas of the locked rows still exist and take the tap; what must not happen is a change
    // of value.
    for (const char* area : {"row0", "more0", "less0", "row1", "more1"})
        ASSERT_TRUE(world.TapArea(area));
    EXPECT_EQ(s->GetValue(0), length);
    EXPECT_EQ(s->GetValue(1), difficulty);
    ASSERT_TRUE(world.TapArea("row2"));
    ASSERT_TRUE(world.TapArea("more2"));
    // This is the ball one step on from the stored one. The first visit throws the step away; the
    // second makes the same single step from the same start, so this is also the value that must
    // be stored at the end.
    const int ball = s->GetValue(2);
    ASSERT_TRUE(world.TapArea("row3"));
    ASSERT_TRUE(world.TapArea("more3"));
    EXPECT_EQ(s->GetValue(3), 0);
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_TRUE(R()->GetAutoSave()) << "back drops the changes";
    // The second visit differs from the first in how it is left: next writes the changes into the
    // ruler, back does not.
    ASSERT_TRUE(world.TapArea("settings"));
    ASSERT_TRUE(world.TapArea("row2"));
    ASSERT_TRUE(world.TapArea("more2"));
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(R()->GetBallType(), ball);
}

TEST_F(Competition, TheManagerCareersFifthLengthIsReachedOnScreen)
{
    // The career is created but given no club, so it has not started and its settings are still
    // open for change.
    T()->EnterTournament(CL_MANAGER_CAREER);
    T()->NewTournament();
    F()->SetFactoryMode(FACTORY_MODE_ML_CAREER);
    world.Enter(MENU_LOAD_ARCHIVE);
    world.Enter(MENU_CUP_LEAGUE_SETTINGS);
    auto* s = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
    ASSERT_TRUE(s->IsBeforeGame());
    const MenuLayoutEntry* e = F()->GetLayout().Find(MENU_CUP_LEAGUE_SETTINGS, 0, "extralength");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->x >= 0 && e->y >= 0 && e->x + e->w <= 480 && e->y + e->h <= 320) << "the corner lies on the screen";
    // The tap goes to the middle of the corner's rectangle in screen coordinates and not through
    // the area's name, so it proves that the corner can be reached where the layout puts it.
    world.Tap(e->x + e->w / 2, e->y + e->h / 2);
    // The corner adds a fifth length to the four that the arrows step through and chooses it at
    // once, as index 4.
    EXPECT_EQ(s->GetOptionCount(0), 5);
    EXPECT_EQ(s->GetValue(0), 4);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_ML_RULES) << "a career's settings go on to its rules";
}

// ---------------------------------------------------------------------------------------------
// Team picker

TEST_F(Competition, TheLeaguePickerOffersOnlyTheLeaguesOwnClubs)
{
    // League choice 3 is kind 9, the Spanish league, whose set of teams is taken for comparison
    // below.
    NewCompetition(true, 3);
    AutoSaveOnAndNext();
    auto* picker = world.Screen<CCupTeamSelectionMenu>(MENU_CUP_TEAM_SELECTION);
    const TeamIdSet own = GetCLTypeTeamSet(CL_LEAGUE_SPAIN);
    ASSERT_FALSE(own.empty());
    // Down, Up and Right are pressed in turn, four times each, and the team is checked after each
    // press, so a foreign club would be noticed even if the picker passed over it for one step.
    for (int step = 0; step < 12; ++step) {
        world.Key(step % 3 == 0 ? GvKey::Down : step % 3 == 1 ? GvKey::Up : GvKey::Right);
        EXPECT_TRUE(own.count(uint16_t(picker->GetChosenTeam()))) << "step " << step << ": team " << picker->GetChosenTeam();
    }
    const int team = picker->GetChosenTeam();
    ASSERT_TRUE(world.TapArea("choose"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(R()->GetMyTeamId(), team);
    EXPECT_EQ(R()->GetTeamCount(), 20);
    EXPECT_TRUE(T()->HasSaved()) << "a new competition is saved at once";
}

TEST_F(Competition, AnUnlockedTeamIsTheTeamChosen)
{
    // The unlock is given to the tournament and to the game separately; the picker is tested with
    // both told.
    T()->UnlockNewTeam(2);
    world.Game()->SetNewTeamUnlock(2);
    NewCompetition(true, 8);
    ASSERT_EQ(T()->GetCurTourType(), CL_LEAGUE_NATIONS);
    AutoSaveOnAndNext();
    auto* picker = world.Screen<CCupTeamSelectionMenu>(MENU_CUP_TEAM_SELECTION);
    // The wheel's arrow turns the areas; on the panel, Right browses the area's teams.
    picker->SetFocusArea(picker->FindArea("areanext"));
    // The turns are limited so that a wheel that never reaches the area ends in the failed check
    // below and not in an endless loop. The same holds for the steps through the teams.
    for (int turns = 0; F()->GetTeamValue(2).area != 4 && turns < 20; ++turns)
        world.Key(GvKey::Return);
    ASSERT_EQ(F()->GetTeamValue(2).area, 4);
    picker->SetFocusArea(picker->FindArea("choose"));
    for (int steps = 0; F()->GetTeamValue(2).index != 9 && steps < 40; ++steps)
        world.Key(GvKey::Right);
    ASSERT_EQ(F()->GetTeamValue(2).index, 9);
    EXPECT_EQ(picker->GetChosenTeam(), 246) << "the first unlocked team";
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(R()->GetMyTeamId(), 246);
}

// A finger held and moved through the points, one a frame, and let go at the last.
void Gesture(gvtest::MenuWorld& world, std::initializer_list<std::pair<int, int>> points, int settle = 0)
{
    // The finger goes down before the first position is written, but no frame runs in between, so
    // the first frame sees both together. One frame for each point makes the number of points the
    // gesture's duration: few points far apart are a quick swipe.
    g_bMousePressed = true;
    for (const auto& p : points) {
        g_mouseX = p.first;
        g_mouseY = p.second;
        world.Frames(1);
    }
    // The position is left at the last point, so the release happens there. At least one frame
    // must follow for the screen to see it.
    g_bMousePressed = false;
    world.Frames(1 + settle);
}

TEST_F(Competition, ThePickersCarouselAndWheelFollowTheFingerAndASwipeRunsThreeOn)
{
    NewCompetition(false, 0);
    AutoSaveOnAndNext();
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    auto* picker = world.Screen<CCupTeamSelectionMenu>(MENU_CUP_TEAM_SELECTION);
    // A reference, so each gesture's effect can be read from it without asking the factory again.
    TeamValue& v = F()->GetTeamValue(2);
    const int area = v.area, index = v.index;
    // The second remainder brings a negative number back into range: wrapped(-1, 5) is 4. Going
    // past the last team gives 0.
    auto wrapped = [](int i, int n) { return ((i % n) + n) % n; };
    const int teams = CTeamSelectionMenu::AreaCount(area, 0);

    // The carousel: past ten pixels to the left the next team comes at once; back, it goes back.
    Gesture(world, {{300, 68}, {295, 68}, {288, 68}});
    // At 295 the finger has moved 5 pixels and nothing turns yet; at 288 it has moved 12, which is
    // past ten.
    EXPECT_EQ(v.index, wrapped(index + 1, teams)) << "dragged left: the next team";
    Gesture(world, {{300, 68}, {288, 68}, {296, 68}, {300, 68}});
    // The step taken at 288 is taken back on the way to 300, so the choice is still the one the
    // first gesture left.
    EXPECT_EQ(v.index, wrapped(index + 1, teams)) << "dragged and brought back: nothing changes";
    Gesture(world, {{300, 68}, {310, 68}, {320, 68}});
    // From 300 to 320 the team steps back by one, which undoes the first gesture and returns to
    // the starting team.
    EXPECT_EQ(v.index, index) << "dragged right: the team before";
    EXPECT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION) << "a drag chooses nothing";
    EXPECT_EQ(picker->GetFlagOffset(), 0);

    // A quick swipe of 160 pixels runs three teams on after those the drag took.
    Gesture(world, {{380, 68}, {330, 68}, {270, 68}, {220, 68}});
    ASSERT_TRUE(picker->IsFlinging());
    // Read straight after the release, before the fling has run, because the number of teams the
    // drag itself takes is not fixed here. The fling is then measured from this point.
    const int afterDrag = v.index;
    EXPECT_NE(afterDrag, index);
    world.Frames(60);
    EXPECT_FALSE(picker->IsFlinging());
    EXPECT_EQ(v.index, wrapped(afterDrag + 3, teams));
    EXPECT_EQ(picker->GetFlagOffset(), 0);

    // The wheel: 50 pixels up is the next area; 45 down, let go over the lower arrow, only the
    // area before (the arrow under the finger is no tap).
    ASSERT_EQ(v.area, area);
    Gesture(world, {{60, 200}, {60, 190}, {60, 180}, {60, 170}, {60, 160}, {60, 150}});
    // The six points make the move slow enough that no fling follows, so exactly one step is
    // expected. The number is not wrapped, so the starting area must not be the wheel's last.
    EXPECT_EQ(v.area, area + 1);
    // The eight extra frames give a tap on the arrow time to take effect, should the release
    // wrongly count as one.
    Gesture(world, {{60, 160}, {60, 170}, {60, 180}, {60, 190}, {60, 200}, {60, 206}}, 8);
    EXPECT_EQ(v.area, area) << "one area back, the arrow not tapped";
    // A quick swipe up: three areas on (four in the world cup's wheel).
    Gesture(world, {{60, 220}, {60, 180}, {60, 130}});
    world.Frames(60);
    // One step from the drag and three from the fling make four, a full turn of the four areas:
    // from area 1 the count goes to 5, which wraps to 1 again.
    EXPECT_EQ(v.area, wrapped(area + 1 + 3, 4)) << "the step the drag took, then three";
    EXPECT_EQ(picker->GetAreaOffset(), 0);
}

TEST_F(Competition, TheChampionsCupPickerChoosesTheMatrixTeam)
{
    NewCompetition(false, 1);
    AutoSaveOnAndNext();
    auto* picker = world.Screen<CCupTeamSelectionMenu>(MENU_CUP_TEAM_SELECTION);
    ASSERT_NE(picker->GetMatrix(), nullptr);
    // The cursor is moved off its starting cell first, so the team compared is one that was chosen
    // in the matrix.
    world.Key(GvKey::Down);
    world.Key(GvKey::Right);
    const int team = picker->GetMatrix()->GetCurTeam();
    EXPECT_EQ(picker->GetChosenTeam(), team);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(R()->GetMyTeamId(), team);
}

// ---------------------------------------------------------------------------------------------
// Hub

TEST_F(Competition, TheDeveloperPanelOpensOnlyWithTheDeveloperSwitch)
{
    NewCompetition(true, 0);
    AutoSaveOnAndNext();
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    world.Key(GvKey::Left);
    // The handler is called directly as well as through the key, so the switch has to be respected
    // in the move itself and not merely in how the key is passed on.
    Hub()->OnItemMoveLeft();
    world.Frames(2);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << "the shipped game has no debug panel";
    CheatEnable(CHEAT_2);
    world.Key(GvKey::Left);
    EXPECT_EQ(world.CurrentId(), kDebugPanel);
    // Entry 9 does nothing in a league but close the panel, and the round count below shows that
    // no match was played on the way.
    ASSERT_TRUE(world.TapArea("e9"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << "an entry of the player career only returns";
    EXPECT_EQ(R()->GetCurRound(), 0);
}

TEST_F(Competition, TheDeveloperPanelWalksACareersCalendar)
{
    const int club = gvtest::FirstTeam([](int t) { return CTeamGroup::IsSpanish(t); });
    T()->EnterTournament(CL_MANAGER_CAREER);
    T()->NewTournament();
    T()->InitTournament(uint16_t(club));
    CComposeMatchRuler* career = CTournament::GetComposeRuler();
    ASSERT_NE(career, nullptr);
    // A panel entry and the date in the career's calendar at which its walk must stop.
    struct Case {
        int entry;
        int week, day; // the date the walk stops on
    } const cases[] = {{4, 5, 0}, {5, 7, 1}};
    // The cases share one career and must stay in calendar order: the second walk goes on from
    // week 5, where the first one stopped.
    for (const Case& c : cases) {
        world.Enter(kDebugPanel);
        ASSERT_TRUE(world.TapArea(("e" + std::to_string(c.entry)).c_str()));
        EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
        EXPECT_EQ(career->GetCurMatchDay().week, c.week) << c.entry;
        EXPECT_EQ(int(career->GetCurMatchDay().day), c.day) << c.entry;
    }
    // To the league cup's first day: the walk stops on it, its match unplayed.
    world.Enter(kDebugPanel);
    ASSERT_TRUE(world.TapArea("e13"));
    EXPECT_EQ(career->GetCurMatchType(), CCalendar::LEAGUE_CUP);
    EXPECT_TRUE(career->HasMatch());
    // The player career's entries change nothing here.
    const int week = career->GetCurMatchDay().week;
    for (const char* area : {"e1", "e9", "e11"}) {
        world.Enter(kDebugPanel);
        ASSERT_TRUE(world.TapArea(area));
        EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE) << area;
        // Both the current state and the requested one are checked, since a change of state is
        // first asked for and happens later. In a player career, entry 11 does leave the menu
        // state for the trophy view.
        EXPECT_EQ(world.Game()->GetCurrenGameState(), CGameState::GS_MENU);
        EXPECT_EQ(world.Game()->GetRequestedGameState(), CGameState::GS_NONE);
    }
    EXPECT_EQ(career->GetCurMatchDay().week, week);
    T()->ExitTournament();
}

TEST_F(Competition, TheDevelopersUnlockShowsEveryAchievementAndComesBack)
{
    T()->EnterTournament(CL_PLAYER_CAREER);
    T()->NewTournament();
    world.Enter(kDebugPanel);
    ASSERT_TRUE(world.TapArea("e11"));
    // The change of game state is carried out between frames, so the trophy view is not there
    // until frames have run after the tap.
    world.Frames(2);
    EXPECT_EQ(world.Game()->GetCurrenGameState(), CGameState::GS_TROPHY);
    ASSERT_EQ(world.CurrentId(), MENU_TROPHY_DISPLAY);
    CMyAchievement* tracker = world.Game()->GetAchievement();
    EXPECT_TRUE(tracker->IsViewAll());
    int shown = 0;
    // Each Return closes one achievement and brings the next, so the number of presses is the
    // number shown. The limit of 40 ends the loop if the view never closes.
    for (; shown < 40 && world.CurrentId() == MENU_TROPHY_DISPLAY; ++shown)
        world.Key(GvKey::Return);
    EXPECT_EQ(shown, CMyAchievement::ACHIEVEMENT_COUNT);
    world.Frames(2);
    EXPECT_EQ(world.CurrentId(), kDebugPanel) << "the view comes back to the panel";
    EXPECT_FALSE(tracker->IsViewAll());
    // The view of everything must not leave achievements marked as new, or they would be announced
    // again later.
    EXPECT_EQ(tracker->GetNewAchievements(), 0u);
    T()->ExitTournament();
}

TEST_F(Competition, TheHubShowsTheNextPageOnEachVisitAndAfterAMatchTheFixtures)
{
    NewCompetition(true, 0);
    AutoSaveOnAndNext();
    ASSERT_TRUE(world.TapArea("next"));
    auto* hub = Hub();
    // The page is noted before leaving, because the expected one is simply the next after it; from
    // page 5 it is page 0 again.
    const int page = hub->GetInfoPage();
    world.Frames(3);
    ASSERT_TRUE(world.TapArea("topten"));
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(hub->GetInfoPage(), (page + 1) % 6);
    // Scorers, assists and best players are empty before the first round: skipped within a frame.
    hub->SetInfoPage(3);
    world.Frames(2);
    EXPECT_NE(hub->GetInfoPage(), 3);
    ASSERT_TRUE(world.TapArea("play"));
    ASSERT_EQ(world.CurrentId(), MENU_NEXT_MATCH);
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    // Coming from the next match overrides the turn of pages, and page 1 is shown whatever came
    // before.
    EXPECT_EQ(hub->GetInfoPage(), 1) << "back from a match the hub shows the fixtures";
}

TEST_F(Competition, SaveAndQuitGoThroughTheConfirmation)
{
    // Both ways out of the confirmation are covered: no on saving comes back to the hub with
    // nothing changed, yes on quitting leaves the competition.
    NewCompetition(false, 3);
    AutoSaveOnAndNext();
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_TRUE(world.TapArea("save"));
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("quit"));
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
    ASSERT_TRUE(world.TapArea("yes"));
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    EXPECT_FALSE(T()->IsInTournament());
}

// ---------------------------------------------------------------------------------------------
// Debug panel

TEST_F(Competition, ForcedResultsCreditTheCurrentSquads)
{
    NewCompetition(true, 0);
    AutoSaveOnAndNext();
    ASSERT_TRUE(world.TapArea("next"));
    CheatEnable(CHEAT_2);
    const uint16_t mine = R()->GetMyTeamId();
    // Half the outfield moves to another club before the matches: their goals are not the team's.
    std::vector<uint16_t> before;
    CDataBase::GetTeamPlayIDs(mine, before);
    // Five players are about to go, so the squad must be large enough to keep scorers afterwards.
    ASSERT_GT(before.size(), 10u);
    const int other = 200; // a club of another league: its players score nothing here
    std::set<uint16_t> moved;
    for (int k = 0; k < 5; ++k) {
        // The roster is read again on each pass because the transfer takes a player out of it.
        // Index 1 is then someone new each time, and the first player of the roster always stays.
        std::vector<uint16_t> now;
        CDataBase::GetTeamPlayIDs(mine, now);
        moved.insert(now[1]);
        ASSERT_TRUE(T()->TransferPlayerByIndex(mine, other, 1));
    }
    std::vector<uint16_t> squad;
    CDataBase::GetTeamPlayIDs(mine, squad);
    // The results are forced after the transfers, so goals credited from an old list of the squad
    // would turn up among the moved players.
    for (int round = 0; round < 3; ++round)
        Force(6);
    std::vector<_OnePlayerScore> scorers;
    R()->GetPlayerSorted(scorers, SORT_BY_GOALS);
    int goals = 0;
    for (const _OnePlayerScore& s : scorers) {
        // The list is sorted by goals, so the first player without any ends the part that matters.
        if (s.value == 0)
            break;
        EXPECT_EQ(moved.count(s.playerId), 0u) << "player " << s.playerId << " had left";
        if (std::find(squad.begin(), squad.end(), s.playerId) != squad.end())
            goals += s.value;
    }
    // The sum counts players of the present squad alone. Three matches of four goals make 12; a
    // goal given to someone outside the squad would leave it short.
    EXPECT_EQ(goals, 12) << "three 4-0 wins, every goal credited";
    EXPECT_EQ(MyPoints(), 9);
}

// ---------------------------------------------------------------------------------------------
// Walks

TEST_F(Competition, ALeagueWalkedToItsEndAutoSavesEveryRoundAndResumesWhereItStopped)
{
    NewCompetition(true, 0);
    AutoSaveOnAndNext();
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    CheatEnable(CHEAT_2);
    const int total = R()->GetTotalRound();
    // Twenty teams meet each other twice: 19 opponents times two is 38 rounds.
    ASSERT_EQ(total, 38);
    const uint16_t mine = R()->GetMyTeamId();
    for (int round = 1; round <= total; ++round) {
        // Every fifth round is drawn and the others won, so the points at the end depend on both
        // kinds of result being recorded: 7 draws, in rounds 5 to 35, and 31 wins.
        Force(round % 5 == 0 ? 8 : 6);
        ASSERT_EQ(R()->GetCurRound(), round);
        EXPECT_EQ(Hub()->GetMyRank(), R()->GetRankingRound(mine));
        // SavedRound loads the save in place of the running league, so from here the walk plays on
        // from what was written. If a round were missing from the save, the count at the top of
        // the next pass would fail too.
        if (round % 6 == 0) {
            EXPECT_EQ(SavedRound(), round) << "the save holds every round";
        }
        if (round == 19) {
            // Quit in the middle and load it again from the menus.
            ASSERT_TRUE(world.TapArea("quit"));
            // Nothing is saved by hand before the quit; the round loaded below can come from
            // auto-save alone.
            ASSERT_TRUE(world.TapArea("yes"));
            ASSERT_EQ(world.CurrentId(), MENU_GAME_MODE);
            ASSERT_TRUE(world.TapArea("leagues"));
            // The league played is the first of its column, so the choice is tapped without
            // turning it.
            ASSERT_TRUE(world.TapArea("choice"));
            ASSERT_TRUE(world.TapArea("load"));
            ASSERT_TRUE(world.TapArea("continue"));
            ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
            EXPECT_EQ(R()->GetCurRound(), 19) << "resumed at the round it stopped";
            EXPECT_EQ(R()->GetMyTeamId(), mine);
        }
    }
    const std::vector<TeamSortItem>& table = R()->GetTeamSorted();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0].teamId, mine);
    // 31 wins at three points and 7 draws at one make 93 + 7 = 100.
    EXPECT_EQ(MyPoints(), 3 * 31 + 7);
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    EXPECT_TRUE(Hub()->IsFinished());
    ASSERT_TRUE(world.TapArea("play"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << "nothing left to play";
    char left[64], right[64];
    Hub()->GetStanding(left, sizeof left, right, sizeof right);
    EXPECT_NE(std::string(left).find(" 1"), std::string::npos) << left;
    ASSERT_TRUE(world.TapArea("table"));
    EXPECT_EQ(world.CurrentId(), MENU_ML_TEAM_RANK) << "a league's second button opens the standings";
}

TEST_F(Competition, ACupDrawnByHandWalksFromTheGroupsThroughTheTreeToTheTrophy)
{
    NewCompetition(false, 0);
    auto* settings = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
    ASSERT_TRUE(world.TapArea("row4"));
    ASSERT_TRUE(world.TapArea("more4"));
    // With this row at 1, next leads to the draw by hand in place of the team picker.
    EXPECT_EQ(settings->GetValue(4), 1);
    AutoSaveOnAndNext();
    ASSERT_EQ(world.CurrentId(), MENU_MANUAL_GROUP);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_MANUAL_DRAW);
    auto* draw = world.Screen<CManualGroupMenu>(MENU_MANUAL_GROUP);
    // Eight groups of four give the 32 slots that are filled below.
    EXPECT_EQ(draw->GetGroupCount(), 8);
    // The first team placed is the player's; the same team cannot go in twice.
    const int first = draw->GetCurTeam();
    ASSERT_TRUE(world.TapArea("place"));
    EXPECT_EQ(draw->GetMyTeam(), first);
    ASSERT_TRUE(world.TapArea("slot1"));
    ASSERT_TRUE(world.TapArea("place"));
    // The picker still shows the team placed in slot 0, so placing it again must leave slot 1
    // empty. Turning to the next team then lets the same slot be filled.
    EXPECT_EQ(draw->GetSlots()[1], CManualGroupMenu::kEmpty) << "a placed team is refused";
    ASSERT_TRUE(world.TapArea("teamnext"));
    const int second = draw->GetCurTeam();
    ASSERT_TRUE(world.TapArea("place"));
    EXPECT_EQ(draw->GetSlots()[1], second);
    ASSERT_TRUE(world.TapArea("random"));
    EXPECT_TRUE(draw->IsAllTeamSelect());
    EXPECT_EQ(draw->GetDrawState(), CManualGroupMenu::STATE_COMPLETE);
    EXPECT_EQ(draw->GetSlots()[0], first) << "teams placed by hand stay where they are";
    EXPECT_EQ(draw->GetMyTeam(), first);
    // A set drops duplicates, so 32 entries left in it mean that no team was drawn twice.
    std::set<uint16_t> distinct(draw->GetSlots().begin(), draw->GetSlots().end());
    EXPECT_EQ(distinct.size(), 32u);
    const std::vector<uint16_t> slots = draw->GetSlots();
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(R()->GetMyTeamId(), first);
    EXPECT_TRUE(T()->HasSaved());

    // The groups: the hub's standing names the group the draw put the team in.
    CheatEnable(CHEAT_2);
    char left[64], right[64];
    Hub()->GetStanding(left, sizeof left, right, sizeof right);
    EXPECT_NE(std::string(right).find('A'), std::string::npos) << "slot 0 is group A: " << right;
    ASSERT_TRUE(world.TapArea("play"));
    ASSERT_EQ(world.CurrentId(), MENU_NEXT_MATCH);
    auto* next = world.Screen<CNextMatchMenu>(MENU_NEXT_MATCH);
    EXPECT_EQ(next->GetFixtures().size(), 32u) << "sixteen group fixtures";
    EXPECT_EQ(next->GetFirstLine(), -4) << "four empty lines, then group A";
    CDevice* device = world.Game()->GetAIManager()->GetDevice();
    // The next-match screen has already handed the match to the device, so both sides must agree
    // with the ruler's fixture before anything is played.
    const Match m = R()->GetCurMatch();
    EXPECT_EQ(device->m_NewMatchInfo.teamId[0], m.homeTeam);
    EXPECT_EQ(device->m_NewMatchInfo.teamId[1], m.awayTeam);
    // Back, by Escape or by its button, is the hub again, its focus on the button that came here.
    world.Key(GvKey::Escape);
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << "Escape goes back to the hub";
    EXPECT_EQ(Hub()->GetFocusArea(), Hub()->FindArea("play"));
    // Return alone opens the screen again, which works because the focus came back to the play
    // button.
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_NEXT_MATCH);
    ASSERT_TRUE(world.TapArea("back"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << "so does the back button";
    ASSERT_TRUE(world.TapArea("play"));
    ASSERT_EQ(world.CurrentId(), MENU_NEXT_MATCH);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_STRIP_SELECTION) << "on to the kits and the match";
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    ASSERT_TRUE(world.TapArea("table"));
    EXPECT_EQ(world.CurrentId(), MENU_ML_TEAM_RANK) << "in the groups the second button shows the standings";
    world.Enter(MENU_CUP_LEAGUE_MAIN);

    // In a group of four each team meets three others once, so three rounds end the groups. The
    // save is read back after each, which also shows that the draw made by hand survives loading.
    for (int round = 1; round <= 3; ++round) {
        Force(6);
        ASSERT_EQ(R()->GetCurRound(), round);
        EXPECT_EQ(SavedRound(), round);
    }
    ASSERT_TRUE(R()->IsElimination());
    EXPECT_EQ(Hub()->GetStageText(), 1853) << "four rounds left: the last sixteen";

    // The knock-out tree: sixteen teams, all lines open, the bracket scrolls to 382.
    ASSERT_TRUE(world.TapArea("table"));
    ASSERT_EQ(world.CurrentId(), MENU_TEAM_TREE);
    auto* tree = world.Screen<CTeamTreeMenu>(MENU_TEAM_TREE);
    ASSERT_EQ(tree->GetTeams().size(), 16u);
    // The player's team won its group matches and must therefore be among the sixteen.
    EXPECT_NE(std::find(tree->GetTeams().begin(), tree->GetTeams().end(), first), tree->GetTeams().end());
    // Halving sixteen teams down to one champion takes four steps, which gives five columns.
    ASSERT_EQ(tree->GetTreeX().size(), 5u);
    for (const std::vector<bool>& level : tree->GetTreeFlags())
        for (bool won : level)
            EXPECT_FALSE(won);
    EXPECT_EQ(tree->GetMaxScroll(), 382);
    for (int i = 0; i < 10; ++i)
        world.Key(GvKey::Right);
    // The bracket must stop at its greatest scroll even if the ten presses ask for more.
    EXPECT_EQ(tree->GetScrollX(), 382);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);

    Force(6);
    world.Enter(MENU_TEAM_TREE);
    // The first level has a flag for each of the sixteen teams; one round of eight ties must set
    // half of them, while the champion's flag at the far end stays clear.
    int won = 0;
    for (bool w : tree->GetTreeFlags()[0])
        won += w ? 1 : 0;
    EXPECT_EQ(won, 8) << "after the first knock-out round its eight winners are marked";
    EXPECT_FALSE(tree->GetTreeFlags().back()[0]);
    world.Enter(MENU_CUP_LEAGUE_MAIN);

    // "Win to final", then the final.
    Force(3);
    // The cup has seven rounds, three in the groups and four in the knock-out. Entry 3 stops after
    // six, so the final is still to be played.
    EXPECT_EQ(R()->GetCurRound(), R()->GetTotalRound() - 1);
    EXPECT_EQ(Hub()->GetStageText(), 1856);
    Force(6);
    EXPECT_TRUE(R()->IsWin());
    EXPECT_EQ(SavedRound(), R()->GetTotalRound());
    world.Enter(MENU_TEAM_TREE);
    EXPECT_TRUE(tree->GetTreeFlags().back()[0]) << "the champion's bar once the final is played";
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    EXPECT_TRUE(Hub()->IsFinished());
    Hub()->GetStanding(left, sizeof left, right, sizeof right);
    // The text is compared in English, the language this fixture's world runs in.
    EXPECT_STREQ(right, "Champions");
    Force(6);
    EXPECT_EQ(R()->GetCurRound(), R()->GetTotalRound()) << "nothing to force after the final";
}

TEST_F(Competition, TheDrawGoesBackStepByStep)
{
    // Cup choice 2 is the cup of sixteen teams, hence four groups below.
    NewCompetition(false, 2);
    ASSERT_TRUE(world.TapArea("row4"));
    ASSERT_TRUE(world.TapArea("more4"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_MANUAL_GROUP);
    auto* draw = world.Screen<CManualGroupMenu>(MENU_MANUAL_GROUP);
    EXPECT_EQ(draw->GetGroupCount(), 4);
    ASSERT_TRUE(world.TapArea("random"));
    ASSERT_TRUE(draw->IsAllTeamSelect());
    const std::set<uint16_t>& pool = draw->GetPool();
    // The random fill must take teams from the pool of this competition and no others.
    for (uint16_t t : draw->GetSlots())
        EXPECT_TRUE(pool.count(t)) << t;
    // Each back undoes one stage: the first reopens the finished draw with its teams in place, the
    // second empties the slots, and the third, with nothing left to undo, leaves for the settings.
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(draw->GetDrawState(), CManualGroupMenu::STATE_DRAWING);
    EXPECT_TRUE(draw->IsAllTeamSelect()) << "the first back only leaves the complete state";
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_TRUE(draw->IsAllTeamUnSelect());
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
}

// ---------------------------------------------------------------------------------------------
// Pictures

class CompetitionMenuShots : public ::testing::TestWithParam<int> {};

// The faults of the competition choice's texts with every name of its column shown in each row in
// turn: each clear of the rows' edges and of the arrows drawn on the rows above and below. Each
// turn's picture is kept as <name>-<turn>.png.
std::string ColumnFaults(gvtest::MenuWorld& world, const std::string& name)
{
    std::string faults;
    const int items = world.Current()->GetItemCount();
    // One step down for each entry takes the column once round, so it ends on the choice it began
    // with. The callers rely on that when they count their next taps from there.
    for (int i = 0; i < items; ++i) {
        // The callers compare the result with an empty string, so this text makes the test fail as
        // a fault does.
        if (!world.TapArea("down"))
            return "no row below the choice";
        faults += gvtest::FrameTextFaults(
            world, {}, [](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(); },
            [&](gvtest::TextFit& fit) {
                // One picture serves both purposes: the arrows are found in it and it is then
                // saved, so the file shows exactly what was measured.
                const gvtest::Picture shot = gvtest::ReadLandscape();
                for (const char* row : {"up", "down"}) {
                    const MenuLayoutEntry* e = world.Current()->GetLayout(row);
                    if (!e)
                        continue;
                    // The arrow's box is measured from the teal pixels actually drawn inside the
                    // row's rectangle, because the layout gives the row's size and not the
                    // arrow's.
                    const gvtest::TextFit::Picture arrow = gvtest::ColourBox(shot, e->x, e->y, e->w, e->h, MenuStyle::kTeal, 8, &fit, row);
                    // An area without any teal has no arrow to keep clear of, which counts as a
                    // fault and must not pass in silence.
                    if (arrow.w == 0)
                        faults += std::string("no arrow on the row ") + row + "\n";
                    fit.AddPicture(arrow);
                }
                gvtest::SavePng(shot, gvtest::ShotPath("competition", world.Game()->GetLanguageIndex(),
                                                       name + "-" + std::to_string(i) + ".png"));
            });
    }
    return faults;
}

TEST_P(CompetitionMenuShots, EveryScreenInEachLanguage)
{
    const int language = GetParam();
    // The world is made here and not in a fixture because its language comes from the parameter.
    // Where it cannot be set up the test is skipped, unlike the tests above, which fail.
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CheatDisable(CHEAT_2);
    const std::string dir = gvtest::ShotDir("competition", language);
    // A picture that cannot be written is reported by name, and the walk goes on to the remaining
    // screens.
    auto shot = [&](const std::string& name) { EXPECT_TRUE(world.Shot(dir + name + ".png")) << name; };
    CTournament* t = world.Game()->GetTournament();

    world.Enter(MENU_GAME_MODE);
    ASSERT_TRUE(world.TapArea("cups"));
    world.Frames(6);
    shot("012-choice-cups");
    EXPECT_EQ(ColumnFaults(world, "012-column-cups"), "");
    // The 16-team cup: six matches at most, as its hub counts six rounds.
    ASSERT_TRUE(world.TapArea("down"));
    // The column went once round in ColumnFaults and stands on its first entry, so two steps down
    // reach cup 2. The two steps up below return to the first cup, which is the one then played.
    ASSERT_TRUE(world.TapArea("down"));
    world.Frames(6);
    shot("012-choice-cup16");
    ASSERT_TRUE(world.TapArea("up"));
    ASSERT_TRUE(world.TapArea("up"));
    ASSERT_TRUE(world.TapArea("choice"));
    ASSERT_TRUE(world.TapArea("new"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
    ASSERT_TRUE(world.TapArea("row2"));
    world.Frames(2);
    shot("123-settings");
    ASSERT_TRUE(world.TapArea("row4"));
    ASSERT_TRUE(world.TapArea("more4"));
    ASSERT_TRUE(world.TapArea("next"));
    // Two teams are placed by hand so that the picture shows a draw half way, with filled and
    // empty slots; the random fill completes it afterwards.
    ASSERT_TRUE(world.TapArea("place"));
    ASSERT_TRUE(world.TapArea("teamnext"));
    ASSERT_TRUE(world.TapArea("slot1"));
    ASSERT_TRUE(world.TapArea("place"));
    world.Frames(2);
    shot("017-draw");
    ASSERT_TRUE(world.TapArea("random"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
    world.Frames(30);
    shot("019-hub-cup");
    auto* hub = world.Screen<CCupLeagueMainMenu>(MENU_CUP_LEAGUE_MAIN);
    // The rounds are won by calling the panel's function directly, so neither the switch nor the
    // panel is needed. Three wins finish the groups, which gives the hub results and scorers to
    // show and the tree its sixteen teams.
    for (int i = 0; i < 3; ++i)
        CMLCheatMenu::MakeMyTeamWin(t->GetCurTournament());
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    hub->SetInfoPage(2);
    world.Frames(110);
    shot("019-hub-last-results");
    hub->SetInfoPage(3);
    world.Frames(40);
    shot("019-hub-scorers");
    ASSERT_TRUE(world.TapArea("play"));
    world.Frames(60);
    shot("018-next-match");
    world.Enter(MENU_TEAM_TREE);
    world.Frames(2);
    shot("030-tree");
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    // One more win puts the first winners into the tree before it is photographed scrolled.
    CMLCheatMenu::MakeMyTeamWin(t->GetCurTournament());
    world.Enter(MENU_TEAM_TREE);
    world.Key(GvKey::Right);
    world.Key(GvKey::Right);
    world.Frames(2);
    shot("030-tree-scrolled");
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    // The switch is needed to open the panel and is turned off again once it is open; the cells
    // work without it.
    CheatEnable(CHEAT_2);
    world.Key(GvKey::Left);
    world.Frames(2);
    shot("118-debug-panel");
    CheatDisable(CHEAT_2);
    // Entry 3 wins up to the final, and the call below wins the final itself, so the hub can be
    // shown with the cup won.
    ASSERT_TRUE(world.TapArea("e3"));
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    CMLCheatMenu::MakeMyTeamWin(t->GetCurTournament());
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    world.Frames(2);
    shot("019-hub-cup-won");
    // Leaving the cup brings back the game modes, where the league half of the walk starts.
    ASSERT_TRUE(world.TapArea("quit"));
    ASSERT_TRUE(world.TapArea("yes"));

    ASSERT_TRUE(world.TapArea("leagues"));
    ASSERT_TRUE(world.TapArea("down"));
    world.Frames(6);
    shot("012-choice-leagues");
    // Here the full turn is nine steps, after which the second league is chosen again.
    EXPECT_EQ(ColumnFaults(world, "012-column-leagues"), "");
    ASSERT_TRUE(world.TapArea("choice"));
    ASSERT_TRUE(world.TapArea("new"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    world.Frames(2);
    shot("016-picker-league");
    ASSERT_TRUE(world.TapArea("next"));
    // Five rounds are played so that the table has results in it.
    for (int i = 0; i < 5; ++i)
        CMLCheatMenu::MakeMyTeamWin(t->GetCurTournament());
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    hub->SetInfoPage(0);
    world.Frames(130);
    shot("019-hub-league-table");
    ASSERT_TRUE(world.TapArea("play"));
    world.Frames(30);
    shot("018-next-match-league");
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    // The competition is under way, so this picture shows the settings with length and difficulty
    // locked, unlike the one taken before the cup.
    ASSERT_TRUE(world.TapArea("settings"));
    world.Frames(2);
    shot("123-settings-running");
}

// One run for each of the three languages, named after the language so that a failure says which
// one it belongs to.
INSTANTIATE_TEST_SUITE_P(Languages, CompetitionMenuShots, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
