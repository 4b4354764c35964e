// The front-end screens as a player drives them, with taps on their areas and with the keys: where
// each choice leads, what each screen sets up for the next, and what it leaves as it was.
#include "competition/CLType.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "screens/menu/AboutMenu.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/ConfirmMenu.h"
#include "screens/menu/DeveloperMenus.h"
#include "screens/menu/GameModeMenu.h"
#include "screens/menu/LoadArchiveMenu.h"
#include "screens/menu/LoadingMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/NewMainMenu.h"
#include "screens/menu/OptionsMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests share one pattern through this fixture. A test sets the state of the game, the
// tournament or the factory, opens a screen with Enter, acts on it with TapArea, Tap or Key, and
// then reads where CurrentId stands and what the game holds. The world is a member, so googletest
// builds a new one with the fixture for each test. Text tables and globals such as
// g_bShowInterface lie outside it, and a test that changes them has to put them back itself.
class Screens : public ::testing::Test {
protected:
    // A fatal failure here keeps googletest from running the test's body, so the tests can use the
    // world without asking again whether it came up.
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    CTournament* T() { return world.Game()->GetTournament(); }
    gvtest::MenuWorld world;
};

// ---------------------------------------------------------------------------------------------
// Title

TEST_F(Screens, ReturnOnTheTitleStartsAQuickMatch)
{
    ASSERT_EQ(world.CurrentId(), MENU_MAIN);
    // Mode 5 is put in first so that the 0 read at the end must come from the Return and cannot be
    // a value left from the start.
    world.Game()->SetGameMode(5);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_TEAM_SELECTION) << "the title's first item";
    EXPECT_EQ(world.Game()->GetGameMode(), 0);
}

TEST_F(Screens, TheTitlesButtonsLeadWhereTheySay)
{
    struct Case {
        const char* area;
        int page;
        int screen;
    };
    // The page is set directly and the title entered anew for each case, so a case does not depend
    // on the screen the one before it ended on. "about" and "tips" are tapped on page 1, the other
    // four on page 0.
    for (Case c : {Case{"modes", 0, MENU_GAME_MODE}, Case{"multi", 0, MENU_MP}, Case{"editor", 0, MENU_EDITOR},
                   Case{"options", 0, MENU_OPTIONS}, Case{"about", 1, MENU_ABOUT}, Case{"tips", 1, MENU_LOADING}}) {
        world.Enter(MENU_MAIN);
        auto* title = world.Screen<CNewMainMenu>(MENU_MAIN);
        title->SetPage(c.page);
        ASSERT_TRUE(world.TapArea(c.area)) << c.area;
        EXPECT_EQ(world.CurrentId(), c.screen) << c.area;
        // The editor also needs its factory mode, which the screen's id alone would not show.
        if (c.screen == MENU_EDITOR) {
            EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_EDITOR);
        }
    }
}

TEST_F(Screens, TheTitlesPageButtonTurnsThePageAndEscapeTurnsItBack)
{
    auto* title = world.Screen<CNewMainMenu>(MENU_MAIN);
    title->SetPage(0);
    ASSERT_TRUE(world.TapArea("more"));
    EXPECT_EQ(title->GetPage(), 1);
    // The touch variant has to turn together with the page, because taps are matched to the areas
    // of the variant in force: "more" is tapped on page 0 and "back" on page 1.
    EXPECT_EQ(title->GetTouchVariant(), 1);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
    // The first Escape is used up by turning the page back. The second finds page 0 with no screen
    // to return to, so the title stays.
    world.Key(GvKey::Escape);
    EXPECT_EQ(title->GetPage(), 0);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN) << "nothing lies behind the title";
    ASSERT_TRUE(world.TapArea("more"));
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(title->GetPage(), 0);
}

TEST_F(Screens, EnteringTheTitleLeavesTheGameClean)
{
    // Each of these four settings differs from what the title must leave behind, so a reset that
    // is dropped from the title's entry shows up in one of the checks below.
    T()->EnterTournament(CL_MANAGER_CAREER);
    F()->SetFactoryMode(FACTORY_MODE_ML_CAREER);
    world.Game()->SetPenaltyMode(true);
    world.Game()->GetAIManager()->SetPaused(1, 0);
    // The detour over the game modes makes the next line a real change of screen into the title.
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_MAIN);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_NONE);
    EXPECT_FALSE(world.Game()->IsPenaltyMode());
    EXPECT_FALSE(world.Game()->GetAIManager()->IsPaused());
    // Leaving the tournament has to clear both the flag and the type. A type left behind would be
    // taken for the current competition by code that asks for the type alone.
    EXPECT_FALSE(T()->IsInTournament());
    EXPECT_EQ(T()->GetCurTourType(), CL_NONE);
}

// ---------------------------------------------------------------------------------------------
// Game modes

TEST_F(Screens, EachGameModeOpensItsFlowWithItsMode)
{
    // A kind of -1 means the tournament's type is not checked for that case. A mode of -1 is
    // compared like the others: trophies and replays must leave the factory without a mode.
    struct Case {
        const char* area;
        int screen, mode, kind;
    };
    for (Case c : {Case{"manager", MENU_LOAD_ARCHIVE, 13, CL_MANAGER_CAREER}, Case{"online", MENU_GV_RULE, 10, -1},
                   Case{"leagues", MENU_CUP_LEAGUE_MODE, 1, -1}, Case{"training", MENU_CUP_TEAM_SELECTION, 6, -1},
                   Case{"player", MENU_LOAD_ARCHIVE, 19, CL_PLAYER_CAREER}, Case{"cups", MENU_CUP_LEAGUE_MODE, 0, -1},
                   Case{"penalty", MENU_TEAM_SELECTION, 2, -1}, Case{"trophies", MENU_TROPHIES, -1, -1},
                   Case{"replays", MENU_SELECT_REPLAY, -1, -1}}) {
        // Passing the title clears the factory mode and the tournament, so the mode left by the
        // previous case cannot pass for this one's. Without it, "trophies" would start with the 2
        // set by "penalty".
        world.Enter(MENU_MAIN);
        world.Enter(MENU_GAME_MODE);
        ASSERT_TRUE(world.TapArea(c.area)) << c.area;
        EXPECT_EQ(world.CurrentId(), c.screen) << c.area;
        EXPECT_EQ(F()->GetFactoryMode(), c.mode) << c.area;
        if (c.kind >= 0) {
            EXPECT_EQ(T()->GetCurTourType(), c.kind) << c.area;
        }
    }
    world.Enter(MENU_GAME_MODE);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
}

TEST_F(Screens, ReturnOnTheGameModesTakesTheFocusedMode)
{
    world.Enter(MENU_GAME_MODE);
    // The keys count from the first column of the first row, so this also fixes where the focus
    // starts when the screen opens. A new column or row in the layout may change which mode these
    // keys reach.
    world.Key(GvKey::Right);
    world.Key(GvKey::Right);
    world.Key(GvKey::Down);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MODE) << "third column, second row: the cups";
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_CUPS);
}

// ---------------------------------------------------------------------------------------------
// Load and overwrite

TEST_F(Screens, WithoutASaveLoadShowsTheBoxAndNewGoesToTheSettings)
{
    // The league is entered but not saved, so Load has nothing to read and must answer with the
    // box.
    T()->EnterTournament(CL_LEAGUE_SPAIN);
    world.Enter(MENU_LOAD_ARCHIVE);
    auto* load = world.Screen<CLoadArchiveMenu>(MENU_LOAD_ARCHIVE);
    ASSERT_TRUE(world.TapArea("load"));
    EXPECT_TRUE(load->IsNoDataShown());
    EXPECT_EQ(load->GetTouchVariant(), CLoadArchiveMenu::VARIANT_NO_DATA);
    EXPECT_FALSE(load->IsBackShown());
    // While the box is up, Return belongs to its button and not to the list. The variant has to be
    // the list's again before "new" can be tapped.
    world.Key(GvKey::Return);
    EXPECT_FALSE(load->IsNoDataShown()) << "its button closes it";
    EXPECT_EQ(load->GetTouchVariant(), CLoadArchiveMenu::VARIANT_LIST);
    ASSERT_TRUE(world.TapArea("new"));
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
}

TEST_F(Screens, ADamagedSaveIsToldAsDamagedAndKeptAside)
{
    // The champions cup saved with a world cup's state in its place: marked saved, and its
    // ruler cannot read it.
    T()->EnterTournament(CL_WORLD_CUP);
    T()->NewTournament();
    T()->InitTournament(3);
    // The type changes with no ExitTournament in between, so the world cup's state stays in place
    // and the save below writes it under the champions cup.
    T()->EnterTournament(CL_CHAMPIONS_CUP);
    ASSERT_TRUE(T()->SaveTournament());
    T()->ExitTournament();
    T()->EnterTournament(CL_CHAMPIONS_CUP);
    world.Enter(MENU_LOAD_ARCHIVE);
    auto* load = world.Screen<CLoadArchiveMenu>(MENU_LOAD_ARCHIVE);
    // The screen must believe there is a save; otherwise the tap on "load" would test the same
    // path as a competition that was not saved at all.
    ASSERT_TRUE(load->HasSave());
    ASSERT_TRUE(world.TapArea("load"));
    EXPECT_TRUE(load->IsNoDataShown());
    // IsNoDataShown tells that the box is open, whichever message it bears. IsDamagedShown tells
    // the two messages apart.
    EXPECT_TRUE(load->IsDamagedShown()) << "not \"no saved game\"";
    EXPECT_EQ(load->GetDamagedCopyName(), "gvb_gvbsav.sav.damaged");
    // The copy is looked for on the disk as well, because the name shown in the box does not prove
    // that the file was written.
    EXPECT_TRUE(gvtest::FileExists(T()->GetDamagedCopyPath(CL_CHAMPIONS_CUP)));
    world.Key(GvKey::Return);
    EXPECT_FALSE(load->IsNoDataShown());
}

TEST_F(Screens, BackFromTheLoadScreenRestoresTheFlowsMode)
{
    struct Case {
        CL_TYPE kind;
        int screen, mode;
    };
    // The modes are the ones the game mode screen gives when it opens these flows: 13 for the
    // manager, 19 for the player, 1 for the leagues and 0 for the cups.
    for (Case c : {Case{CL_MANAGER_CAREER, MENU_GAME_MODE, 13}, Case{CL_PLAYER_CAREER, MENU_GAME_MODE, 19},
                   Case{CL_LEAGUE_ITALY, MENU_CUP_LEAGUE_MODE, 1}, Case{CL_WORLD_CUP, MENU_CUP_LEAGUE_MODE, 0}}) {
        // The test sets no factory mode itself, so it has to be worked out from the tournament's
        // type. The second case starts with the 13 left by the first and must still end on 19.
        T()->EnterTournament(c.kind);
        world.Enter(MENU_LOAD_ARCHIVE);
        world.Key(GvKey::Escape);
        EXPECT_EQ(world.CurrentId(), c.screen) << c.kind;
        EXPECT_EQ(F()->GetFactoryMode(), c.mode) << c.kind;
        EXPECT_FALSE(T()->IsInTournament());
    }
}

TEST_F(Screens, AnInterruptionLeavesTheOverwriteQuestionOnNo)
{
    world.Enter(MENU_LOAD_ARCHIVE);
    world.Enter(MENU_LOAD_CONFIRM);
    CMenu* q = world.Current();
    EXPECT_EQ(q->GetFocusArea(), world.Factory()->GetLayout().Find(MENU_LOAD_CONFIRM, 0, "no")->area)
        << "the focus starts on no";
    // Item 0 is the other answer. The focus is moved there so that the interruption has something
    // to undo; the expected 1 is the "no".
    q->SetCurrentItem(0);
    F()->SetInterrupt();
    // The interrupt is a request that the menus take up in their update, so one frame has to run
    // before the item is read.
    world.Frames(1);
    EXPECT_EQ(q->GetCurrentItem(), 1);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_LOAD_ARCHIVE) << "no goes back to the load screen";
}

// ---------------------------------------------------------------------------------------------
// Confirm

TEST(ConfirmKinds, ThePreviousScreenAndTheModeGiveTheQuestion)
{
    struct Case {
        int previous, mode, kind;
    };
    // Neither value is enough alone. From MENU_MASTER_LEAGUE, mode 13 gives kind 5, mode 56 gives
    // 11 and mode 58 gives 13; mode 3 gives kind 1 both from the pause screen and from
    // MENU_CUP_LEAGUE_MAIN. The last case has no question of its own and gives kKindNone.
    for (Case c : {Case{MENU_SELECT_REPLAY, -1, 0}, Case{MENU_SELECT_REPLAY, 55, 9}, Case{MENU_CUP_LEAGUE_MAIN, 0, 10},
                   Case{MENU_PAUSE, 3, 1}, Case{MENU_TRAINING, 4, 2}, Case{MENU_REMATCH, 12, 3},
                   Case{MENU_BECOME_LEGEND, 19, 6}, Case{MENU_MASTER_LEAGUE, 56, 11}, Case{MENU_BECOME_LEGEND, 57, 12},
                   Case{MENU_MASTER_LEAGUE, 13, 5}, Case{MENU_MASTER_LEAGUE, 58, 13}, Case{MENU_BECOME_LEGEND, 59, 14},
                   Case{MENU_CUP_LEAGUE_MAIN, 7, 4}, Case{MENU_MP_ONLINE_MAIN, -1, 7}, Case{MENU_GV_LEAGUE_MAIN, 10, 8},
                   Case{MENU_CUP_LEAGUE_MAIN, 3, 1}, Case{MENU_ABOUT, -1, CConfirmMenu::kKindNone}}) {
        EXPECT_EQ(CConfirmMenu::KindFor(c.previous, c.mode), c.kind) << c.previous << " " << c.mode;
    }
}

// A day without the club's match is told in each career's own words, not with the saved-progress
// text; the other questions ask whether the player is sure.
TEST_F(Screens, TheNoMatchNoticesHaveTheirOwnTexts)
{
    struct Case {
        int previous, mode, text;
    };
    for (Case c : {Case{MENU_MASTER_LEAGUE, FACTORY_MODE_ML_NO_MATCH, 1214},
                   Case{MENU_BECOME_LEGEND, FACTORY_MODE_BAL_NO_MATCH, 1215},
                   Case{MENU_MASTER_LEAGUE, FACTORY_MODE_ML_SAVE, 1025}}) {
        world.Enter(MENU_MAIN);
        world.Enter(c.previous);
        // The order matters: the confirm screen picks its kind from the screen before it and the
        // factory mode, so both must stand before MENU_CONFIRM is entered. Passing the title
        // clears the mode, so it is set after that.
        F()->SetFactoryMode(c.mode);
        world.Enter(MENU_CONFIRM);
        auto* confirm = world.Screen<CConfirmMenu>(MENU_CONFIRM);
        EXPECT_EQ(confirm->GetMessageText(), c.text) << "mode " << c.mode;
        // The text is looked up in three languages, since one table may lack an entry that the
        // others have. It must be there, not be empty, and differ from 1831, the notice of a
        // written save.
        for (int language = 0; language < 3; ++language) {
            StringInGame::Load(language);
            const char* text = StringInGame::GetText(c.text);
            const char* saved = StringInGame::GetText(1831);
            ASSERT_TRUE(text && *text) << c.text << " in language " << language;
            EXPECT_NE(std::string(text), std::string(saved ? saved : "")) << c.text << " in language " << language;
        }
        // The loaded texts are shared by the whole program, so the first language is put back for
        // whatever runs next.
        StringInGame::Load(0);
    }
}

TEST_F(Screens, EveryQuestionsAnswersLeadWhereTheySay)
{
    struct Case {
        int previous, mode, kind;
        int yes, no; // the screen each answer leads to (-1: it stays)
    };
    // A -1 stands for two things here: a save's "yes", which turns the question into a notice on
    // the same screen, and the "no" of a notice, which has no such button. In both, the player is
    // still on MENU_CONFIRM.
    const Case cases[] = {
        {MENU_SELECT_REPLAY, FACTORY_MODE_NONE, 0, MENU_SET_REPLAY_RANKING, MENU_SELECT_REPLAY},
        {MENU_PAUSE, FACTORY_MODE_IN_MATCH, 1, MENU_MAIN, MENU_PAUSE},
        {MENU_TRAINING, FACTORY_MODE_TRAINING_QUIT, 2, MENU_TRAINING, MENU_TRAINING},
        {MENU_REMATCH, FACTORY_MODE_REMATCH_QUIT, 3, MENU_MAIN, MENU_REMATCH},
        {MENU_CUP_LEAGUE_MAIN, FACTORY_MODE_NEW_COMPETITION, 4, MENU_GAME_MODE, MENU_CUP_LEAGUE_MAIN},
        {MENU_MASTER_LEAGUE, FACTORY_MODE_ML_CAREER, 5, MENU_GAME_MODE, MENU_MASTER_LEAGUE},
        {MENU_BECOME_LEGEND, FACTORY_MODE_BAL_CAREER, 6, MENU_GAME_MODE, MENU_BECOME_LEGEND},
        {MENU_GV_LEAGUE_MAIN, FACTORY_MODE_GV_LEAGUE, 8, MENU_GAME_MODE, MENU_GV_LEAGUE_MAIN},
        {MENU_SELECT_REPLAY, FACTORY_MODE_REPLAY_DELETE, 9, MENU_SELECT_REPLAY, MENU_SELECT_REPLAY},
        // A save answers with its notice (below).
        {MENU_CUP_LEAGUE_MAIN, FACTORY_MODE_COMPETITION_SAVE, 10, -1, MENU_CUP_LEAGUE_MAIN},
        {MENU_MASTER_LEAGUE, FACTORY_MODE_ML_NO_MATCH, 11, MENU_MASTER_LEAGUE, -1},
        {MENU_BECOME_LEGEND, FACTORY_MODE_BAL_NO_MATCH, 12, MENU_BECOME_LEGEND, -1},
        {MENU_MASTER_LEAGUE, FACTORY_MODE_ML_SAVE, 13, -1, MENU_MASTER_LEAGUE},
        {MENU_BECOME_LEGEND, FACTORY_MODE_BAL_SAVE, 14, -1, MENU_BECOME_LEGEND},
        {MENU_ABOUT, FACTORY_MODE_NONE, CConfirmMenu::kKindNone, MENU_ABOUT, MENU_ABOUT},
    };
    for (const Case& c : cases) {
        for (int answer = 0; answer < 2; ++answer) {
            // The whole way is walked again for each answer, because the first answer has usually
            // left the confirm screen and may have changed the mode.
            world.Enter(MENU_MAIN);
            world.Enter(c.previous);
            F()->SetFactoryMode(c.mode);
            world.Enter(MENU_CONFIRM);
            auto* confirm = world.Screen<CConfirmMenu>(MENU_CONFIRM);
            ASSERT_EQ(confirm->GetKind(), c.kind) << c.previous << " " << c.mode;
            const int expected = answer == 0 ? c.yes : c.no;
            // The variant, not the kind, decides which buttons there are: a notice has the single
            // "ok", a question has "yes" and "no".
            const char* area = confirm->GetTouchVariant() == CConfirmMenu::VARIANT_NOTICE ? "ok" : (answer == 0 ? "yes" : "no");
            if (answer == 1 && confirm->GetTouchVariant() == CConfirmMenu::VARIANT_NOTICE) {
                // A notice has no "no": Escape leaves it where it is.
                world.Key(GvKey::Escape);
            } else {
                ASSERT_TRUE(world.TapArea(area)) << c.kind << " " << area;
            }
            EXPECT_EQ(world.CurrentId(), expected == -1 ? MENU_CONFIRM : expected) << "kind " << c.kind << " answer " << answer;
            // Some answers ask the game for another state. The request is carried out here, in two
            // frames, so that it is not left pending for the next case.
            if (world.Game()->GetRequestedGameState() != CGameState::GS_NONE)
                world.Frames(2);
        }
    }
}

// Saving ends on a notice that says whether the save was written (nothing to save is not a
// save); its OK, tapped or by Return, leads back to the hub.
TEST_F(Screens, ASaveEndsOnANoticeThatSaysWhetherItWasWritten)
{
    struct Case {
        bool started;
        int kind, text;
    };
    // The case without a competition has to come first, because the one started for the second
    // case stays in the tournament for the rest of the test.
    for (Case c : {Case{false, CConfirmMenu::kKindNotSaved, 1955}, Case{true, CConfirmMenu::kKindSaved, 1831}}) {
        if (c.started) {
            // The club is the first Spanish team, so that it belongs to the league being started.
            const int club = gvtest::FirstTeam([](int t) { return CTeamGroup::IsSpanish(t); });
            ASSERT_NE(gvtest::StartCompetition(T(), CL_LEAGUE_SPAIN, club), nullptr);
        }
        for (const bool byKey : {false, true}) {
            world.Enter(MENU_CUP_LEAGUE_MAIN);
            F()->SetFactoryMode(FACTORY_MODE_COMPETITION_SAVE);
            world.Enter(MENU_CONFIRM);
            ASSERT_TRUE(world.TapArea("yes"));
            auto* confirm = world.Screen<CConfirmMenu>(MENU_CONFIRM);
            // The screen's id stays the same when the question becomes a notice; the kind, the
            // text and the variant are what change.
            ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
            EXPECT_EQ(confirm->GetKind(), c.kind);
            EXPECT_EQ(confirm->GetMessageText(), c.text);
            EXPECT_EQ(confirm->GetTouchVariant(), CConfirmMenu::VARIANT_NOTICE);
            if (byKey)
                world.Key(GvKey::Return);
            else
                ASSERT_TRUE(world.TapArea("ok"));
            EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << (byKey ? "Return" : "a tap");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Options

TEST_F(Screens, OptionsApplyAtOnceBackRestoresThemAndOKKeepsThem)
{
    CGame* game = world.Game();
    CTouchScreen* touch = game->GetTouchScreen();
    // The start values leave room for the steps below: 1 goes up twice to 3, and 2 goes down once
    // to 1. The floating stick starts off and shake to sprint on, so the lock has something to
    // change.
    game->SetMatchTime(1);
    game->SetMatchLevel(2);
    touch->SetFloatPad(false);
    touch->SetAccEnable(true);
    // The text is copied into a string, because GetText gives a pointer and the language is
    // switched before the comparison.
    const std::string back = StringInGame::GetText(1071);
    world.Enter(MENU_OPTIONS);
    auto* options = world.Screen<COptionsMenu>(MENU_OPTIONS);
    // The ten items are spread over two pages of five rows, so row 3 of the second page is item 5
    // + 3 = 8.
    ASSERT_EQ(options->GetItemCount(), 10);

    // Match length (row 0) two to the right, difficulty (row 1) one to the left.
    ASSERT_TRUE(world.TapArea("more0"));
    ASSERT_TRUE(world.TapArea("more0"));
    EXPECT_EQ(game->GetMatchTime(), 3);
    world.Key(GvKey::Down);
    world.Key(GvKey::Left);
    EXPECT_EQ(game->GetMatchLevel(), 1) << "left on the focused row";
    // The language (row 2): the texts switch at once.
    world.Key(GvKey::Down);
    world.Key(GvKey::Right);
    EXPECT_EQ(game->GetLanguageIndex(), 1);
    EXPECT_NE(std::string(StringInGame::GetText(1071)), back);
    // The floating stick (page 2, item 8) locks shake to sprint off.
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(options->GetPage(), 1);
    // The row is tapped first to choose it, at a point on the 480-wide layout rather than by name,
    // and its arrow afterwards. A change to the row heights has to be followed here and in the tap
    // on row 4.
    world.Tap(150, 190); // row 3 of page 2: the floating stick
    ASSERT_TRUE(world.TapArea("more3"));
    EXPECT_TRUE(touch->IsFloatPad());
    EXPECT_FALSE(touch->IsAccEnabled());
    // The lock works by leaving the row a single value, so its arrow can still be tapped but has
    // nothing to step to.
    EXPECT_EQ(options->GetRowValueCount(COptionsMenu::ROW_SHAKE_SPRINT), 1);
    world.Tap(150, 232); // row 4: shake to sprint, now locked
    ASSERT_TRUE(world.TapArea("more4"));
    EXPECT_FALSE(touch->IsAccEnabled());

    // Back restores every value found on entry, the language's texts too.
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
    EXPECT_EQ(game->GetMatchTime(), 1);
    EXPECT_EQ(game->GetMatchLevel(), 2);
    EXPECT_EQ(game->GetLanguageIndex(), 0);
    EXPECT_EQ(std::string(StringInGame::GetText(1071)), back);
    // Both halves of the link are checked: the stick goes off again, and shake to sprint, which
    // the stick had switched off, comes back on.
    EXPECT_FALSE(touch->IsFloatPad());
    EXPECT_TRUE(touch->IsAccEnabled());

    // OK keeps the values and writes them to the settings block.
    world.Enter(MENU_OPTIONS);
    // The screen opens on the restored match length of 1, so one step to the left gives 0.
    ASSERT_TRUE(world.TapArea("less0"));
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
    EXPECT_EQ(game->GetMatchTime(), 0);
    // The settings block gets the 0 just chosen, and for difficulty and language the 2 and 0 that
    // Back had restored, so nothing of the abandoned changes has slipped in.
    EXPECT_EQ(world.Game()->GetTournament()->GetSetting().timeType, 0);
    EXPECT_EQ(world.Game()->GetTournament()->GetSetting().difficulty, 2);
    EXPECT_EQ(world.Game()->GetTournament()->GetSetting().language, 0);
}

TEST_F(Screens, DuringAMatchTheOptionsShowTheMatchsRows)
{
    struct Case {
        bool penalty;
        int items, variant;
    };
    // A match shows 7 rows and a shoot-out 4, against 10 from the title, and each list has a touch
    // variant of its own.
    for (Case c : {Case{false, 7, 1}, Case{true, 4, 2}}) {
        world.Game()->SetPenaltyMode(c.penalty);
        world.Enter(MENU_PAUSE);
        // The mode has to be set before the options are entered, since the rows are expected to be
        // the match's from the moment the screen opens.
        F()->SetFactoryMode(FACTORY_MODE_IN_MATCH);
        world.Enter(MENU_OPTIONS);
        auto* options = world.Screen<COptionsMenu>(MENU_OPTIONS);
        EXPECT_EQ(options->GetItemCount(), c.items);
        EXPECT_EQ(options->GetTouchVariant(), c.variant);
        EXPECT_EQ(options->GetItem(0), COptionsMenu::ROW_MUSIC);
        world.Key(GvKey::Escape);
        EXPECT_EQ(world.CurrentId(), MENU_PAUSE) << "back goes to the pause screen";
    }
}

// ---------------------------------------------------------------------------------------------
// Loading and tips

TEST(LoadingSteps, TheBarTheDotsAndTheTipFollowTheStep)
{
    struct Case {
        int step, pieces, dots;
        bool text;
    };
    // The bar gains a piece every 30 steps and stops at 8: step 209 gives 209 / 30 + 1 = 7, step
    // 210 gives 8, and step 400 is held at 8. The dots change every 7 steps and run from 0 to 3:
    // step 21 gives 3, and step 28 starts again at 0. The text tip comes after step 120, so 120
    // and 121 stand on either side of it.
    for (Case c : {Case{0, 1, 0, false}, Case{7, 1, 1, false}, Case{21, 1, 3, false}, Case{28, 1, 0, false},
                   Case{30, 2, 0, false}, Case{120, 5, 1, false}, Case{121, 5, 1, true}, Case{209, 7, 1, true},
                   Case{210, 8, 2, true}, Case{400, 8, 1, true}}) {
        EXPECT_EQ(CLoadingMenu::PiecesAt(c.step), c.pieces) << c.step;
        EXPECT_EQ(CLoadingMenu::DotsAt(c.step), c.dots) << c.step;
        EXPECT_EQ(CLoadingMenu::ShowsTextTip(c.step), c.text) << c.step;
    }
}

TEST_F(Screens, TheTipsBrowserStepsThroughTenPicturesAndBackReturnsToTheTitle)
{
    world.Enter(MENU_MAIN);
    // Coming from the title is what makes this screen a browser. The next test enters the same id
    // from the game modes and gets the real loading screen.
    world.Enter(MENU_LOADING);
    auto* tips = world.Screen<CLoadingMenu>(MENU_LOADING);
    EXPECT_TRUE(tips->IsBrowser());
    EXPECT_EQ(tips->GetCurrentItem(), 0) << "1/10";
    EXPECT_FALSE(tips->IsNextShown());
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(tips->GetShownPicture(), 1);
    ASSERT_TRUE(world.TapArea("prev"));
    // The first "prev" goes from picture 1 back to 0, and the second steps past the start to the
    // last, 9.
    ASSERT_TRUE(world.TapArea("prev"));
    EXPECT_EQ(tips->GetShownPicture(), 9) << "the pictures wrap";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
}

TEST_F(Screens, TheLoadingScreenTakesNoTapsAndShowsTheStickInUse)
{
    CTouchScreen* touch = world.Game()->GetTouchScreen();
    for (bool floating : {true, false}) {
        touch->SetFloatPad(floating);
        // The tip and the map are picked anew on entry, so one look would prove little. Twenty
        // entries for each stick check the ranges: maps 0 to 4 for the floating stick, 5 to 9 for
        // the other.
        for (int entry = 0; entry < 20; ++entry) {
            world.Enter(MENU_GAME_MODE);
            world.Enter(MENU_LOADING);
            auto* loading = world.Screen<CLoadingMenu>(MENU_LOADING);
            ASSERT_FALSE(loading->IsBrowser());
            EXPECT_FALSE(loading->IsBackShown());
            EXPECT_GE(loading->GetTipText(), CLoadingMenu::kFirstTip);
            EXPECT_LE(loading->GetTipText(), CLoadingMenu::kLastTip);
            EXPECT_GE(loading->GetTipMap(), floating ? 0 : 5);
            EXPECT_LE(loading->GetTipMap(), floating ? 4 : 9);
        }
    }
    world.Tap(40, 276);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_LOADING);
}

TEST_F(Screens, KeysPressedWhileAButtonClicksReachTheScreenThatFollows)
{
    // Where Down takes the title's focus from its start.
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_MAIN);
    const int start = world.Current()->GetFocusArea();
    world.Key(GvKey::Down);
    const int below = world.Current()->GetFocusArea();
    // If Down did not move the focus, the last check would pass even with the key lost.
    ASSERT_NE(below, start);
    // Back pressed on the game modes by Return, and Down pressed at once, while the button's click
    // runs and the title comes in: the title takes the Down.
    world.Enter(MENU_GAME_MODE);
    CMenu* modes = world.Current();
    modes->SetFocusArea(modes->FindArea("back"));
    CGame* game = world.Game();
    // The key events are sent by hand because the test depends on their timing: Down has to go
    // down and up again while the click begun by Return is still running.
    game->KeyEvent(GvKey::Return, true);
    world.Frames(1);
    game->KeyEvent(GvKey::Return, false);
    world.Frames(1);
    game->KeyEvent(GvKey::Down, true);
    world.Frames(1);
    game->KeyEvent(GvKey::Down, false);
    // The click lasts kClickEffect updates, and the four more give the title time to come in and
    // take the waiting key.
    world.Frames(CMenu::kClickEffect + 4);
    ASSERT_EQ(world.CurrentId(), MENU_MAIN);
    EXPECT_EQ(world.Current()->GetFocusArea(), below) << "the Down was lost";
}

TEST_F(Screens, ACareersMatchTipsNeverExplainTheOtherCareer)
{
    // The screen is fetched before it is entered, because the seed has to be set before the entry
    // that picks the tip.
    auto* loading = world.Screen<CLoadingMenu>(MENU_LOADING);
    struct Case {
        int kind, foreign;
    };
    // Each career leaves the other's tips out; a cup's match may show both.
    for (Case c : {Case{CL_MANAGER_CAREER, CL_PLAYER_CAREER}, Case{CL_PLAYER_CAREER, CL_MANAGER_CAREER},
                   Case{CL_WORLD_CUP, -1}}) {
        T()->EnterTournament(CL_TYPE(c.kind));
        int own = 0, foreign = 0;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            loading->SetSeed(seed);
            world.Enter(MENU_GAME_MODE);
            world.Enter(MENU_LOADING);
            const int career = CLoadingMenu::TipCareer(loading->GetTipText());
            // A tip that belongs to no career gives a negative number. The test for career >= 0
            // keeps such a tip from matching the cup's foreign value of -1, which stands for "none
            // is foreign".
            foreign += career >= 0 && career == c.foreign ? 1 : 0;
            own += career >= 0 && career != c.foreign ? 1 : 0;
        }
        EXPECT_EQ(foreign, 0) << "kind " << c.kind;
        // This guards against a filter that leaves out too much: with no career tips at all, the
        // check above would pass too. For the cup, a tip of either career counts as its own.
        EXPECT_GT(own, 0) << "kind " << c.kind << ": its own career's tips still come";
        T()->ExitTournament();
    }
}

// ---------------------------------------------------------------------------------------------
// About

TEST_F(Screens, TheCreditsScrollALineEveryNineteenUpdatesAndRestartBelow)
{
    world.Enter(MENU_ABOUT);
    auto* about = world.Screen<CAboutMenu>(MENU_ABOUT);
    const int first = about->GetFirstLine();
    EXPECT_LT(first, 0) << "the list starts below the box";
    // A line is 19 updates high: 18 leave the first line where it was, and the nineteenth moves it
    // on by one and takes the scroll back to 0.
    world.Frames(18);
    EXPECT_EQ(about->GetFirstLine(), first);
    world.Frames(1);
    EXPECT_EQ(about->GetFirstLine(), first + 1);
    EXPECT_EQ(about->GetScroll(), 0);
    // Dragged down past its start, or scrolled past its end, it restarts at -16.
    about->Scroll(-19 * 40);
    EXPECT_EQ(about->GetFirstLine(), -16);
    // Two hundred lines are more than the 115 positions from -16 to 98, so the list must pass its
    // end and restart at least once on the way.
    for (int i = 0; i < 200; ++i)
        about->Scroll(19);
    EXPECT_GE(about->GetFirstLine(), -16);
    EXPECT_LE(about->GetFirstLine(), 98);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN);
}

// ---------------------------------------------------------------------------------------------
// Developer panels

TEST_F(Screens, TheDebugPanelHasAWayBackThatLetsTheMatchRunAgain)
{
    CGame* game = world.Game();
    game->SetDebugMode(true);
    // The match is put in the state it has under a menu, halted and with the AI paused, so that
    // the checks at the end show the way out undoing both.
    game->GetCurrenState()->SetState(CGameState::STATE_UNDER_MENU);
    game->GetAIManager()->SetPaused(1, 0);
    world.Enter(MENU_DEBUG);
    ASSERT_TRUE(world.TapArea("speed"));
    EXPECT_TRUE(game->AdjustPlayerSpeed());
    // Return ends the speed adjustment first. The Escape after it takes back the three things set
    // at the start: the debug mode, the state under a menu and the AI's pause.
    world.Key(GvKey::Return);
    EXPECT_FALSE(game->AdjustPlayerSpeed());
    world.Key(GvKey::Escape);
    EXPECT_FALSE(game->IsDebugMode());
    EXPECT_EQ(game->GetCurrenState()->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(game->GetAIManager()->IsPaused());
}

TEST_F(Screens, TheCheatPanelsTeamChoiceStaysOpenAndItsCellsResumeTheMatch)
{
    CGame* game = world.Game();
    world.Enter(MENU_CHEAT);
    auto* cheat = world.Screen<CCheatMenu>(MENU_CHEAT);
    // The state is set by hand, so the STATE_RUNNING read at the end has to come from the cell
    // that was tapped.
    game->GetCurrenState()->SetState(CGameState::STATE_UNDER_MENU);
    ASSERT_TRUE(world.TapArea("teamb"));
    EXPECT_EQ(cheat->GetChosenTeam(), 1);
    EXPECT_EQ(game->GetCurrenState()->GetState(), CGameState::STATE_UNDER_MENU) << "a team choice keeps the panel";
    // The flag is a global outside the world. Its value is kept to compare against, without
    // assuming which way it starts, and put back at the end for the tests that follow.
    const bool shown = g_bShowInterface;
    ASSERT_TRUE(world.TapArea("interface"));
    EXPECT_NE(g_bShowInterface, shown);
    EXPECT_EQ(game->GetCurrenState()->GetState(), CGameState::STATE_RUNNING);
    g_bShowInterface = shown;
}

} // namespace
