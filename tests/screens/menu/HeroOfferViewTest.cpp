// The squad of a club that offers the new hero his first contract (menu 103), opened from the
// offer screen by keys and taps: the offering club's players in its roster order, read only, and
// back to the same three offers.
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "screens/menu/BaLViewOfferMenu.h"
#include "screens/menu/BecomeLegendHeroMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class HeroOfferView : public ::testing::Test {
protected:
    HeroOfferView()
        : world(LANGUAGE_ENGLISH)
    {
    }
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }

    // A new career at the offers of the second league, its notice dismissed.
    void ReachOffers()
    {
        world.Enter(MENU_GAME_MODE);
        ASSERT_TRUE(world.TapArea("player"));
        ASSERT_TRUE(world.TapArea("new"));
        ASSERT_TRUE(world.TapArea("next"));
        ASSERT_EQ(world.CurrentId(), MENU_BAL_RULES);
        CTournament::GetBecomeLegend()->ChooseLeague(6);
        F()->m_bNewOffers = true;
        F()->SetFactoryMode(FACTORY_MODE_BAL_OFFERS);
        world.Enter(MENU_BAL_OFFER_SELECTION);
        offers = world.Screen<CBALOfferSelectionMenu>(MENU_BAL_OFFER_SELECTION);
        ASSERT_TRUE(offers->HasOffers());
        world.Key(GvKey::Return);
        ASSERT_FALSE(offers->IsNoticeShown());
    }

    gvtest::MenuWorld world;
    CBALOfferSelectionMenu* offers = nullptr;
};

TEST_F(HeroOfferView, EachOfferShowsItsClubsSquadAndBackKeepsTheOffers)
{
    ReachOffers();
    CBaLViewOfferMenu* view = world.Screen<CBaLViewOfferMenu>(MENU_BAL_VIEW_OFFER);
    ASSERT_NE(view, nullptr);
    const int places[3] = {offers->GetPlace(0), offers->GetPlace(1), offers->GetPlace(2)};
    int* order = F()->GetPlayerSequence();
    order[0] = 4;
    order[4] = 0;
    // The look buttons of the three offers (a tap each) and the keys that do the same.
    const char* const looks[3] = {"look0", "look1", "look2"};
    for (int offer = 0; offer < 3; ++offer) {
        ASSERT_TRUE(world.TapArea(looks[offer])) << offer;
        ASSERT_EQ(world.CurrentId(), MENU_BAL_VIEW_OFFER) << offer;
        EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_BAL_OFFER_1 + offer);
        EXPECT_EQ(view->GetOffer(), offer);
        const int club = CTournament::GetBecomeLegend()->GetFirstOfferTeam(offer);
        EXPECT_EQ(club, offers->GetOfferClub(offer));
        EXPECT_EQ(view->GetTeamId(), club);
        // The club's players in its roster order.
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(club, roster);
        ASSERT_EQ(size_t(view->GetSquadCount()), std::min<size_t>(roster.size(), 26)) << offer;
        for (int j = 0; j < view->GetSquadCount(); ++j) {
            EXPECT_EQ(F()->GetPlayerSequence()[j], j);
            EXPECT_EQ(std::strncmp(view->GetPlayerRecord(j).name, CDataBase::GetPlayerName(roster[size_t(j)]), kDBNameLength), 0)
                << offer << " " << j;
        }
        EXPECT_EQ(view->GetPanel()->GetPlayer(), &view->GetPlayerRecord(0));

        // Only a look: next and presses pick nothing, the keys move the cursor and the pages.
        world.Key(GvKey::Return);
        view->GoNext();
        view->OnItemPressed();
        world.Frames(3);
        EXPECT_EQ(world.CurrentId(), MENU_BAL_VIEW_OFFER);
        EXPECT_EQ(view->GetFirstPick(), -1);
        EXPECT_FALSE(view->IsChanged());
        world.Key(GvKey::Down);
        world.Key(GvKey::Down);
        EXPECT_EQ(view->GetCursorPosition(), 2);
        EXPECT_EQ(view->GetPanel()->GetPlayer(), &view->GetPlayerRecord(2));
        ASSERT_TRUE(world.TapArea("pageprev"));
        EXPECT_EQ(view->GetInfoPage(), 0);
        // A club of more than eleven scrolls.
        for (int i = 0; i < 30; ++i)
            world.Key(GvKey::Down, 1);
        EXPECT_EQ(view->GetListTop(), view->GetSquadCount() - 11);

        // Back: the same three offers, without the notice, and the user's own order again.
        world.Key(GvKey::Escape);
        ASSERT_EQ(world.CurrentId(), MENU_BAL_OFFER_SELECTION) << offer;
        EXPECT_FALSE(F()->m_bNewOffers);
        EXPECT_FALSE(offers->IsNoticeShown());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(offers->GetPlace(i), places[i]) << offer << " " << i;
        EXPECT_EQ(F()->GetPlayerSequence()[0], 4);
        EXPECT_EQ(F()->GetPlayerSequence()[4], 0);
    }
}

TEST_F(HeroOfferView, ATappedRowShowsItsPlayer)
{
    ReachOffers();
    ASSERT_TRUE(world.TapArea("look2"));
    ASSERT_EQ(world.CurrentId(), MENU_BAL_VIEW_OFFER);
    CBaLViewOfferMenu* view = world.Screen<CBaLViewOfferMenu>(MENU_BAL_VIEW_OFFER);
    // The fifth row of the list (rows of 19 pixels from the list's top + 2).
    world.Tap(60, 40 + 2 + 4 * 19 + 9);
    EXPECT_EQ(view->GetCursor(), 4);
    EXPECT_EQ(view->GetPanel()->GetPlayer(), &view->GetPlayerRecord(4));
    EXPECT_EQ(world.CurrentId(), MENU_BAL_VIEW_OFFER);
}

} // namespace
