// The player career lived from its hub, with a hero set up in code as the creation screens leave
// him: the hub's buttons and popups by keys and taps, the national team's gate, a match from the
// hub (the computer on both sides, fastest) whose hand-over earns growth points, the growth spent
// on abilities with a call-up, the season's end with a transfer, the statistics and the record,
// the career saved and resumed after a restart; pictures of the screens in the three languages.
#include "link/net/MultiPlayerManager3.h"
#include "competition/BecomeLegend.h"
#include "competition/Calendar.h"
#include "competition/DataBase.h"
#include "competition/MyAchievement.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/KeyBits.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/BaLGrowthMenus.h"
#include "screens/menu/BaLStatisticMenus.h"
#include "screens/menu/BaLTransferMenus.h"
#include "screens/menu/BecomeLegendMenu.h"
#include "screens/menu/CupTeamSelectionMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/StatisticsMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/CheatCode.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/RenderShot.h"
#include "support/MatchWindow.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kNation = 3;
constexpr unsigned kSeed = 7;

// A forward of nation 3 at the club of his first offer in the first league, as the creation
// chain leaves him; auto-save on and the career saved as the offer screen saves it.
CBecomeLegend* SetUpHero(CTournament* t, unsigned seed = kSeed)
{
    std::srand(seed);
    t->EnterTournament(CL_PLAYER_CAREER);
    t->NewTournament();
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    if (!career)
        return nullptr;
    career->RegistPlayerName("Ivo Branco");
    career->RegistPlayerNation(kNation);
    career->GetHero().m_nNationalSlot = uint8_t(t->InsertBaLHeroToTeam(kNation, false, true));
    career->RegistPlayerOtherInfo(182, 76, 1, 2, 13, 3, 1, 2, 4);
    career->BaLPlayerGenRandAbility();
    career->ChooseLeague(TEAMGROUP_ENGLAND);
    int a = 0, b = 0, c = 0;
    career->GenFirstOffer(a, b, c);
    const uint16_t club = uint16_t(69 + a);
    CBecomeLegendPlayer& hero = career->GetHero();
    hero.m_nClubSlot = uint8_t(t->InsertBaLHeroToTeam(club, false, false));
    hero.m_nClub = uint8_t(club);
    career->Init(CL_LEAGUE_ENGLAND, club);
    career->SetAutoSave(true);
    // The shortest matches.
    career->SetTimeType(4);
    t->SaveTournament();
    return career;
}

// Walks the calendar to the first day on which the hero's club plays a league match.
void WalkToMyLeagueMatch(CBecomeLegend* career)
{
    for (int day = 0; day < 60; ++day) {
        if (career->HasMatch() && career->HasMyMatch() &&
            career->GetCalendarType(career->GetCurMatchDay()) == CCalendar::LEAGUE)
            return;
        if (career->HasMatch() && !career->HasMyMatch())
            career->GotoNextRound();
        career->GoToNextMatchDay();
    }
}

// The rest of the season as the screens play it, the club's matches given a score.
void PlayRestOfSeason(CBecomeLegend* career)
{
    for (int day = 0; day < 400; ++day) {
        if (career->HasMatch()) {
            const Match m = career->GetCurMatch();
            if (career->HasMyMatch() && m.homeTeam != kNoTeam && m.awayTeam != kNoTeam) {
                const MatchResult result(m.homeTeam, m.awayTeam, uint16_t(std::rand() % 3), uint16_t(std::rand() % 3));
                career->SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>(52, PlayerCardsInjuryInfo(0xFFFF)));
                if (career->IsDraw(result) && career->GetMatchType() != 0)
                    career->SetCurShootOutWinner(m.homeTeam);
                career->SetCurMatchRecord(result);
                MatchStatisticsInfo info;
                info.homeTeam = m.homeTeam;
                info.awayTeam = m.awayTeam;
                career->SetCurMatchStatisticsInfo(info);
                career->SetPlayerScore(std::vector<uint16_t>(52, 650), career->IsNationalMatchDay() ? 1 : 0);
                career->IncRound();
            } else {
                career->GotoNextRound();
            }
        }
        if (career->GoToNextMatchDay() == 0)
            return;
    }
}

class HeroHub : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        t = world.Game()->GetTournament();
        career = SetUpHero(t);
        ASSERT_NE(career, nullptr);
    }
    CMenuFactory* F() const { return world.Factory(); }
    CBecomeLegendMenu* Hub() const { return world.Screen<CBecomeLegendMenu>(MENU_BECOME_LEGEND); }
    void EnterHub()
    {
        world.Enter(MENU_BECOME_LEGEND);
        world.Frames(2);
    }
    std::vector<int> Column() const
    {
        std::vector<int> texts;
        if (CMiniMenu* p = Hub()->GetPopup()) {
            texts = p->StrIds();
            texts.push_back(1071);
        } else {
            for (int i = 0; i < CBecomeLegendMenu::kItems; ++i)
                texts.push_back(CBecomeLegendMenu::becomeLegendMenuItem[i]);
        }
        return texts;
    }

    gvtest::MenuWorld world;
    CTournament* t = nullptr;
    CBecomeLegend* career = nullptr;
};

TEST_F(HeroHub, TheDevelopersPanelOpensOnlyWithTheDeveloperSwitch)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        if (on)
            CheatEnable(CHEAT_2);
        else
            CheatDisable(CHEAT_2);
        EnterHub();
        Hub()->OnItemMoveLeft();
        world.Frames(1);
        EXPECT_EQ(world.CurrentId(), on ? MENU_ML_CHEAT : MENU_BECOME_LEGEND);
    }
    CheatDisable(CHEAT_2);
}

TEST_F(HeroHub, TheSideIsHomeWhileTheCompetitionHasNoRulerYet)
{
    // A kind chosen, its competition not yet made or loaded.
    t->ExitTournament();
    t->EnterTournament(CL_WORLD_CUP);
    ASSERT_EQ(CTournament::GetCurTournament(), nullptr);
    EXPECT_EQ(CMultiPlayerManager3::LocalUserSide(nullptr), 0);
    t->ExitTournament();
}

TEST_F(HeroHub, EnteringShowsTheCareerAndSavesIt)
{
    // An unsaved change to the career is written by the hub's entry.
    career->GetHero().m_nLegendPoints = 123;
    EnterHub();
    ASSERT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    CBecomeLegendMenu* hub = Hub();
    EXPECT_EQ(hub->GetItemCount(), 8);
    EXPECT_EQ(hub->GetCurrentItem(), -1);
    EXPECT_FALSE(hub->IsBackShown());
    EXPECT_FALSE(hub->IsNextShown());
    EXPECT_EQ(hub->GetBlockedText(), CBecomeLegendMenu::kNationalText) << "not called up yet";
    EXPECT_STREQ(hub->GetSeasonLabel(), "2009-2010");
    EXPECT_GE(hub->GetLeaguePosition(), 1);
    EXPECT_LE(hub->GetLeaguePosition(), 20);
    ASSERT_TRUE(t->FlushSave());
    t->EnterTournament(CL_PLAYER_CAREER);
    ASSERT_EQ(t->LoadTournament(), 1);
    EXPECT_EQ(CTournament::GetBecomeLegend()->GetHero().m_nLegendPoints, 123) << "the hub's entry saved it";

    // Each visit starts on the next information page (the fixtures after the table).
    EnterHub();
    Hub()->SetPage(0);
    world.Enter(MENU_BAL_TRANSFER_INFO);
    EnterHub();
    EXPECT_EQ(Hub()->GetPage(), 1);
    world.Enter(MENU_BAL_TRANSFER_INFO);
    world.Enter(MENU_BECOME_LEGEND);
    EXPECT_EQ(Hub()->GetPage(), 2);
}

TEST_F(HeroHub, TheHeroIsNamedByIdOnlyWhileTheCareerRuns)
{
    EnterHub();
    EXPECT_STREQ(CDataBase::GetPlayerName(kDBHeroPlayerId), "Ivo Branco");
    // The career goes: nothing keeps pointing into it.
    t->ExitTournament();
    const char* name = CDataBase::GetPlayerName(kDBHeroPlayerId);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "");
}

TEST_F(HeroHub, ButtonsAndPopupsByTaps)
{
    EnterHub();
    // The player popup replaces the column; its last row closes it.
    ASSERT_TRUE(world.TapArea("item2"));
    ASSERT_NE(Hub()->GetPopup(), nullptr);
    EXPECT_EQ(Column(), (std::vector<int>{1858, 1807, 1105, 1372, 1373, 1071}));
    // Statistics: a nested popup, club or national team; the national row is blocked.
    ASSERT_TRUE(world.TapArea("item2"));
    EXPECT_EQ(Column(), (std::vector<int>{1379, 1300, 1071}));
    ASSERT_TRUE(world.TapArea("item1"));
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND) << "the national row does nothing before a call-up";
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(world.CurrentId(), MENU_BAL_INDIVIDUAL_STATISTIC);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_CLUB_STATISTICS);
    auto* stats = world.Screen<CBaLIndividualStatisticMenu>(MENU_BAL_INDIVIDUAL_STATISTIC);
    EXPECT_EQ(stats->GetShownTeam(), career->GetMyTeamId());
    EXPECT_EQ(stats->GetSeasonCount(), 1);
    EXPECT_EQ(stats->GetTouchVariant(), 0) << "one season: no arrows";
    stats->OnItemMoveRight();
    EXPECT_EQ(stats->GetShownSeason(), 0);
    ASSERT_TRUE(world.TapArea("back"));
    ASSERT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    EXPECT_EQ(Column(), (std::vector<int>{1379, 1300, 1071})) << "the popup level is kept";
    ASSERT_TRUE(world.TapArea("item2"));
    ASSERT_TRUE(world.TapArea("item5"));
    EXPECT_EQ(Hub()->GetPopup(), nullptr);

    // Team popup: the club's popup leads to its squad.
    ASSERT_TRUE(world.TapArea("item3"));
    ASSERT_TRUE(world.TapArea("item1"));
    EXPECT_EQ(Column(), (std::vector<int>{1379, 1300, 1071}));
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_CLUB);
    EXPECT_EQ(Column(), (std::vector<int>{1796, 1797, 1071}));
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(world.CurrentId(), MENU_SEASON_RESULT);
    world.Enter(MENU_BECOME_LEGEND);
    Hub()->SetPopup(nullptr);

    // League popup: the league's table; the cup's tree; the world cup is blocked.
    ASSERT_TRUE(world.TapArea("item4"));
    EXPECT_EQ(Column(), (std::vector<int>{82, 69, 1836, 1300, 1071}));
    ASSERT_TRUE(world.TapArea("item3"));
    EXPECT_EQ(Column(), (std::vector<int>{82, 69, 1836, 1300, 1071}));
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_LEAGUE);
    EXPECT_EQ(Column(), (std::vector<int>{1842, 1302, 1071}));
    ASSERT_TRUE(world.TapArea("item2"));
    ASSERT_TRUE(world.TapArea("item1"));
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_LEAGUE_CUP);
    EXPECT_EQ(Column(), (std::vector<int>{1845, 1302, 1071}));
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(world.CurrentId(), MENU_TEAM_TREE);
    world.Enter(MENU_BECOME_LEGEND);
    Hub()->SetPopup(nullptr);

    // Save and quit ask through the confirm screen.
    ASSERT_TRUE(world.TapArea("item6"));
    EXPECT_EQ(world.CurrentId(), MENU_CONFIRM);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_SAVE);
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    ASSERT_TRUE(world.TapArea("item7"));
    EXPECT_EQ(world.CurrentId(), MENU_CONFIRM);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_CAREER);
}

TEST_F(HeroHub, ButtonsAndPopupsByKeys)
{
    EnterHub();
    CBecomeLegendMenu* hub = Hub();
    EXPECT_EQ(hub->GetFocusArea(), hub->FindArea("item0"));
    // Down to the player button, Return opens its popup.
    world.Key(GvKey::Down);
    EXPECT_EQ(hub->GetFocusArea(), hub->FindArea("item2"));
    world.Key(GvKey::Return);
    ASSERT_NE(hub->GetPopup(), nullptr);
    // Escape closes one level; on the bare hub it asks before leaving the career.
    world.Key(GvKey::Escape);
    EXPECT_EQ(hub->GetPopup(), nullptr);
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_CONFIRM);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_CAREER);
    EXPECT_NE(CTournament::GetBecomeLegend(), nullptr) << "nothing is dropped before the answer";
    world.Key(GvKey::Return); // the focus starts on "no"
    ASSERT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    // Right from the player button is the team button; the growth screen is in the player popup.
    hub->ResetFocus();
    world.Key(GvKey::Down);
    world.Key(GvKey::Right);
    EXPECT_EQ(hub->GetFocusArea(), hub->FindArea("item3"));
    world.Key(GvKey::Left);
    world.Key(GvKey::Return);
    ASSERT_NE(hub->GetPopup(), nullptr);
    hub->SetFocusArea(hub->FindArea("item4"));
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_GROWTH);
}

TEST_F(HeroHub, PlayMovesToTheHerosMatchAndSetsItUp)
{
    EnterHub();
    // Days without his club's match are played on with a notice, until his match is set up.
    for (int press = 0; press < 20 && world.CurrentId() != MENU_STRIP_SELECTION; ++press) {
        world.Enter(MENU_BECOME_LEGEND);
        ASSERT_TRUE(world.TapArea("item0"));
        if (world.CurrentId() == MENU_CONFIRM) {
            EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_NO_MATCH);
        }
    }
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    ASSERT_TRUE(career->HasMyMatch());
    const Match m = career->GetCurMatch();
    const _NewMatchInfo& info = world.Game()->GetAIManager()->GetDevice()->m_NewMatchInfo;
    EXPECT_EQ(info.teamId[0], m.homeTeam);
    EXPECT_EQ(info.teamId[1], m.awayTeam);
    EXPECT_TRUE(m.homeTeam == career->GetMyTeamId() || m.awayTeam == career->GetMyTeamId());
    // Pressing play again on the same unplayed day starts the same match without moving.
    const MatchDate day = career->GetCurMatchDay();
    world.Enter(MENU_BECOME_LEGEND);
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    EXPECT_TRUE(career->GetCurMatchDay() == day);
}

TEST_F(HeroHub, TheLastDayLeadsToTheSeasonsEnd)
{
    PlayRestOfSeason(career);
    EnterHub();
    ASSERT_TRUE(world.TapArea("item0"));
    EXPECT_EQ(world.CurrentId(), career->GetResultInfos().empty() ? MENU_FINAL_SEASON_RESULT : MENU_SEASON_TROPHIES);
}

// --- Growth ------------------------------------------------------------------------------------

class HeroGrowth : public HeroHub {
protected:
    CBALPlayerGrowthMenu* Growth() const { return world.Screen<CBALPlayerGrowthMenu>(MENU_BAL_GROWTH); }
    void EnterGrowth(int points)
    {
        career->GetHero().m_nLegendPoints = points;
        world.Enter(MENU_BAL_GROWTH);
        world.Frames(1);
    }
};

TEST_F(HeroGrowth, PointsRaiseAnAbilityAHundredALevel)
{
    CBecomeLegendPlayer& hero = career->GetHero();
    hero.m_Abilities[4] = 60;
    hero.m_GrowthPoints[4] = 70;
    EnterGrowth(150);
    CBALPlayerGrowthMenu* g = Growth();
    g->SetSelected(4);
    for (int i = 0; i < 30; ++i)
        g->OnItemMoveRight();
    EXPECT_EQ(g->GetValue(4), 61);
    EXPECT_EQ(g->GetProgress(4), 0);
    for (int i = 0; i < 200; ++i)
        g->OnItemMoveRight();
    EXPECT_EQ(g->GetValue(4), 62);
    EXPECT_EQ(g->GetProgress(4), 20);
    EXPECT_EQ(g->GetRemaining(), 0) << "plus stops when no point is left";
    // Minus gives back only this visit's points, across the level.
    for (int i = 0; i < 21; ++i)
        g->OnItemMoveLeft();
    EXPECT_EQ(g->GetValue(4), 61);
    EXPECT_EQ(g->GetProgress(4), 99);
    EXPECT_EQ(g->GetRemaining(), 21);
    g->SetSelected(5);
    g->OnItemMoveLeft();
    EXPECT_EQ(g->GetRemaining(), 21) << "nothing was spent on this one";
    // Back drops the visit.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    EXPECT_EQ(hero.m_nLegendPoints, 150);
    EXPECT_EQ(hero.m_Abilities[4], 60);
    EXPECT_EQ(hero.m_GrowthPoints[4], 70);
}

TEST_F(HeroGrowth, TheTopLevelAndAnEmptyPurse)
{
    CBecomeLegendPlayer& hero = career->GetHero();
    hero.m_Abilities[0] = 98;
    hero.m_GrowthPoints[0] = 99;
    EnterGrowth(5);
    CBALPlayerGrowthMenu* g = Growth();
    g->OnItemMoveRight();
    EXPECT_EQ(g->GetValue(0), 99);
    EXPECT_EQ(g->GetProgress(0), 0);
    g->OnItemMoveRight();
    EXPECT_EQ(g->GetValue(0), 99) << "99 is the top";
    EXPECT_EQ(g->GetRemaining(), 4);
    EnterGrowth(0);
    g->SetSelected(3);
    const int before = g->GetProgress(3);
    g->OnItemMoveRight();
    EXPECT_EQ(g->GetProgress(3), before);
    g->OnItemMoveLeft();
    EXPECT_EQ(g->GetProgress(3), before);
    // The profile page spends nothing.
    EnterGrowth(10);
    ASSERT_TRUE(world.TapArea("page"));
    EXPECT_EQ(g->GetPage(), 1);
    EXPECT_EQ(g->GetTouchVariant(), 1);
    g->OnItemMoveRight();
    EXPECT_EQ(g->GetRemaining(), 10);
    ASSERT_TRUE(world.TapArea("page"));
    EXPECT_EQ(g->GetPage(), 0);
}

TEST_F(HeroGrowth, TapsHoldsAndSlides)
{
    EnterGrowth(500);
    CBALPlayerGrowthMenu* g = Growth();
    const int v0 = g->GetValue(0) * 100 + g->GetProgress(0);
    // A tap on plus is one point.
    ASSERT_TRUE(world.TapArea("plus"));
    EXPECT_EQ(g->GetRemaining(), 499);
    EXPECT_EQ(g->GetValue(0) * 100 + g->GetProgress(0), v0 + 1);
    // Holding plus for fifty frames spends fifty points.
    int x = 0, y = 0;
    ASSERT_TRUE(world.AreaCentre("plus", x, y));
    g_mouseX = x;
    g_mouseY = y;
    g_bMousePressed = true;
    world.Frames(50);
    g_bMousePressed = false;
    world.Frames(3);
    EXPECT_EQ(g->GetRemaining(), 449);
    // A finger sliding up the list moves to the next abilities; the arrows move back.
    const MenuLayoutEntry* rows = g->GetLayout("rows");
    ASSERT_NE(rows, nullptr);
    world.Drag(rows->x + 40, rows->y + 140, rows->x + 40, rows->y + 80, 6);
    EXPECT_GE(g->GetSelected(), 3);
    const int selected = g->GetSelected();
    ASSERT_TRUE(world.TapArea("up"));
    EXPECT_EQ(g->GetSelected(), selected - 1);
    // The keyboard spends with left and right.
    world.Key(GvKey::Right);
    EXPECT_EQ(g->GetRemaining(), 448);
    world.Key(GvKey::Left);
    EXPECT_EQ(g->GetRemaining(), 449);
}

TEST_F(HeroGrowth, NextWritesTheGrowthAndACallUpIsAnnounced)
{
    CBecomeLegendPlayer& hero = career->GetHero();
    // One level short of the national standard on every ability, a skill out of reach.
    const uint8_t* standard = CBecomeLegend::BaLNationalTeamStandard[hero.GetPositionRow()];
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i) {
        hero.m_Abilities[i] = uint8_t(standard[i] > 0 ? standard[i] - 1 : 40);
        hero.m_GrowthPoints[i] = 0;
    }
    hero.AssignAbilityFromArray();
    EnterGrowth(5000);
    CBALPlayerGrowthMenu* g = Growth();
    for (int a = 0; a < CBecomeLegendPlayer::kAbilities; ++a) {
        if (standard[a] == 0)
            continue;
        g->SetSelected(a);
        for (int i = 0; i < 100; ++i)
            g->OnItemMoveRight();
    }
    const int left = g->GetRemaining();
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(hero.m_nLegendPoints, left);
    EXPECT_TRUE(hero.m_bCalledUp);
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i)
        EXPECT_EQ(hero.m_AbilitySlots[i], hero.m_Abilities[CBecomeLegendPlayer::kSlotFromArray[i]]) << i;
    ASSERT_EQ(world.CurrentId(), MENU_BAL_GROWTH_POPUP);
    const int mode = F()->GetFactoryMode();
    EXPECT_TRUE(mode == FACTORY_MODE_BAL_GROWTH_CALL_UP || mode == FACTORY_MODE_BAL_GROWTH_BOTH);
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    for (uint8_t mark : hero.m_NewSkills)
        EXPECT_EQ(mark, 0) << "the popup clears the new-skill marks";

    // The national team's rows are open now.
    EXPECT_EQ(Hub()->GetBlockedText(), -1);
    ASSERT_TRUE(world.TapArea("item4"));
    ASSERT_TRUE(world.TapArea("item3"));
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_NATIONAL_CUP);
    EXPECT_EQ(Column(), (std::vector<int>{1847, 1302, 1071}));
    Hub()->SetPopup(nullptr);
    ASSERT_TRUE(world.TapArea("item2"));
    ASSERT_TRUE(world.TapArea("item2"));
    ASSERT_TRUE(world.TapArea("item1"));
    EXPECT_EQ(world.CurrentId(), MENU_BAL_INDIVIDUAL_STATISTIC);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_NATIONAL_STATISTICS);
    EXPECT_EQ(world.Screen<CBaLIndividualStatisticMenu>(MENU_BAL_INDIVIDUAL_STATISTIC)->GetShownTeam(), kNation);
}

TEST_F(HeroGrowth, NextWithoutPromotionGoesStraightHome)
{
    EnterGrowth(3);
    ASSERT_TRUE(world.TapArea("plus"));
    ASSERT_TRUE(world.TapArea("next"));
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    EXPECT_EQ(career->GetHero().m_nLegendPoints, 2);
}

// --- Season end --------------------------------------------------------------------------------

TEST_F(HeroHub, SeasonEndTransferMovesTheHeroAndStartsTheNextSeason)
{
    PlayRestOfSeason(career);
    const uint16_t oldClub = career->GetMyTeamId();
    // A club of the second league that has room for him.
    uint16_t target = kNoTeam;
    for (int p = 0; p < 20 && target == kNoTeam; ++p) {
        const uint16_t club = uint16_t(89 + p);
        if (club != oldClub && t->GetTeamPlayerCount(club) <= 25 && CBecomeLegend::TransCheckTeam(club) >= 0)
            target = club;
    }
    ASSERT_NE(target, kNoTeam);
    career->GetHero().m_nClubAverageScore = 75; // a season that any club wants

    world.Enter(MENU_FINAL_SEASON_RESULT);
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_TRANSFER_POPUP);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_TRANSFER_POPUP) << "the season is not left without a choice";
    ASSERT_TRUE(world.TapArea("transfer"));
    ASSERT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_TRANSFER);
    auto* picker = world.Screen<CCupTeamSelectionMenu>(MENU_CUP_TEAM_SELECTION);
    picker->GetCurTeamValue().teamId = target;
    picker->GoNext();
    ASSERT_EQ(world.CurrentId(), MENU_BAL_TRANSFER_RESULT);
    world.Frames(2);
    EXPECT_TRUE(world.Screen<CBaLTransferResultMenu>(MENU_BAL_TRANSFER_RESULT)->IsMoved());
    ASSERT_TRUE(world.TapArea("ok"));
    ASSERT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    EXPECT_EQ(career->GetSeasonIndex(), 1);
    EXPECT_EQ(career->GetMyTeamId(), target);
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(target, roster);
    EXPECT_NE(std::find(roster.begin(), roster.end(), kDBHeroPlayerId), roster.end());
    roster.clear();
    CDataBase::GetTeamPlayIDs(oldClub, roster);
    EXPECT_EQ(std::find(roster.begin(), roster.end(), kDBHeroPlayerId), roster.end());
    EXPECT_STREQ(Hub()->GetSeasonLabel(), "2010-2011");

    // The record keeps both seasons, with their clubs.
    world.Enter(MENU_BAL_TRANSFER_INFO);
    auto* record = world.Screen<CBaLTransferInfoMenu>(MENU_BAL_TRANSFER_INFO);
    ASSERT_EQ(record->GetRecords().size(), 2u);
    EXPECT_EQ(record->GetRecords()[0].GetFirstKey(), oldClub);
    EXPECT_EQ(record->GetRecords()[1].GetFirstKey(), target);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(world.TapArea("down"));
    EXPECT_EQ(record->GetFirstSeason(), CBaLTransferInfoMenu::kLastFirstSeason);
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    // The statistics now step through two seasons.
    world.Enter(MENU_BAL_INDIVIDUAL_STATISTIC);
    F()->SetFactoryMode(FACTORY_MODE_BAL_CLUB_STATISTICS);
    world.Enter(MENU_BAL_INDIVIDUAL_STATISTIC);
    auto* stats = world.Screen<CBaLIndividualStatisticMenu>(MENU_BAL_INDIVIDUAL_STATISTIC);
    EXPECT_EQ(stats->GetTouchVariant(), 1);
    EXPECT_EQ(stats->GetShownSeason(), 1);
    ASSERT_TRUE(world.TapArea("prev"));
    EXPECT_EQ(stats->GetShownSeason(), 0);
    EXPECT_EQ(stats->GetShownTeam(), oldClub);
}

TEST_F(HeroHub, AFullClubRefusesAndStayingStartsTheNextSeasonAtHome)
{
    PlayRestOfSeason(career);
    const uint16_t club = career->GetMyTeamId();
    // A national side is no club to move to: a refusal.
    career->DoTransfer(kNation);
    EXPECT_EQ(career->GetHero().m_nTransferResult, 0);
    world.Enter(MENU_BAL_TRANSFER_RESULT);
    world.Frames(1);
    EXPECT_FALSE(world.Screen<CBaLTransferResultMenu>(MENU_BAL_TRANSFER_RESULT)->IsMoved());
    ASSERT_TRUE(world.TapArea("ok"));
    EXPECT_EQ(career->GetSeasonIndex(), 1);
    EXPECT_EQ(career->GetMyTeamId(), club);
    // Staying: the next season begins at once.
    PlayRestOfSeason(career);
    world.Enter(MENU_BAL_TRANSFER_POPUP);
    ASSERT_TRUE(world.TapArea("stay"));
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    EXPECT_EQ(career->GetSeasonIndex(), 2);
}

// --- Saved and resumed -------------------------------------------------------------------------

TEST(HeroResume, TheCareerContinuesAfterARestart)
{
    gvtest::TempDir folder;
    uint16_t club = 0;
    int points = 0;
    uint8_t ability = 0;
    MatchDate day;
    {
        gvtest::MenuWorld world(0, gvtest::MenuWorld::NO_PICTURES, folder.Path());
        ASSERT_TRUE(world.Ready()) << world.Error();
        CTournament* t = world.Game()->GetTournament();
        CBecomeLegend* career = SetUpHero(t);
        ASSERT_NE(career, nullptr);
        club = career->GetMyTeamId();
        WalkToMyLeagueMatch(career);
        day = career->GetCurMatchDay();
        career->GetHero().m_nLegendPoints = 240;
        world.Enter(MENU_BAL_GROWTH);
        auto* g = world.Screen<CBALPlayerGrowthMenu>(MENU_BAL_GROWTH);
        g->SetSelected(2);
        for (int i = 0; i < 140; ++i)
            g->OnItemMoveRight();
        ASSERT_TRUE(world.TapArea("next"));
        ASSERT_EQ(world.CurrentId(), MENU_BECOME_LEGEND); // the hub's entry saves
        points = career->GetHero().m_nLegendPoints;
        ability = career->GetHero().m_Abilities[2];
        // Unsaved play after the save point is lost with the session.
        career->GetHero().m_nLegendPoints = 9999;
    }
    // The game starts again on the same folder and the player resumes his career.
    gvtest::MenuWorld world(0, gvtest::MenuWorld::NO_PICTURES, folder.Path());
    ASSERT_TRUE(world.Ready()) << world.Error();
    CTournament* t = world.Game()->GetTournament();
    ASSERT_TRUE(t->HasSaved(CL_PLAYER_CAREER));
    t->EnterTournament(CL_PLAYER_CAREER);
    ASSERT_EQ(t->LoadTournament(), 1);
    world.Enter(MENU_BECOME_LEGEND);
    world.Frames(2);
    EXPECT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(career->GetMyTeamId(), club);
    EXPECT_EQ(career->GetHero().m_nLegendPoints, points);
    EXPECT_EQ(career->GetHero().m_Abilities[2], ability);
    EXPECT_TRUE(career->GetCurMatchDay() == day) << "the walked days are kept";
    EXPECT_STREQ(CDataBase::GetPlayerName(kDBHeroPlayerId), "Ivo Branco");
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(club, roster);
    EXPECT_NE(std::find(roster.begin(), roster.end(), kDBHeroPlayerId), roster.end()) << "he is still in his club";
}

// --- A match from the hub ----------------------------------------------------------------------

TEST(HeroMatch, TheComputerPlaysTheHerosMatchAndItsHandOverEarnsGrowth)
{
    // The hero's first league fixture, as the hub finds it.
    Match fixture;
    {
        gvtest::MenuWorld world;
        ASSERT_TRUE(world.Ready()) << world.Error();
        CBecomeLegend* career = SetUpHero(world.Game()->GetTournament());
        ASSERT_NE(career, nullptr);
        WalkToMyLeagueMatch(career);
        fixture = career->GetCurMatch();
    }
    ASSERT_NE(fixture.homeTeam, kNoTeam);
    ComputerFriendlySettings s;
    s.home = fixture.homeTeam;
    s.away = fixture.awayTeam;
    s.seed = 5;
    s.length = 0;
    gvtest::MatchWindow w(s);
    // The same career in the match's game: the same seed gives the same fixture.
    CTournament* t = w.Game()->GetTournament();
    CBecomeLegend* career = SetUpHero(t);
    ASSERT_NE(career, nullptr);
    WalkToMyLeagueMatch(career);
    ASSERT_TRUE(career->GetCurMatch() == fixture);
    const int before = career->GetHero().m_nLegendPoints;
    ASSERT_TRUE(w.Load()) << w.Error();
    w.AI()->SetCvCUpdateRatio(8);
    CMenuFactory* f = w.Game()->GetMenuFactory();
    auto toStatistics = [&] {
        return w.RunUntil([&] { return w.State() && w.State()->GetState() == CGameState::STATE_UNDER_MENU &&
                                      f->GetCurMenuID() == MENU_STATISTICS; },
                          20000, 8);
    };
    auto key = [&](int k) {
        w.Game()->KeyEvent(k, true);
        w.Frame();
        w.Game()->KeyEvent(k, false);
        for (int i = 0; i < 9; ++i)
            w.Frame();
    };
    ASSERT_TRUE(toStatistics());
    key(GvKey::Return);
    key(GvKey::Return);
    ASSERT_TRUE(toStatistics());
    ASSERT_TRUE(w.AI()->GetTeamManager()->CanEndMatch());
    key(GvKey::Return);
    key(GvKey::Return);
    // An achievement the match earned is announced first (this window plays only the match, so
    // the announcement stays requested) and goes on to the result; without one the result comes
    // at once.
    if (w.Game()->GetRequestedGameState() == CGameState::GS_TROPHY)
        EXPECT_EQ(w.Game()->GetAchievement()->GetNextMenuID(), MENU_ALL_MATCH_RESULT);
    else
        EXPECT_EQ(f->GetCurMenuID(), MENU_ALL_MATCH_RESULT);
    const int earned = career->GetHero().m_nLegendPoints - before;
    EXPECT_GE(earned, 20) << "every career match earns growth";
    EXPECT_LE(earned, 80);
    EXPECT_EQ(career->GetYearHeroRecrodsClub(0).Get(BaLHeroStatistic::AVERAGE_SCORE) > 0, true);
}

// --- Pictures ----------------------------------------------------------------------------------

// Each ability row of the growth page carries a bar that shows the level reached, with the way to
// the next level beside it: a new hero, who has spent nothing yet, sees his levels, not empty tracks.
TEST(HeroGrowthBars, EveryRowShowsItsLevelAndTheSpentPointsShowTheWayToTheNext)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(world.Ready()) << world.Error();
    CBecomeLegend* career = SetUpHero(world.Game()->GetTournament());
    ASSERT_NE(career, nullptr);
    CBecomeLegendPlayer& hero = career->GetHero();
    struct Case {
        int level;
        int progress;
    };
    // Rows 0..5 show abilities 0..5; row 0 is the selected one with its tall bar.
    const Case cases[6] = {{50, 0}, {0, 0}, {25, 0}, {99, 0}, {75, 60}, {40, 99}};
    for (int a = 0; a < 6; ++a) {
        hero.m_Abilities[a] = uint8_t(cases[a].level);
        hero.m_GrowthPoints[a] = cases[a].progress;
    }
    hero.m_nLegendPoints = 100;
    world.Enter(MENU_BAL_GROWTH);
    world.Frames(1);
    auto* g = world.Screen<CBALPlayerGrowthMenu>(MENU_BAL_GROWTH);
    const MenuLayoutEntry* rows = g->GetLayout("rows");
    ASSERT_NE(rows, nullptr);

    // The longest run of one colour inside a row's band: between the minus and plus buttons on the
    // selected row, on the right of the name on the others.
    const MenuLayoutEntry* minus = g->GetLayout("minus");
    const MenuLayoutEntry* plus = g->GetLayout("plus");
    ASSERT_TRUE(minus && plus);
    auto run = [](const gvtest::Picture& pic, int x0, int x1, int y0, int y1, uint32_t rgb) {
        int best = 0;
        for (int y = y0; y < y1; ++y) {
            int n = 0;
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = pic.At(x, y);
                bool near = true;
                for (int s = 0; s < 24; s += 8)
                    near &= std::abs(int((c >> s) & 0xFF) - int((rgb >> s) & 0xFF)) <= 8;
                n = near ? n + 1 : 0;
                best = std::max(best, n);
            }
        }
        return best;
    };
    constexpr uint32_t kLevelRgb = 0x1FB5A3, kProgressRgb = 0xD9413A;
    const int firstH = 46, rowH = (rows->h - firstH) / 5;
    auto measure = [&](int row, int& level, int& progress) {
        const gvtest::Picture pic = gvtest::ReadLandscape();
        const int y0 = row == 0 ? rows->y + firstH / 2 : rows->y + firstH + rowH * (row - 1);
        const int y1 = row == 0 ? rows->y + firstH : y0 + rowH;
        const int x0 = row == 0 ? minus->x + minus->w : rows->x + rows->w / 3;
        const int x1 = row == 0 ? plus->x : rows->x + rows->w;
        level = run(pic, x0, x1, y0, y1, kLevelRgb);
        progress = run(pic, x0, x1, y0, y1, kProgressRgb);
    };
    int level[6], progress[6];
    for (int r = 0; r < 6; ++r)
        measure(r, level[r], progress[r]);
    EXPECT_GT(level[0], 0) << "the selected row's level";
    for (int r = 1; r < 6; ++r)
        EXPECT_EQ(level[r] > 0, cases[r].level > 0) << "row " << r << " level " << cases[r].level;
    EXPECT_LT(level[2], level[4]) << "a higher level fills more";
    EXPECT_LT(level[4], level[3]);
    EXPECT_GE(level[3], 55) << "level 99 fills the track";
    EXPECT_EQ(progress[0], 0) << "nothing spent yet";
    EXPECT_EQ(progress[1], 0);
    EXPECT_GT(progress[4], 0) << "progress carried from an earlier visit";
    EXPECT_GT(progress[5], progress[4]);

    // Points spent on the selected ability show as the way to its next level.
    for (int i = 0; i < 50; ++i)
        g->OnItemMoveRight();
    world.Frames(1);
    int l0, p0;
    measure(0, l0, p0);
    EXPECT_GT(p0, 0);
    EXPECT_EQ(l0, level[0]) << "half a level spent leaves the level's bar";
}

class HeroShots : public ::testing::TestWithParam<int> {};

TEST_P(HeroShots, TheCareerScreens)
{
    const int language = GetParam();
    gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(world.Ready()) << world.Error();
    CTournament* t = world.Game()->GetTournament();
    CBecomeLegend* career = SetUpHero(t);
    ASSERT_NE(career, nullptr);
    // Some of a season played, so that the tables and the player pages have something.
    for (int d = 0; d < 30; ++d) {
        if (career->HasMatch()) {
            const Match m = career->GetCurMatch();
            if (career->HasMyMatch() && m.homeTeam != kNoTeam) {
                const MatchResult r(m.homeTeam, m.awayTeam, 2, 1);
                career->SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>(52, PlayerCardsInjuryInfo(0xFFFF)));
                if (career->IsDraw(r) && career->GetMatchType() != 0)
                    career->SetCurShootOutWinner(m.homeTeam);
                career->SetCurMatchRecord(r);
                MatchStatisticsInfo info;
                info.homeTeam = m.homeTeam;
                info.awayTeam = m.awayTeam;
                std::vector<uint16_t> roster;
                CDataBase::GetTeamPlayIDs(m.homeTeam, roster);
                if (roster.size() > 10) {
                    info.homeGoals.push_back(TeamGoalInfo{1000, roster[9], 0, roster[5]});
                    info.homeGoals.push_back(TeamGoalInfo{3000, roster[10], 0, roster[6]});
                }
                career->SetCurMatchStatisticsInfo(info);
                career->SetPlayerScore(std::vector<uint16_t>(52, 660), 0);
                career->IncRound();
                BaLHeroStatistic& rec = career->GetYearHeroRecrodsClub(0);
                rec.Add(BaLHeroStatistic::MATCHES, 1);
                rec.Add(BaLHeroStatistic::GOALS, 1);
                rec.Set(BaLHeroStatistic::AVERAGE_SCORE, 68);
            } else {
                career->GotoNextRound();
            }
        }
        career->GoToNextMatchDay();
    }
    career->GetHero().m_nLegendPoints = 320;

    world.Enter(MENU_BECOME_LEGEND);
    CBecomeLegendMenu* hub = world.Screen<CBecomeLegendMenu>(MENU_BECOME_LEGEND);
    hub->SetPage(0);
    hub->SetScroll(150);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "hub.png")));
    // Every page and each popup of the buttons, then the player's own statistics' second level.
    EXPECT_EQ(gvtest::HubTextFaults(world, *hub, "hero", language, {"item3", "item4", "item2"}), "");
    hub->SetPage(3);
    hub->SetScroll(150);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "hub_player_popup.png")));
    ASSERT_TRUE(world.TapArea("item2"));
    EXPECT_EQ(gvtest::FrameTextFaults(world), "") << "the player's statistics' popup";
    hub->SetPopup(nullptr);

    world.Enter(MENU_BAL_GROWTH);
    auto* g = world.Screen<CBALPlayerGrowthMenu>(MENU_BAL_GROWTH);
    g->SetSelected(2);
    for (int i = 0; i < 130; ++i)
        g->OnItemMoveRight();
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "growth.png")));
    ASSERT_TRUE(world.TapArea("page"));
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "growth_profile.png")));
    career->GetHero().m_NewSkills[1] = 1;
    career->GetHero().m_NewSkills[4] = 1;
    world.Factory()->SetFactoryMode(FACTORY_MODE_BAL_GROWTH_BOTH);
    world.Enter(MENU_BAL_GROWTH_POPUP);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "growth_popup.png")));

    world.Factory()->SetFactoryMode(FACTORY_MODE_BAL_CLUB_STATISTICS);
    world.Enter(MENU_BAL_INDIVIDUAL_STATISTIC);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "statistics.png")));
    world.Factory()->SetFactoryMode(FACTORY_MODE_BAL_CLUB);
    world.Enter(MENU_BAL_MY_TEAM_INFO);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "squad.png")));
    world.Enter(MENU_BAL_TRANSFER_INFO);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "record.png")));
    world.Enter(MENU_BAL_TRANSFER_POPUP);
    world.Frames(10);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "transfer.png")));
    career->GetHero().m_nTransferResult = 1;
    world.Enter(MENU_BAL_TRANSFER_RESULT);
    EXPECT_TRUE(world.Shot(gvtest::ShotPath("hero", language, "transfer_result.png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroShots, ::testing::Values(0, 1, 2));

} // namespace
