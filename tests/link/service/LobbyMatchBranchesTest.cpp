// What a match set up in the online lobby changes in the multiplayer states and screens: the
// team both panels start on, the settings' starting rows on the relay link, the team screen's
// page kind, the match options' locked rows, the rating line of a ranked match and the match
// history's record. Each waits on the lobby's status words (the room's role, settings and the
// match kind), which the tests set as the lobby controller would.
#include "link/service/ProfileManager.h"
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "competition/MatchHistoryRecord.h"
#include "competition/MatchHistorySave.h"
#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "platform/PlatformEvent.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/StatisticsMenu.h"
#include "match/MatchStates.h"
#include "screens/menu/multiplayer/MPTeamSelectionMenu.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using S = COnlineState;

class LobbyDevice : public CMultiPlayerManager3 {
public:
    // Discovery stays out of the machine's own network.
    LobbyDevice() { SetRootNamespaceGuard(true); }
    uint32_t SendData(const char*, int, int) override { return 0; }
    // The datagrams of a peer so far (the team screen waits for the first).
    void SetReceived(int sequence) { m_iPrvReceiveIndex = sequence; }
};

// The room a lobby match was launched from, as the multiplayer manager asks of it.
class RoomOfTheLobby : public ILobbyMatch {
public:
    bool IsRankedMatch() const override { return false; }
    void OnRankedMatchStart() override {}
    void OnRankedMatchEnd() override {}
    int SendRankedMatchResult(int, int) override { return 0; }
    int UserInfoInLobby(int index) const override { return index >= 0 && index < 5 ? info[index] : 0; }
    int info[5] = {};
};

class LobbyMatchBranches : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    void Reset()
    {
        std::memset(room.info, 0, sizeof room.info);
    }
    // The room as the lobby controller keeps it: role, match time, two zeros, team kind.
    void Room(int role, int time, int kind)
    {
        const int info[5] = {role, time, 0, 0, kind};
        std::memcpy(lobby->m_iUserInfoInLobby, info, sizeof info);
        std::memcpy(room.info, info, sizeof info);
    }
    // The lobby session the room lives in: the fixture's own, or a world's game's (Use).
    void Use(gvtest::MenuWorld& world) { lobby = &world.Game()->GetOnlineSession().OnlineState(); }
    RoomOfTheLobby room;
    COnlineSession session;
    COnlineState* lobby = &session.OnlineState();
};

TEST_F(LobbyMatchBranches, BothPanelsStartOnTheFirstClubOnlyForALobbyRoomOfClubs)
{
    struct Case {
        int role, kind;
        int team;
        const char* why;
    } const cases[] = {
        {0, 1, CMPM3State_SelectTeam::kDefaultTeam, "no lobby match"},
        {1, 1, CMPM3State_SelectTeam::kLobbyTeam, "the room's maker, clubs"},
        {2, 1, CMPM3State_SelectTeam::kLobbyTeam, "the joiner, clubs"},
        {3, 1, CMPM3State_SelectTeam::kDefaultTeam, "a quick match has no room"},
        {1, 0, CMPM3State_SelectTeam::kDefaultTeam, "national teams"},
        {2, 2, CMPM3State_SelectTeam::kDefaultTeam, "any kind"},
    };
    for (const Case& c : cases) {
        Room(c.role, 0, c.kind);
        LobbyDevice d;
        d.SetLobbyMatch(&room);
        d.SetHost(false);
        d.SetOwnAID(1);
        d.EnterMPState(MPM3_STATE_SELECTTEAM);
        auto* s = static_cast<CMPM3State_SelectTeam*>(d.GetCurMPState());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetTeamIDOfSlot(0), c.team) << c.why;
        EXPECT_EQ(s->GetTeamIDOfSlot(1), c.team) << c.why;
    }
}

TEST_F(LobbyMatchBranches, TheRelayLinksSettingsStartOnTheRoomsTimeAndTheOnlineDifficulty)
{
    struct Case {
        int mode, role, time;
        int row0, row1;
        const char* why;
    } const cases[] = {
        {3, 1, 2, 2, 4, "the maker's room: its time"},
        {3, 2, 3, 3, 4, "the joiner's room: its time"},
        {3, 3, 2, 0, 4, "a quick match keeps row 0"},
        {1, 1, 2, 0, 0, "a local-network match changes nothing"},
    };
    for (const Case& c : cases) {
        Room(c.role, c.time, 1);
        LobbyDevice d;
        d.SetLobbyMatch(&room);
        // The link's construction puts the local network; the relay link is set up after it.
        d.SetNetworkMode(c.mode);
        d.SetHost(c.mode != 3);
        d.SetOwnAID(c.mode == 3 ? 1 : 0);
        d.EnterMPState(MPM3_STATE_MATCHSETTING);
        auto* s = static_cast<CMPM3State_MatchSetting*>(d.GetCurMPState());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetRow(0), c.row0) << c.why;
        EXPECT_EQ(s->GetRow(1), c.row1) << c.why;
    }
}

TEST_F(LobbyMatchBranches, ALobbyMatchLocksTheDifficultyAndForFriendAndRankedMatchesTheTime)
{
    struct Case {
        int mode, matchKind;
        bool timeLocked, difficultyLocked;
    } const cases[] = {
        {3, 1, true, true}, {3, 2, true, true}, {3, 0, false, true}, {3, 5, false, true}, {1, 1, false, false},
    };
    // On the screen: the relay's first client chooses, and still cannot change those rows.
    gvtest::MenuWorld world;
    ASSERT_TRUE(world.Ready()) << world.Error();
    Use(world);
    for (const Case& c : cases) {
        lobby->m_nMatchState = c.matchKind;
        Room(1, 2, 1);
        world.Game()->ReleaseMultiPlayerManager();
        auto* d = new LobbyDevice;
        world.Game()->AdoptMultiPlayerManager(d);
        d->SetLobbyMatch(&room);
        d->SetNetworkMode(c.mode);
        d->SetupAIManager(world.Game()->GetAIManager());
        d->SetHost(c.mode != 3);
        d->SetOwnAID(c.mode == 3 ? 1 : 0);
        d->SetPlayerInfo("one", 0);
        d->EnterMPState(MPM3_STATE_MATCHSETTING);
        world.Enter(MENU_SETTING);
        auto* screen = world.Screen<CSettingMenu>(MENU_SETTING);
        ASSERT_TRUE(screen->CanChoose());
        EXPECT_EQ(screen->IsLobbyTimeFixed(), c.timeLocked) << c.mode << " " << c.matchKind;
        EXPECT_EQ(screen->IsItemLocked(0), c.timeLocked) << c.mode << " " << c.matchKind;
        EXPECT_EQ(screen->IsItemLocked(1), c.difficultyLocked) << c.mode << " " << c.matchKind;
        if (c.timeLocked) {
            EXPECT_EQ(screen->GetValue(0), 2) << "the room's match time";
        }
        if (c.difficultyLocked) {
            EXPECT_EQ(screen->GetValue(1), CMPM3State_MatchSetting::kOnlineDifficulty);
        }
        world.Key(GvKey::Right);
        if (c.timeLocked) {
            EXPECT_EQ(screen->GetValue(0), 2) << "the time cannot be changed";
        }
        world.Screen<CSettingMenu>(MENU_SETTING)->SetMultiPlayerManager(nullptr);
        world.Game()->ReleaseMultiPlayerManager();
        world.Enter(MENU_MAIN);
    }
}

TEST_F(LobbyMatchBranches, TheTeamScreenOfALobbyRoomKeepsItsPageKind)
{
    gvtest::MenuWorld world;
    ASSERT_TRUE(world.Ready()) << world.Error();
    Use(world);
    struct Case {
        int role, kind;
        bool clubs;      // the page shown on entry
        bool canSwitch;  // whether a page change changes the kind
    } const cases[] = {{1, 1, true, false}, {2, 0, false, false}, {1, 2, false, true}, {0, 1, false, true}};
    for (const Case& c : cases) {
        Room(c.role, 0, c.kind);
        world.Game()->ReleaseMultiPlayerManager();
        auto* d = new LobbyDevice;
        world.Game()->AdoptMultiPlayerManager(d);
        d->SetLobbyMatch(&room);
        d->SetNetworkMode(NETWORK_RELAY);
        d->SetupAIManager(world.Game()->GetAIManager());
        d->SetHost(false);
        d->SetOwnAID(1);
        d->EnterMPState(MPM3_STATE_SELECTTEAM);
        d->SetReceived(1);
        CMultiPlayerManager3* keep = d;
        world.Enter(MENU_MP_TEAM_SELECTION);
        auto* screen = world.Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
        screen->SetMultiPlayerManager(keep);
        screen->OnEnter();
        EXPECT_EQ(screen->IsClubs(), c.clubs) << c.role << "/" << c.kind;
        screen->OnItemPageDown();
        screen->OnItemPageUp();
        screen->OnItemPageDown();
        EXPECT_EQ(screen->IsClubs() != c.clubs, c.canSwitch) << c.role << "/" << c.kind;
        screen->SetMultiPlayerManager(nullptr);
        world.Game()->ReleaseMultiPlayerManager();
        world.Enter(MENU_MAIN);
    }
}

TEST_F(LobbyMatchBranches, ARankedMatchShowsItsRatingLineAndTheHistoryKeepsTheUsersSideFirst)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(world.Ready()) << world.Error();
    CGame* game = world.Game();
    Use(world);
    game->InitializeCorvaneLive();
    CProfileManager* profiles = lobby->GetProfileManager();
    ASSERT_NE(profiles, nullptr);
    std::snprintf(profiles->GetProfile(-1)->name, sizeof profiles->GetProfile(-1)->name, "ana");
    profiles->GetProfile(-1)->other2 = 7;
    profiles->GetProfile(-1)->total.rating = 130;
    std::snprintf(profiles->GetOtherProfile()->name, sizeof profiles->GetOtherProfile()->name, "rio");
    profiles->GetOtherProfile()->other2 = 2;
    CTeamManager* tm = game->GetAIManager()->GetTeamManager();
    tm->m_Team[0].m_iTeamID = 70;
    tm->m_Team[1].m_iTeamID = 80;
    tm->m_Team[0].m_iGoals = 1;
    tm->m_Team[1].m_iGoals = 3;
    tm->m_ShareStatus.period = PERIOD_SECOND_HALF;
    tm->m_iOnlineResult = 11;
    // The user played the away side on the relay link.
    game->ReleaseMultiPlayerManager();
    auto* d = new LobbyDevice;
    game->AdoptMultiPlayerManager(d);
    d->SetNetworkMode(NETWORK_RELAY);
    d->SetHost(false);
    d->SetOwnAID(2);
    d->SetPlayerInfo("ana", 1);
    d->m_PlayerInfo[1].team = 1;
    d->EnterMPState(MPM3_STATE_SELECTTEAM);
    world.Enter(MENU_STATISTICS);
    auto* screen = world.Screen<CStatisticsMenu>(MENU_STATISTICS);
    screen->SetMultiPlayerManager(nullptr);
    struct Case {
        int matchKind;
        bool shown;
    } const cases[] = {{0, false}, {1, false}, {2, true}, {5, false}};
    for (const Case& c : cases) {
        lobby->m_nMatchState = c.matchKind;
        EXPECT_EQ(screen->ShowsOnlineRating(), c.shown) << c.matchKind;
    }
    lobby->m_nMatchState = ONLINE_MATCH_RANKED;
    world.Frames(3);
    EXPECT_TRUE(world.Shot(std::string(GV_BINARY_DIR) + "/shots/online_menus/en/statistics_rating.png"));
    tm->m_ShareStatus.period = PERIOD_FIRST_HALF;
    EXPECT_FALSE(screen->ShowsOnlineRating()) << "not before the match is over";
    tm->m_ShareStatus.period = PERIOD_SECOND_HALF;

    // Going on writes the history: the user's side first.
    CMatchHistorySave* save = game->GetMatchHistorySave();
    const int before = save->GetMatchHistoryCount();
    for (int i = 0; i < 3 && world.CurrentId() == MENU_STATISTICS; ++i) {
        screen->GoNext();
        world.Frames(1);
    }
    ASSERT_EQ(save->GetMatchHistoryCount(), before + 1);
    uint8_t bytes[MatchHistoryRecord::kSize];
    ASSERT_NE(save->GetMatchHistory(0, bytes, sizeof bytes), 0);
    MatchHistoryRecord r;
    ASSERT_TRUE(MatchHistoryRecord::Read(bytes, sizeof bytes, r));
    EXPECT_STREQ(r.name[0], "ana");
    EXPECT_STREQ(r.name[1], "rio");
    EXPECT_EQ(r.team[0], 80) << "the user's own team";
    EXPECT_EQ(r.goals[0], 3) << "the user's own goals";
    EXPECT_EQ(r.goals[1], 1);
    EXPECT_EQ(r.value[0], 7);
    EXPECT_EQ(r.rating[0], 1130);

    // Once the session is over, a match of this device alone is no online match of the history.
    game->ReleaseMultiPlayerManager();
    world.Enter(MENU_STATISTICS);
    screen = world.Screen<CStatisticsMenu>(MENU_STATISTICS);
    for (int i = 0; i < 3 && world.CurrentId() == MENU_STATISTICS; ++i) {
        screen->GoNext();
        world.Frames(1);
    }
    EXPECT_NE(world.CurrentId(), MENU_STATISTICS);
    EXPECT_EQ(save->GetMatchHistoryCount(), before + 1);
    game->UnInitializeCorvaneLive(0);
}

} // namespace
