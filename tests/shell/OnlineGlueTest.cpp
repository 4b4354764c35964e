// The application object's glue to the online service and the multiplayer manager: the online
// objects made and deleted as the player enters and leaves, the hand-over to the multiplayer
// menus, and the manager's rematch and lost-peer notices acted on at the next frame.
#include "link/service/OnlineLanguage.h"
#include "link/service/OnlineUtility.h"
#include "link/service/SSEncDec.h"
#include "link/service/VXPlayerHttp.h"
#include "screens/online/CVLive.h"
#include "screens/online/VLiveStateChat.h"
#include "link/net/GameNetwork.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "engine/GLImage.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/StayingLogin.h"
#include "platform/AppPath.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "link/service/ProfileManager.h"
#include "shell/AchievementFacts.h"
#include "shell/Game.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A screen over the login that takes invitations (the login itself drops them).
class IdleScreen : public CVLiveState {
public:
    explicit IdleScreen(CVLiveStateHandler* host)
        : CVLiveState(host, false)
    {
    }
    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_MENU; }
    bool IsProcess() override { return false; }
};

class OnlineGlueTest : public ::testing::Test {
protected:
    // The application object is declared first and owns the game that the tests work on; `game`
    // and `factory` below are plain pointers into it, and the fixture deletes neither.
    gvtest::TestGame app;
    CGame* game = nullptr;
    CMenuFactory* factory = nullptr;

    // The order matters: the configuration has to lie in the test's folder, and the application
    // path has to point there, before a test opens the service.
    void SetUp() override
    {
        ASSERT_TRUE(app.Started());
        game = app.Game();
        // The online client reads the built configuration, whose service is under the reserved
        // .invalid domain: no request ever leaves the machine. A copy of it beside the test's
        // game, since the service makes its own folder beside the configuration.
        const std::string folder = game->GetApplicationPath();
        std::vector<uint8_t> config;
        ASSERT_TRUE(gvtest::ReadFileBytes(GV_GAME_DIR "/oconf.bar", config));
        ASSERT_TRUE(gvtest::WriteFileBytes(folder + "oconf.bar", config));
        // The path names an entry inside the folder, not the folder itself. File names are joined
        // to the folder string without a separator, so that string has to end in one.
        setApplicationPath((folder + "goalvex").c_str());
        factory = new CMenuFactory(game, nullptr);
        game->SetMenuFactory(factory);
        // The service stays open until a test leaves it, whatever frames the test runs.
        game->SetCVLiveFirstScreen([](CCVLive* host) -> CVLiveState* { return new gvtest::StayingLogin(host); });
    }
    void TearDown() override
    {
        // The path is set through a free function and not held by the fixture, so it would outlive
        // the test and still name this test's folder for the next one.
        setApplicationPath(nullptr);
    }

    COnlineSession& O() const { return game->GetOnlineSession(); }
    COnlineState& L() const { return O().OnlineState(); }
    // Both parts have to be there for true. A false result therefore says that at least one is
    // gone, not that both are.
    bool OnlineObjectsExist() const { return O().IsServiceOpen() && O().GetOnlineUtility(); }
    // The user state the online utility is reporting to the service (function 97), 0 for none.
    // The game folder's configuration names no reachable service, so the request only starts.
    int UserStateSent() const
    {
        // The result has three kinds: 0 when there is no utility, it is idle, or it is busy with
        // another function; -1 when the request cannot be taken apart; otherwise the number in the
        // request. A reported state of 0 looks the same as no report.
        COnlineUtility* utility = O().GetOnlineUtility();
        if (!utility || !utility->IsBusy() || utility->GetFunction() != 97)
            return 0;
        const std::string line = utility->GetHttp()->GetRequestData();
        // The blob lies between the two marks. With "b=QUJD&v=1", b is 0 and v is 6, so the piece
        // taken starts at 2 and is 6 - 0 - 2 = 4 characters long: "QUJD".
        const std::size_t b = line.find("b="), v = line.find("&v=");
        if (b == std::string::npos || v == std::string::npos)
            return -1;
        // The decoder hands back an array that the caller frees with delete[]. The text is copied
        // into a string first, and a null result becomes an empty string, which then ends in -1
        // below.
        char* plain = SSEncDec_Blob2String(line.substr(b + 2, v - b - 2).c_str());
        const std::string request = plain ? plain : "";
        delete[] plain;
        const std::size_t a = request.find("|a|");
        // Adding 3 steps over the mark "|a|" itself, and atoi stops at the first character that is
        // no digit: "|a|3|" gives 3.
        return a == std::string::npos ? -1 : std::atoi(request.c_str() + a + 3);
    }
};

TEST_F(OnlineGlueTest, EnteringTheServiceMakesItsObjectsAndLeavingDeletesThem)
{
    struct Case {
        const char* name;
        void (*enter)(CGame*);
        CGame::CorvaneLiveStatus status;
        int kind;
    } cases[] = {
        {"from the front end", [](CGame* g) { g->EnterCorvaneLiveActive(); }, CGame::CVL_ACTIVE, 1},
        {"for the league", [](CGame* g) { g->EnterCorvaneLiveLoginForGVLeague(); }, CGame::CVL_LOGIN_GVLEAGUE, 1},
        {"for a multiplayer login, not logged in", [](CGame* g) { g->EnterCorvaneLiveLogin(); }, CGame::CVL_LOGIN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value other than 0 is planted before entering, so that the 0 expected at the end of
        // the round shows a reset and not a field that nobody touched.
        L().m_nProcessState = 4;
        c.enter(game);
        EXPECT_EQ(game->GetCorvaneLiveStatus(), c.status);
        EXPECT_EQ(game->GetCorvaneLiveEntryKind(), c.kind);
        EXPECT_TRUE(game->IsCVLiveShown());
        ASSERT_NE(game->GetCVLive(), nullptr);
        ASSERT_TRUE(OnlineObjectsExist());
        // The utility has to report to the same state object that the game hands out; otherwise
        // the answers to requests would go to an object the game does not look at.
        EXPECT_EQ(O().GetOnlineUtility()->GetObserver(), game->GetOnlineState());
        EXPECT_EQ(TEXTURE_LINEAR_FILTER, 1) << "filtering is back on after the screens loaded";

        // Nobody has logged in here, so leaving takes everything down, even for the multiplayer
        // login. The logged-in case, which keeps its objects, has its own test further down.
        game->ExitCorvaneLive();
        EXPECT_FALSE(game->IsCVLiveShown());
        EXPECT_EQ(game->GetCVLive(), nullptr);
        EXPECT_FALSE(OnlineObjectsExist());
        EXPECT_EQ(game->GetCorvaneLiveStatus(), CGame::CVL_NONE);
        EXPECT_EQ(game->GetCorvaneLiveEntryKind(), 0);
        // The state object can still be read after the service is closed; the session belongs to
        // the game and not to the opened service.
        EXPECT_EQ(L().m_nProcessState, 0);
    }
}

TEST_F(OnlineGlueTest, TheScreensSpeakTheGamesLanguage)
{
    // Spanish is the service's Spanish, not its German; the service has no Japanese, so a
    // Japanese game speaks English to it.
    struct Case {
        int game, online;
        const char* code;
    } cases[] = {{0, 0, "EN"}, {1, 3, "FR"}, {2, 5, "ES"}, {3, 0, "EN"}, {-1, 0, "EN"}};
    for (const Case& c : cases) {
        // The language is chosen before the service is entered, and the service is left at the end
        // of each round, so each row is checked on newly made screens and not on those of the row
        // before.
        game->SetLanguageIndex(c.game);
        game->EnterCorvaneLiveActive();
        ASSERT_NE(game->GetCVLive(), nullptr);
        EXPECT_EQ(game->GetCVLive()->GetLanguage(), c.online) << c.game;
        EXPECT_STREQ(ServerLanguageCode(game->GetCVLive()->GetLanguage()), c.code) << c.game;
        game->ExitCorvaneLive();
    }
}

TEST_F(OnlineGlueTest, AMultiplayerLoginKeepsTheServiceWhileLoggedIn)
{
    game->EnterCorvaneLiveLogin();
    L().SetLoggedIn(true);
    // The three pointers are noted while the service is shown, to tell later whether the same
    // objects were found again or new ones were made.
    COnlineState* state = game->GetOnlineState();
    COnlineUtility* utility = O().GetOnlineUtility();
    CCVLive* screens = game->GetCVLive();
    game->ExitCorvaneLive();
    EXPECT_FALSE(game->IsCVLiveShown());
    // While logged in, leaving only hides the screens: the host stays the same object and the
    // status stays at the login.
    EXPECT_EQ(game->GetCVLive(), screens);
    EXPECT_EQ(game->GetCorvaneLiveStatus(), CGame::CVL_LOGIN);

    game->EnterCorvaneLiveActive();
    EXPECT_EQ(game->GetOnlineState(), state) << "found existing";
    EXPECT_EQ(O().GetOnlineUtility(), utility);
    EXPECT_EQ(game->GetCVLive(), screens);

    // Launching a match keeps the lobby objects but not the screens.
    game->UnInitializeCorvaneLive(1);
    EXPECT_EQ(game->GetCVLive(), nullptr);
    EXPECT_EQ(game->GetOnlineState(), state);
    EXPECT_EQ(O().GetOnlineUtility(), utility);
    EXPECT_EQ(game->GetCorvaneLiveStatus(), CGame::CVL_NONE);
    // An argument of 0 also removes the state and the utility that the call with 1 left standing,
    // although the test never takes back the login it set.
    game->UnInitializeCorvaneLive(0);
    EXPECT_FALSE(OnlineObjectsExist());
}

TEST_F(OnlineGlueTest, TheScreensExitRequestIsTakenAtTheNextFrame)
{
    app.EnterState(CGameState::GS_MENU);
    struct Case {
        const char* how;
        void (*leave)(CCVLive*);
    } cases[] = {
        {"a screen asks", [](CCVLive* host) { host->TerminateGame(); }},
        {"the last screen goes", [](CCVLive* host) { host->PopCVLiveState(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        game->EnterCorvaneLiveActive();
        // One frame is run before anyone asks to leave. The service surviving it shows that the
        // closing after the next frame comes from the request.
        game->Update();
        ASSERT_TRUE(game->IsCVLiveShown());
        ASSERT_NE(game->GetCVLive(), nullptr);
        c.leave(game->GetCVLive());
        game->Update();
        EXPECT_FALSE(game->IsCVLiveShown());
        EXPECT_EQ(game->GetCVLive(), nullptr);
        EXPECT_FALSE(OnlineObjectsExist());
    }
}

// A multiplayer login left while logged in keeps the session: the screens' request to leave is
// taken once, and the service opened again from the hub stays open.
TEST_F(OnlineGlueTest, AMultiplayerLoginLeftWhileLoggedInIsLeftOnce)
{
    app.EnterState(CGameState::GS_MENU);
    struct Case {
        const char* how;
        void (*leave)(CCVLive*);
        // Asking to leave keeps the screens on their stack, so the host lives on for the session.
        // Popping the last one leaves the host with nothing to show, and it is deleted even though
        // the session stays.
        bool screensKept;
    } cases[] = {
        {"the login page's back", [](CCVLive* host) { host->TerminateGame(); }, true},
        {"the last screen goes", [](CCVLive* host) { host->PopCVLiveState(false); }, false},
    };
    // The test counts a line of the log, so the level is set to let information lines through. The
    // level is shared by the whole process, hence the old one is kept and put back after the loop.
    const int level = gvlog::GetLevel();
    gvlog::SetLevel(gvlog::kInfo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        game->EnterCorvaneLiveLogin();
        game->Update();
        // The login is set before the screens are left, because it is what makes the game keep the
        // session's objects.
        L().SetLoggedIn(true);
        testing::internal::CaptureStderr();
        c.leave(game->GetCVLive());
        // Ten frames rather than one: a request that was not cleared when taken would be acted on
        // again in a later frame and would write the line more than once.
        for (int frame = 0; frame < 10; ++frame)
            game->Update();
        const std::string log = testing::internal::GetCapturedStderr();
        std::size_t lines = 0;
        for (std::size_t at = log.find("the online service is left"); at != std::string::npos;
             at = log.find("the online service is left", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
        EXPECT_FALSE(game->IsCVLiveShown());
        EXPECT_TRUE(OnlineObjectsExist());
        EXPECT_EQ(game->GetCVLive() != nullptr, c.screensKept);

        // Opened again from the hub, the service is shown until the player leaves it.
        game->EnterCorvaneLiveActive();
        // Only a host made anew by this entry gets the idle screen; in the other case the kept
        // host still has its own screens. The new screen is handed over to the host and not
        // deleted here.
        if (!c.screensKept)
            game->GetCVLive()->PushCVLiveState(new IdleScreen(game->GetCVLive()));
        for (int frame = 0; frame < 3; ++frame)
            game->Update();
        EXPECT_TRUE(game->IsCVLiveShown());
        EXPECT_TRUE(OnlineObjectsExist());
        // The session is closed outright, since leaving in the ordinary way while logged in would
        // keep it. Together with the login taken back, this lets the next row start without a
        // session.
        game->UnInitializeCorvaneLive(0);
        L().SetLoggedIn(false);
    }
    gvlog::SetLevel(level);
}

TEST_F(OnlineGlueTest, WhileShownTheScreensTakeTheKeysAndTheGameStateWaits)
{
    app.EnterState(CGameState::GS_MENU);
    factory->ChangeMenu(MENU_GAME_MODE, 0, 0);
    game->EnterCorvaneLiveActive();
    game->Update();
    // The press and the release both come before the next frame. The keypad still counts such a
    // key once, so the menu beneath would have a press to react to if it were given the keys.
    game->KeyEvent(GvKey::Escape, true);
    game->KeyEvent(GvKey::Escape, false);
    game->Update();
    game->Update();
    EXPECT_EQ(factory->GetCurMenuID(), MENU_GAME_MODE) << "the menu under the service saw no key";
    EXPECT_TRUE(game->IsCVLiveShown());
    game->ExitCorvaneLive();
}

TEST_F(OnlineGlueTest, TheOnlineHubIsOpenedOnlyFromTheMenus)
{
    game->EnterCorvaneLiveLogin();
    app.EnterState(CGameState::GS_MATCH);
    factory->ChangeMenu(MENU_PAUSE, 0, 0);
    // Called during a match, the switch leaves the pause menu where it is and reports nothing, yet
    // the service is no longer shown. The online objects have to remain, as the utility is asked
    // right after.
    game->SwitchToOnlineMainMenu();
    EXPECT_FALSE(game->IsCVLiveShown());
    EXPECT_EQ(factory->GetCurMenuID(), MENU_PAUSE);
    EXPECT_FALSE(O().GetOnlineUtility()->IsBusy()) << "no user state reported";

    app.EnterState(CGameState::GS_MENU);
    game->SwitchToOnlineMainMenu();
    EXPECT_EQ(factory->GetCurMenuID(), MENU_MP_ONLINE_MAIN);
    // The same call made from the menus opens the hub and reports user state 3.
    EXPECT_EQ(UserStateSent(), 3);
    game->SwitchToGVLeagueRankingMenu();
    EXPECT_EQ(factory->GetCurMenuID(), MENU_GV_LEAGUE_RANKING);
}

TEST_F(OnlineGlueTest, PlayingAFriendHandsOverToTheOnlineHub)
{
    struct Case {
        // Modes 1 and 3 leave the online screens for the hub and report user state 3; they differ
        // only in the match state, 3 or 4. Mode 2 gets match state 5 and stays in the online
        // screens, with no new user state expected.
        int mode;
        int matchState, state, menu, userState;
        CGame::CorvaneLiveStatus status;
    } cases[] = {
        {1, 3, 16, 57, 3, CGame::CVL_LOGIN},
        {3, 4, 16, 57, 3, CGame::CVL_LOGIN},
        // The next menu state opens the online login instead.
        {2, 5, 7, 11, 0, CGame::CVL_ACTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        game->EnterCorvaneLiveActive();
        // A report of state 0 is started first, so a 3 read afterwards can only come from the
        // hand-over, which has to replace the request under way.
        O().GetOnlineUtility()->sendSetUserState(0);
        factory->ChangeMenu(MENU_GAME_MODE, 0, 0);
        // The state is set to joining and busy, so the hand-over has to go through although an
        // earlier step has not finished.
        L().m_nState = COnlineState::STATE_JOINING;
        L().m_nProcessState = COnlineState::PROCESS_BUSY;
        game->AutoStartGame(c.mode, "Ana");
        EXPECT_EQ(L().m_nMatchState, c.matchState);
        EXPECT_EQ(L().m_nState, c.state);
        EXPECT_EQ(factory->GetCurMenuID(), c.menu);
        EXPECT_EQ(UserStateSent(), c.userState);
        EXPECT_EQ(game->GetCorvaneLiveStatus(), c.status);
        EXPECT_EQ(game->IsCVLiveShown(), c.mode == 2);
        EXPECT_STREQ(L().m_szPartnerName, "Ana");
        game->UnInitializeCorvaneLive(0);
    }
}

TEST_F(OnlineGlueTest, AnAcceptedMatchInvitationHandsTheGameOverAsTheInvitedPartner)
{
    game->EnterCorvaneLiveActive();
    CCVLive* host = game->GetCVLive();
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->PushCVLiveState(new IdleScreen(host)), 1);
    host->GetCurState()->OnChatRoomInvitation("-gameinv-ana@rooms.chat.test", "Ana", "A match?", "");
    // The invitation becomes the current screen only with the host's update, so the screen is
    // looked up after it.
    host->Update();
    auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    ASSERT_NE(invitation, nullptr) << "the game routes invitations to its invitation screen";
    invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    ASSERT_TRUE(invitation->IsLoggingOut());
    EXPECT_EQ(L().m_nMatchState, 0) << "nothing is handed over before the logout is answered";
    // No request reaches a service in these tests, so the test itself gives the answer to the
    // logout. Only this answer sets the match state to 5, the value mode 2 gives above.
    invitation->OnRequestSuccess(FN_LOGOUT, nullptr, 0);
    EXPECT_EQ(L().m_nMatchState, 5);
    EXPECT_STREQ(L().m_szPartnerName, "Ana");
    // The screens have only asked to leave at this point; the menu is looked at after the game has
    // really left the service below.
    EXPECT_TRUE(host->IsExitRequested()) << "the online screens are left to the multiplayer hub";
    game->ExitCorvaneLive();
    EXPECT_EQ(game->GetCVLive(), nullptr);
    EXPECT_EQ(factory->GetCurMenuID(), 57) << "the online multiplayer hub looks for the inviter's room";
}

TEST_F(OnlineGlueTest, TheOnlineScreensPlayRequestReachesTheGame)
{
    // The friends screen asks through the screens' hook, which the game sets at its start.
    game->EnterCorvaneLiveActive();
    factory->ChangeMenu(MENU_GAME_MODE, 0, 0);
    // The values expected are those of mode 3 in the direct call above: match state 4 and menu 57.
    EXPECT_TRUE(O().AutoStartGame(3, "Marta_7"));
    EXPECT_EQ(L().m_nMatchState, 4);
    EXPECT_EQ(factory->GetCurMenuID(), 57);
    EXPECT_STREQ(L().m_szPartnerName, "Marta_7");
    game->UnInitializeCorvaneLive(0);
}

TEST_F(OnlineGlueTest, APartnersNameIsCutToTheFifteenCharactersItsBufferHolds)
{
    // The second name is exactly fifteen characters long and stays whole. The third is cut after
    // its fifteenth, the "r" of "Very". An empty name and a null one both give an empty string.
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {
        {"Ana", "Ana"},
        {"FifteenLetters_", "FifteenLetters_"},
        {"AFriendWithAVeryLongNameFromTheFriendsList", "AFriendWithAVer"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        // The buffer is filled to its end with no terminator, so the comparison holds only if the
        // call writes one itself, also for the empty and the null name.
        std::memset(L().m_szPartnerName, 'x', COnlineState::kPartnerNameSize);
        game->AutoStartGame(2, c.given);
        EXPECT_STREQ(L().m_szPartnerName, c.kept);
    }
}

// ---- the multiplayer manager ------------------------------------------------------------------

class MultiplayerGlueTest : public OnlineGlueTest {
protected:
    // The manager belongs to the game. The pointer is good until the game releases the manager,
    // and StartManager fetches it again for each round.
    CMultiPlayerManager3* mp = nullptr;

    // A host with the peer: both valid, the host on side 0, the peer on side 1.
    void StartManager(int state)
    {
        game->InitializeMultiPlayerManager();
        mp = game->GetMultiPlayerManager();
        ASSERT_NE(mp, nullptr);
        mp->SetHost(true);
        mp->m_PlayerInfo[0] = MPPlayerInfo{1, "host", 0, 255};
        mp->m_PlayerInfo[1] = MPPlayerInfo{1, "peer", 1, 255};
        // The state is entered last, so that the manager already has its role and both players
        // when it starts.
        mp->EnterMPState(state);
    }
    int GameState() const { return int(game->GetCurrenGameState()); }
};

TEST_F(MultiplayerGlueTest, TheManagerIsMadeForThisGameWithItsMatch)
{
    game->OnMPM3Msg_RestartMatch();
    StartManager(2);
    EXPECT_TRUE(game->IsMultiplayer());
    // The link is checked from both ends: the match's device points to the manager, and the
    // manager points back to the same match.
    EXPECT_EQ(game->GetAIManager()->GetDevice()->GetMatchLink(), mp) << "the match plays through it";
    EXPECT_EQ(mp->GetAIManager(), game->GetAIManager());
    app.EnterState(CGameState::GS_MATCH);
    EXPECT_EQ(GameState(), CGameState::GS_MATCH) << "a notice from before the manager was made is forgotten";
}

TEST_F(MultiplayerGlueTest, ARematchGoesBackToThePlayerOrTeamChoice)
{
    struct Case {
        int networkMode;
        // In network mode 1 the rematch goes back to manager state 2 and clears the host's side to
        // -1. In mode 3 it goes to state 3 and the host keeps side 0.
        int mpState, menu;
        int teamAfter;
    } cases[] = {{1, 2, 45, -1}, {3, 3, 47, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.networkMode);
        StartManager(14);
        // The manager starts on the local network; a relay start sets its mode.
        mp->SetNetworkMode(c.networkMode);
        app.EnterState(CGameState::GS_MATCH);
        mp->OnMsg_RestartMatch();
        EXPECT_EQ(GameState(), CGameState::GS_MATCH) << "acted on at the next frame";
        game->Update();
        EXPECT_EQ(GameState(), CGameState::GS_MENU);
        EXPECT_EQ(factory->GetCurMenuID(), c.menu);
        EXPECT_EQ(mp->GetState(), c.mpState);
        EXPECT_EQ(mp->m_PlayerInfo[0].team, c.teamAfter);
        // A second frame without a new notice must change nothing, which shows that the first one
        // used the notice up.
        game->Update();
        EXPECT_EQ(factory->GetCurMenuID(), c.menu) << "once";
        // Each round ends by releasing the manager, so the next row starts from a new one and not
        // from the state and sides this row left.
        game->ReleaseMultiPlayerManager();
    }
}

TEST_F(MultiplayerGlueTest, ALostHostShowsTheErrorScreenFromTheMatchOrTheMenus)
{
    for (CGameState::GameState where : {CGameState::GS_MATCH, CGameState::GS_MENU}) {
        SCOPED_TRACE(int(where));
        StartManager(16);
        app.EnterState(where);
        // The match is paused before the host is lost, because the error screen has to lift the
        // pause as well; otherwise the match would stay paused with nobody left to resume it.
        game->GetAIManager()->SetPaused(1, 1);
        mp->OnMsg_ParentDisconnect();
        game->Update();
        EXPECT_EQ(GameState(), CGameState::GS_MENU);
        EXPECT_EQ(factory->GetCurMenuID(), MENU_MP_ERROR);
        EXPECT_FALSE(game->GetAIManager()->IsPaused());
        game->ReleaseMultiPlayerManager();
    }
    // Without a manager the notice is not taken.
    app.EnterState(CGameState::GS_MATCH);
    game->OnMPM3Msg_ParentDisconnect();
    StartManager(16);
    game->Update();
    EXPECT_EQ(GameState(), CGameState::GS_MATCH);
}

TEST_F(MultiplayerGlueTest, ALostChildEndsTheMatchOnlyWhenItCannotGoOn)
{
    // While setting up, losing a side's leader ends the match even with two players left. Without
    // a leader lost, two players go on with a countdown, still running after one frame, and a
    // single one gets the error screen. In the match itself only the number left decides.
    struct Case {
        const char* name;
        int mpState;
        unsigned short slot;
        int peerTeam;
        bool peerValid;
        bool error;
        bool marker;
        int countdownAfterFrame;
    } cases[] = {
        {"choosing sides", 2, 1, 1, false, false, false, 0},
        {"in the match, one player left", 16, 1, 1, false, true, false, 0},
        {"in the match, two left", 16, 1, 1, true, false, true, 0},
        {"setting up, a side's leader", 5, 1, 1, true, true, false, 0},
        {"setting up, no leader, two left", 5, 1, 0, true, false, false, 299},
        {"setting up, no leader, one left", 5, 1, 0, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartManager(c.mpState);
        app.EnterState(CGameState::GS_MATCH);
        // A row that ends in an error leaves the error screen current. Starting each row from the
        // pause menu keeps that screen from counting for the next row.
        factory->ChangeMenu(MENU_PAUSE, 0, 0);
        mp->m_PlayerInfo[1].team = static_cast<signed char>(c.peerTeam);
        // The table has only two players, so slot 1 plays two parts: it is the one reported lost,
        // and its valid flag, set by hand, says whether a second player still counts as present.
        mp->m_PlayerInfo[1].valid = c.peerValid ? 1 : 0;
        mp->OnMsg_ChildDisconnect(c.slot);
        // The marker has to be read before the update, since the next frame clears it. Just one
        // row sets it: a player lost during the match while two remain.
        EXPECT_EQ(game->IsChildDisconnectMarked(), c.marker);
        game->Update();
        EXPECT_FALSE(game->IsChildDisconnectMarked()) << "the marker lasts one frame";
        EXPECT_EQ(game->GetChildDisconnectCountdown(), c.countdownAfterFrame);
        EXPECT_EQ(factory->GetCurMenuID() == MENU_MP_ERROR, c.error);
        EXPECT_EQ(GameState() == CGameState::GS_MENU, c.error);
        game->ReleaseMultiPlayerManager();
    }
}

} // namespace

// The ranked online achievement asks the lobby session for the match's kind and the user's own
// profile for his place in the all-time ranking.
TEST_F(OnlineGlueTest, TheAchievementsAskTheLobbyForTheMatchKindAndTheProfileForTheUsersPlace)
{
    // The facts are built before the service opens and the same object is asked again afterwards,
    // so it has to look at the session at each question and not keep what it saw when made.
    CAchievementFacts facts(game);
    EXPECT_EQ(facts.GetOnlineMatchState(), ONLINE_MATCH_NONE);
    EXPECT_EQ(facts.GetOnlineProfileValue(), 0) << "no profile before the service opens";
    O().OpenService();
    ASSERT_NE(L().GetProfileManager(), nullptr);
    L().m_nMatchState = ONLINE_MATCH_RANKED;
    // The index -1 picks the user's own profile; the rank written there is the value the facts
    // return below.
    L().GetProfileManager()->GetProfile(-1)->total.rank = 1;
    // The lobby and the achievements each have their own name for a ranked match, and the two have
    // to stand for the same number.
    EXPECT_EQ(facts.GetOnlineMatchState(), IAchievementFacts::kRankedOnlineMatch);
    EXPECT_EQ(facts.GetOnlineProfileValue(), 1);
    L().m_nMatchState = ONLINE_MATCH_NONE;
    O().CloseService();
}
