// The manager career's transfer screens over a new career, walked by keys and taps as a player
// would: releasing a player, buying from another club, the pending list and the results of the
// new day; the money and the rosters change as they should, and every refusal says why.
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MLTransferMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMyClub = 69;
constexpr int kOtherClub = 70;

class TransferScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        t = world.Game()->GetTournament();
        t->EnterTournament(CL_MANAGER_CAREER);
        t->NewTournament();
        t->InitTournament(kMyClub);
        ml = CTournament::GetMasterLeague();
        ASSERT_NE(ml, nullptr);
        // The hub leads to the transfer screens.
        world.Enter(MENU_MASTER_LEAGUE);
    }
    std::vector<uint16_t> Roster(int team)
    {
        std::vector<uint16_t> ids;
        CDataBase::GetTeamPlayIDs(team, ids);
        return ids;
    }
    int Price(uint16_t id) { return CDataBase::GetPlayerInfo(id)->GetPrice(); }
    CMLTransferBaseMenu* Screen() { return dynamic_cast<CMLTransferBaseMenu*>(world.Current()); }
    // Opens the buy screen on a club as the team picker does.
    void OpenBuy(int club)
    {
        world.Factory()->SetFactoryMode(FACTORY_MODE_ML_BUY);
        world.Enter(MENU_CUP_TEAM_SELECTION);
        world.Factory()->GetTeamValue(0).teamId = club;
        world.Enter(MENU_ML_TEAM_VALUE);
    }
    // Answers the open question: yes (the focus starts on no) or no.
    void Answer(bool yes)
    {
        if (yes)
            world.Key(GvKey::Right);
        world.Key(GvKey::Return);
    }
    // Takes players of the club away until it has that many.
    void ShrinkTo(int team, int count)
    {
        std::vector<uint16_t> ids = Roster(team);
        for (size_t i = ids.size(); int(i) > count; --i)
            ASSERT_TRUE(t->ReleaseToNoneById(team, ids[i - 1])) << i;
    }

    gvtest::MenuWorld world;
    CTournament* t = nullptr;
    CMasterLeague* ml = nullptr;
};

TEST_F(TransferScreens, ReleasingByKeysPaysHalfThePriceAndShortensTheSquad)
{
    ml->SetMoney(5000);
    const std::vector<uint16_t> before = Roster(kMyClub);
    world.Enter(MENU_ML_RELEASE);
    ASSERT_EQ(world.CurrentId(), MENU_ML_RELEASE);
    CMLTransferBaseMenu* s = Screen();
    ASSERT_EQ(s->GetPlayers().size(), before.size());
    EXPECT_EQ(s->GetInfoPage(), 1);
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    ASSERT_EQ(s->GetSelectedIndex(), 2);
    const uint16_t leaving = s->GetPlayers()[2].GetPlayerId();
    EXPECT_EQ(s->GetShownRecord().playerId, leaving) << "the panel shows the selected player";

    // A no changes nothing.
    world.Key(GvKey::Return);
    ASSERT_TRUE(s->IsConfirmShown());
    Answer(false);
    EXPECT_FALSE(s->IsConfirmShown());
    EXPECT_EQ(Roster(kMyClub).size(), before.size());

    // A starter whom no substitute can replace stays, and the screen says why.
    world.Key(GvKey::Return);
    Answer(true);
    EXPECT_FALSE(s->IsConfirmShown());
    if (Roster(kMyClub).size() == before.size()) {
        EXPECT_EQ(s->GetMessageKind(), CMLTransferBaseMenu::MSG_NO_SUB);
        EXPECT_EQ(ml->GetMoney(), 5000);
        world.Key(GvKey::Return);
    } else {
        EXPECT_FALSE(s->IsMessageShown());
    }
    // A bench player always may go.
    for (int i = 0; i < 13; ++i)
        world.Key(GvKey::Down, 1);
    ASSERT_EQ(s->GetSelectedIndex(), 15);
    const uint16_t benched = s->GetPlayers()[15].GetPlayerId();
    const std::vector<uint16_t> middle = Roster(kMyClub);
    const int money = ml->GetMoney();
    world.Key(GvKey::Return);
    Answer(true);
    const std::vector<uint16_t> after = Roster(kMyClub);
    ASSERT_EQ(after.size(), middle.size() - 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), benched), 0);
    EXPECT_EQ(ml->GetMoney(), money - (Price(benched) >> 1));
    EXPECT_EQ(s->GetBudget(), ml->GetMoney());
    EXPECT_EQ(s->GetPlayers().size(), after.size());
    EXPECT_NE(s->GetShownRecord().playerId, benched);

    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(TransferScreens, ReleaseRefusalsSayWhy)
{
    const std::vector<uint16_t> roster = Roster(kMyClub);
    const int half = Price(roster[0]) >> 1;
    struct Case {
        int money;
        int squad;
        int message;
    };
    const Case cases[] = {
        {half, 21, CMLTransferBaseMenu::MSG_MONEY},       // exactly half is not enough
        {half + 1, 21, CMLTransferBaseMenu::MSG_NONE},    // one more allows it
        {-200, 21, CMLTransferBaseMenu::MSG_MONEY},       // a budget below zero never pays
        {100000, 16, CMLTransferBaseMenu::MSG_MIN_SQUAD}, // 16 is the least a squad may have
    };
    for (const Case& c : cases) {
        if (c.squad < int(Roster(kMyClub).size()))
            ShrinkTo(kMyClub, c.squad);
        ml->SetMoney(c.money);
        world.Enter(MENU_ML_RELEASE);
        CMLTransferBaseMenu* s = Screen();
        world.Key(GvKey::Return);
        if (c.message == CMLTransferBaseMenu::MSG_NONE) {
            EXPECT_TRUE(s->IsConfirmShown()) << c.money;
            Answer(false);
        } else {
            EXPECT_TRUE(s->IsMessageShown()) << c.money;
            EXPECT_EQ(s->GetMessageKind(), c.message) << c.money;
            EXPECT_NE(CMLTransferBaseMenu::MessageText(c.message), -1);
            // Back does nothing while the message is up; its button closes it.
            world.Key(GvKey::Escape);
            world.Key(GvKey::Return);
            EXPECT_FALSE(s->IsMessageShown());
        }
        EXPECT_EQ(ml->GetMoney(), c.money) << "a refusal changes nothing";
        world.Enter(MENU_MASTER_LEAGUE);
    }
}

TEST_F(TransferScreens, ReleasingTheLastPlayerWhileScrolledLeavesNoEmptyRowSelected)
{
    ml->SetMoney(100000);
    world.Enter(MENU_ML_RELEASE);
    CMLTransferBaseMenu* s = Screen();
    const int n = int(s->GetPlayers().size());
    for (int i = 0; i < n + 3; ++i)
        world.Key(GvKey::Down, 1);
    ASSERT_EQ(s->GetSelectedIndex(), n - 1);
    ASSERT_EQ(s->GetFirstRow(), n - CMLTransferBaseMenu::kRows);
    world.Key(GvKey::Return);
    Answer(true);
    ASSERT_EQ(int(s->GetPlayers().size()), n - 1);
    EXPECT_EQ(s->GetFirstRow(), n - 1 - CMLTransferBaseMenu::kRows);
    EXPECT_EQ(s->GetSelectedIndex(), n - 2);
    EXPECT_EQ(s->GetFirstRow() + s->GetSelRow(), n - 2);
}

TEST_F(TransferScreens, BuyingHoldsThePriceBackAndAPendingPlayerIsNeverBoughtTwice)
{
    ml->SetMoney(100000);
    const std::vector<uint16_t> theirs = Roster(kOtherClub);
    OpenBuy(kOtherClub);
    ASSERT_EQ(world.CurrentId(), MENU_ML_TEAM_VALUE);
    CMLTransferBaseMenu* s = Screen();
    EXPECT_EQ(s->GetTeamId(), kOtherClub);
    ASSERT_EQ(s->GetPlayers().size(), theirs.size());
    world.Key(GvKey::Down);
    const uint16_t bought = s->GetPlayers()[1].GetPlayerId();
    world.Key(GvKey::Return);
    ASSERT_TRUE(s->IsConfirmShown());
    Answer(true);
    ASSERT_EQ(ml->GetTodoTransfers().size(), 1u);
    EXPECT_EQ(ml->GetTodoTransfers()[0], bought);
    EXPECT_EQ(ml->GetMoney(), 100000) << "nothing is paid before the new day";
    EXPECT_EQ(s->GetUsedMoney(), Price(bought));
    EXPECT_EQ(s->GetLeftMoney(), 100000 - Price(bought));
    EXPECT_EQ(s->GetPlayers().size(), theirs.size() - 1) << "he leaves the shown list";
    EXPECT_EQ(Roster(kOtherClub).size(), theirs.size()) << "not his club";

    // Back through the picker and in again: the pending player is not offered again, and the
    // career refuses him twice anyway.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_TEAM_SELECTION);
    OpenBuy(kOtherClub);
    s = Screen();
    for (const CPlayerInfo& p : s->GetPlayers())
        EXPECT_NE(p.GetPlayerId(), bought);
    EXPECT_EQ(ml->AddTodoTransfer(bought), 0);
    EXPECT_EQ(ml->GetTodoTransfers().size(), 1u);

    // The pending list shows him; next and back lead to the hub.
    world.Enter(MENU_ML_TRANSFER_INFO);
    s = Screen();
    ASSERT_EQ(s->GetPlayers().size(), 1u);
    EXPECT_EQ(s->GetPlayers()[0].GetPlayerId(), bought);
    EXPECT_FALSE(s->IsNextShown());
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(TransferScreens, BuyRefusalsSayWhy)
{
    const std::vector<uint16_t> theirs = Roster(kOtherClub);
    const int price = Price(theirs[0]);
    // The money left after the pending purchases is what counts: exactly the price is not enough,
    // and neither is a budget below zero.
    for (int money : {price, -1000}) {
        ml->SetMoney(money);
        OpenBuy(kOtherClub);
        CMLTransferBaseMenu* s = Screen();
        world.Key(GvKey::Return);
        EXPECT_TRUE(s->IsMessageShown()) << money;
        EXPECT_EQ(s->GetMessageKind(), CMLTransferBaseMenu::MSG_MONEY) << money;
        world.Key(GvKey::Return);
        EXPECT_TRUE(ml->GetTodoTransfers().empty());
    }

    // A club of 17 sells one player, then no more.
    ml->SetMoney(1000000);
    ShrinkTo(kOtherClub, 17);
    OpenBuy(kOtherClub);
    CMLTransferBaseMenu* s = Screen();
    world.Key(GvKey::Return);
    Answer(true);
    ASSERT_EQ(ml->GetTodoTransfers().size(), 1u);
    ASSERT_EQ(s->GetPlayers().size(), 16u);
    world.Key(GvKey::Return);
    EXPECT_EQ(s->GetMessageKind(), CMLTransferBaseMenu::MSG_MIN_SQUAD);
    world.Key(GvKey::Return);
    EXPECT_EQ(ml->GetTodoTransfers().size(), 1u);
}

TEST_F(TransferScreens, TheSquadAndThePendingPlayersNeverPass26)
{
    ml->SetMoney(1000000);
    // 21 players and four pending: one more may be bought, then the squad is full.
    const std::vector<uint16_t> donors = Roster(kOtherClub);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(ml->AddTodoTransfer(donors[size_t(i)]), 1);
    OpenBuy(kOtherClub + 1);
    CMLTransferBaseMenu* s = Screen();
    world.Key(GvKey::Return);
    Answer(true);
    ASSERT_EQ(ml->GetTodoTransfers().size(), 5u);
    world.Key(GvKey::Return);
    ASSERT_TRUE(s->IsMessageShown());
    EXPECT_EQ(s->GetMessageKind(), CMLTransferBaseMenu::MSG_SQUAD_FULL);
    world.Key(GvKey::Return);
    EXPECT_EQ(ml->GetTodoTransfers().size(), 5u);
}

TEST_F(TransferScreens, TheNewDayCarriesThePurchasesOutAndTheResultsShowEachOutcome)
{
    ml->SetMoney(1000000);
    const std::vector<uint16_t> theirs = Roster(kOtherClub);
    const std::vector<uint16_t> wanted = {theirs[0], theirs[1], theirs[2]};
    for (uint16_t id : wanted)
        ASSERT_EQ(ml->AddTodoTransfer(id), 1);
    // The hub's next day.
    ml->GoToNextMatchDay();
    ASSERT_EQ(ml->GetTransferResults().size(), wanted.size());
    EXPECT_TRUE(ml->GetTodoTransfers().empty());

    world.Enter(MENU_ML_TRANS_RESULT);
    auto* s = dynamic_cast<CMasterLeagueTransResultMenu*>(world.Current());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetPlayers().size(), wanted.size());
    ASSERT_EQ(s->GetResults().size(), wanted.size());
    const std::vector<uint16_t> mine = Roster(kMyClub);
    int paid = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(s->GetPlayers()[i].GetPlayerId(), wanted[i]) << "in the order bought";
        const bool joined = std::count(mine.begin(), mine.end(), wanted[i]) == 1;
        EXPECT_EQ(joined, bool(s->GetResults()[i])) << i;
        if (joined)
            paid += Price(wanted[i]);
    }
    EXPECT_EQ(ml->GetMoney(), 1000000 - paid) << "only the transfers that happened are paid";
    EXPECT_FALSE(s->IsBackShown());

    // Back does nothing; next goes to the day's match or back to the hub.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_ML_TRANS_RESULT);
    const bool myMatch = ml->HasMatch() && ml->HasMyMatch();
    const Match m = ml->GetCurMatch();
    world.Key(GvKey::Return);
    if (myMatch) {
        EXPECT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
        const _NewMatchInfo& info = world.Game()->GetAIManager()->GetDevice()->m_NewMatchInfo;
        EXPECT_EQ(info.teamId[0], int16_t(m.homeTeam));
        EXPECT_EQ(info.stadium, int16_t(CDataBase::GetTeamHomeStadium(m.homeTeam)));
    } else {
        EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
    }
}

TEST_F(TransferScreens, TheListFollowsTapsAndDragsOfMoreThan13Pixels)
{
    ml->SetMoney(5000);
    world.Enter(MENU_ML_RELEASE);
    CMLTransferBaseMenu* s = Screen();
    // A tap on the fourth row puts the cursor there.
    world.Tap(60, 40 + 2 + 3 * CMLTransferBaseMenu::kRowH + 8);
    EXPECT_EQ(s->GetSelRow(), 3);
    EXPECT_EQ(world.CurrentId(), MENU_ML_RELEASE);
    // 13 pixels move nothing, 14 one row.
    world.Drag(60, 100, 60, 113, 2);
    EXPECT_EQ(s->GetSelRow(), 3);
    world.Drag(60, 100, 60, 114, 2);
    EXPECT_EQ(s->GetSelRow(), 4);
    world.Drag(60, 150, 60, 136, 2);
    EXPECT_EQ(s->GetSelRow(), 3);
    // The page buttons turn the panel's pages.
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(s->GetInfoPage(), 2);
    ASSERT_TRUE(world.TapArea("pagenext"));
    EXPECT_EQ(s->GetInfoPage(), 0);
    ASSERT_TRUE(world.TapArea("pageprev"));
    EXPECT_EQ(s->GetInfoPage(), 2);
    // The next button asks; the question's own buttons answer it.
    ASSERT_TRUE(world.TapArea("next"));
    ASSERT_TRUE(s->IsConfirmShown());
    ASSERT_TRUE(world.TapArea("no"));
    EXPECT_FALSE(s->IsConfirmShown());
    ASSERT_TRUE(world.TapArea("back"));
    EXPECT_EQ(world.CurrentId(), MENU_MASTER_LEAGUE);
}

TEST_F(TransferScreens, AScrolledListShowsTheSelectedPlayerInThePanel)
{
    world.Enter(MENU_ML_RELEASE);
    CMLTransferBaseMenu* s = Screen();
    for (int i = 0; i < 14; ++i)
        world.Key(GvKey::Down, 1);
    ASSERT_GT(s->GetFirstRow(), 0);
    const CPlayerInfo& p = s->GetPlayers()[size_t(s->GetSelectedIndex())];
    EXPECT_EQ(s->GetShownRecord().playerId, p.GetPlayerId()) << "chart, model and panel follow the scrolled list";
    EXPECT_EQ(s->GetPanel()->GetPlayer(), &s->GetShownRecord());
    int chart[8];
    CPlayerPreviewPanel::ChartRatings(s->GetShownRecord(), chart);
    EXPECT_EQ(chart[1], p.record[13]) << "the chart reads the selected player's abilities";
}

} // namespace
