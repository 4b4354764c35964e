// The online ranking, profile, match history, room search and room list, driven as a player
// would (taps and keys) against the test web service and the test lobby on loopback inside the
// test's own network namespace, after a login through the service's login client. The hub that
// leads to them is entered as it would hand over: its request first, then the screen. The
// lobby's and the service's waits run in real time; the search's pacing runs on the online clock,
// moved forward by the test. Pictures of every screen in the three languages are kept under
// build/shots/online_menus/<language>/.
#include "link/service/TestService.h"
#include "link/service/ServiceSession.h"
#include "link/service/OnlineUtility.h"
#include "link/service/ProfileManager.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/Win32Socket.h"
#include "link/service/XPApi.h"
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "link/service/TestLobby.h"
#include "competition/MatchHistoryRecord.h"
#include "competition/MatchHistorySave.h"
#include "engine/StringInGame.h"
#include "engine/TouchTable.h"
#include "platform/AppPath.h"
#include "platform/PlatformEvent.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/Shots.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/online/CustomControl.h"
#include "shell/Game.h"
#include "support/PrivateNetwork.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using S = COnlineState;

using gvtest::kLobbyPort;
constexpr int kFindByName = 52;

std::string ShotPath(int language, const std::string& name)
{
    return gvtest::ShotPath("online_menus", language, name);
}

using Session = gvtest::ServiceSession;

// A profile record as the service sends it: every period with the same rank and numbers.
std::string Profile(const std::string& name, int rank, int rating, int wins, int draws, int losses,
                    const std::string& signature = "Up the Azules")
{
    std::string r = "42^" + name + "^ES^AB^avatar1^" + signature;
    for (int period = 0; period < 5; ++period)
        for (int v : {rating - 1000, rank, wins, draws, losses, wins + draws + losses + 1, wins + draws + losses})
            r += "^" + std::to_string(v);
    return r + "^7^3";
}

// A ranking reply of n players from rank first + 1.
std::string RankingPage(int first, int n)
{
    static const char* const names[] = {"ana", "bea", "cid", "dan", "eli", "fay", "gus", "hal", "ida", "jon"};
    std::string body = "g|60|r|s|";
    for (int i = 0; i < n; ++i)
        body += Profile(names[(first + i) % 10], first + i + 1, 1500 - 10 * (first + i), 9, 2, 1) + "|";
    return body;
}

// A room's parameter values as the create menu sends them: match time, two zeros, team kind,
// a zero, no text, and the match kind (1 friend, 2 ranked).
std::map<int, std::string> RoomParams(int time, int kind, int matchKind = 1)
{
    return {{0, std::to_string(time)}, {1, "0"}, {2, "0"}, {3, std::to_string(kind)}, {4, "0"},
            {6, std::to_string(matchKind)}};
}

class OnlineMenus : public ::testing::Test {
protected:
    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<gvtest::TestLobby> lobby;
    std::unique_ptr<gvtest::MenuWorld> world;
    std::unique_ptr<Session> session;
    std::string appDir;
    int clock = 0;
    // The hub's lists the screens returned to.
    static std::vector<int> hubLists;
    static MPOnline::HubResetFn hubReset;

    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts["ana"] = {"pitch42", "1001", "ana@example.invalid", "ES"};
        service->SetReply(107, "f|107|r|s|127.0.0.1:" + std::to_string(kLobbyPort) + "|");
        service->SetReply(558, "g|58|r|s|" + Profile("ana", 41, 1130, 12, 4, 3) + "|");
        lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
        ASSERT_TRUE(lobby->Running());
        hubLists.clear();
        hubReset = MPOnline::SetHubReset([](CMenu*, int list) { hubLists.push_back(list); });
    }
    void TearDown() override
    {
        MPOnline::SetHubReset(hubReset);
        if (world)
            world->Game()->UnInitializeCorvaneLive(0);
        session.reset();
        world.reset();
        lobby.reset();
        service.reset();
        setApplicationPath(nullptr);
    }

    CGame* G() { return world->Game(); }
    COnlineSession& O() { return G()->GetOnlineSession(); }
    COnlineState& L() { return O().OnlineState(); }
    CProfileManager* P() { return L().GetProfileManager(); }
    void Advance(int ms)
    {
        clock += ms;
        O().Sockets().SetClockOffset(clock);
    }

    void Start(int language = 0, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = std::make_unique<gvtest::MenuWorld>(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
        appDir = G()->GetApplicationPath();
        if (!appDir.empty() && appDir.back() != '/')
            appDir += '/';
        setApplicationPath((appDir + "goalvex").c_str());
        ASSERT_TRUE(gvtest::WriteFileBytes(appDir + "oconf.bar", gvtest::Bytes("CVGI: 20107\n"
                                                                              "XPlayerURL: http://127.0.0.1/xplayer/gateway.php\n"
                                                                              "XPPHPVerNo: 1.2.7\n")));
    }

    // Frames of the game (the online objects pumped by it, the login's client by the session)
    // until done() holds.
    bool Until(const std::function<bool()>& done, int ms = 8000)
    {
        return gvtest::RunGameUntil(*world, done, ms);
    }
    // The status words and the profile manager both done (a ranking request leaves the status
    // words alone).
    bool Settled()
    {
        return Until([&] { return L().m_nProcessState != S::PROCESS_BUSY && (!P() || !P()->IsBusy()); });
    }

    // Logged in to the service, the own profile read, the game's menus in front again.
    void LogIn()
    {
        G()->InitializeCorvaneLive();
        session = std::make_unique<Session>(*world);
        CVXPlayerLogin* login = O().m_cv_login;
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(login->SendLogin("ana", "pitch42", 0, 0, false, nullptr, "en"));
        ASSERT_TRUE(Until([&] { return !login->IsBusy(); }));
        ASSERT_TRUE(login->IsLoggedIn());
        L().SetLoggedIn(true);
        O().GetOnlineUtility()->SetUID(login->GetUID());
        G()->SwitchToOnlineMainMenu();
        ASSERT_TRUE(Settled());
        ASSERT_NE(P(), nullptr);
        P()->SendGetMyProfile();
        ASSERT_TRUE(Settled());
        ASSERT_STREQ(P()->GetProfile(-1)->name, "ana");
        ASSERT_TRUE(Until([&] { return !P()->IsBusy(); }));
        L().m_nState = COnlineState::STATE_IDLE;
    }
    // Connected and logged in to the lobby, as the hub does before match making.
    // (A reply of the service still on its way may end a wait on the status words early: the
    // lobby's own state is awaited too.)
    void EnterLobby()
    {
        ASSERT_TRUE(Settled());
        O().GetOnlineUtility()->SendGetLobbyServer();
        ASSERT_TRUE(Until([&] { return L().m_szLobbyServiceIP[0] != 0 && L().m_nProcessState != S::PROCESS_BUSY; }));
        L().ConnectLobby();
        ASSERT_TRUE(Until([&] { return L().IsLobbyConnected() && L().m_nProcessState != S::PROCESS_BUSY; }));
        L().LoginLobby(0);
        ASSERT_TRUE(Until([&] { return L().m_pLobby && L().m_pLobby->mpIsLoggedIn(); })) << L().m_nErrorCode;
        ASSERT_TRUE(Settled());
        ASSERT_EQ(L().m_nProcessState, 0);
        L().m_nState = COnlineState::STATE_IDLE;
    }

    // The service's requests of one function.
    std::vector<gvtest::TestService::Request> Requests(int function)
    {
        std::vector<gvtest::TestService::Request> out;
        for (const auto& r : service->Requests())
            if (r.Function() == function)
                out.push_back(r);
        return out;
    }
    gvtest::TestService::Request Last(int function)
    {
        const auto all = Requests(function);
        return all.empty() ? gvtest::TestService::Request() : all.back();
    }
    // Arrow keys until the keyboard's focus rests on the named area of the current screen.
    bool KeyTo(const char* name)
    {
        for (int i = 0; i < 12; ++i) {
            CMenu* m = world->Current();
            const int target = m->FindArea(name);
            if (target < 0)
                return false;
            if (m->GetFocusArea() == target)
                return true;
            int tx = 0, ty = 0, fx = 0, fy = 0;
            world->AreaCentre(name, tx, ty);
            const _TouchList* list = m->GetCurrentTouchList();
            const int f = m->GetFocusArea();
            if (list && f >= 0 && f < list->count) {
                const _TouchArea& a = list->areas[f];
                fx = a.x + a.w / 2;
                fy = a.y + a.h / 2;
            }
            const int dx = tx - fx, dy = ty - fy;
            const int vertical = dy > 0 ? GvKey::Down : GvKey::Up;
            const int horizontal = dx > 0 ? GvKey::Right : GvKey::Left;
            const bool byRows = std::abs(dy) >= std::abs(dx);
            world->Key(byRows ? vertical : horizontal, 2);
            // Nothing that way: the other direction.
            if (m->GetFocusArea() == f && (byRows ? dx : dy) != 0)
                world->Key(byRows ? horizontal : vertical, 2);
        }
        return false;
    }
    // A tap once the service is free (the player's next tap comes frames after a reply).
    bool Tap(const char* area)
    {
        if (!Until([&] { return !P() || !P()->IsBusy(); }))
            return false;
        const bool ok = world->TapArea(area);
        return ok && Settled();
    }
};

std::vector<int> OnlineMenus::hubLists;
MPOnline::HubResetFn OnlineMenus::hubReset = nullptr;
int s_nNow = 0;

// ---- ranking ------------------------------------------------------------------------------------

TEST_F(OnlineMenus, TheRankingTurnsSevenPlayersAPageWhileTheEighthCame)
{
    Start();
    LogIn();
    service->SetReply(560, RankingPage(0, 8));
    // The hub asks for the first page of the week and opens the ranking on its item.
    P()->SendGetRankingProfiles(0, 8, CMPRankListMenu::PERIOD_WEEK);
    world->Enter(MENU_MP_RANK_LIST, CMPRankListMenu::PERIOD_WEEK);
    ASSERT_TRUE(Settled());
    auto* screen = world->Screen<CMPRankListMenu>(MENU_MP_RANK_LIST);
    EXPECT_EQ(Last(60).Field("y"), "week");
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_TRUE(screen->HasNextPage());

    struct Turn {
        const char* area;  // the arrow tapped
        int replyFirst;    // the page the service then sends: its first rank
        int replyCount;    // and how many players
        bool asks;         // whether a request follows
        int start;         // its first rank
    } const turns[] = {
        {"pagenext", 7, 8, true, 7},     // the eighth came: a page follows
        {"pagenext", 14, 3, true, 14},   //
        {"pagenext", 21, 8, false, 0},   // three players: no page after this one
        {"pageprev", 7, 8, true, 7},     //
        {"pageprev", 0, 8, true, 0},     //
        {"pageprev", 0, 8, false, 0},    // nothing before the first page
    };
    for (const Turn& t : turns) {
        service->SetReply(560, RankingPage(t.replyFirst, t.replyCount));
        const size_t before = Requests(60).size();
        ASSERT_TRUE(Tap(t.area)) << t.area;
        ASSERT_EQ(Requests(60).size(), before + (t.asks ? 1 : 0)) << t.area << " from " << t.start;
        if (t.asks) {
            EXPECT_EQ(Last(60).Field("s"), std::to_string(t.start));
            EXPECT_EQ(Last(60).Field("c"), "8");
            EXPECT_EQ(Last(60).Field("y"), "week");
        }
        EXPECT_EQ(screen->GetOffset(), t.asks ? t.start : screen->GetOffset());
    }
    // Back reads the own profile again and returns to the hub's ranking list.
    const size_t profiles = Requests(58).size();
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
    EXPECT_TRUE(Until([&] { return Requests(58).size() == profiles + 1; }));
    ASSERT_FALSE(hubLists.empty());
    EXPECT_EQ(hubLists.back(), MPOnline::HUB_RANKING);
}

TEST_F(OnlineMenus, ThePreviousPageFromAShortOffsetStartsAtTheTop)
{
    Start();
    LogIn();
    service->SetReply(560, RankingPage(3, 8));
    P()->SendGetRankingProfiles(0, 8, CMPRankListMenu::PERIOD_TOTAL);
    world->Enter(MENU_MP_RANK_LIST, CMPRankListMenu::PERIOD_TOTAL);
    ASSERT_TRUE(Settled());
    auto* screen = world->Screen<CMPRankListMenu>(MENU_MP_RANK_LIST);
    // Two turns on, then the offset is put at 3 as a page of another length would leave it.
    ASSERT_TRUE(Tap("pagenext"));
    ASSERT_EQ(screen->GetOffset(), 7);
    ASSERT_TRUE(Tap("pageprev"));
    EXPECT_EQ(screen->GetOffset(), 0);
    EXPECT_EQ(Last(60).Field("s"), "0");
    EXPECT_EQ(Last(60).Field("y"), "total");
}

TEST_F(OnlineMenus, ARankingThatHasNotComeShowsItsSpinnerAndBackStillWorks)
{
    Start();
    LogIn();
    gvtest::TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    P()->SendGetRankingProfiles(0, 8, CMPRankListMenu::PERIOD_DAY);
    world->Enter(MENU_MP_RANK_LIST, CMPRankListMenu::PERIOD_DAY);
    world->Frames(5);
    auto* screen = world->Screen<CMPRankListMenu>(MENU_MP_RANK_LIST);
    EXPECT_TRUE(screen->IsLoading());
    ASSERT_TRUE(Until([&] { return Requests(60).size() == 1; }, 4000));
    const size_t before = Requests(60).size();
    world->TapArea("pagenext");
    world->TapArea("pageprev");
    EXPECT_EQ(Requests(60).size(), before) << "no page turns while loading";
    world->TapArea("back");
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
}

// ---- profile and signature ----------------------------------------------------------------------

TEST_F(OnlineMenus, TheSignaturesNextButtonShowsOnlyForANewText)
{
    Start();
    LogIn();
    world->Enter(MENU_MP_PLAYER_PROFILE);
    ASSERT_TRUE(Settled());
    world->Frames(2);
    auto* screen = world->Screen<CMPPlayerProfileMenu>(MENU_MP_PLAYER_PROFILE);
    ASSERT_NE(screen->GetBox(), nullptr);
    ASSERT_STREQ(screen->GetBox()->GetValue(), "Up the Azules");
    struct Case {
        std::string text;
        bool shown;
        const char* why;
    } const cases[] = {
        {"Up the Azules", false, "the stored signature"},
        {StringInGame::GetText(1771), false, "the invitation to write one"},
        {"Rain or shine", true, "a new text"},
        {"", true, "an emptied signature"},
    };
    for (const Case& c : cases) {
        screen->GetBox()->SetValue(c.text.c_str());
        world->Frames(2);
        EXPECT_EQ(screen->IsNextShown(), c.shown) << c.why;
    }
    // The request's and the profile record's separators never become part of it.
    screen->GetBox()->SetValue("Reds|u|1002^7");
    world->Frames(2);
    EXPECT_STREQ(screen->GetBox()->GetValue(), "Redsu10027");
    // Typed on the keyboard: a tap on the row opens it, the text is cut at 31 characters.
    screen->GetBox()->SetValue("");
    ASSERT_TRUE(world->TapArea("signature"));
    ASSERT_TRUE(G()->GetKeyboard().s_bIsEditMode);
    world->TypeText("Forty characters of support for the Azul");
    world->Key(GvKey::Return);
    world->Frames(2);
    EXPECT_FALSE(G()->GetKeyboard().s_bIsEditMode);
    EXPECT_EQ(std::string(screen->GetBox()->GetValue()), "Forty characters of support for");
    ASSERT_TRUE(screen->IsNextShown());

    // Next stores it and reads the profile back; until then the button is gone.
    service->SetReply(559, "g|59|r|s|");
    service->SetReply(558, "g|58|r|s|" + Profile("ana", 41, 1130, 12, 4, 3, "Forty characters of support for") + "|");
    const size_t profiles = Requests(58).size();
    ASSERT_TRUE(world->TapArea("next"));
    ASSERT_TRUE(Until([&] { return Requests(58).size() > profiles && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
    world->Frames(3);
    EXPECT_EQ(Last(59).Field("s"), "Forty characters of support for");
    EXPECT_FALSE(screen->IsWaitingForProfile());
    EXPECT_FALSE(screen->IsNextShown()) << "the stored text is the box's now";
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
}

// ---- match history ------------------------------------------------------------------------------

TEST_F(OnlineMenus, TheHistoryStopsAtItsLastPairAndAtTwentyRecords)
{
    Start();
    CMatchHistorySave* save = G()->GetMatchHistorySave();
    ASSERT_NE(save, nullptr);
    struct Case {
        int stored;    // records in the history
        int lastIndex; // the first shown record after turning older as far as it goes
    } const cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {7, 5}, {20, 18}};
    int stored = 0;
    for (const Case& c : cases) {
        for (; stored < c.stored; ++stored) {
            MatchHistoryRecord r;
            r.time = 1270000000u + uint32_t(stored) * 3600u;
            std::snprintf(r.name[0], sizeof r.name[0], "ana");
            std::snprintf(r.name[1], sizeof r.name[1], "rival%d", stored);
            r.team[0] = 70;
            r.team[1] = 71;
            r.goals[0] = stored % 4;
            r.goals[1] = 1;
            uint8_t bytes[MatchHistoryRecord::kSize];
            r.Write(bytes);
            ASSERT_EQ(save->SaveMatchHistory(bytes, sizeof bytes), 0);
        }
        world->Enter(MENU_MP_MATCH_HISTORY);
        auto* screen = world->Screen<CMPMatchHistoryMenu>(MENU_MP_MATCH_HISTORY);
        EXPECT_EQ(screen->IsPresent(0), c.stored > 0);
        for (int i = 0; i < 25; ++i)
            world->TapArea("older", 1);
        EXPECT_EQ(screen->GetIndex(), c.lastIndex) << c.stored << " stored";
        EXPECT_EQ(screen->IsPresent(1), c.stored > 1) << "two shown while two exist";
        for (int i = 0; i < 25; ++i)
            world->TapArea("newer", 1);
        EXPECT_EQ(screen->GetIndex(), 0) << "newer stops at the newest";
    }
    world->TapArea("back");
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
}

TEST(MatchHistoryRecordTest, NamesAreReadWithinTheirSixteenBytes)
{
    MatchHistoryRecord r;
    std::snprintf(r.name[0], sizeof r.name[0], "abcdefghijklmnop"); // 16: cut to 15 when written
    std::snprintf(r.name[1], sizeof r.name[1], "kim");
    r.team[0] = 69;
    r.team[1] = 12;
    r.value[0] = 7;
    r.value[1] = -3;
    r.rating[0] = 1130;
    r.rating[1] = 990;
    r.goals[0] = 2;
    r.goals[1] = 5;
    r.time = 1270000000u;
    uint8_t bytes[MatchHistoryRecord::kSize + 4];
    std::memset(bytes, 0xEE, sizeof bytes);
    r.Write(bytes);
    EXPECT_EQ(bytes[MatchHistoryRecord::kSize], 0xEE) << "nothing past the record is written";
    MatchHistoryRecord back;
    ASSERT_TRUE(MatchHistoryRecord::Read(bytes, MatchHistoryRecord::kSize, back));
    EXPECT_STREQ(back.name[0], "abcdefghijklmno");
    EXPECT_STREQ(back.name[1], "kim");
    EXPECT_EQ(back.team[0], 69);
    EXPECT_EQ(back.value[1], -3);
    EXPECT_EQ(back.rating[0], 1130);
    EXPECT_EQ(back.goals[1], 5);
    EXPECT_EQ(back.time, 1270000000u);
    // A file whose name fields are filled to the end: the names stop at their fields.
    std::memset(bytes + 4, 'x', 32);
    ASSERT_TRUE(MatchHistoryRecord::Read(bytes, MatchHistoryRecord::kSize, back));
    EXPECT_EQ(std::string(back.name[0]), std::string(16, 'x'));
    EXPECT_EQ(std::string(back.name[1]), std::string(16, 'x'));
    EXPECT_FALSE(MatchHistoryRecord::Read(bytes, MatchHistoryRecord::kSize - 1, back)) << "a short record";
}

// ---- search and room list -----------------------------------------------------------------------

TEST_F(OnlineMenus, TheSearchForAFriendsRoomRepeatsEveryTwoSecondsAndGivesUpAfterAMinute)
{
    Start();
    LogIn();
    EnterLobby();
    // An answer to an invitation whose partner has no room (yet).
    L().m_nMatchState = ONLINE_MATCH_INVITED;
    std::snprintf(L().m_szPartnerName, sizeof L().m_szPartnerName, "%s", "nobody");
    s_nNow = 500;
    // The online clock stands where the test puts it.
    O().Sockets().SetClockSource([] { return s_nNow; });
    world->Enter(MENU_MP_SEARCH_CONDITION);
    auto* screen = world->Screen<CMPSearchConditionMenu>(MENU_MP_SEARCH_CONDITION);
    ASSERT_TRUE(lobby->WaitFor(kFindByName, 1));
    ASSERT_TRUE(Settled());
    // The clock stands still: the reply came, but no new search before two seconds.
    world->Frames(30);
    EXPECT_EQ(lobby->Count(kFindByName), 1);
    EXPECT_EQ(screen->GetNameSearches(), 1);
    struct Step {
        int advance; // ms the online clock moves
        int searches; // the searches sent by then
    } const steps[] = {{1999, 1}, {1, 2}, {500, 2}, {1500, 3}, {10000, 4}, {2000, 5}};
    for (const Step& s : steps) {
        s_nNow += s.advance;
        world->Frames(2);
        ASSERT_TRUE(Settled());
        world->Frames(2);
        EXPECT_EQ(screen->GetNameSearches(), s.searches) << "at " << s_nNow << " ms";
        EXPECT_TRUE(screen->IsBackShown()) << "back works throughout";
    }
    ASSERT_TRUE(lobby->WaitFor(kFindByName, screen->GetNameSearches()));
    // A minute after the first search the search ends in the failure notice.
    s_nNow = 500 + 60000;
    world->Frames(3);
    Settled();
    world->Frames(3);
    EXPECT_EQ(L().m_nProcessState, S::PROCESS_FAILED);
    const int sent = screen->GetNameSearches();
    s_nNow += 5000;
    world->Frames(5);
    EXPECT_EQ(screen->GetNameSearches(), sent) << "no search after giving up";
    // Back ends the invitation and the lobby session and returns to the hub's main list.
    world->TapArea("back");
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
    EXPECT_EQ(L().m_nMatchState, 0);
    EXPECT_EQ(L().m_pLobby, nullptr);
    ASSERT_FALSE(hubLists.empty());
    EXPECT_EQ(hubLists.back(), MPOnline::HUB_MAIN);
}

TEST_F(OnlineMenus, BackLeavesASearchThatIsStillRunning)
{
    Start();
    LogIn();
    EnterLobby();
    L().m_nMatchState = ONLINE_MATCH_FRIEND;
    world->Enter(MENU_MP_SEARCH_CONDITION);
    lobby->Withhold(14);
    // The first search is sent and never answered.
    world->TapArea("next");
    world->Frames(3);
    EXPECT_EQ(L().m_nProcessState, S::PROCESS_BUSY);
    EXPECT_TRUE(world->Current()->IsBackShown());
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
    EXPECT_EQ(L().m_nProcessState, S::PROCESS_DONE);
    ASSERT_FALSE(hubLists.empty());
    EXPECT_EQ(hubLists.back(), MPOnline::HUB_FRIEND);
}

TEST_F(OnlineMenus, TheRoomListShowsTheRoomsFoundAndABusyRoomOnlyANotice)
{
    Start();
    LogIn();
    EnterLobby();
    char game[32];
    // Rooms of all four match times; the third has begun its match.
    for (int t = 0; t < 4; ++t) {
        S::MakeGameString(t, 0, 0, 1, 1, game, sizeof game);
        lobby->AddRoom("host" + std::to_string(t), game, t == 2 ? 2 : 1, RoomParams(t, 1));
    }
    L().m_nMatchState = ONLINE_MATCH_FRIEND;
    world->Enter(MENU_MP_SEARCH_CONDITION);
    // Any match time, clubs.
    world->Key(GvKey::Down);
    world->Key(GvKey::Right);
    world->Key(GvKey::Right);
    auto* search = world->Screen<CMPSearchConditionMenu>(MENU_MP_SEARCH_CONDITION);
    EXPECT_EQ(search->GetOption(CMPSearchConditionMenu::OPTION_TEAM), 2);
    EXPECT_EQ(search->GetOption(CMPSearchConditionMenu::OPTION_TIME), 0);
    world->TapArea("next");
    ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP_ROOM_LIST; }));
    EXPECT_EQ(L().m_searchCondition[5], 1) << "team kind 1 (clubs)";
    EXPECT_EQ(L().m_searchCondition[2], -1) << "any match time";
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
    auto* rooms = world->Screen<CMPRoomListMenu>(MENU_MP_ROOM_LIST);
    ASSERT_EQ(rooms->RoomCount(), 4);
    // Each room's own settings show beside the list once its owner was read.
    for (int r = 0; r < 4; ++r) {
        ASSERT_TRUE(world->TapArea(("r" + std::to_string(r)).c_str()));
        ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; })) << r;
        EXPECT_EQ(Last(58).Field("n"), "host" + std::to_string(r));
        EXPECT_EQ(L().m_sGameParam[0], r) << "the room's match time";
        EXPECT_GE(CMPRoomListMenu::TimeText(L().m_sGameParam[0]), 0) << "every match time has its text";
    }
    // The room that has begun: a notice without joining; back clears it and keeps the list.
    ASSERT_NE(L().m_arszLobbyStatus[2], 0);
    world->TapArea("r2");
    ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
    world->TapArea("join");
    EXPECT_TRUE(rooms->IsRoomBusyNotice());
    EXPECT_EQ(lobby->Count(15), 0) << "no join was sent";
    world->Key(GvKey::Escape);
    EXPECT_FALSE(rooms->IsRoomBusyNotice());
    EXPECT_EQ(world->CurrentId(), MENU_MP_ROOM_LIST);
    EXPECT_EQ(rooms->RoomCount(), 4);
    // Fewer than five rooms: no next page; nothing before the first.
    const int before = lobby->Count(13);
    world->TapArea("next");
    world->TapArea("prev");
    world->Frames(3);
    EXPECT_EQ(lobby->Count(13), before);
    // Back returns to the hub's friend list.
    world->TapArea("back");
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
    ASSERT_FALSE(hubLists.empty());
    EXPECT_EQ(hubLists.back(), MPOnline::HUB_FRIEND);
}

TEST(RoomListTexts, EveryRoomSettingHasItsTextAndUnknownValuesNone)
{
    struct Case {
        int (*text)(int);
        int count;
    } const cases[] = {{CMPRoomListMenu::TimeText, 4},
                       {CMPRoomListMenu::ExtraTimeText, 4},
                       {CMPRoomListMenu::SameTeamText, 2},
                       {CMPRoomListMenu::TeamKindText, 3}};
    for (const Case& c : cases) {
        for (int v = 0; v < c.count; ++v)
            EXPECT_GT(c.text(v), 0) << v;
        EXPECT_EQ(c.text(c.count), -1);
        EXPECT_EQ(c.text(255), -1) << "the value before the room's information came";
        EXPECT_EQ(c.text(-1), -1);
    }
}

// ---- the keyboard alone -------------------------------------------------------------------------

TEST_F(OnlineMenus, EveryScreenAnswersToTheKeysAlone)
{
    Start();
    LogIn();
    // Ranking: the focus starts on the next page; Return turns it, up and Return turn back.
    service->SetReply(560, RankingPage(0, 8));
    P()->SendGetRankingProfiles(0, 8, CMPRankListMenu::PERIOD_YEAR);
    world->Enter(MENU_MP_RANK_LIST, CMPRankListMenu::PERIOD_YEAR);
    ASSERT_TRUE(Settled());
    auto* ranking = world->Screen<CMPRankListMenu>(MENU_MP_RANK_LIST);
    ASSERT_TRUE(KeyTo("pagenext"));
    world->Key(GvKey::Return);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ranking->GetOffset(), 7);
    ASSERT_TRUE(Until([&] { return !P()->IsBusy(); }));
    ASSERT_TRUE(KeyTo("pageprev"));
    world->Key(GvKey::Return);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ranking->GetOffset(), 0);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);

    // Profile: Return opens the keyboard on the signature, the keys type, Return closes it; the
    // focus goes to next and Return stores.
    world->Enter(MENU_MP_PLAYER_PROFILE);
    ASSERT_TRUE(Settled());
    auto* profile = world->Screen<CMPPlayerProfileMenu>(MENU_MP_PLAYER_PROFILE);
    ASSERT_TRUE(KeyTo("signature"));
    world->Key(GvKey::Return);
    ASSERT_TRUE(G()->GetKeyboard().s_bIsEditMode);
    world->TypeText("!");
    world->Key(GvKey::Return);
    EXPECT_FALSE(G()->GetKeyboard().s_bIsEditMode);
    EXPECT_STREQ(profile->GetBox()->GetValue(), "Up the Azules!");
    service->SetReply(559, "g|59|r|s|");
    ASSERT_TRUE(KeyTo("next"));
    world->Key(GvKey::Return);
    ASSERT_TRUE(Until([&] { return !Requests(59).empty(); }));
    EXPECT_EQ(Last(59).Field("s"), "Up the Azules!");
    ASSERT_TRUE(Settled());
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);

    // History: older and newer by Return on their arrows.
    for (int k = 0; k < 4; ++k) {
        MatchHistoryRecord r;
        r.time = 1270000000u + uint32_t(k);
        uint8_t bytes[MatchHistoryRecord::kSize];
        r.Write(bytes);
        G()->GetMatchHistorySave()->SaveMatchHistory(bytes, sizeof bytes);
    }
    world->Enter(MENU_MP_MATCH_HISTORY);
    auto* history = world->Screen<CMPMatchHistoryMenu>(MENU_MP_MATCH_HISTORY);
    ASSERT_TRUE(KeyTo("older"));
    world->Key(GvKey::Return);
    world->Key(GvKey::Return);
    EXPECT_EQ(history->GetIndex(), 2);
    ASSERT_TRUE(KeyTo("newer"));
    world->Key(GvKey::Return);
    EXPECT_EQ(history->GetIndex(), 1);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);

    // Search: left and right on a row change its value, Return on next searches; the rooms
    // come, a room is chosen by the keys and its join refused with the notice, which Escape
    // clears.
    EnterLobby();
    char game[32];
    for (int t = 0; t < 2; ++t) {
        S::MakeGameString(t, 0, 0, 0, 1, game, sizeof game);
        lobby->AddRoom("keys" + std::to_string(t), game, 1 + t, RoomParams(t, 0, 2));
    }
    L().m_nMatchState = ONLINE_MATCH_RANKED;
    world->Enter(MENU_MP_SEARCH_CONDITION);
    auto* search = world->Screen<CMPSearchConditionMenu>(MENU_MP_SEARCH_CONDITION);
    ASSERT_TRUE(KeyTo("team"));
    world->Key(GvKey::Right);
    EXPECT_EQ(search->GetOption(CMPSearchConditionMenu::OPTION_TEAM), 1);
    world->Key(GvKey::Left);
    world->Key(GvKey::Left);
    EXPECT_EQ(search->GetOption(CMPSearchConditionMenu::OPTION_TEAM), 2) << "the values wrap";
    world->Key(GvKey::Right);
    world->Key(GvKey::Right);
    EXPECT_EQ(search->GetOption(CMPSearchConditionMenu::OPTION_TEAM), 1) << "national teams";
    // Down off the rows first: left and right on a row change its value.
    world->Key(GvKey::Down, 2);
    ASSERT_TRUE(KeyTo("next"));
    ASSERT_EQ(search->GetOption(CMPSearchConditionMenu::OPTION_TEAM), 1);
    world->Key(GvKey::Return);
    ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP_ROOM_LIST; }))
        << L().m_nState << " " << L().m_nProcessState << " " << L().m_nErrorCode << " next " << search->IsNextShown()
        << " lobby " << (L().m_pLobby != nullptr) << " connected " << L().IsLobbyConnected() << " in " << lobby->IsLoggedIn("ana");
    ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
    auto* rooms = world->Screen<CMPRoomListMenu>(MENU_MP_ROOM_LIST);
    ASSERT_EQ(rooms->RoomCount(), 2);
    ASSERT_TRUE(KeyTo("r1"));
    world->Key(GvKey::Return);
    ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
    EXPECT_EQ(rooms->GetCurrentItem(), 1);
    ASSERT_TRUE(KeyTo("join"));
    world->Key(GvKey::Return);
    EXPECT_TRUE(rooms->IsRoomBusyNotice()) << "room 1 is full";
    world->Key(GvKey::Escape);
    EXPECT_FALSE(rooms->IsRoomBusyNotice());
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
    ASSERT_FALSE(hubLists.empty());
    EXPECT_EQ(hubLists.back(), MPOnline::HUB_RANKED);
}

// ---- pictures -----------------------------------------------------------------------------------

// Whether a text was drawn whole (over as many lines as it wrapped to).
bool Drawn(const gvtest::TextFit& fit, int text)
{
    std::string all;
    for (const gvtest::TextFit::Line& line : fit.Lines())
        all += line.text + " ";
    return all.find(StringInGame::GetText(text)) != std::string::npos;
}

TEST_F(OnlineMenus, PicturesOfTheScreensInEachLanguage)
{
    for (int language = 0; language < 3; ++language) {
        Start(language, gvtest::MenuWorld::WITH_PICTURES);
        // A screen's texts, each whole inside its box.
        const auto texts = [&](const char* name, std::initializer_list<int> ids) {
            SCOPED_TRACE(std::string(name) + " in language " + std::to_string(language));
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), world->CurrentId(), world->Current()->GetTouchVariant()),
                      "");
            for (int id : ids) {
                EXPECT_STRNE(StringInGame::GetText(id), "") << id;
                EXPECT_TRUE(Drawn(fit, id)) << id;
            }
        };
        LogIn();
        service->SetReply(560, RankingPage(0, 8));
        P()->SendGetRankingProfiles(0, 8, CMPRankListMenu::PERIOD_MONTH);
        world->Enter(MENU_MP_RANK_LIST, CMPRankListMenu::PERIOD_MONTH);
        ASSERT_TRUE(Settled());
        world->Frames(4);
        EXPECT_TRUE(world->Shot(ShotPath(language, "ranking.png")));
        // Each period's own title: day, week, month, year, all time.
        auto* ranking = world->Screen<CMPRankListMenu>(MENU_MP_RANK_LIST);
        const int periodTitles[5] = {1765, 1764, 1763, 1762, 1761};
        for (int period = CMPRankListMenu::PERIOD_DAY; period <= CMPRankListMenu::PERIOD_TOTAL; ++period) {
            ranking->SetCurrentItem(period);
            texts("ranking", {periodTitles[period]});
        }
        // The columns' titles: player, rating, won, drawn, lost, win rate.
        texts("ranking's columns", {1733, 1750, 1734, 1735, 1736, 1737});

        world->Enter(MENU_MP_PLAYER_PROFILE);
        ASSERT_TRUE(Settled());
        world->Frames(4);
        texts("profile", {1760, 1731, 1741, 1750, 1734, 1735, 1736, 1737, 1739, 1738, 1740});
        {
            // Each value beside or under its own text.
            gvtest::TextFit fit;
            world->Frames(1);
            struct Pair {
                int label;
                const char* value;
                bool beside; // beside its text, else under it
            } const pairs[] = {
                {1741, "41", true},  {1750, "1130", true}, {1734, "12", false}, {1735, "4", false},
                {1736, "3", false},  {1737, "63%", false}, {1739, "7", true},   {1738, "3", true},
                {1740, "5%", true},
            };
            for (const Pair& p : pairs) {
                const std::string label = StringInGame::GetText(p.label);
                EXPECT_TRUE(p.beside ? gvtest::Beside(fit, label, p.value) : gvtest::Under(fit, label, p.value))
                    << p.label << " " << p.value << " in language " << language;
            }
        }
        EXPECT_TRUE(world->Shot(ShotPath(language, "profile.png")));
        world->Screen<CMPPlayerProfileMenu>(MENU_MP_PLAYER_PROFILE)->GetBox()->SetValue("");
        world->Frames(4);
        texts("profile without a signature", {1760, 1771});
        EXPECT_TRUE(world->Shot(ShotPath(language, "profile_new_signature.png")));

        world->Enter(MENU_MP_MATCH_HISTORY);
        world->Frames(4);
        texts("history without a match", {1766, 1773});
        EXPECT_TRUE(world->Shot(ShotPath(language, "history_empty.png")));
        // Each language's game starts in a folder of its own: the same three matches in each.
        for (int k = 0; k < 3; ++k) {
            MatchHistoryRecord r;
            r.time = 1270000000u + uint32_t(k) * 86400u;
            std::snprintf(r.name[0], sizeof r.name[0], "ana");
            std::snprintf(r.name[1], sizeof r.name[1], "%s", k ? "the_long_named_1" : "rio");
            r.team[0] = 70 + k;
            r.team[1] = 90 + k;
            r.value[0] = 7;
            r.value[1] = 2;
            r.rating[0] = 1130;
            r.rating[1] = 1012;
            r.goals[0] = 2;
            r.goals[1] = k;
            uint8_t bytes[MatchHistoryRecord::kSize];
            r.Write(bytes);
            G()->GetMatchHistorySave()->SaveMatchHistory(bytes, sizeof bytes);
        }
        world->Enter(MENU_MP_MATCH_HISTORY);
        world->Frames(4);
        texts("history", {1766, 1773});
        {
            // Each side's two values under their own texts: the best run, then the rating.
            gvtest::TextFit fit;
            world->Frames(1);
            for (const char* value : {" 7", " 2"})
                EXPECT_NE(fit.Find(StringInGame::GetText(1775) + std::string(value)), nullptr) << value;
            for (const char* value : {" 1130", " 1012"})
                EXPECT_NE(fit.Find(StringInGame::GetText(1776) + std::string(value)), nullptr) << value;
        }
        EXPECT_TRUE(world->Shot(ShotPath(language, "history.png")));

        EnterLobby();
        char game[32];
        if (language == 0)
            for (int t = 0; t < 4; ++t) {
                S::MakeGameString(t, 0, 0, t % 2, 1, game, sizeof game);
                lobby->AddRoom(t == 1 ? "a_very_long_room_owner" : "host" + std::to_string(t), game, t == 2 ? 2 : 1,
                               RoomParams(t, t % 2));
            }
        L().m_nMatchState = ONLINE_MATCH_FRIEND;
        world->Enter(MENU_MP_SEARCH_CONDITION);
        world->Frames(4);
        texts("search", {1718, 125, 101, 1753, 122});
        EXPECT_TRUE(world->Shot(ShotPath(language, "search.png")));
        // A search under way (its status words alone: nothing is sent).
        L().m_nState = S::STATE_SEARCHING;
        L().m_nProcessState = S::PROCESS_BUSY;
        world->Frames(3);
        texts("search under way", {1718, 1754});
        EXPECT_TRUE(world->Shot(ShotPath(language, "search_busy.png")));
        L().m_nState = S::STATE_IDLE;
        L().m_nProcessState = S::PROCESS_DONE;
        world->Frames(1);
        world->TapArea("next");
        ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP_ROOM_LIST; }));
        ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
        world->Frames(4);
        texts("rooms", {1767, 1269, 1327, 1741, 1750, 1734, 1735, 1736, 1737, 1727, 1728, 1729, 1730});
        EXPECT_TRUE(world->Shot(ShotPath(language, "rooms.png")));
        // Every value a room's settings can take has its text.
        struct Setting {
            int (*text)(int);
            int count;
        } const settings[] = {{CMPRoomListMenu::TimeText, 4},
                              {CMPRoomListMenu::ExtraTimeText, 4},
                              {CMPRoomListMenu::SameTeamText, 2},
                              {CMPRoomListMenu::TeamKindText, 3}};
        for (const Setting& setting : settings)
            for (int v = 0; v < setting.count; ++v)
                EXPECT_STRNE(StringInGame::GetText(setting.text(v)), "") << setting.text(v);
        world->TapArea("r2");
        ASSERT_TRUE(Until([&] { return L().m_nState == COnlineState::STATE_IDLE && L().m_nProcessState == COnlineState::PROCESS_DONE; }));
        world->TapArea("join");
        world->Frames(4);
        texts("a room whose match has begun", {1767, 1772});
        EXPECT_TRUE(world->Shot(ShotPath(language, "room_busy.png")));
        world->Key(GvKey::Escape);
        // In a room, waiting for its owner, as after the lobby's answer to a join (the status
        // words alone: nothing is sent).
        auto* rooms = world->Screen<CMPRoomListMenu>(MENU_MP_ROOM_LIST);
        L().m_nState = S::STATE_JOINING;
        L().m_nProcessState = S::PROCESS_DONE;
        world->Frames(3);
        ASSERT_EQ(L().m_nState, S::STATE_GUEST_WAITING);
        texts("in a room", {1767, 1758});
        EXPECT_TRUE(world->Shot(ShotPath(language, "room_waiting.png")));
        // A search that found no room, as after its reply.
        const int found = L().m_nLobbyCount;
        L().m_nState = S::STATE_SEARCHING;
        L().m_nProcessState = S::PROCESS_DONE;
        L().m_nLobbyCount = 0;
        world->Frames(3);
        texts("no room", {1767, 1774});
        EXPECT_TRUE(world->Shot(ShotPath(language, "no_room.png")));
        // The focus rests on what is drawn, back and refresh, whichever way the keys move it.
        for (int key : {GvKey::Up, GvKey::Up, GvKey::Left, GvKey::Right, GvKey::Down, GvKey::Left}) {
            const int focus = rooms->GetFocusArea();
            EXPECT_TRUE(focus == rooms->FindArea("back") || focus == rooms->FindArea("refresh")) << focus;
            world->Key(key);
        }
        L().m_nLobbyCount = found;
        ASSERT_EQ(rooms->RoomCount(), found > 5 ? 5 : found);

        world->Game()->UnInitializeCorvaneLive(0);
        session.reset();
        world.reset();
    }
}

} // namespace
