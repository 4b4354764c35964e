// The player career's creation from the title, as a player walks it with keys and taps: the
// rules, the name (a refused one and its popup), the nation, the looks, the card, the league and
// the first offers; accepting one leaves the hero once on his club's roster with the looks he was
// given. Also the repeated nation choice, the full national squad and the offer draw in a league
// whose clubs are full.
#include "screens/online/CustomControl.h"
#include "competition/BecomeLegend.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "screens/menu/BecomeLegendCreateMenus.h"
#include "screens/menu/BecomeLegendHeroMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/TextFit.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int CountInRoster(int team, int player)
{
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(team, roster);
    return int(std::count(roster.begin(), roster.end(), uint16_t(player)));
}

// Fills a team's roster to its 26 slots with bench players of other clubs.
void FillRoster(CTournament* t, int team)
{
    // Donors from the other clubs and the nations outside the tests' first league and areas.
    for (int donor = 245; donor >= 60 && t->GetTeamPlayerCount(team) < kDBRosterSlots; --donor) {
        if (donor == team || (donor >= 69 && donor < 89))
            continue;
        while (t->GetTeamPlayerCount(team) < kDBRosterSlots
               && t->TransferPlayerByIndex(donor, team, t->GetTeamPlayerCount(donor) - 1)) {
        }
    }
}

class HeroCreate : public ::testing::Test {
protected:
    HeroCreate()
        : world(LANGUAGE_ENGLISH)
    {
    }
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }

    CTournament* T() const { return world.Game()->GetTournament(); }
    CBecomeLegend* Career() const { return CTournament::GetBecomeLegend(); }

    // From the game modes to the rules: a new player career with the settings as they stand.
    void StartCareer()
    {
        world.Enter(MENU_GAME_MODE);
        ASSERT_TRUE(world.TapArea("player"));
        ASSERT_EQ(world.CurrentId(), MENU_LOAD_ARCHIVE);
        ASSERT_TRUE(world.TapArea("new"));
        ASSERT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_SETTINGS);
        ASSERT_EQ(world.Factory()->GetFactoryMode(), FACTORY_MODE_BAL_CAREER);
        ASSERT_TRUE(world.TapArea("next"));
        ASSERT_EQ(world.CurrentId(), MENU_BAL_RULES);
        ASSERT_NE(Career(), nullptr);
    }

    // Opens the keyboard on the name, clears it, types the text and closes it with Return.
    void TypeName(const char* text)
    {
        ASSERT_TRUE(world.TapArea("name"));
        ASSERT_TRUE(world.Game()->GetKeyboard().s_bIsEditMode);
        for (int i = 0; i < 20; ++i)
            world.Key(GvKey::Backspace, 1);
        for (const char* c = text; *c; ++c)
            world.Key(*c, 1);
        world.Key(GvKey::Return);
        ASSERT_FALSE(world.Game()->GetKeyboard().s_bIsEditMode);
    }

    // Rules -> name -> nation with a valid name typed.
    void ReachNation(const char* name = "ivo branco")
    {
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
        TypeName(name);
        ASSERT_TRUE(world.TapArea("next"));
        ASSERT_EQ(world.CurrentId(), MENU_BAL_NATIONALITY);
    }

    gvtest::MenuWorld world;
};

TEST(HeroName, OnlyOneToTwelveLettersDigitsDotsAndSpacesPass)
{
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"a", true},           {"Ivo Branco12", true}, {"J. Smith", true},     {"   ", true},
        {"", false},           {"Ivo Branco123", false}, {"Jean-Luc", false}, {"Ivo_B", false},
        {"O'Neil", false},     {"Jos\xc3\xa9", false}, {"Ren\xe9", false},     {"ivo@home", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBecomeLegendRegisterMenu::CheckValidRegisterName(c.name), c.ok) << '"' << c.name << '"';
    EXPECT_FALSE(CBecomeLegendRegisterMenu::CheckValidRegisterName(nullptr));
}

TEST_F(HeroCreate, TheChainFromTheTitleLeavesTheHeroOnceInHisClubWithHisLooks)
{
    StartCareer();
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);

    // A name with a character the rule refuses goes to the popup; its OK returns to the name,
    // which starts again from the default.
    TypeName("ivo@b");
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_ILLEGAL_NAME);
    EXPECT_EQ(Career()->GetHero().m_Name[0], 0) << "a refused name is not stored";
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
    EXPECT_STREQ(world.Screen<CBecomeLegendRegisterMenu>(MENU_BAL_REGISTER)->GetName(), "Player");

    // With the keyboard up, Next does nothing.
    ASSERT_TRUE(world.TapArea("name"));
    ASSERT_TRUE(world.Game()->GetKeyboard().s_bIsEditMode);
    world.Screen<CBecomeLegendRegisterMenu>(MENU_BAL_REGISTER)->GoNext();
    world.Frames(3);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
    world.Key(GvKey::Return);

    TypeName("ivo branco");
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_NATIONALITY);
    EXPECT_STREQ(Career()->GetHero().m_Name, "ivo branco");

    // The nation: Asia (the wheel's next area), third row.
    CBaLNationalityMenu* nation = world.Screen<CBaLNationalityMenu>(MENU_BAL_NATIONALITY);
    world.Key(GvKey::Right);
    EXPECT_EQ(nation->GetArea(), 1);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    const int chosen = nation->GetHighlightedNation();
    EXPECT_EQ(chosen, 32 + 2);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    EXPECT_EQ(Career()->GetMyNationalTeamId(), chosen);
    EXPECT_EQ(CountInRoster(chosen, kDBHeroPlayerId), 1);

    // The looks: 183 cm, 78 kg (the ring's end), left foot, a spiky haircut, dark skin, gold boots.
    CBALPlayerStyleMenu* looks = world.Screen<CBALPlayerStyleMenu>(MENU_BAL_PLAYER_STYLE);
    // The frame starts on Continue, where right changes nothing; down puts it on the first row.
    EXPECT_FALSE(looks->IsRowFocused());
    world.Key(GvKey::Right);
    EXPECT_EQ(looks->GetValue(CBALPlayerStyleMenu::ROW_HEIGHT), 0);
    world.Key(GvKey::Down);
    EXPECT_TRUE(looks->IsRowFocused());
    EXPECT_EQ(looks->GetCurrentItem(), CBALPlayerStyleMenu::ROW_HEIGHT);
    EXPECT_EQ(looks->GetFocusArea(), -1) << "one frame only: on the row";
    for (int i = 0; i < 3; ++i)
        world.Key(GvKey::Right);
    EXPECT_EQ(CBALPlayerStyleMenu::HeightOf(looks->GetValue(CBALPlayerStyleMenu::ROW_HEIGHT)), 183);
    // Down and up keys move the selected row, left and right change it; the buttons do the same.
    auto change = [&](int row, int key, int times) {
        while (looks->GetCurrentItem() < row)
            world.Key(GvKey::Down);
        while (looks->GetCurrentItem() > row)
            world.Key(GvKey::Up);
        for (int i = 0; i < times; ++i)
            world.Key(key);
    };
    ASSERT_TRUE(world.TapArea("rowdown"));
    EXPECT_EQ(looks->GetCurrentItem(), CBALPlayerStyleMenu::ROW_WEIGHT);
    ASSERT_TRUE(world.TapArea("less"));
    change(CBALPlayerStyleMenu::ROW_WEIGHT, GvKey::Left, 1);
    change(CBALPlayerStyleMenu::ROW_FOOT, GvKey::Right, 1);
    change(CBALPlayerStyleMenu::ROW_POSITION, GvKey::Right, 12);
    change(CBALPlayerStyleMenu::ROW_HAIR_STYLE, GvKey::Right, 1);
    ASSERT_TRUE(world.TapArea("rowdown"));
    ASSERT_TRUE(world.TapArea("less"));
    change(CBALPlayerStyleMenu::ROW_BOOTS, GvKey::Right, 4);
    EXPECT_EQ(looks->GetLook().weight, 78);
    EXPECT_EQ(looks->GetLook().hairStyle, 3);
    // Down from the last row brings the frame back to Continue.
    ASSERT_EQ(looks->GetCurrentItem(), CBALPlayerStyleMenu::ROW_BOOTS);
    world.Key(GvKey::Down);
    EXPECT_FALSE(looks->IsRowFocused());
    EXPECT_EQ(looks->GetFocusArea(), looks->FindArea("next"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_SHOW_PLAYER);
    EXPECT_EQ(world.Factory()->GetFactoryMode(), FACTORY_MODE_BAL_CARD);

    // The card: new starting ratings within the forward's ranges on every entry.
    const CBecomeLegendPlayer& hero = Career()->GetHero();
    EXPECT_EQ(hero.m_nPosition, 8192);
    const int row = hero.GetPositionRow();
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i) {
        EXPECT_GE(hero.m_Abilities[i], CBecomeLegend::BaLHeroRanAbility[row][i]) << i;
        EXPECT_LE(hero.m_Abilities[i], CBecomeLegend::BaLHeroRanAbility[row][i] + 10) << i;
    }
    // The hero's name on the card: whole when it fits the box in either font; a longer one shows
    // its start first, never a part cut at its start.
    struct NameCase {
        const char* name;
        bool whole;
    };
    char kept[CBecomeLegendPlayer::kNameLength + 1] = {};
    std::memcpy(kept, Career()->GetHero().m_Name, CBecomeLegendPlayer::kNameLength);
    for (NameCase c : {NameCase{"Tomas Vid 9", true}, NameCase{"WWWWWWWWWWWWWWWW", false}}) {
        Career()->RegistPlayerName(c.name);
        world.Enter(MENU_BAL_SHOW_PLAYER);
        gvtest::TextFit fit;
        world.Frames(1);
        const gvtest::TextFit::Line* line = fit.Find(c.name);
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_GE(line->x, line->clipX) << c.name << ": its start is shown";
        if (c.whole)
            EXPECT_LE(line->x + line->w, line->clipX + line->clipW) << c.name << ": shown whole";
    }
    Career()->RegistPlayerName(kept);
    world.Enter(MENU_BAL_SHOW_PLAYER);
    world.Key(GvKey::Right);
    EXPECT_EQ(world.Screen<CBALShowPlayerMenu>(MENU_BAL_SHOW_PLAYER)->GetPage(), 1);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_LEAGUE_SELECTION);

    // The league: the second one on the wheel.
    world.Key(GvKey::Right);
    EXPECT_EQ(world.Screen<CBALLeagueSelectionMenu>(MENU_BAL_LEAGUE_SELECTION)->GetArea(), 6);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION);
    CBALOfferSelectionMenu* offers = world.Screen<CBALOfferSelectionMenu>(MENU_BAL_OFFER_SELECTION);
    ASSERT_TRUE(offers->HasOffers());
    ASSERT_TRUE(offers->IsNoticeShown());
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(offers->GetPlace(i), CBALOfferSelectionMenu::kBands[i][0]) << i;
        EXPECT_LE(offers->GetPlace(i), CBALOfferSelectionMenu::kBands[i][1]) << i;
        EXPECT_EQ(Career()->GetFirstOfferTeam(i), offers->GetOfferClub(i)) << i;
    }
    // Before the notice is gone, next, back and the look buttons do nothing.
    offers->GoNext();
    offers->GoBack();
    offers->OnItemMoveRight();
    world.Frames(3);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION);
    world.Key(GvKey::Return);
    ASSERT_FALSE(offers->IsNoticeShown());

    // Looking at an offer's squad and coming back keeps the three offers.
    const int places[3] = {offers->GetPlace(0), offers->GetPlace(1), offers->GetPlace(2)};
    ASSERT_TRUE(world.TapArea("look1"));
    EXPECT_EQ(world.CurrentId(), MENU_BAL_VIEW_OFFER);
    EXPECT_EQ(world.Factory()->GetFactoryMode(), FACTORY_MODE_BAL_OFFER_2);
    world.Key(GvKey::Escape);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(offers->GetPlace(i), places[i]);
    EXPECT_FALSE(offers->IsNoticeShown());

    // Accept the second offer.
    const int club = offers->GetOfferClub(1);
    ASSERT_TRUE(world.TapArea("offer1"));
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_EQ(world.CurrentId(), MENU_BECOME_LEGEND);
    EXPECT_EQ(Career()->GetMyTeamId(), club);
    EXPECT_EQ(CountInRoster(club, kDBHeroPlayerId), 1);
    EXPECT_EQ(CountInRoster(chosen, kDBHeroPlayerId), 1);
    EXPECT_EQ(hero.m_nClub, club);
    EXPECT_EQ(hero.m_nOfferIndex, places[1]);
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(club, roster);
    ASSERT_LT(hero.m_nClubSlot, roster.size());
    EXPECT_EQ(roster[hero.m_nClubSlot], kDBHeroPlayerId);
    EXPECT_STREQ(hero.m_Name, "ivo branco");
    EXPECT_EQ(hero.m_nHeight, 183);
    EXPECT_EQ(hero.m_nWeight, 78);
    EXPECT_EQ(hero.m_nStyle1, 1);
    EXPECT_EQ(hero.m_nStyle4, 3);
    EXPECT_EQ(hero.m_nStyle5, 2);
    EXPECT_EQ(hero.m_nStyle6, 4);
    EXPECT_FALSE(Career()->GetCalendarItems().empty()) << "the first season is set up";
    // The career is saved: it loads back with the hero in his club.
    EXPECT_TRUE(T()->HasSaved());
}

// A quick typist presses the key that opens the keyboard and types on at once: the keys that reach
// the game between two frames, together with the opening key, are all typed, in order. Among them
// the letters that are also menu keys (d right, p back, j confirm, s down) type and act on nothing
// else, and the opening key types nothing itself.
TEST_F(HeroCreate, KeysTypedInTheFrameTheKeyboardOpensAreTypedInOrder)
{
    struct Case {
        int opener;
        const char* typed;
        const char* name;
    } cases[] = {
        {GvKey::Return, "Dupont", "PlayerDupont"},
        {' ', "Jas", "PlayerJas"},
        {'j', "psd", "Playerpsd"},
    };
    StartCareer();
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
    CBecomeLegendRegisterMenu* screen = world.Screen<CBecomeLegendRegisterMenu>(MENU_BAL_REGISTER);
    CGame* game = world.Game();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_FALSE(game->GetKeyboard().IsEditMode());
        ASSERT_EQ(screen->GetFocusArea(), screen->FindArea("name"));
        // One frame's events, as the platform hands them over: each key's press, its text and its
        // release.
        auto press = [&](int key, const char* text) {
            game->KeyEvent(key, true);
            if (text)
                game->TextEvent(text);
            game->KeyEvent(key, false);
        };
        const char opener[2] = {char(c.opener), 0};
        press(c.opener, c.opener < 127 && c.opener >= ' ' ? opener : nullptr);
        for (const char* p = c.typed; *p; ++p) {
            const char one[2] = {*p, 0};
            press(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p, one);
        }
        world.Frames(3);
        EXPECT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
        ASSERT_TRUE(game->GetKeyboard().IsEditMode());
        EXPECT_STREQ(screen->GetEditBox()->GetValue(), c.name);
        world.Key(GvKey::Return);
        ASSERT_FALSE(game->GetKeyboard().IsEditMode());
        screen->GetEditBox()->SetValue("Player");
    }
}

// An accented letter typed on the desktop keyboard comes as text, with or without its key's press
// (a layout's own key, a composed one): it is written as it is, and the name is refused with the
// rule's popup, never kept without it.
TEST_F(HeroCreate, AnAccentTypedOnTheDesktopIsWrittenAndTheNameRefused)
{
    StartCareer();
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
    CBecomeLegendRegisterMenu* screen = world.Screen<CBecomeLegendRegisterMenu>(MENU_BAL_REGISTER);
    CGame* game = world.Game();
    for (bool withKey : {true, false}) {
        SCOPED_TRACE(withKey ? "the key and its text" : "the text alone");
        ASSERT_TRUE(world.TapArea("name"));
        for (int i = 0; i < 8; ++i)
            world.Key(GvKey::Backspace, 1);
        game->KeyEvent(GvKey::LeftShift, true);
        game->KeyEvent('z', true);
        game->TextEvent("Z");
        game->KeyEvent('z', false);
        game->KeyEvent(GvKey::LeftShift, false);
        world.Key('o', 1);
        if (withKey)
            game->KeyEvent(0xE9, true);
        world.TypeText("\xc3\xa9");
        if (withKey)
            game->KeyEvent(0xE9, false);
        world.Frames(2);
        EXPECT_STREQ(screen->GetEditBox()->GetValue(), "Zo\xe9");
        world.Key(GvKey::Return);
        ASSERT_TRUE(world.TapArea("next"));
        EXPECT_EQ(world.CurrentId(), MENU_BAL_ILLEGAL_NAME);
        EXPECT_EQ(Career()->GetHero().m_Name[0], 0) << "a refused name is not stored";
        world.Key(GvKey::Return);
        ASSERT_EQ(world.CurrentId(), MENU_BAL_REGISTER);
    }
}

TEST_F(HeroCreate, ANationChosenAgainReplacesTheFirstAndAFullSquadIsRefused)
{
    StartCareer();
    ReachNation();
    CBaLNationalityMenu* nation = world.Screen<CBaLNationalityMenu>(MENU_BAL_NATIONALITY);
    const int first = nation->GetHighlightedNation();
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    ASSERT_EQ(CountInRoster(first, kDBHeroPlayerId), 1);
    const int firstCount = T()->GetTeamPlayerCount(first);

    // Back, and the same nation again: still once in its squad.
    world.Key(GvKey::Escape);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_NATIONALITY);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    EXPECT_EQ(CountInRoster(first, kDBHeroPlayerId), 1);
    EXPECT_EQ(T()->GetTeamPlayerCount(first), firstCount);

    // Back, and another nation: he leaves the first squad.
    world.Key(GvKey::Escape);
    world.Key(GvKey::Down);
    const int second = nation->GetHighlightedNation();
    ASSERT_NE(second, first);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    EXPECT_EQ(CountInRoster(first, kDBHeroPlayerId), 0);
    EXPECT_EQ(T()->GetTeamPlayerCount(first), firstCount - 1);
    EXPECT_EQ(CountInRoster(second, kDBHeroPlayerId), 1);
    EXPECT_EQ(Career()->GetMyNationalTeamId(), second);
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(second, roster);
    EXPECT_EQ(roster[Career()->GetHero().m_nNationalSlot], kDBHeroPlayerId);

    // A full squad: the message, nothing changes, and OK lets the player choose again.
    world.Key(GvKey::Escape);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    const int full = nation->GetHighlightedNation();
    FillRoster(T(), full);
    ASSERT_EQ(T()->GetTeamPlayerCount(full), kDBRosterSlots);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_NATIONALITY);
    EXPECT_TRUE(nation->IsFullMessageShown());
    EXPECT_EQ(CountInRoster(full, kDBHeroPlayerId), 0);
    EXPECT_EQ(CountInRoster(second, kDBHeroPlayerId), 1);
    EXPECT_EQ(Career()->GetMyNationalTeamId(), second);
    world.Key(GvKey::Return);
    EXPECT_FALSE(nation->IsFullMessageShown());
    EXPECT_EQ(world.CurrentId(), MENU_BAL_NATIONALITY);
    world.Key(GvKey::Up);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    EXPECT_EQ(CountInRoster(second, kDBHeroPlayerId), 1);
}

TEST_F(HeroCreate, TheOfferDrawEndsWhenTheClubsOfABandAreFull)
{
    StartCareer();
    CBecomeLegend* career = Career();
    constexpr int kArea = 5;
    CTournament* t = T();
    // Every club of the middle band (places 8..10) full: the offers come from clubs with room.
    for (int place = 8; place <= 10; ++place)
        FillRoster(t, CBALOfferSelectionMenu::ClubOfPlace(kArea, place));
    for (int round = 0; round < 20; ++round) {
        int places[3] = {-1, -1, -1};
        ASSERT_TRUE(CBALOfferSelectionMenu::GenAndCheckOfferTeam(career, kArea, places));
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(t->GetTeamPlayerCount(CBALOfferSelectionMenu::ClubOfPlace(kArea, places[i])), 25) << i;
            EXPECT_GE(places[i], 0);
            EXPECT_LE(places[i], 18);
        }
        EXPECT_NE(places[1], places[0]);
        EXPECT_NE(places[1], places[2]);
        EXPECT_GE(places[0], 5);
        EXPECT_LE(places[0], 7);
        EXPECT_GE(places[2], 11);
        EXPECT_LE(places[2], 12);
    }
    // No club of the league with room: no offers, the screen says so and leads back.
    for (int place = 0; place <= 18; ++place)
        FillRoster(t, CBALOfferSelectionMenu::ClubOfPlace(kArea, place));
    int places[3];
    EXPECT_FALSE(CBALOfferSelectionMenu::GenAndCheckOfferTeam(career, kArea, places));
    career->ChooseLeague(kArea);
    world.Factory()->m_bNewOffers = true;
    world.Factory()->SetFactoryMode(FACTORY_MODE_BAL_OFFERS);
    world.Enter(MENU_BAL_OFFER_SELECTION);
    CBALOfferSelectionMenu* offers = world.Screen<CBALOfferSelectionMenu>(MENU_BAL_OFFER_SELECTION);
    EXPECT_FALSE(offers->HasOffers());
    offers->GoNext();
    world.Frames(3);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_BAL_LEAGUE_SELECTION);
}

TEST_F(HeroCreate, TheLooksRingsWrapAndTheModelTurns)
{
    StartCareer();
    ReachNation();
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_BAL_PLAYER_STYLE);
    CBALPlayerStyleMenu* looks = world.Screen<CBALPlayerStyleMenu>(MENU_BAL_PLAYER_STYLE);
    looks->OnItemMoveLeft();
    EXPECT_EQ(CBALPlayerStyleMenu::HeightOf(looks->GetValue(0)), 179);
    looks->OnItemMoveRight();
    for (int i = 0; i < 30; ++i)
        looks->OnItemMoveRight();
    EXPECT_EQ(CBALPlayerStyleMenu::HeightOf(looks->GetValue(0)), 210);
    looks->OnItemMoveRight();
    EXPECT_EQ(CBALPlayerStyleMenu::HeightOf(looks->GetValue(0)), 150);
    EXPECT_EQ(CBALPlayerStyleMenu::WeightOf(110), 79);
    EXPECT_EQ(CBALPlayerStyleMenu::WidthPercent(49), 80);
    EXPECT_EQ(CBALPlayerStyleMenu::WidthPercent(70), 100);
    EXPECT_EQ(CBALPlayerStyleMenu::WidthPercent(150), 130);
    for (int i = 0; i < 20; ++i)
        looks->RotateHeroRight();
    EXPECT_EQ(looks->GetRotation(), 4000);
    looks->RotateHeroRight();
    EXPECT_EQ(looks->GetRotation(), 0);
    // Position ring entries keep their text's flag.
    const int flags[13] = {8, 2, 4, 16, 32, 64, 512, 128, 256, 4096, 1024, 2048, 8192};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(1 << (CBALPlayerStyleMenu::ConvPos(i) + 1), flags[i]) << i;
}

} // namespace
