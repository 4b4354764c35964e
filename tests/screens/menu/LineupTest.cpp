// The line-up screen, the set-piece taker screen and the player panel as a player drives them:
// ordering the squad before a match and keeping or discarding it, substitutions during a match
// with the rules that refuse them and why, the taker of a set piece, the ratings the panel
// derives; by keys and by taps; and pictures of each screen in the three languages.
#include "competition/DataBaseRecords.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/FormationMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "screens/menu/SelectKickPlayerMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include "competition/Tournament.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using gvtest::Picture;

namespace {

// ---- the derived ratings -------------------------------------------------------------------------

_PlayerDataBase Record(bool keeper)
{
    // Value-initialised, so whatever is not set below is zero and the expected ratings rest on
    // these numbers alone. The nine abilities all differ, which makes a rating that reads the
    // wrong one show up as a wrong number.
    _PlayerDataBase r{};
    const uint8_t a[9] = {70, 40, 60, 80, 75, 85, 65, 55, 50};
    std::memcpy(r.ability, a, sizeof a);
    r.height = 180;
    r.weight = 75;
    r.age = 27;
    // Bit 0x1 makes the record a keeper's. It is the sole difference between the two records, so a
    // rating that differs between them differs because of the position.
    r.positionBits = keeper ? 0x1 : 0x200;
    return r;
}

TEST(PlayerPanel, DerivedRatingsOfAnOutfieldPlayerAndAKeeper)
{
    // Indexed by rating number, 0 to 21. Entries 0 and 1 equal abilities 0 and 1 (70 and 40),
    // while 76 at index 3 equals no single ability, so a change to one ability or weight can move
    // several entries here.
    const int outfield[22] = {70, 40, 85, 76, 81, 77, 72, 75, 72, 65, 80, 81, 60, 55, 78, 58, 83, 56, 51, 25, 23, 26};
    const _PlayerDataBase r = Record(false);
    for (int n = 0; n < 22; ++n)
        EXPECT_EQ(CPlayerPreviewPanel::DerivedRating(r, n), outfield[n]) << "rating " << n;
    // The keeper's last five read his goalkeeping; the others do not change.
    const int keeper[5] = {28, 26, 50, 47, 52};
    const _PlayerDataBase k = Record(true);
    // Ratings 17 to 21 map to keeper[0] to keeper[4]. With the same abilities the outfield player
    // has 56 at rating 17 and the keeper 28.
    for (int n = 17; n < 22; ++n)
        EXPECT_EQ(CPlayerPreviewPanel::DerivedRating(k, n), keeper[n - 17]) << "keeper rating " << n;
    // Rating 6 stands for those below 17: 72 for both records.
    EXPECT_EQ(CPlayerPreviewPanel::DerivedRating(k, 6), outfield[6]);
    // Valid numbers run from 0 to 21. One step outside at either end gives 0 instead of reading
    // past the data.
    EXPECT_EQ(CPlayerPreviewPanel::DerivedRating(r, 22), 0);
    EXPECT_EQ(CPlayerPreviewPanel::DerivedRating(r, -1), 0);

    // A tall all-round player reaches 100 on heading.
    _PlayerDataBase tall = Record(false);
    tall.height = 196;
    // With these three abilities at 99 and the height at 196, rating 6 rises from the 72 of the
    // plain record to 100.
    tall.ability[0] = tall.ability[1] = tall.ability[3] = 99;
    EXPECT_EQ(CPlayerPreviewPanel::DerivedRating(tall, 6), 100);
}

TEST(PlayerPanel, ModelScaleFollowsTheHeightWithinItsBounds)
{
    struct Case {
        int height, factor;
    };
    // The factor is flat up to 160 cm and from 196 cm, and linear between. 178 cm is 18 of the 36
    // cm along the range: 3248 + 583 / 2 = 3539.5, expected rounded down as 3539. Both ends are
    // tested on the bound and one centimetre outside it.
    for (Case c : {Case{150, 3248}, Case{159, 3248}, Case{160, 3248}, Case{178, 3539}, Case{196, 3831},
                   Case{197, 3831}, Case{230, 3831}})
        EXPECT_EQ(CPlayerPreviewPanel::ModelScaleFactor(c.height), c.factor) << c.height << " cm";
}

TEST(PlayerPanel, ChartAxesTakeTheAbilitiesClockwiseFromUpperLeft)
{
    const _PlayerDataBase r = Record(false);
    // The caller provides room for all eight axes. In order they take abilities 5, 0, 4, 3, 2, 1,
    // 7 and 6; ability 8, the 50 in the record, is not on the chart.
    int axes[8];
    CPlayerPreviewPanel::ChartRatings(r, axes);
    const int expected[8] = {85, 70, 75, 80, 60, 40, 55, 65};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(axes[i], expected[i]) << "axis " << i;
}

// ---- the line-up before a match --------------------------------------------------------------

class Lineup : public ::testing::Test {
protected:
    // Runs before each test on a world of its own. A failed ASSERT here leaves only this function,
    // and GoogleTest then skips the test body; derived fixtures have to check for the failure
    // themselves before going on.
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        // Both sides chosen on the team selection, as a player does.
        world.Enter(MENU_MAIN);
        // Three presses lead from the main menu through the choice of both sides to the stadium.
        // The assertion after them catches a change in that path here, and not as a puzzling
        // failure in a later test.
        world.Key(GvKey::Return);
        world.Key(GvKey::Return);
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
        // The mode is set before the screen is entered. With this one the screen works on the
        // coming match and Back leads to the start of the match; with the in-match mode Back leads
        // to the pause menu.
        F()->SetFactoryMode(FACTORY_MODE_NONE);
        world.Enter(MENU_FORMATION);
        // Most tests go on using this pointer after leaving the screen and entering it again, so
        // they count on the screen object staying the same one.
        screen = world.Screen<CFormationMenu>(MENU_FORMATION);
        ASSERT_NE(screen, nullptr);
    }
    CMenuFactory* F() { return world.Factory(); }
    CDevice* D() { return world.Game()->GetAIManager()->GetDevice(); }
    CTeam* T(int side = 0) { return world.Game()->GetAIManager()->GetTeamManager()->GetTeam(side); }
    // The live order, not a copy: the index is a position in the list, the value the squad number
    // standing there. Entry 0 holding 1 means that player 1 is listed first.
    int* Order() { return F()->GetPlayerSequence(); }
    gvtest::MenuWorld world;
    CFormationMenu* screen = nullptr;
};

TEST_F(Lineup, EntryShowsTheSquadOfTheUsersSide)
{
    EXPECT_EQ(screen->GetSide(), 0);
    EXPECT_EQ(screen->GetTeamId(), D()->m_NewMatchInfo.teamId[0]);
    EXPECT_GE(screen->GetSquadCount(), 18);
    EXPECT_EQ(screen->GetCursor(), 0);
    // The info pages are numbered 0 to 2 and the screen opens on the middle one.
    EXPECT_EQ(screen->GetInfoPage(), 1);
    for (int j = 0; j < screen->GetSquadCount(); ++j)
        EXPECT_EQ(Order()[j], j);
    EXPECT_NE(screen->GetPlayerRecord(0).name[0], 0) << "the records come from the database";
    ASSERT_NE(screen->GetPanel(), nullptr);
    // Addresses are compared, not contents: the panel points at the screen's own record, so a
    // record given to it must live as long as the panel shows it.
    EXPECT_EQ(screen->GetPanel()->GetPlayer(), &screen->GetPlayerRecord(0));
}

TEST_F(Lineup, APlayerTransferredInShowsHisNewClub)
{
    CTournament* t = world.Game()->GetTournament();
    ASSERT_NE(t, nullptr);
    const int mine = screen->GetTeamId();
    // Any club but the user's own will do: club 1, or club 2 if the user has club 1.
    const int other = mine == 1 ? 2 : 1;
    const int newcomer = t->GetTeamMemberIndex(other, 6);
    ASSERT_EQ(t->TransferPlayerByID(other, mine, newcomer), 1);
    // The squad on show was read before the transfer, so the screen is entered again to read the
    // new one.
    world.Enter(MENU_FORMATION);
    screen = world.Screen<CFormationMenu>(MENU_FORMATION);
    ASSERT_NE(screen, nullptr);
    bool seen = false;
    for (int j = 0; j < screen->GetSquadCount(); ++j) {
        // Checked slot by slot next to the club shown, since the second check would also pass if
        // the newcomer were missing from the squad altogether.
        seen = seen || t->GetTeamMemberIndex(mine, j) == newcomer;
        EXPECT_EQ(screen->GetPlayerRecord(j).teamId, mine) << "squad slot " << j;
    }
    EXPECT_TRUE(seen) << "the newcomer is in the squad shown";
}

TEST_F(Lineup, TwoPressesOfNextSwapTheRowWithTheOneBelow)
{
    world.Key(GvKey::Return);
    EXPECT_EQ(screen->GetFirstPick(), 0);
    // The first press picks row 0 and moves the cursor to row 1. A second press without any
    // movement therefore swaps a row with its neighbour below.
    EXPECT_EQ(screen->GetCursor(), 1) << "the cursor moves on after the first press";
    world.Key(GvKey::Return);
    EXPECT_EQ(screen->GetFirstPick(), -1);
    EXPECT_EQ(Order()[0], 1);
    EXPECT_EQ(Order()[1], 0);
    EXPECT_TRUE(screen->IsChanged());
    // The swap has touched the working order only. The second index of the record is the position
    // and its element 1 the player, so position 0 still holds player 0 until the change is
    // confirmed.
    EXPECT_EQ(D()->m_NewMatchInfo.lineUp[0][0][1], 0) << "the record changes only when kept";
}

TEST_F(Lineup, BackAfterAPickDropsItAndReturnsTheCursor)
{
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    ASSERT_EQ(screen->GetFirstPick(), 2);
    // The pick at row 2 has already moved the cursor to 3 and this key takes it to 4, so a cursor
    // back on 2 after Escape can only come from the dropped pick.
    world.Key(GvKey::Down);
    world.Key(GvKey::Escape);
    EXPECT_EQ(screen->GetFirstPick(), -1);
    EXPECT_EQ(screen->GetCursor(), 2);
    EXPECT_EQ(world.CurrentId(), MENU_FORMATION);
    // Escape has two meanings: with a pick open it cancels the pick, and only without one does it
    // leave the screen.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH) << "no change: straight back to the start of match";
}

TEST_F(Lineup, TheCursorScrollsTheListAndStopsOnTheLastRow)
{
    const int count = screen->GetSquadCount();
    // Four presses more than there are rows, to show that the cursor stops at the end and does not
    // wrap round.
    for (int i = 0; i < count + 4; ++i)
        world.Key(GvKey::Down, 0);
    // The cursor is a row on the screen and the list top the first position shown; the position is
    // their sum. At the end that is (kRows - 1) + (count - kRows) = count - 1.
    EXPECT_EQ(screen->GetCursor(), CFormationMenu::kRows - 1);
    EXPECT_EQ(screen->GetListTop(), count - CFormationMenu::kRows);
    EXPECT_EQ(screen->GetCursorPosition(), count - 1);
    for (int i = 0; i < count + 4; ++i)
        world.Key(GvKey::Up, 0);
    EXPECT_EQ(screen->GetCursor(), 0);
    EXPECT_EQ(screen->GetListTop(), 0);
    // Unlike the list, the pages wrap round: from 1 on to 2, then to 0, and back from 0 to 2.
    world.Key(GvKey::Right);
    EXPECT_EQ(screen->GetInfoPage(), 2);
    world.Key(GvKey::Right);
    EXPECT_EQ(screen->GetInfoPage(), 0);
    world.Key(GvKey::Left);
    EXPECT_EQ(screen->GetInfoPage(), 2);
}

TEST_F(Lineup, KeepingTheChangesWritesTheNewMatchRecord)
{
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Escape);
    // With a changed order Escape asks first and the screen stays; it leaves only once the
    // question is answered.
    ASSERT_EQ(screen->GetDialog(), CFormationMenu::kQuestionState);
    EXPECT_EQ(world.CurrentId(), MENU_FORMATION);
    ASSERT_TRUE(world.TapArea("yes"));
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    EXPECT_EQ(D()->m_NewMatchInfo.lineUp[0][0][1], 1);
    EXPECT_EQ(D()->m_NewMatchInfo.lineUp[0][1][1], 0);
}

TEST_F(Lineup, DiscardingRestoresTheOrder)
{
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Escape);
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    // The working order outlives the screen, so discarding has to put it back as well as leave the
    // record alone.
    EXPECT_EQ(Order()[0], 0);
    EXPECT_EQ(Order()[1], 1);
    EXPECT_EQ(D()->m_NewMatchInfo.lineUp[0][0][1], 0);
}

TEST_F(Lineup, TapsMoveTheCursorTurnPagesAndSwap)
{
    const MenuLayoutEntry* list = screen->GetLayout("list");
    ASSERT_NE(list, nullptr);
    // A tap on the fourth row.
    world.Tap(list->x + 60, list->y + 2 + 3 * 19 + 9);
    // The rows are 19 pixels high and start 2 pixels below the top of the list. The tap falls 2 +
    // 57 + 9 = 68 pixels down, in the middle of row 3, counted from 0.
    EXPECT_EQ(screen->GetCursor(), 3);
    ASSERT_TRUE(world.TapArea("down"));
    EXPECT_EQ(screen->GetCursor(), 4);
    ASSERT_TRUE(world.TapArea("up"));
    EXPECT_EQ(screen->GetCursor(), 3);
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(screen->GetInfoPage(), 2);
    ASSERT_TRUE(world.TapArea("pageprev"));
    EXPECT_EQ(screen->GetInfoPage(), 1);
    // The button acts as the key does: the first tap picks row 3 and moves the cursor to 4, the
    // second swaps the two.
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(Order()[3], 4);
    EXPECT_EQ(Order()[4], 3);
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(screen->GetDialog(), CFormationMenu::kQuestionState);
}

TEST_F(Lineup, AFingerDraggedOverTheListMovesTheCursorARowEachThirteenPixels)
{
    const MenuLayoutEntry* list = screen->GetLayout("list");
    ASSERT_NE(list, nullptr);
    const int x = list->x + 60, y = list->y + 12;
    // The pointer state is written directly because the finger has to stay down between moves,
    // where a tap would lift it again.
    g_mouseX = x;
    g_mouseY = y;
    g_bMousePressed = true;
    // The finger reaches the screen a frame after the window sees it.
    world.Frames(2);
    // 7 pixels are less than a step, 14 complete the first and 28 the second, which falls at 26.
    // Each position is held for two frames so that the screen sees it before the next one.
    for (int dy : {7, 14, 28}) {
        g_mouseY = y + dy;
        world.Frames(2);
    }
    EXPECT_EQ(screen->GetCursor(), 2) << "two steps of 13 pixels";
    // From 28 pixels below the start to 2 above it: far enough for two steps back.
    g_mouseY = y - 2;
    world.Frames(2);
    EXPECT_EQ(screen->GetCursor(), 0) << "and back up the same way";
    g_bMousePressed = false;
    world.Frames(3);
    EXPECT_EQ(screen->GetCursor(), 0) << "a drag is no tap on a row";
}

// Lifted fingers key the positions they leave the cursor on into the hidden cheat sequences; the
// cheat panel's sequence complete, the screen says so with a blinking label, once, and keys no
// more positions.
TEST_F(Lineup, TapsOnTheListKeyTheHiddenCheatAndItsLabelBlinksOnce)
{
    const MenuLayoutEntry* list = screen->GetLayout("list");
    ASSERT_NE(list, nullptr);
    // Whatever keys went before, one that starts no sequence sets them all back to their start.
    world.Game()->CheatInput(9);
    ASSERT_FALSE(world.Game()->IsCheatOn(0));
    const auto tapRow = [&](int row) { world.Tap(list->x + 60, list->y + 2 + row * 19 + 9); };
    // The start of the sequence alone must switch nothing on. A blink count of -1 means that the
    // label has not been started yet.
    for (int row : {3, 5, 3}) {
        tapRow(row);
        EXPECT_EQ(screen->GetCursor(), row);
        EXPECT_FALSE(world.Game()->IsCheatOn(0));
        EXPECT_EQ(screen->GetCheatBlink(), -1);
    }
    tapRow(1);
    EXPECT_TRUE(world.Game()->IsCheatOn(0)) << "3, 5, 3, 1";
    // The count starts at 200 and falls with each frame, and the tap itself takes some frames, so
    // a range is checked here and the exact difference afterwards.
    const int blink = screen->GetCheatBlink();
    EXPECT_GT(blink, 190);
    EXPECT_LE(blink, 200);
    world.Frames(10);
    EXPECT_EQ(screen->GetCheatBlink(), blink - 10) << "counted down by the frames drawn";
    world.Frames(200);
    // More frames have passed than were left to count, so the count stops at 0. That differs from
    // the -1 of a label never started, and it is what keeps the blinking from beginning again.
    EXPECT_EQ(screen->GetCheatBlink(), 0);
    // Further taps leave the cheat on and the label shown.
    tapRow(6);
    EXPECT_TRUE(world.Game()->IsCheatOn(0));
    EXPECT_EQ(screen->GetCheatBlink(), 0);
    // A key that starts no sequence switches every slot off again for the tests that follow.
    world.Game()->CheatInput(9);
    world.Game()->CheatInput(9);
}

TEST_F(Lineup, TheNewsIsADetourThatKeepsCursorAndPick)
{
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    world.Key(GvKey::Down);
    ASSERT_EQ(screen->GetFirstPick(), 1);
    // The pick at 1 and the cursor at 3 must both survive the other screen, so that the next press
    // completes the swap as though the player had never left.
    world.Enter(MENU_RSS_FEED);
    world.Enter(MENU_FORMATION);
    EXPECT_EQ(screen->GetFirstPick(), 1);
    EXPECT_EQ(screen->GetCursor(), 3);
    world.Key(GvKey::Return);
    EXPECT_EQ(Order()[1], 3);
    EXPECT_EQ(Order()[3], 1);
}

// ---- substitutions during a match ---------------------------------------------------------------

class Substitutions : public Lineup {
protected:
    void SetUp() override
    {
        Lineup::SetUp();
        // An ASSERT that failed in the base set-up has only returned from that function. Without
        // this check the code below would run on a world that is not ready.
        if (HasFatalFailure())
            return;
        // The match as its set-up leaves the side: the eleven have played, the bench has not.
        CTeam* team = T();
        team->LoadTeamAndPlayerStatisticInfo(D()->m_NewMatchInfo.teamId[0]);
        for (int j = 0; j < CTeam::kSquadSize; ++j) {
            team->m_SquadSlot[j].hasPlayed = j <= 10 ? 1 : 0;
            // `current` is the player in the slot now and `requested` the one wanted there from
            // the next stoppage. Equal values mean that nothing is planned.
            team->m_SquadSlot[j].current = team->m_SquadSlot[j].requested = uint8_t(j);
        }
        D()->m_NewMatchInfo.substitutions = 3;
        // The base set-up has already opened the screen in the mode before a match. It is left for
        // the pause menu, the mode is changed, and it is opened again so that it reads the slots
        // prepared above.
        world.Enter(MENU_PAUSE);
        F()->SetFactoryMode(FACTORY_MODE_IN_MATCH);
        world.Enter(MENU_FORMATION);
    }
    // A substitution made earlier: the starter at `place` went off for the bench player at
    // `entry`; the bench entry now holds the starter, marked.
    void Made(int place, int entry)
    {
        _SquadSlot* s = T()->m_SquadSlot;
        // Made(9, 11) leaves player 11 in slot 9 and player 9 in slot 11. The requests follow, so
        // the change counts as made and not as planned, and the mark on slot 11 tells that its
        // player has already been on.
        std::swap(s[place].current, s[entry].current);
        s[place].requested = s[place].current;
        s[entry].requested = s[entry].current;
        s[entry].hasPlayed = 1;
    }
    // The side as the match's set-up left it: nobody sent off, no substitution made or planned.
    void Reset()
    {
        CTeam* team = T();
        for (int j = 0; j < CTeam::kSquadSize; ++j) {
            team->m_SquadSlot[j].hasPlayed = j <= 10 ? 1 : 0;
            team->m_SquadSlot[j].current = team->m_SquadSlot[j].requested = uint8_t(j);
            team->m_bSentOff[j] = 0;
        }
    }
    // Picks position a, then swaps it with position b (the cursor moved there by keys).
    void Swap(int a, int b)
    {
        // Picking moves the cursor on by one, but Move goes to absolute positions, so b is reached
        // whether it lies above or below a.
        Move(a);
        world.Key(GvKey::Return);
        Move(b);
        world.Key(GvKey::Return);
    }
    void Move(int pos)
    {
        // Goes by the position in the whole list and not the row on the screen, so it works while
        // the list scrolls. The position must exist: the cursor stops at both ends, and the loop
        // would never finish for one beyond them.
        while (screen->GetCursorPosition() < pos)
            world.Key(GvKey::Down, 0);
        while (screen->GetCursorPosition() > pos)
            world.Key(GvKey::Up, 0);
    }
};

TEST_F(Substitutions, TheAllowanceCountsPlannedChanges)
{
    // Two of the three substitutions are used up here. The plan for place 5 is the third, so the
    // one for place 6 must be refused.
    Made(9, 11);
    Made(10, 12);
    world.Enter(MENU_PAUSE);
    world.Enter(MENU_FORMATION);
    Swap(5, 13);
    EXPECT_EQ(screen->GetLastRefusal(), CFormationMenu::REFUSE_NONE);
    EXPECT_EQ(T()->m_SquadSlot[5].requested, 13) << "planned at once in the side's line-up";
    EXPECT_EQ(T()->m_SquadSlot[5].current, 5) << "made at the next stoppage";
    Swap(6, 14);
    EXPECT_EQ(screen->GetLastRefusal(), CFormationMenu::REFUSE_LIMIT);
    EXPECT_EQ(T()->m_SquadSlot[6].requested, 6);
    EXPECT_EQ(F()->GetPlayerSequence()[6], 6);
    EXPECT_EQ(screen->GetFirstPick(), -1);
    EXPECT_EQ(screen->GetCursorPosition(), 6) << "the cursor goes back to the first pick";

    // A planned change survives leaving and coming back, and still counts.
    world.Key(GvKey::Escape);
    ASSERT_TRUE(world.TapArea("yes"));
    EXPECT_EQ(world.CurrentId(), MENU_PAUSE);
    world.Enter(MENU_FORMATION);
    EXPECT_EQ(F()->GetPlayerSequence()[5], 13);
    // Still two made and one planned after coming back. Counting only those made would let this
    // one through.
    Swap(7, 15);
    EXPECT_EQ(screen->GetLastRefusal(), CFormationMenu::REFUSE_LIMIT);
}

TEST_F(Substitutions, RefusalsSayWhy)
{
    struct Case {
        const char* what;
        int a, b;
        CFormationMenu::Refusal why;
    };
    // Set-up: the starter at 3 is sent off, the bench player at 16 is suspended, the starter of
    // place 9 went off for the bench player of entry 11.
    auto prepare = [&]() {
        T()->m_bSentOff[3] = 1;
        T()->m_bSentOff[16] = 1;
        Made(9, 11);
    };
    for (Case c : {Case{"a sent-off player is not replaced", 3, 15, CFormationMenu::REFUSE_SENT_OFF_GOES_OFF},
                   Case{"in either order", 15, 3, CFormationMenu::REFUSE_SENT_OFF_GOES_OFF},
                   Case{"a sent-off player does not come on", 4, 16, CFormationMenu::REFUSE_SENT_OFF_COMES_ON},
                   Case{"the bench player who went off stays", 11, 17, CFormationMenu::REFUSE_BENCH_WENT_OFF},
                   Case{"a player who went off does not come back", 2, 11, CFormationMenu::REFUSE_CANNOT_RETURN},
                   Case{"two starters may change places, even sent off", 3, 4, CFormationMenu::REFUSE_NONE},
                   Case{"a fresh bench player comes on", 4, 18, CFormationMenu::REFUSE_NONE}}) {
        // An accepted swap is written to the side's slots at once, so each case starts from a
        // clean side; otherwise an earlier plan would change the answer to a later case.
        Reset();
        prepare();
        // Going through the pause menu makes the screen take up the slots just prepared.
        world.Enter(MENU_PAUSE);
        world.Enter(MENU_FORMATION);
        Swap(c.a, c.b);
        EXPECT_EQ(screen->GetLastRefusal(), c.why) << c.what;
        // Compared with the player now in the slot, not with the position number: after Made(9,
        // 11) slot 11 holds player 9, and its order entry is 9 without any swap. A plan leaves
        // `current` alone, so it serves as the reference in every case.
        const bool swapped = F()->GetPlayerSequence()[c.a] != T()->m_SquadSlot[c.a].current;
        EXPECT_EQ(swapped, c.why == CFormationMenu::REFUSE_NONE) << c.what;
    }
}

TEST_F(Substitutions, DiscardTakesThePlannedChangesBackOut)
{
    Swap(4, 14);
    ASSERT_EQ(T()->m_SquadSlot[4].requested, 14);
    world.Key(GvKey::Escape);
    ASSERT_EQ(screen->GetDialog(), CFormationMenu::kQuestionState);
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_EQ(world.CurrentId(), MENU_PAUSE);
    EXPECT_EQ(T()->m_SquadSlot[4].requested, 4) << "no substitution is made at the next stoppage";
    // The plan was written to both slots of the swap, so both have to be taken back; otherwise one
    // player could be requested twice.
    EXPECT_EQ(T()->m_SquadSlot[14].requested, 14);
    EXPECT_EQ(F()->GetPlayerSequence()[4], 4);
}

TEST_F(Substitutions, ASuspendedStarterIsNoReasonToStayDuringTheMatch)
{
    T()->m_bSentOff[2] = 1;
    // Gives Escape a change to ask about. What counts is that the question comes and not the
    // message about a banned player.
    Swap(0, 1);
    world.Key(GvKey::Escape);
    EXPECT_FALSE(screen->IsBanMessageShown());
    EXPECT_EQ(screen->GetDialog(), CFormationMenu::kQuestionState);
}

// ---- the set-piece taker -------------------------------------------------------------------------

class Taker : public Substitutions {
protected:
    void SetUp() override
    {
        Substitutions::SetUp();
        if (HasFatalFailure())
            return;
        CTeamManager* tm = world.Game()->GetAIManager()->GetTeamManager();
        tm->m_ShareStatus.pRestartTeam = T();
        tm->m_ShareStatus.pRestartTaker = T()->GetPlayer(7);
        tm->m_ShareStatus.matchState = MATCH_STATE_FREEKICK;
        // A marker for the confirming test: still 5 afterwards means that the layout was left
        // alone.
        tm->m_ShareStatus.placementState = 5;
    }
    void EnterTaker()
    {
        // Entered from the pause menu each time, so a test may call this twice and have the cursor
        // set afresh from the taker at that moment.
        world.Enter(MENU_PAUSE);
        world.Enter(MENU_SELECT_KICK_PLAYER);
        taker = world.Screen<CSelectKickPlayerMenu>(MENU_SELECT_KICK_PLAYER);
        ASSERT_NE(taker, nullptr);
    }
    CTeamManager* TM() { return world.Game()->GetAIManager()->GetTeamManager(); }
    CSelectKickPlayerMenu* taker = nullptr;
};

TEST_F(Taker, TheCursorStartsOnTheDesignatedTakerAndSkipsSentOffPlayers)
{
    T()->m_bSentOff[8] = 1;
    T()->m_bSentOff[10] = 1;
    EnterTaker();
    EXPECT_EQ(taker->GetCursor(), 7);
    EXPECT_EQ(taker->GetSavedCursor(), 7);
    world.Key(GvKey::Down);
    EXPECT_EQ(taker->GetCursor(), 9) << "the sent-off player at 8 is skipped";
    world.Key(GvKey::Down);
    // Row 10 is the last of the eleven, so with it barred there is no free row below 9 and the key
    // does nothing.
    EXPECT_EQ(taker->GetCursor(), 9) << "10 is sent off too: the cursor stays";
    // With the keeper sent off, moving up stops on the first row that is free.
    T()->m_bSentOff[0] = 1;
    for (int i = 0; i < 12; ++i)
        world.Key(GvKey::Up, 0);
    EXPECT_EQ(taker->GetCursor(), 1);
    // A tap on a sent-off row does not move the cursor there.
    const MenuLayoutEntry* list = taker->GetLayout("list");
    ASSERT_NE(list, nullptr);
    world.Tap(list->x + 60, list->y + 2 + 8 * 19 + 9);
    EXPECT_EQ(taker->GetCursor(), 1);
    world.Tap(list->x + 60, list->y + 2 + 6 * 19 + 9);
    EXPECT_EQ(taker->GetCursor(), 6);
}

TEST_F(Taker, BackKeepsTheTaker)
{
    EnterTaker();
    world.Key(GvKey::Down);
    // The cursor stood on 8 by then, so leaving must not take the row under the cursor as a
    // choice.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_PAUSE);
    EXPECT_EQ(TM()->m_ShareStatus.pRestartTaker, T()->GetPlayer(7));
}

TEST_F(Taker, ConfirmingSetsTheTakerAndLaysTheSetPieceOutAgainOnlyWhenHeChanged)
{
    EnterTaker();
    world.Key(GvKey::Return);
    EXPECT_EQ(TM()->m_ShareStatus.pRestartTaker, T()->GetPlayer(7));
    EXPECT_EQ(TM()->m_ShareStatus.placementState, 5) << "the same kicker: nothing is laid out again";
    // Confirming also resumes the match, even when the kicker stays the same.
    EXPECT_FALSE(world.Game()->GetAIManager()->IsPaused());

    EnterTaker();
    world.Key(GvKey::Up);
    world.Key(GvKey::Return);
    EXPECT_EQ(TM()->m_ShareStatus.pRestartTaker, T()->GetPlayer(6));
    EXPECT_EQ(TM()->m_ShareStatus.placementState, PLACEMENT_STATE_POSITIONING);
}

// ---- the panel drawn ----------------------------------------------------------------------------------

// Pixels of a box that the player's kit, skin or boots could have drawn: anything brighter or
// more coloured than the navy panel.
int FigurePixels(const Picture& p, int x0, int y0, int x1, int y1)
{
    // The right and bottom edges are not part of the box. A navy such as (20, 30, 80) passes none
    // of the three tests: its sum is 130 and neither green nor red stands out. A dark red of (90,
    // 10, 10) is as dim but counts, as 90 > 10 + 40.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = p.At(x, y);
            const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
            if (r + g + b > 260 || g > r + 60 || r > b + 40)
                ++n;
        }
    return n;
}

TEST(PlayerPanelRender, TheProfilePageShowsTheWalkingPlayerInHisKit)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    // Without a world that can draw the test is skipped, not failed, unlike the fixtures above
    // that need no pictures.
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Factory()->SetFactoryMode(FACTORY_MODE_NONE);
    world.Enter(MENU_FORMATION);
    auto* screen = world.Screen<CFormationMenu>(MENU_FORMATION);
    ASSERT_NE(screen, nullptr);
    CPlayerPreviewPanel* panel = screen->GetPanel();
    ASSERT_TRUE(panel->HasModel()) << "the model and its walk load from the pack";
    ASSERT_TRUE(panel->HasTexture());
    // The dressed texture: the kit over the sheet, the skin at (180, 49).
    const uint16_t* pixels = panel->GetComposedPixels();
    ASSERT_NE(pixels, nullptr);
    // The sheet is 256 pixels wide, so the index is y * 256 + x: here the point (80, 100), and
    // below it (200, 60), a little inside the skin area.
    EXPECT_NE(pixels[100 * 256 + 80], 0) << "the shirt";
    EXPECT_NE(pixels[60 * 256 + 200], 0) << "the skin";

    const MenuLayoutEntry* box = screen->GetLayout("panel");
    ASSERT_NE(box, nullptr);
    // Cuts 30 pixels off each side and keeps the 66 rows where the figure stands, so that frame
    // and texts do not count as part of him.
    const int x0 = box->x + 30, x1 = box->x + box->w - 30, y0 = box->y + 58, y1 = box->y + 124;
    world.Key(GvKey::Left);
    ASSERT_EQ(screen->GetInfoPage(), 0);
    world.Frames(2);
    const Picture first = gvtest::ReadLandscape();
    const int figure = FigurePixels(first, x0, y0, x1, y1);
    EXPECT_GT(figure, 150) << "the player stands in the panel (the box holds nothing else on this page)";
    // The first picture is kept as a copy, so the two can be compared point by point. Five frames
    // are enough for the walk to change more than 20 pixels in the box.
    world.Frames(5);
    const Picture later = gvtest::ReadLandscape();
    int moved = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            moved += first.At(x, y) != later.At(x, y);
    EXPECT_GT(moved, 20) << "he walks";
}

// ---- pictures ----------------------------------------------------------------------------------------

class LineupShots : public ::testing::TestWithParam<int> {};

TEST_P(LineupShots, EveryScreenDrawsInEveryLanguage)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    const std::string dir = gvtest::ShotDir("friendly", language);
    // Each picture's texts whole in their boxes; those of the list, the chart and the player's
    // panel clear of their frames' edges too.
    const auto shoot = [&](const std::string& name, bool edges = true) {
        // The question is shot without the extra gap; its texts must still fit their boxes.
        const int gap = edges ? gvtest::TextFit::kClearOfEdges : 0;
        EXPECT_EQ(gvtest::FrameTextFaults(world, {}, [&](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(gap); }), "") << name;
        ASSERT_TRUE(world.Shot(dir + name + ".png"));
    };
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Factory()->SetFactoryMode(FACTORY_MODE_NONE);
    world.Enter(MENU_FORMATION);
    auto* screen = world.Screen<CFormationMenu>(MENU_FORMATION);
    ASSERT_NE(screen, nullptr);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    world.Frames(5);
    shoot("20-lineup-before");
    // Completes the swap of rows 2 and 3. Besides closing the pick, this leaves a changed order,
    // without which Escape further down would not raise the question to be shot.
    world.Key(GvKey::Return);
    world.Key(GvKey::Left);
    world.Frames(5);
    shoot("21-lineup-preview");
    // From page 0 back to 2, as the pages wrap round.
    world.Key(GvKey::Left);
    world.Frames(5);
    shoot("22-lineup-skills");
    // A player with every special skill: each name whole on its line as the list scrolls through
    // them.
    _PlayerDataBase skilled = screen->GetPlayerRecord(0);
    std::fill(std::begin(skilled.specialSkill), std::end(skilled.specialSkill), uint8_t(1));
    skilled.furtherFlag = 1;
    screen->GetPanel()->SetPlayer(&skilled, false);
    // Sixteen checks nine frames apart, so the names are tested at many stages of their scrolling
    // and not only at rest.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(gvtest::FrameTextFaults(world, {}, [](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(); }), "")
            << "the skills, step " << k;
        world.Frames(9);
    }
    world.Key(GvKey::Escape);
    world.Frames(1);
    shoot("23-lineup-question", false);
    // Discards the swap, so the part during the match starts from the original order.
    ASSERT_TRUE(world.TapArea("no"));

    // During a match: the side's line-up as the match left it, with cards, an injury and fatigue.
    CDevice* device = world.Game()->GetAIManager()->GetDevice();
    CTeam* team = world.Game()->GetAIManager()->GetTeamManager()->GetTeam(0);
    team->LoadTeamAndPlayerStatisticInfo(device->m_NewMatchInfo.teamId[0]);
    for (int j = 0; j < CTeam::kSquadSize; ++j) {
        team->m_SquadSlot[j].hasPlayed = j <= 10 ? 1 : 0;
        team->m_SquadSlot[j].current = team->m_SquadSlot[j].requested = uint8_t(j);
        // The five conditions repeat down the list, so each appears in the picture. The fatigue of
        // the eleven rises from 10 to 40 and that of the bench stays 0.
        team->m_FatigueInfo[j].condition = j % 5;
        team->m_FatigueInfo[j].runFatigue = j <= 10 ? 10 + 3 * j : 0;
    }
    team->m_CardInfo[4].yellow = 1;
    team->m_bSentOff[6] = 1;
    team->m_iInjury[9] = 1;
    world.Enter(MENU_PAUSE);
    world.Factory()->SetFactoryMode(FACTORY_MODE_IN_MATCH);
    world.Enter(MENU_FORMATION);
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    // The pick at 1 has moved the cursor to 2; twelve rows down is 14. The next press thus pairs a
    // starter with a bench player, to be shown in the picture.
    for (int i = 0; i < 12; ++i)
        world.Key(GvKey::Down, 0);
    world.Key(GvKey::Return);
    world.Frames(1);
    shoot("24-lineup-during");

    CTeamManager* tm = world.Game()->GetAIManager()->GetTeamManager();
    tm->m_ShareStatus.pRestartTeam = team;
    // Player 8 because 6 was sent off above, and the cursor of the next screen starts on the
    // designated taker.
    tm->m_ShareStatus.pRestartTaker = team->GetPlayer(8);
    world.Enter(MENU_PAUSE);
    world.Enter(MENU_SELECT_KICK_PLAYER);
    world.Frames(5);
    shoot("25-set-piece-taker");
}

// One run for each of the three language numbers; the number reaches both the world and the folder
// of the pictures.
INSTANTIATE_TEST_SUITE_P(Languages, LineupShots, ::testing::Values(0, 1, 2));

} // namespace
