// The friendly's set-up screens after the team selection, as a player drives them with the keys
// and with taps: the stadium (ground, time, weather, the wheel's drag), the match options, the
// kits and the start of the match, with what each leaves in the match context; the training and
// match-settings screens; the carousel and wheel drags of the team selection; and the whole road
// from the title to the kick-off on Return alone.
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/SelectStadiumMenu.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/StartMatchMenu.h"
#include "screens/menu/StripSelectionMenu.h"
#include "screens/menu/TeamSelectionMenu.h"
#include "screens/menu/TrainingMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the menu screens through a simulated world and checks two places after each step: the
// value the screen holds, and what it has written to the match context once the player moves on. A
// test walks to a screen, changes something by key or tap, leaves with Return or the next area,
// then reads the device's new-match record, the team manager or the game. Googletest builds the
// fixture anew for each test, so menu choices kept in the world do not pass from one test to
// another.
class FriendlySetup : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies use the world without
    // checking it again.
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    // The record m_NewMatchInfo hangs on this device; tests that keep a reference to it see later
    // writes by the screens without fetching it again.
    CDevice* D() { return world.Game()->GetAIManager()->GetDevice(); }
    CTeamManager* TM() { return world.Game()->GetAIManager()->GetTeamManager(); }
    // Either state counts, because the request may already have been carried out by the time the
    // test looks.
    bool MatchRequested()
    {
        return world.Game()->GetRequestedGameState() == CGameState::GS_MATCH ||
               world.Game()->GetCurrenGameState() == CGameState::GS_MATCH;
    }
    // From the title through the team selection (first side, then the next team of the area) to
    // the screen given, with Return on each screen.
    void WalkTo(int id)
    {
        // Starting over from the title lets a test call this repeatedly, as the random draws below
        // do.
        world.Enter(MENU_MAIN);
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), MENU_TEAM_SELECTION);
        // The team selection takes two Returns, one for each side, and stays on screen between
        // them.
        world.Key(GvKey::Return);
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
        const int road[] = {MENU_SELECT_STADIUM, MENU_SETTING, MENU_STRIP_SELECTION, MENU_START_MATCH};
        for (int step : road) {
            // The check comes before the key, so the walk stops on the wanted screen without
            // confirming it; whatever that screen writes on Return is still unwritten.
            if (world.CurrentId() == id)
                return;
            ASSERT_EQ(world.CurrentId(), step);
            world.Key(GvKey::Return);
        }
        // Reached only when the id is not on the road. The walk has then gone through the start
        // screen too, and this reports the failure. An ASSERT in a helper ends only the helper, so
        // the calling test goes on after it.
        ASSERT_EQ(world.CurrentId(), id);
    }
    gvtest::MenuWorld world;
};

// ---- stadium ----------------------------------------------------------------------------------

TEST(StadiumChoice, RandomValuesAndTheCoveredGroundResolve)
{
    // Inputs are the wheel's entry, the time and weather options and three values drawn
    // beforehand; the last three fields are the expected results. Option 0 takes the drawn value,
    // a higher option stands for its number less one: time 2 gives night 1 and weather 3 gives
    // weather 2. Entry 13 takes the drawn ground, and ground 12 forces weather 0 after the draw
    // has been settled.
    struct Case {
        int entry, time, weather, drawnStadium, drawnWeather, drawnTime;
        int stadium, outWeather, night;
    };
    const Case cases[] = {
        {3, 1, 1, 9, 2, 1, 3, 0, 0},   // as chosen: day, clear
        {3, 2, 3, 9, 0, 0, 3, 2, 1},   // night, snow
        {13, 0, 0, 9, 1, 1, 9, 1, 1},  // all three drawn
        {12, 1, 3, 0, 2, 0, 12, 0, 0}, // the dome stays dry whatever was asked
        {13, 1, 0, 12, 2, 0, 12, 0, 0}, // and so does a draw that lands on it
    };
    for (const Case& c : cases) {
        // None of the expected results is -1, so an output that Resolve leaves unwritten fails the
        // comparison.
        int s = -1, w = -1, n = -1;
        CSelectStadiumMenu::Resolve(c.entry, c.time, c.weather, c.drawnStadium, c.drawnWeather, c.drawnTime, &s, &w, &n);
        EXPECT_EQ(s, c.stadium) << "entry " << c.entry;
        EXPECT_EQ(w, c.outWeather) << "entry " << c.entry;
        EXPECT_EQ(n, c.night) << "entry " << c.entry;
    }
}

TEST_F(FriendlySetup, TheStadiumScreenChangesGroundTimeAndWeatherByKeysAndTaps)
{
    WalkTo(MENU_SELECT_STADIUM);
    auto* s = world.Screen<CSelectStadiumMenu>(MENU_SELECT_STADIUM);
    // The wheel has 14 entries: grounds 0 to 12 and the draw at 13. One step on from 13 therefore
    // lands on 0, and two steps back from there on 12.
    EXPECT_EQ(s->GetStadium(), CSelectStadiumMenu::kRandomEntry) << "a new visit starts on the draw";
    EXPECT_EQ(s->GetTimeOption(), 1);
    EXPECT_EQ(s->GetWeatherOption(), 1);
    ASSERT_TRUE(world.TapArea("stadnext"));
    EXPECT_EQ(s->GetStadium(), 0) << "the wheel wraps";
    ASSERT_TRUE(world.TapArea("stadprev"));
    ASSERT_TRUE(world.TapArea("stadprev"));
    EXPECT_EQ(s->GetStadium(), 12);
    // Time has three values, so two steps from 1 go through 2 to 0. Weather has four, so two steps
    // back from 1 go through 0 to 3.
    ASSERT_TRUE(world.TapArea("timemore"));
    EXPECT_EQ(s->GetTimeOption(), 2);
    ASSERT_TRUE(world.TapArea("timemore"));
    EXPECT_EQ(s->GetTimeOption(), 0);
    ASSERT_TRUE(world.TapArea("weatherless"));
    EXPECT_EQ(s->GetWeatherOption(), 0) << "the weather's arrows act on the weather after the time was changed";
    ASSERT_TRUE(world.TapArea("weatherless"));
    EXPECT_EQ(s->GetWeatherOption(), 3);
    // The keys: the focus followed the finger onto the weather's arrow; right changes the weather.
    const int before = s->GetWeatherOption();
    // The weather stands at 3 here, so the step to the right also checks the wrap to 0.
    world.Key(GvKey::Right);
    EXPECT_EQ(s->GetWeatherOption(), (before + 1) % 4);
    // A ground per 49 px of drag; a quick swipe runs on two more.
    const int start = s->GetStadium();
    world.Drag(120, 150, 120, 150 - 110, 12);
    EXPECT_EQ(s->GetStadium(), (start + 2) % 14) << "a slow drag of 110 px steps two grounds";
    world.Drag(120, 100, 120, 100 + 55, 12);
    EXPECT_EQ(s->GetStadium(), (start + 1) % 14) << "and back down one";
    const int before2 = s->GetStadium();
    world.Drag(120, 140, 120, 140 - 90, 3, 40);
    // The wheel must have come to rest before the entry is read, or the count would depend on how
    // far the fling had got. From 13, one step and two flung ones end on 2.
    EXPECT_FALSE(s->IsFlinging());
    EXPECT_EQ(s->GetStadium(), (before2 + 1 + 2) % 14) << "a quick swipe of 90 px steps one ground and flings two more";
    EXPECT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
}

TEST_F(FriendlySetup, NextWritesTheGroundAndBackReturnsToTheTeams)
{
    WalkTo(MENU_SELECT_STADIUM);
    // Three steps from the draw at 13 pass 0 and 1 and stop on ground 2.
    ASSERT_TRUE(world.TapArea("stadnext"));
    ASSERT_TRUE(world.TapArea("stadnext"));
    ASSERT_TRUE(world.TapArea("stadnext"));
    ASSERT_TRUE(world.TapArea("timemore"));
    ASSERT_TRUE(world.TapArea("weathermore"));
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_SETTING);
    // The record holds resolved values, not menu options: time option 2 is stored as night 1 and
    // weather option 2 as weather 1.
    EXPECT_EQ(D()->m_NewMatchInfo.stadium, 2);
    EXPECT_EQ(D()->m_NewMatchInfo.night, 1);
    EXPECT_EQ(D()->m_NewMatchInfo.weather, 1);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_TEAM_SELECTION);
}

TEST_F(FriendlySetup, ARandomStadiumIsDrawnAtNext)
{
    // One draw could fall in the range by luck, so the walk is repeated; each new visit puts the
    // wheel back on the draw.
    for (int i = 0; i < 8; ++i) {
        WalkTo(MENU_SELECT_STADIUM);
        // An impossible ground is planted so that the lower bound fails if Return writes nothing,
        // instead of passing on the value of the round before.
        D()->m_NewMatchInfo.stadium = -1;
        world.Key(GvKey::Return);
        const int s = D()->m_NewMatchInfo.stadium;
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 12) << "the draw never picks the training ground";
        if (s == 12) {
            EXPECT_EQ(D()->m_NewMatchInfo.weather, 0);
        }
    }
}

// ---- options ----------------------------------------------------------------------------------

TEST_F(FriendlySetup, TheOptionsChangeByKeysAndTapsOnThreePages)
{
    // Both settings must be in place before the walk, as the options screen takes its starting
    // values from them.
    world.Game()->SetMatchTime(2);
    world.Game()->SetMatchLevel(3);
    WalkTo(MENU_SETTING);
    auto* s = world.Screen<CSettingMenu>(MENU_SETTING);
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_TIME), 2) << "length and difficulty start from the settings";
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_DIFFICULTY), 3);
    // The areas are numbered by row on the page shown, not by item: more1 is the ball on the
    // second page and the floating stick on the third. A tap therefore depends on the page turned
    // to before it.
    ASSERT_TRUE(world.TapArea("more0"));
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_TIME), 3);
    ASSERT_TRUE(world.TapArea("more0"));
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_TIME), 0) << "values wrap";
    // Stepping back from the first value wraps to 5, the last of the form's values.
    ASSERT_TRUE(world.TapArea("less3"));
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_FORM_HOME), 5);
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(s->GetPage(), 1);
    ASSERT_TRUE(world.TapArea("more1"));
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_BALL), 1);
    // Tapping the row only moves the focus to it; the value changes with the arrow keys that
    // follow.
    ASSERT_TRUE(world.TapArea("row4"));
    world.Key(GvKey::Right);
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_SUBSTITUTIONS), 1) << "right on the focused row steps its value";
    // Two steps back from 1 pass 0 and wrap to 2, the last of three values.
    world.Key(GvKey::Left);
    world.Key(GvKey::Left);
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_SUBSTITUTIONS), 2);
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(s->GetPage(), 2);
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(s->GetPage(), 0) << "the pages wrap";
    ASSERT_TRUE(world.TapArea("pageprev"));
    EXPECT_EQ(s->GetPage(), 2);
}

TEST_F(FriendlySetup, TheFloatingStickTurnsShakingOff)
{
    CTouchScreen* ts = world.Game()->GetTouchScreen();
    ASSERT_NE(ts, nullptr);
    // The stick must start fixed, since the first step on its row has to switch floating on.
    ts->SetFloatPad(false);
    WalkTo(MENU_SETTING);
    auto* s = world.Screen<CSettingMenu>(MENU_SETTING);
    ASSERT_TRUE(world.TapArea("pagenext"));
    ASSERT_TRUE(world.TapArea("pagenext"));
    ASSERT_EQ(s->GetPage(), 2);
    ASSERT_TRUE(world.TapArea("more1"));
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_FLOAT_PAD), 1);
    // This option acts on the touch screen as soon as it is changed, before the screen is left
    // with Next.
    EXPECT_TRUE(ts->IsFloatPad()) << "the stick floats at once";
    EXPECT_FALSE(ts->IsAccEnabled());
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_SHAKE), 0);
    EXPECT_EQ(s->GetValueCount(CSettingMenu::ITEM_SHAKE), 1) << "nothing to choose while the stick floats";
    // With a single value left the arrow has nowhere to go, so shaking cannot be switched back on
    // while the stick floats.
    ASSERT_TRUE(world.TapArea("more2"));
    EXPECT_EQ(s->GetValue(CSettingMenu::ITEM_SHAKE), 0);
    ASSERT_TRUE(world.TapArea("less1"));
    EXPECT_FALSE(ts->IsFloatPad());
    // Fixing the stick again gives the shaking row back its second value.
    EXPECT_EQ(s->GetValueCount(CSettingMenu::ITEM_SHAKE), 2);
}

TEST_F(FriendlySetup, NextWritesTheOptionsIntoTheMatch)
{
    WalkTo(MENU_SETTING);
    auto* s = world.Screen<CSettingMenu>(MENU_SETTING);
    struct Set {
        int item, value;
    };
    // Values are set directly, with no regard to the page shown; the taps have their own test. The
    // two sides get opposite forms so that mixing them up would show.
    for (Set v : {Set{CSettingMenu::ITEM_TIME, 1}, Set{CSettingMenu::ITEM_DIFFICULTY, 4}, Set{CSettingMenu::ITEM_FORM_HOME, 5},
                  Set{CSettingMenu::ITEM_FORM_AWAY, 1}, Set{CSettingMenu::ITEM_AUTO_LINEUP, 2}, Set{CSettingMenu::ITEM_BALL, 11},
                  Set{CSettingMenu::ITEM_MATCH_TYPE, 2}, Set{CSettingMenu::ITEM_PENALTIES, 1},
                  Set{CSettingMenu::ITEM_SUBSTITUTIONS, 2}, Set{CSettingMenu::ITEM_PLAYER_SWITCH, 1}})
        s->SetValue(v.item, v.value);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    // Length, difficulty, ball, match type, substitutions, line-up and form go into this record,
    // while penalties go to the team manager's shared status and the player switch to the game
    // itself.
    const _NewMatchInfo& r = D()->m_NewMatchInfo;
    EXPECT_EQ(r.matchLength, 1);
    EXPECT_EQ(r.difficulty, 4);
    EXPECT_EQ(r.ballType, 11);
    EXPECT_EQ(r.matchType, 2);
    // The stored number is the count of substitutions allowed and not the option's index, so 2
    // becomes 5.
    EXPECT_EQ(r.substitutions, 5) << "the third value allows five";
    EXPECT_EQ(r.autoLineUp[0], 0);
    EXPECT_EQ(r.autoLineUp[1], 1) << "value 2 picks the away side's eleven";
    EXPECT_EQ(TM()->m_ShareStatus.penaltiesAfterNormalTime, 1);
    EXPECT_EQ(world.Game()->GetMatchPlayerSwitch(), 1);
    // Form options count down from the best: option 1 is stored as level 4 and option 5 as level
    // 0. In a line-up entry, index 0 holds the form and index 1 the squad member.
    for (int k = 0; k < CTeam::kSquadSize; ++k) {
        EXPECT_EQ(r.lineUp[0][k][0], 0) << "the worst form for every home player";
        EXPECT_EQ(r.lineUp[1][k][0], 4) << "the best for every away player";
        // The form is also copied to the team's own fatigue data, which must agree with the
        // record.
        EXPECT_EQ(TM()->GetTeam(0)->m_FatigueInfo[k].condition, 0);
    }
}

TEST_F(FriendlySetup, RandomFormIsDrawnPerPlayer)
{
    WalkTo(MENU_SETTING);
    // Return without touching a row leaves the form on its starting option, the random one.
    world.Key(GvKey::Return);
    const _NewMatchInfo& r = D()->m_NewMatchInfo;
    int seen[5] = {};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            // This has to stop the test at once, because the level is used as an index into the
            // five counters on the next line.
            ASSERT_LE(r.lineUp[side][k][0], 4);
            ++seen[r.lineUp[side][k][0]];
        }
    int kinds = 0;
    // Counts the levels that came up at least once. Three different ones are enough to show that
    // players are drawn singly, since one draw per side could give no more than two.
    for (int n : seen)
        kinds += n > 0;
    EXPECT_GT(kinds, 2) << "52 draws of five levels";
}

// The ground, weather, time and form left to chance are drawn from the game's generator: the
// same seed draws them alike, whenever the friendly is set up.
TEST_F(FriendlySetup, TheSetUpsDrawsRepeatWithTheGamesSeed)
{
    struct Draws {
        int stadium = -1, weather = -1, night = -1;
        std::vector<int> form;
        // The defaulted comparison covers each member, the whole list of forms included, so a
        // field added here is compared too.
        bool operator==(const Draws&) const = default;
    };
    auto draw = [&](unsigned seed) {
        WalkTo(MENU_SELECT_STADIUM);
        // Seeding comes after the walk, so that numbers used up on the way cannot shift the
        // sequence. Ground, weather and time are settled by the first Return, the forms by the
        // second; another draw slipped in between would change the forms for a given seed.
        std::srand(seed);
        world.Key(GvKey::Return);
        // EXPECT and not ASSERT, as the fatal kind returns without a value and would not compile
        // in a lambda that returns one.
        EXPECT_EQ(world.CurrentId(), MENU_SETTING);
        world.Key(GvKey::Return);
        const _NewMatchInfo& r = D()->m_NewMatchInfo;
        Draws d{r.stadium, r.weather, r.night, {}};
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < CTeam::kSquadSize; ++k)
                d.form.push_back(r.lineUp[side][k][0]);
        return d;
    };
    const Draws first = draw(7);
    EXPECT_TRUE(draw(7) == first) << "the same seed, the same draws";
    // Only the forms are compared, because the ground, weather and time have so few values that
    // two seeds may well agree on them.
    EXPECT_FALSE(draw(8).form == first.form) << "another seed, other forms";
}

// ---- kits -------------------------------------------------------------------------------------

TEST_F(FriendlySetup, TheKitsChangeAndGoIntoTheMatch)
{
    WalkTo(MENU_STRIP_SELECTION);
    auto* s = world.Screen<CStripSelectionMenu>(MENU_STRIP_SELECTION);
    EXPECT_TRUE(s->HasKits()) << "both sides' two kit sheets are in the pack";
    EXPECT_EQ(s->GetHomeKit(), 0);
    EXPECT_EQ(s->GetAwayKit(), 0);
    // Tapping a side's panel switches that side alone between its kits 0 and 1.
    ASSERT_TRUE(world.TapArea("away"));
    EXPECT_EQ(s->GetAwayKit(), 1);
    ASSERT_TRUE(world.TapArea("home"));
    EXPECT_EQ(s->GetHomeKit(), 1);
    // The combination is stepped apart from the taps: although both sides show kit 1 here, one
    // step right gives combination 1, which is home kit 1 with away kit 0.
    s->OnItemMoveRight();
    EXPECT_EQ(s->GetKitCombination(), 1);
    EXPECT_EQ(s->GetHomeKit(), 1);
    EXPECT_EQ(s->GetAwayKit(), 0);
    // From 1, two steps left pass 0 and wrap to 3, where both sides wear kit 1. The two Returns
    // below then bring each side to kit 0.
    s->OnItemMoveLeft();
    s->OnItemMoveLeft();
    EXPECT_EQ(s->GetKitCombination(), 3);
    // The keys: the focus followed the finger onto the home panel; Return changes its kit, right
    // moves to the away panel.
    world.Key(GvKey::Return);
    EXPECT_EQ(s->GetHomeKit(), 0);
    world.Key(GvKey::Right);
    world.Key(GvKey::Return);
    EXPECT_EQ(s->GetAwayKit(), 0);
    // Leaves the sides in different kits, so the record's two entries cannot be confused without
    // the checks noticing.
    ASSERT_TRUE(world.TapArea("away"));
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_START_MATCH);
    EXPECT_EQ(D()->m_NewMatchInfo.kit[0], 0);
    EXPECT_EQ(D()->m_NewMatchInfo.kit[1], 1);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_SETTING) << "a friendly's kits go back to its options";
}

TEST_F(FriendlySetup, TheSameTeamTwiceStartsInItsTwoKits)
{
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    // The second side starts on the team after the first side's choice; one step left returns to
    // that same team.
    world.Key(GvKey::Left);
    world.Key(GvKey::Return);
    ASSERT_EQ(F()->GetTeamValue(0).teamId, F()->GetTeamValue(1).teamId);
    // These two Returns cross the stadium and the options with their starting values.
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    auto* s = world.Screen<CStripSelectionMenu>(MENU_STRIP_SELECTION);
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    EXPECT_EQ(s->GetHomeKit(), 0);
    EXPECT_EQ(s->GetAwayKit(), 1);
}

TEST_F(FriendlySetup, InAShootOutTheKitsStartTheMatchAndLeadBackToTheTeams)
{
    WalkTo(MENU_STRIP_SELECTION);
    // Set only after the walk, which needs the friendly's own sequence of screens to get here.
    F()->SetFactoryMode(FACTORY_MODE_SHOOT_OUT);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_TEAM_SELECTION);
    world.Enter(MENU_STRIP_SELECTION);
    // The mode is set again after coming back, so the outcome of Return does not hang on what the
    // team selection did to it.
    F()->SetFactoryMode(FACTORY_MODE_SHOOT_OUT);
    // In this mode the start screen is left out: Return on the kits asks for the match directly.
    world.Key(GvKey::Return);
    EXPECT_TRUE(MatchRequested());
}

// ---- start of match ---------------------------------------------------------------------------

TEST_F(FriendlySetup, TheStartScreenPreparesTheTeamsAndStartsTheMatch)
{
    WalkTo(MENU_STRIP_SELECTION);
    // This points at the order the factory itself keeps, so the swap below is what the start
    // screen will read. Members 1 and 14 change places, a starter and a substitute.
    int* order = F()->GetPlayerSequence();
    for (int i = 0; i < 26; ++i)
        order[i] = i;
    std::swap(order[1], order[14]);
    // A suspension for a starter and a wrong participation mode are planted so that the checks
    // below can see both being cleared.
    TM()->GetTeam(0)->m_bSentOff[3] = 1;
    D()->m_NewMatchInfo.participationMode = 2;
    // This Return opens the start screen, and opening it does the preparing: the line-up,
    // suspensions and period are checked before anything on that screen is pressed.
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_START_MATCH);
    const _NewMatchInfo& r = D()->m_NewMatchInfo;
    EXPECT_EQ(r.lineUp[0][1][1], 14) << "the line-up order the screens keep goes into the match";
    EXPECT_EQ(TM()->GetTeam(0)->m_SquadSlot[1].requested, 14);
    // The away side keeps member 1 in slot 1, so the swap reached the home team only.
    EXPECT_EQ(r.lineUp[1][1][1], 1);
    EXPECT_EQ(TM()->GetTeam(0)->m_bSentOff[3], 0) << "no suspensions outside a competition";
    EXPECT_EQ(TM()->m_ShareStatus.period, 0);
    auto* s = world.Screen<CStartMatchMenu>(MENU_START_MATCH);
    EXPECT_FALSE(s->HasSuspendedStarter());
    world.Key(GvKey::Return);
    EXPECT_TRUE(MatchRequested());
    // The reference taken earlier still shows the live record; the planted 2 is gone once the
    // match has been asked for.
    EXPECT_EQ(r.participationMode, 0) << "a friendly is the player's own match";
}

TEST_F(FriendlySetup, TheStartScreenLeadsToTheLineUpAndTheStrategy)
{
    WalkTo(MENU_START_MATCH);
    ASSERT_TRUE(world.TapArea("lineup"));
    EXPECT_EQ(world.CurrentId(), MENU_FORMATION);
    // Entered again directly, as the tap has led away from the start screen.
    world.Enter(MENU_START_MATCH);
    ASSERT_TRUE(world.TapArea("strategy"));
    EXPECT_EQ(world.CurrentId(), MENU_STRATEGY);
    world.Enter(MENU_START_MATCH);
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_FORMATION) << "down from start, then Return";
    world.Enter(MENU_START_MATCH);
    ASSERT_TRUE(world.TapArea("start"));
    EXPECT_TRUE(MatchRequested());
}

// Opening the start screen resets the mentality to 2 or keeps it, depending on the screen the
// player comes from. The order of the Enter calls is therefore what is being tested, and another
// screen put between them could change the result.
TEST_F(FriendlySetup, TheMentalitySurvivesALookAtTheLineUpOrTheStrategyOnly)
{
    WalkTo(MENU_START_MATCH);
    TM()->GetTeam(0)->SetTeamMentality(4);
    world.Enter(MENU_FORMATION);
    world.Enter(MENU_START_MATCH);
    EXPECT_EQ(TM()->GetTeam(0)->GetTeamMentality(), 4) << "back from the line-up";
    world.Enter(MENU_STRATEGY_TACTICS);
    world.Enter(MENU_START_MATCH);
    EXPECT_EQ(TM()->GetTeam(0)->GetTeamMentality(), 4) << "back from the tactics, which stored it";
    world.Enter(MENU_STRIP_SELECTION);
    world.Enter(MENU_START_MATCH);
    EXPECT_EQ(TM()->GetTeam(0)->GetTeamMentality(), 2) << "from the kits it starts over";
}

TEST(SuspendedStarters, ASuspendedStarterMakesWayForASubstituteWhoMayPlay)
{
    // Unused places in banned are -1, and so is hero when there is none. The expected members fit
    // a search that begins 11 slots after the starter's and moves up past suspended players and
    // the hero: for slot 5 it begins at 16, which is suspended, and takes 17; for slot 2 it passes
    // 13, suspended, and 14, the hero, and takes 15.
    struct Case {
        const char* what;
        int banned[3];
        int hero;
        int slot;     // a line-up entry to check
        int member;   // the member expected there
    };
    const Case cases[] = {
        {"a suspended keeper gives way to slot 11", {0, -1, -1}, -1, 0, 11},
        {"with the hero in slot 11 the keeper gives way to slot 12, not to a starter", {0, -1, -1}, 11, 0, 12},
        {"the starter at 10 keeps his place then", {0, -1, -1}, 11, 10, 10},
        {"a suspended substitute is passed over", {5, 16, -1}, -1, 5, 17},
        {"the hero himself never comes on as a replacement", {2, 13, -1}, 14, 2, 15},
        {"a suspended substitute stays on the bench", {20, -1, -1}, -1, 9, 9},
    };
    for (const Case& c : cases) {
        uint8_t lineUp[26][2] = {};
        uint8_t banned[26] = {};
        // Each slot starts with the member of the same number, so a changed number in the eleven
        // tells which substitute came on.
        for (int i = 0; i < 26; ++i)
            lineUp[i][1] = uint8_t(i);
        for (int b : c.banned)
            if (b >= 0)
                banned[b] = 1;
        CStartMatchMenu::SwapSuspendedStarters(lineUp, banned, c.hero);
        EXPECT_EQ(lineUp[c.slot][1], c.member) << c.what;
        // Slots 0 to 10 are the starting eleven; whatever slot a case looks at, none of these may
        // hold a suspended player afterwards.
        for (int e = 0; e <= 10; ++e)
            EXPECT_FALSE(banned[lineUp[e][1]]) << c.what << ": a suspended player in the eleven";
    }
    uint8_t lineUp[26][2] = {};
    uint8_t banned[26] = {};
    for (int i = 0; i < 26; ++i)
        lineUp[i][1] = uint8_t(i);
    // The hero sits in slot 11 here, outside the eleven, and his suspension is still reported
    // through the return value.
    banned[11] = 1;
    EXPECT_TRUE(CStartMatchMenu::SwapSuspendedStarters(lineUp, banned, 11)) << "the suspended hero is reported";
}

// ---- training and match settings ----------------------------------------------------------

TEST(TrainingScreen, ATrainingPlaysInTheTrainingGroundInClearWeather)
{
    struct Case {
        const char* area;
        int mode;
    };
    // Each course gets a world of its own, because choosing one asks for a match and leaves the
    // menus.
    for (Case c : {Case{"course1", 7}, Case{"course2", 8}, Case{"free", 5}}) {
        gvtest::MenuWorld world;
        ASSERT_TRUE(world.Ready()) << world.Error();
        CDevice* d = world.Game()->GetAIManager()->GetDevice();
        world.Enter(MENU_GAME_MODE);
        world.Enter(MENU_TRAINING);
        // Weather and ground start at values a training must not keep, so the checks prove that
        // they are overwritten.
        d->m_NewMatchInfo.weather = 2;
        d->m_NewMatchInfo.stadium = 4;
        ASSERT_TRUE(world.TapArea(c.area)) << c.area;
        EXPECT_EQ(world.Game()->GetGameMode(), c.mode) << c.area;
        EXPECT_EQ(d->m_NewMatchInfo.stadium, CTrainingMenu::kTrainingStadium) << c.area;
        EXPECT_EQ(d->m_NewMatchInfo.weather, 0) << c.area;
        EXPECT_TRUE(world.Game()->GetRequestedGameState() == CGameState::GS_MATCH ||
                    world.Game()->GetCurrenGameState() == CGameState::GS_MATCH)
            << c.area;
    }
}

TEST_F(FriendlySetup, BackFromTrainingLeavesTheTrainingMode)
{
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_TRAINING);
    // Stands in for a course chosen earlier: 7 is the mode that course1 sets.
    world.Game()->SetGameMode(7);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    EXPECT_EQ(world.Game()->GetGameMode(), 0);
}

TEST_F(FriendlySetup, TheMatchSettingsLeadToThePickerOrTheDraw)
{
    world.Enter(MENU_GAME_MODE);
    F()->SetFactoryMode(FACTORY_MODE_NONE);
    world.Enter(MENU_MATCH_SETTINGS);
    auto* s = world.Screen<CMatchSettingsMenu>(MENU_MATCH_SETTINGS);
    // Row 1 is the difficulty, compared with the record below, and row 2 the kind of draw, whose
    // value 1 means drawing by hand.
    ASSERT_TRUE(world.TapArea("more1"));
    ASSERT_TRUE(world.TapArea("more2"));
    EXPECT_EQ(s->GetValue(2), 1);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_MANUAL_GROUP) << "the hand-made draw";
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_MANUAL_DRAW);
    EXPECT_EQ(D()->m_NewMatchInfo.difficulty, s->GetValue(1));
    world.Enter(MENU_GAME_MODE);
    F()->SetFactoryMode(FACTORY_MODE_ML_CAREER);
    // The same screen pointer is read after this second entry, so the test relies on the world
    // keeping its screen objects alive between visits.
    world.Enter(MENU_MATCH_SETTINGS);
    EXPECT_EQ(s->GetValueCount(2), 0) << "a career has no group draw";
    // The draw was switched to hand-made in the first half, yet a career goes to the team picker,
    // as it has no such row.
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
}

// ---- team selection drags ---------------------------------------------------------------------

TEST_F(FriendlySetup, TheCarouselAndTheWheelFollowTheFinger)
{
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    auto* t = world.Screen<CTeamSelectionMenu>(MENU_TEAM_SELECTION);
    ASSERT_EQ(t->GetCurTeamIndex(), 12);
    ASSERT_NE(t->GetKitTexture(0), nullptr) << "the browsed team's kit is shown";
    // A slow drag to the left of a flag and a half: the next team, then the one after.
    world.Drag(300, 68, 300 - 90, 68, 20);
    EXPECT_EQ(t->GetCurTeamIndex(), 14);
    EXPECT_EQ(t->GetFlagOffset(), 0);
    // Dragging back before letting go undoes the step.
    world.Drag(300, 68, 285, 68, 10);
    world.Drag(300, 68, 320, 68, 10);
    EXPECT_EQ(t->GetCurTeamIndex(), 14 + 1 - 1);
    // A quick swipe runs on three teams: two steps while the finger crossed 200 px in three
    // frames, three more as the carousel runs on.
    world.Drag(400, 68, 200, 68, 3, 40);
    // The run-on has to be over before the team is read; the sum then comes to 19.
    EXPECT_FALSE(t->IsFlinging());
    EXPECT_EQ(t->GetCurTeamIndex(), 14 + 2 + 3);
    // The wheel: 30 px up turns to the next area.
    world.Drag(60, 160, 60, 160 - 30, 10);
    EXPECT_EQ(t->GetCurTeamValue().area, 1);
    EXPECT_EQ(world.CurrentId(), MENU_TEAM_SELECTION) << "a drag is no tap";
}

// ---- the whole road ---------------------------------------------------------------------------

TEST_F(FriendlySetup, ReturnAloneGoesFromTheTitleToTheKickOff)
{
    world.Enter(MENU_MAIN);
    // The team selection stands here twice since each side is confirmed by its own Return.
    const int road[] = {MENU_MAIN, MENU_TEAM_SELECTION, MENU_TEAM_SELECTION, MENU_SELECT_STADIUM,
                        MENU_SETTING, MENU_STRIP_SELECTION, MENU_START_MATCH};
    for (int id : road) {
        ASSERT_EQ(world.CurrentId(), id);
        world.Key(GvKey::Return);
    }
    EXPECT_TRUE(MatchRequested());
    const _NewMatchInfo& r = D()->m_NewMatchInfo;
    EXPECT_EQ(r.teamId[0], 12);
    // The second side is offered the team after the first side's, so Return alone never pairs a
    // team with itself here.
    EXPECT_EQ(r.teamId[1], 13);
    EXPECT_EQ(r.kit[0], 0);
    EXPECT_LE(r.stadium, 12);
}

// ---- pictures ---------------------------------------------------------------------------------

class FriendlyShots : public ::testing::TestWithParam<int> {};

TEST_P(FriendlyShots, EverySetUpScreenDrawsInEveryLanguage)
{
    const int language = GetParam();
    // The world is built in the body and not in a fixture member, because it needs the language
    // parameter.
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    const std::string dir = gvtest::ShotDir("friendly", language);
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
    world.Frames(8);
    ASSERT_TRUE(world.Shot(dir + "04-stadium.png"));
    ASSERT_TRUE(world.TapArea("stadnext"));
    ASSERT_TRUE(world.TapArea("weathermore"));
    world.Frames(8);
    ASSERT_TRUE(world.Shot(dir + "05-stadium-chosen.png"));
    // The earlier tap moved the wheel from the draw to ground 0, so twelve more reach 12, the
    // covered one; the ASSERT after the loop catches a lost tap.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(world.TapArea("stadnext", 0));
    ASSERT_EQ(world.Screen<CSelectStadiumMenu>(MENU_SELECT_STADIUM)->GetStadium(), CSelectStadiumMenu::kCoveredStadium);
    ASSERT_TRUE(world.TapArea("timemore"));
    world.Frames(8);
    ASSERT_TRUE(world.Shot(dir + "06-stadium-dome-night.png"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_SETTING);
    // The page number also makes the file names, 07 to 09; a fourth page would give 010 and clash
    // with the numbering that follows. The last pagenext wraps to the first page before the screen
    // is left.
    for (int page = 0; page < 3; ++page) {
        // The second page with the ball's row chosen, its ball turning.
        if (page == 1) {
            ASSERT_TRUE(world.TapArea("row1"));
        }
        world.Frames(4);
        ASSERT_TRUE(world.Shot(dir + "0" + std::to_string(7 + page) + "-options-" + std::to_string(page + 1) + ".png"));
        ASSERT_TRUE(world.TapArea("pagenext"));
    }
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    world.Frames(4);
    ASSERT_TRUE(world.Shot(dir + "10-kits.png"));
    ASSERT_TRUE(world.TapArea("away"));
    world.Frames(4);
    ASSERT_TRUE(world.Shot(dir + "11-kits-changed.png"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_START_MATCH);
    world.Frames(4);
    ASSERT_TRUE(world.Shot(dir + "12-start.png"));
    // The warning about a suspended starter, as a competition match would show it.
    auto* start = world.Screen<CStartMatchMenu>(MENU_START_MATCH);
    // A friendly clears its suspensions, so this warning cannot come up by playing and is put on
    // screen by hand.
    start->SetTouchVariant(CStartMatchMenu::kWarningVariant);
    start->ShowWarningForPicture();
    world.Frames(4);
    ASSERT_TRUE(world.Shot(dir + "13-start-suspension.png"));
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_TRAINING);
    world.Frames(10);
    ASSERT_TRUE(world.Shot(dir + "14-training.png"));
    world.Enter(MENU_MATCH_SETTINGS);
    world.Frames(4);
    ASSERT_TRUE(world.Shot(dir + "15-match-settings.png"));
}

// One run for each language number, with the number passed on to the picture directory as well.
INSTANTIATE_TEST_SUITE_P(Languages, FriendlyShots, ::testing::Values(0, 1, 2));

} // namespace
