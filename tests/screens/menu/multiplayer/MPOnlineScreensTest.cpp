// The online multiplayer screens as a player meets them, without a lobby or a web service: the
// multiplayer page's rows to the online hub and to a match server's address, the address screen's
// checks, the room's settings, the wait for the lobby's launch (on the online clock, moved by the
// test), the screens that exist for their ids alone, and pictures of each in the three languages
// under build/shots/mp-online/<language>/. The hub's requests against a service and a lobby are
// tested in tests/link/service/OnlineHubTest.cpp.
#include "link/service/ProfileManager.h"
#include "link/service/VLiveState.h"
#include "link/service/XPApi.h"
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "link/service/VXPlayerMPLobby.h"
#include "competition/DataBase.h"
#include "competition/MatchHistoryRecord.h"
#include "competition/MatchHistorySave.h"
#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "platform/PlatformEvent.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPTeamSelectionMenu.h"
#include "screens/menu/TextFit.h"
#include "engine/StringInGame.h"
#include "screens/menu/multiplayer/StayingLogin.h"
#include "screens/online/CVLive.h"
#include "screens/online/CustomControl.h"
#include "shell/Game.h"
#include "support/PrivateNetwork.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using S = COnlineState;

class NoLobbyObserver : public CVXPlayerMPBaseObserver {
public:
    void OnMPNetworkError(int) override {}
    void OnMPFunctionError(char*, int) override {}
    void OnMPuPnPTestSuccess() override {}
    void OnMPEstablishConnectionSuccess() override {}
    void OnMPDisconnectSuccess() override {}
    void OnMPLoginSuccess() override {}
    void OnMPCreateSessionSuccess() override {}
    void OnMPListSessionSuccess() override {}
    void OnMPJoinSessionSuccess() override {}
    void OnMPLeaveSessionSuccess() override {}
    void OnMPLeaveGameSuccess() override {}
    void OnMPStartGameSuccess() override {}
    void OnMPKickOutPlayerSuccess() override {}
    void OnMPFinishGameSuccess() override {}
};

// The clock the joined match server's link reads: the test moves it (no wait of real seconds).
uint32_t g_linkNow = 0;
uint32_t LinkNow() { return g_linkNow; }

// A match server with one player, as the relay is while the second has not come: every datagram
// of the game is answered with the team agreement of the relay's host, whose second slot is empty
// (or filled, once a second player "joins"). Or, while both its seats are taken, with its word
// that the game waits in its line, that it has no place for it, or that it gave its place up.
class OnePlayerRelay {
public:
    static constexpr int kPort = 7815;
    enum Mode { SEATED, IN_LINE, FULL, OUT };
    bool Open()
    {
        m_fd = gvtest::UdpSocket(kPort);
        return m_fd >= 0;
    }
    ~OnePlayerRelay()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Answers what the game sent since the last call; the number of answers.
    int Pump()
    {
        uint8_t in[CGameNetwork::kBufferSize];
        std::string from;
        int port = 0, answered = 0;
        for (int got; (got = gvtest::ReceiveFrom(m_fd, in, sizeof in, 0, &from, &port)) > 0;) {
            // A game that leaves says so (the exit info, its own slot gone).
            if (got >= CGameNetwork::kRelayHeaderSize + 8 && MPGet16(in + CGameNetwork::kRelayHeaderSize) == MPM3_MSG_EXIT_INFO &&
                MPGet16(in + CGameNetwork::kRelayHeaderSize + 6) == MPM3_EXIT_LEFT)
                m_bLeft = true;
            const std::vector<uint8_t> out = m_eMode == SEATED ? Message() : Admission();
            gvtest::SendTo(m_fd, out.data(), int(out.size()), from.c_str(), port);
            ++answered;
        }
        return answered;
    }
    void SetSecondPlayer(bool on) { m_bSecond = on; }
    void SetMode(Mode mode) { m_eMode = mode; }
    bool HeardLeaving() const { return m_bLeft; }

private:
    std::vector<uint8_t> Admission()
    {
        constexpr int kHeader = CGameNetwork::kRelayHeaderSize, kBody = CGameNetwork::kRelayAdmissionBytes;
        std::vector<uint8_t> m(kHeader + kBody, 0);
        m[CGameNetwork::kHeaderLength] = kBody;
        uint8_t* b = m.data() + kHeader;
        MPPut16(b, CGameNetwork::kRelayAdmissionType);
        MPPut16(b + CGameNetwork::kRelayAdmissionWhat, m_eMode == IN_LINE ? CGameNetwork::RELAY_IN_LINE
                                                       : m_eMode == OUT   ? CGameNetwork::RELAY_OUT
                                                                          : CGameNetwork::RELAY_FULL);
        MPPut16(b + CGameNetwork::kRelayAdmissionPlace, m_eMode == IN_LINE ? 2 : 0);
        MPPut16(b + CGameNetwork::kRelayAdmissionWaiting, m_eMode == IN_LINE ? 3 : 0);
        return m;
    }

    std::vector<uint8_t> Message()
    {
        constexpr int kHeader = CGameNetwork::kRelayHeaderSize, kBody = CMPM3State_SelectTeam::kHostBytes;
        std::vector<uint8_t> m(kHeader + kBody + CMultiPlayerManager3::kRelayIndexBytes, 0);
        auto put32 = [&m](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                m[size_t(at + i)] = uint8_t(v >> (8 * i));
        };
        put32(CGameNetwork::kHeaderLength, kBody);
        put32(CGameNetwork::kHeaderSequence, m_nSequence++);
        uint8_t* b = m.data() + kHeader;
        MPPut16(b, CMPM3State_SelectTeam::kMessageType);
        MPPut16(b + 2, CMPM3State_SelectTeam::kDefaultTeam);
        MPPut16(b + 4, CMPM3State_SelectTeam::kDefaultTeam);
        MPPut16(b + 6, 25);
        MPPut16(b + 8, 25);
        // The two players' records: AID 1 on side 0, AID 2 (when there) on side 1.
        for (int slot = 0; slot < 2; ++slot) {
            uint8_t* p = b + 12 + 35 * slot;
            p[0] = slot == 0 || m_bSecond ? 1 : 0;
            p[33] = uint8_t(slot);
            p[34] = 9;
        }
        // The recipient's index: this game is the first player.
        put32(kHeader + kBody, 0);
        return m;
    }

    int m_fd = -1;
    uint32_t m_nSequence = 0;
    bool m_bSecond = false;
    Mode m_eMode = SEATED;
    bool m_bLeft = false;
};

class MPOnlineScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv(CMPIPAddrMenu::kServerSetting);
    }
    void TearDown() override
    {
        if (world) {
            world->Game()->UnInitializeCorvaneLive(0);
            world->Game()->ReleaseMultiPlayerManager();
        }
        delete world;
        world = nullptr;
        CMPIPAddrMenu::SetMatchByAddress(false);
        ::unsetenv(CMPIPAddrMenu::kServerSetting);
    }
    // Nothing running in the world's lobby session.
    void ResetStatus()
    {
        L().m_nState = S::STATE_IDLE;
        L().m_nProcessState = S::PROCESS_DONE;
        L().m_nErrorCode = 0;
        L().m_nMatchState = ONLINE_MATCH_NONE;
        L().m_nCurrentPlayerType = S::PLAYER_NONE;
        L().m_iJoinLobby = -1;
        L().m_szPartnerName[0] = '\0';
        delete L().m_pLobby;
        L().m_pLobby = nullptr;
    }
    void Open(int language = 0, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = new gvtest::MenuWorld(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
        world->Game()->SetCVLiveFirstScreen([](CCVLive* host) -> CVLiveState* { return new gvtest::StayingLogin(host); });
    }
    COnlineSession& O() { return world->Game()->GetOnlineSession(); }
    COnlineState& L() { return O().OnlineState(); }
    // The hub with the online service set up (its login page left aside) and nothing running.
    CMPOnlineMainMenu* Hub()
    {
        world->Enter(MENU_MP);
        EXPECT_TRUE(world->TapArea("onlinematch"));
        world->Frames(2);
        world->Game()->SetCVLiveShown(false);
        ResetStatus();
        world->Frames(1);
        return world->Screen<CMPOnlineMainMenu>(MENU_MP_ONLINE_MAIN);
    }
    // The online clock moved forward.
    void Advance(int ms)
    {
        clock += ms;
        O().Sockets().SetClockOffset(clock);
    }

    gvtest::MenuWorld* world = nullptr;
    NoLobbyObserver observer;
    int clock = 0;
};

} // namespace

TEST_F(MPOnlineScreens, TheOnlineMatchRowOpensTheLoginUnderTheHubAndLeavingItReturnsToThePage)
{
    Open();
    CGame* game = world->Game();
    for (bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "keys" : "mouse");
        world->Enter(MENU_MP);
        if (byKeys) {
            world->Key(GvKey::Down);
            world->Key(GvKey::Return);
        } else {
            ASSERT_TRUE(world->TapArea("onlinematch"));
        }
        world->Frames(2);
        EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
        ASSERT_NE(game->GetCVLive(), nullptr);
        EXPECT_EQ(game->GetCorvaneLiveStatus(), int(CGame::CVL_LOGIN));
        EXPECT_TRUE(game->IsCVLiveShown()) << "the login in the game's look has the screen";
        EXPECT_EQ(game->GetCVLive()->GetCurState()->State(), CVLIVE_STATE_LOGIN);
        // The player leaves the login without logging in: the hub gives way to the page.
        game->GetCVLive()->PopCVLiveState(false);
        world->Frames(3);
        EXPECT_EQ(game->GetCVLive(), nullptr);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
    }
}

TEST_F(MPOnlineScreens, TheMatchServerRowOpensTheAddressScreenPrefilledFromTheSetting)
{
    Open();
    struct Case {
        const char* setting; // nullptr: unset
        const char* address;
        bool byKeys;
    };
    const Case cases[] = {{nullptr, "127.0.0.1", false}, {"10.20.30.40", "10.20.30.40", true}, {"", "127.0.0.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        if (c.setting)
            ::setenv(CMPIPAddrMenu::kServerSetting, c.setting, 1);
        else
            ::unsetenv(CMPIPAddrMenu::kServerSetting);
        world->Enter(MENU_MP);
        if (c.byKeys) {
            world->Key(GvKey::Down);
            world->Key(GvKey::Right);
            world->Key(GvKey::Return);
        } else {
            ASSERT_TRUE(world->TapArea("server"));
        }
        ASSERT_EQ(world->CurrentId(), 56);
        EXPECT_EQ(world->Factory()->GetFactoryMode(), 46) << "a client of the match server";
        auto* screen = world->Screen<CMPIPAddrMenu>(56);
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->GetBox(CMPIPAddrMenu::BOX_ADDRESS)->GetValue(), c.address);
        EXPECT_STREQ(screen->GetBox(CMPIPAddrMenu::BOX_PORT)->GetValue(), "7800");
        // A tap on a box opens the keyboard on it.
        ASSERT_TRUE(world->TapArea("port"));
        EXPECT_TRUE(world->Game()->GetKeyboard().s_bIsEditMode);
        // Return accepts what the box holds and closes the keyboard.
        world->Key(GvKey::Return);
        EXPECT_FALSE(world->Game()->GetKeyboard().s_bIsEditMode);
        EXPECT_STREQ(screen->GetBox(CMPIPAddrMenu::BOX_PORT)->GetValue(), "7800");
        world->Key(GvKey::Escape);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
    }
}

TEST_F(MPOnlineScreens, TheAddressScreenTakesOnlyASingleHostAndAPort)
{
    struct Case {
        const char* address;
        const char* port;
        int parsed; // 0: refused
    };
    const Case cases[] = {
        {"127.0.0.1", "7800", 7800},   {"192.168.1.20", "65535", 65535}, {"10.0.0.1", "1", 1},
        {"", "7800", 0},               {"localhost", "7800", 0},         {"1.2.3", "7800", 0},
        {"127.0.0.1 ", "7800", 0},     {"255.255.255.255", "7800", 0},   {"224.0.0.251", "7800", 0},
        {"0.0.0.0", "7800", 0},        {"10.0.0.1", "0", 0},             {"10.0.0.1", "65536", 0},
        {"10.0.0.1", "78a0", 0},       {"10.0.0.1", "", 0},              {"10.0.0.1", "-80", 0},
        {"10.0.0.1", "0000007800", 0},
    };
    for (const Case& c : cases) {
        int port = -1;
        EXPECT_EQ(CMPIPAddrMenu::ParseServer(c.address, c.port, port), c.parsed != 0) << c.address << ":" << c.port;
        EXPECT_EQ(port, c.parsed) << c.address << ":" << c.port;
    }
}

TEST_F(MPOnlineScreens, AJoinByAddressLeadsToTheTeamScreenAndItsWayOutToTheMultiplayerPage)
{
    GV_ENTER_PRIVATE_NETWORK();
    Open();
    CGame* game = world->Game();
    world->Enter(MENU_MP);
    ASSERT_TRUE(world->TapArea("server"));
    auto* screen = world->Screen<CMPIPAddrMenu>(56);
    // Something that names no server: the screen stays and says so, with no session.
    screen->GetBox(CMPIPAddrMenu::BOX_ADDRESS)->SetValue("255.255.255.255");
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_EQ(world->CurrentId(), 56);
    EXPECT_TRUE(screen->IsRefused());
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
    // A server on this machine: the relay link starts and the team screen follows.
    screen->GetBox(CMPIPAddrMenu::BOX_ADDRESS)->SetValue("127.0.0.1");
    world->Key(GvKey::Return);
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION);
    ASSERT_NE(game->GetMultiPlayerManager(), nullptr);
    EXPECT_EQ(game->GetMultiPlayerManager()->GetNetworkMode(), 3);
    EXPECT_TRUE(CMPIPAddrMenu::IsMatchByAddress());
    // The relay falls silent: the notice leads back to the multiplayer page, not to the hub.
    world->Enter(MENU_MP_ERROR);
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_EQ(world->CurrentId(), MENU_MP);
    EXPECT_FALSE(CMPIPAddrMenu::IsMatchByAddress());
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
}

// The address screen's way into a match server, by the keys or by the mouse: the port typed and
// the join pressed.
void JoinByAddress(gvtest::MenuWorld* world, bool keys, int port)
{
    world->Enter(MENU_MP);
    ASSERT_TRUE(world->TapArea("server"));
    auto* screen = world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS);
    screen->GetBox(CMPIPAddrMenu::BOX_ADDRESS)->SetValue("127.0.0.1");
    screen->GetBox(CMPIPAddrMenu::BOX_PORT)->SetValue(std::to_string(port).c_str());
    if (keys) {
        // The focus walks down to the join button.
        for (int step = 0; step < 6 && world->CurrentId() == MENU_MP_IP_ADDRESS; ++step) {
            world->Key(GvKey::Down);
            if (world->Current()->GetFocusArea() == world->Current()->FindArea("next"))
                world->Key(GvKey::Return);
        }
    } else {
        ASSERT_TRUE(world->TapArea("next"));
    }
    ASSERT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION);
    // From now on the link's clock is the test's.
    CMultiPlayerManager3* link = world->Game()->GetMultiPlayerManager();
    ASSERT_NE(link, nullptr);
    g_linkNow = link->Now();
    link->SetClock(LinkNow);
}

// Whether a text was drawn whole (over as many lines as it wrapped to).
bool Drawn(const gvtest::TextFit& fit, int text)
{
    std::string all;
    for (const gvtest::TextFit::Line& line : fit.Lines())
        all += line.text + " ";
    return all.find(StringInGame::GetText(text)) != std::string::npos;
}

// Back while the team screen waits: Escape, or the back button.
void LeaveByBack(gvtest::MenuWorld* world, bool keys)
{
    if (keys)
        world->Key(GvKey::Escape);
    else
        ASSERT_TRUE(world->TapArea("back"));
}

TEST_F(MPOnlineScreens, AMatchServerThatNeverAnswersIsSaidAndLeftByKeysAndByMouse)
{
    GV_ENTER_PRIVATE_NETWORK();
    Open();
    CGame* game = world->Game();
    auto* team = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
    auto* address = world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS);
    constexpr int kNobody = 7816;
    for (bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "keys" : "mouse");
        // The wait says what it waits for, and back is there throughout.
        JoinByAddress(world, keys, kNobody);
        {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_EQ(team->GetRelayWait(), CMPTeamSelectionMenu::WAIT_SERVER);
            EXPECT_TRUE(Drawn(fit, 2094));
        }
        EXPECT_TRUE(team->IsBackShown());
        EXPECT_FALSE(team->IsNextShown());
        g_linkNow += CMPTeamSelectionMenu::kServerSilentMs - 1000;
        world->Frames(1);
        EXPECT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION) << "a few seconds are given";
        EXPECT_GT(team->RelayWaitLeft(), 0u);
        EXPECT_LE(team->RelayWaitLeft(), 1000u);
        // Silence for the whole limit: back on the address screen, which says why and keeps what
        // was typed; the session is over.
        g_linkNow += 1000;
        world->Frames(1);
        ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_NO_ANSWER);
        EXPECT_STREQ(address->GetBox(CMPIPAddrMenu::BOX_PORT)->GetValue(), std::to_string(kNobody).c_str());
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, 2096));
        }
        // Back during the wait leads there too, without a notice; and the page is left as ever.
        // (The focus rests on the back button: Return presses it.)
        JoinByAddress(world, keys, kNobody);
        if (keys)
            world->Key(GvKey::Return);
        else
            LeaveByBack(world, keys);
        ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_NONE);
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        LeaveByBack(world, keys);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
    }
}

TEST_F(MPOnlineScreens, AMatchServerWithOnePlayerSaysItWaitsForASecondAndIsLeftByKeysAndByMouse)
{
    GV_ENTER_PRIVATE_NETWORK();
    OnePlayerRelay relay;
    ASSERT_TRUE(relay.Open());
    Open();
    CGame* game = world->Game();
    auto* team = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
    auto* address = world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS);
    auto answered = [&]() {
        return world->FramesUntil([&]() { return team->GetRelayWait() == CMPTeamSelectionMenu::WAIT_PLAYER; }, 200,
                                  [&]() {
                                      relay.Pump();
                                      return true;
                                  });
    };
    for (bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "keys" : "mouse");
        JoinByAddress(world, keys, OnePlayerRelay::kPort);
        ASSERT_TRUE(answered()) << "the server's answers arrive";
        {
            gvtest::TextFit fit;
            relay.Pump();
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, 2095)) << "it says what it waits for";
        }
        EXPECT_TRUE(team->IsBackShown());
        EXPECT_FALSE(team->IsNextShown());
        EXPECT_FALSE(team->IsCountDownRunning()) << "no countdown runs out on a player alone";
        // A server that answers keeps the wait going, up to its limit; then the address screen
        // says no one came.
        for (int step = 0; step < 4; ++step) {
            g_linkNow += CMPTeamSelectionMenu::kServerSilentMs - 1;
            relay.Pump();
            world->Frames(1);
            ASSERT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION);
        }
        g_linkNow += CMPTeamSelectionMenu::kSecondPlayerMs;
        relay.Pump();
        world->Frames(1);
        ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_NO_PLAYER);
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        // Joined again, back leaves the wait at once.
        JoinByAddress(world, keys, OnePlayerRelay::kPort);
        ASSERT_TRUE(answered());
        LeaveByBack(world, keys);
        ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        LeaveByBack(world, keys);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
        relay.Pump();
    }
    // A second player comes: the teams are chosen, against a fresh countdown.
    JoinByAddress(world, false, OnePlayerRelay::kPort);
    ASSERT_TRUE(answered());
    relay.SetSecondPlayer(true);
    ASSERT_TRUE(world->FramesUntil([&]() { return team->GetRelayWait() == CMPTeamSelectionMenu::WAIT_NONE; }, 200,
                                   [&]() {
                                       relay.Pump();
                                       return true;
                                   }));
    EXPECT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION);
    EXPECT_TRUE(team->IsCountDownRunning());
    EXPECT_LT(CMenu::m_iCountDownCount, 10);
}

TEST_F(MPOnlineScreens, AMatchServerWithBothSeatsTakenSaysItsLineWaitsAndIsLeftByKeysAndByMouse)
{
    GV_ENTER_PRIVATE_NETWORK();
    OnePlayerRelay relay;
    ASSERT_TRUE(relay.Open());
    Open();
    CGame* game = world->Game();
    auto* team = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
    auto* address = world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS);
    auto waitFor = [&](int wait) {
        return world->FramesUntil([&]() { return team->GetRelayWait() == wait; }, 200, [&]() {
            relay.Pump();
            return true;
        });
    };
    for (bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "keys" : "mouse");
        relay.SetMode(OnePlayerRelay::IN_LINE);
        JoinByAddress(world, keys, OnePlayerRelay::kPort);
        ASSERT_TRUE(waitFor(CMPTeamSelectionMenu::WAIT_SEAT)) << "the server's word arrives";
        {
            gvtest::TextFit fit;
            relay.Pump();
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, 2020)) << "it says what it waits for";
        }
        EXPECT_TRUE(team->IsBackShown());
        EXPECT_FALSE(team->IsNextShown());
        EXPECT_FALSE(team->IsCountDownRunning());
        // Each word of the line keeps the game's patience with the server, up to the line's
        // limit; then the address screen says no place came free.
        for (int step = 0; step < 4; ++step) {
            g_linkNow += CMPTeamSelectionMenu::kServerSilentMs - 1;
            relay.Pump();
            world->Frames(1);
            ASSERT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION);
            ASSERT_EQ(team->GetRelayWait(), CMPTeamSelectionMenu::WAIT_SEAT);
        }
        EXPECT_GT(team->RelayWaitLeft(), 0u);
        EXPECT_LE(team->RelayWaitLeft(), CMPTeamSelectionMenu::kSeatMs - 4 * (CMPTeamSelectionMenu::kServerSilentMs - 1));
        g_linkNow += CMPTeamSelectionMenu::kSeatMs;
        relay.Pump();
        world->Frames(1);
        ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_NO_SEAT);
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, 2022));
        }
        // Joined again, a seat comes free: the wait is for the second player now; back leaves it.
        JoinByAddress(world, keys, OnePlayerRelay::kPort);
        ASSERT_TRUE(waitFor(CMPTeamSelectionMenu::WAIT_SEAT));
        relay.SetMode(OnePlayerRelay::SEATED);
        ASSERT_TRUE(waitFor(CMPTeamSelectionMenu::WAIT_PLAYER));
        LeaveByBack(world, keys);
        ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_NONE);
        // A server with no place at all says so, and the game leaves at once.
        relay.SetMode(OnePlayerRelay::FULL);
        JoinByAddress(world, keys, OnePlayerRelay::kPort);
        ASSERT_TRUE(world->FramesUntil([&]() { return world->CurrentId() == MENU_MP_IP_ADDRESS; }, 200, [&]() {
            relay.Pump();
            return true;
        }));
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_FULL);
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, 2021));
        }
        LeaveByBack(world, keys);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
        relay.Pump();
    }
}

// A game whose place in the match server's line is given up says so and leaves the wait: a match
// joined by address for the address screen, a match the lobby launched for the error screen;
// each says why in the three languages and its way back answers.
TEST_F(MPOnlineScreens, AGameWhosePlaceInTheLineIsGivenUpSaysSoAndLeavesTheWait)
{
    GV_ENTER_PRIVATE_NETWORK();
    OnePlayerRelay relay;
    ASSERT_TRUE(relay.Open());
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        Open(language, gvtest::MenuWorld::WITH_PICTURES);
        auto* team = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
        auto* address = world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS);
        auto* error = world->Screen<CMPErrorMenu>(MENU_MP_ERROR);
        const auto pumped = [&] {
            relay.Pump();
            return true;
        };
        // Waiting in the line, then told its place is given up.
        auto waitThenOut = [&](bool keys, bool byAddress, int leadsTo) {
            relay.SetMode(OnePlayerRelay::IN_LINE);
            JoinByAddress(world, keys, OnePlayerRelay::kPort);
            ASSERT_TRUE(world->FramesUntil(
                [&] { return team->GetRelayWait() == CMPTeamSelectionMenu::WAIT_SEAT; }, 200, pumped));
            CMPIPAddrMenu::SetMatchByAddress(byAddress);
            relay.SetMode(OnePlayerRelay::OUT);
            ASSERT_TRUE(world->FramesUntil([&] { return world->CurrentId() == leadsTo; }, 200, pumped));
            EXPECT_EQ(world->Game()->GetMultiPlayerManager(), nullptr) << "the session is over";
        };
        const bool keys = language != 1;
        ASSERT_NO_FATAL_FAILURE(waitThenOut(keys, true, MENU_MP_IP_ADDRESS));
        EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_PLACE_LOST);
        {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, MPSession::kTextPlaceLost));
            const int variant = world->Current()->GetTouchVariant();
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), world->CurrentId(), variant), "") << "the join button too";
        }
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("relay", language, "server_place_lost.png")));
        LeaveByBack(world, keys);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
        ASSERT_NO_FATAL_FAILURE(waitThenOut(keys, false, MENU_MP_ERROR));
        EXPECT_EQ(error->GetKind(), CMPErrorMenu::KIND_PLACE_LOST);
        world->Frames(4);
        {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_TRUE(Drawn(fit, MPSession::kTextPlaceLost));
            const int variant = world->Current()->GetTouchVariant();
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), world->CurrentId(), variant), "");
        }
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("relay", language, "error_place_lost.png")));
        if (keys)
            world->Key(GvKey::Return);
        else
            ASSERT_TRUE(world->TapArea("next"));
        EXPECT_NE(world->CurrentId(), MENU_MP_ERROR) << "its way on answers";
        relay.Pump();
        world->Game()->ReleaseMultiPlayerManager();
        delete world;
        world = nullptr;
        CMPIPAddrMenu::SetMatchByAddress(false);
    }
}

// Once both players are there the teams are chosen against the clock. When this screen's clock
// has run out (and so this player has chosen) and the other player's choice has still not come
// after a grace, the match cannot go on: the screen leaves for the address screen, which says why,
// and the match server hears that this player left.
TEST_F(MPOnlineScreens, AnOpponentWhoNeverChoosesHisTeamIsLeftWithANoticeAfterATimeLimit)
{
    GV_ENTER_PRIVATE_NETWORK();
    OnePlayerRelay relay;
    ASSERT_TRUE(relay.Open());
    relay.SetSecondPlayer(true);
    Open();
    CGame* game = world->Game();
    auto* team = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
    auto* address = world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS);
    auto pumped = [&] {
        relay.Pump();
        return true;
    };
    JoinByAddress(world, true, OnePlayerRelay::kPort);
    ASSERT_TRUE(world->FramesUntil([&] { return game->GetMultiPlayerManager()->GetPrvReceiveIndex() >= 1 &&
                                                team->GetRelayWait() == CMPTeamSelectionMenu::WAIT_NONE; },
                                   200, pumped));
    // The clock runs out: this player's team is chosen for him; the other's never comes.
    CMenu::m_iCountDownCount = team->GetCountDownLimit() - 1;
    ASSERT_TRUE(world->FramesUntil([&] { return team->IsLocked(); }, 20, pumped));
    g_linkNow += MPSession::kConfirmGraceMs - 1;
    relay.Pump();
    world->Frames(2);
    ASSERT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION) << "the other's clock may run a little later";
    g_linkNow += 1;
    relay.Pump();
    world->Frames(2);
    ASSERT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
    EXPECT_EQ(address->GetNotice(), CMPIPAddrMenu::NOTICE_NO_CHOICE);
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
    relay.Pump();
    EXPECT_TRUE(relay.HeardLeaving());
    {
        gvtest::TextFit fit;
        world->Frames(1);
        EXPECT_TRUE(Drawn(fit, 2111)) << "it says why";
    }
    // Its way back is there as ever.
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP);
}

TEST_F(MPOnlineScreens, TheRoomsSettingsStepRoundByKeysAndByTheArrows)
{
    Open();
    world->Enter(59);
    auto* room = world->Screen<CMPNewCreateMatchMenu>(59);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetOption(CMPNewCreateMatchMenu::OPTION_TIME), 0);
    EXPECT_EQ(room->GetOption(CMPNewCreateMatchMenu::OPTION_TEAMS), 2) << "all teams at first";
    struct Step {
        const char* area; // nullptr: a key on the focused row
        int key;
        int option;
        int expect;
    };
    const Step steps[] = {
        {"timeprev", 0, CMPNewCreateMatchMenu::OPTION_TIME, 3},   // wraps backwards
        {"timenext", 0, CMPNewCreateMatchMenu::OPTION_TIME, 0},   // and forwards
        {"timenext", 0, CMPNewCreateMatchMenu::OPTION_TIME, 1},
        {"teams", 0, CMPNewCreateMatchMenu::OPTION_TEAMS, 2},     // a tap on the row chooses it
        {"teamsnext", 0, CMPNewCreateMatchMenu::OPTION_TEAMS, 0}, // 2 -> 0 of three
        {nullptr, GvKey::Left, CMPNewCreateMatchMenu::OPTION_TEAMS, 2},
        {nullptr, GvKey::Left, CMPNewCreateMatchMenu::OPTION_TEAMS, 1},
    };
    for (const Step& s : steps) {
        if (s.area) {
            ASSERT_TRUE(world->TapArea(s.area)) << s.area;
            // An arrow of a row that is not the current one chooses the row first.
            if (room->GetCurrentItem() != s.option) {
                ASSERT_TRUE(world->TapArea(s.area)) << s.area;
            }
        } else {
            room->SetFocusArea(room->FindArea("teams"));
            world->Key(s.key);
        }
        EXPECT_EQ(room->GetOption(s.option), s.expect) << (s.area ? s.area : "key");
    }
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN) << "back to the hub's match list";
}

TEST_F(MPOnlineScreens, ALaunchThatDoesNotComeWithinFifteenSecondsFailsAndTheLobbyIsGone)
{
    Open();
    for (int menu : {62, 63}) {
        SCOPED_TRACE(menu);
        world->Enter(menu);
        L().m_pLobby = new CVXPlayerMPLobby(O().Sockets(), &observer, "socket://127.0.0.1:7400");
        L().m_nState = S::STATE_STARTING;
        L().m_nProcessState = S::PROCESS_DONE;
        world->Frames(1);
        EXPECT_EQ(L().m_nState, S::STATE_WAITING_FOR_SERVER);
        EXPECT_EQ(L().m_nProcessState, S::PROCESS_BUSY);
        EXPECT_FALSE(world->Current()->IsBackShown()) << "nothing stops the launch once it is under way";
        // The online clock runs on in real time too: a margin for a slow machine.
        Advance(14000);
        world->Frames(1);
        EXPECT_EQ(L().m_nProcessState, S::PROCESS_BUSY) << "15 s are allowed";
        Advance(1500);
        world->Frames(1);
        EXPECT_EQ(L().m_nProcessState, S::PROCESS_FAILED);
        EXPECT_EQ(L().m_nErrorCode, -2);
        EXPECT_EQ(L().m_pLobby, nullptr);
        EXPECT_TRUE(world->Current()->IsBackShown());
        world->Frames(2);
        world->Key(GvKey::Escape);
        EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
        EXPECT_EQ(L().m_nProcessState, 0);
        world->Game()->UnInitializeCorvaneLive(0);
        ResetStatus();
    }
}

// The quick match says what it waits for: the lobby's search (state 13) and the launch wait that
// follows the pairing (11, whose back the wait hides) both that a match is being found; the end
// of the auto match (14) the plain wait, without back.
TEST_F(MPOnlineScreens, TheQuickMatchSaysWhatItWaitsFor)
{
    Open();
    struct Case {
        const char* what;
        int state;
        int process;
        int expectState; // after a frame
        int text;
        bool back;
    } const cases[] = {
        {"the lobby's search", S::STATE_AUTO_MATCH, S::PROCESS_BUSY, S::STATE_AUTO_MATCH, 1755, true},
        {"paired: the launch wait", S::STATE_STARTING, S::PROCESS_DONE, S::STATE_WAITING_FOR_SERVER, 1755, false},
        {"the auto match ending", S::STATE_CANCELLING_AUTO_MATCH, S::PROCESS_BUSY, S::STATE_CANCELLING_AUTO_MATCH, 1758, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->Enter(MENU_MP_QUICK_MODE);
        L().m_nState = c.state;
        L().m_nProcessState = c.process;
        world->Frames(1);
        ASSERT_EQ(L().m_nState, c.expectState);
        gvtest::TextFit fit;
        world->Frames(1);
        EXPECT_TRUE(Drawn(fit, c.text));
        EXPECT_FALSE(Drawn(fit, c.text == 1755 ? 1758 : 1755));
        EXPECT_EQ(world->Current()->IsBackShown(), c.back);
        ResetStatus();
    }
}

TEST_F(MPOnlineScreens, TheHubsListsAnswerToTheMouseAndTheKeys)
{
    Open();
    CMPOnlineMainMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
    EXPECT_EQ(hub->GetBoxText(), -1);
    // The ranking's list by a tap, and back to the main list by Escape.
    ASSERT_TRUE(world->TapArea("ranking"));
    EXPECT_EQ(hub->GetOLState(), CMPOnlineMainMenu::OL_RANKING);
    world->Key(GvKey::Escape);
    EXPECT_EQ(hub->GetOLState(), CMPOnlineMainMenu::OL_MAIN);
    // By the keys: down three rows to the ranking, Return, then the history row.
    world->Frames(1);
    for (int i = 0; i < 3; ++i)
        world->Key(GvKey::Down);
    world->Key(GvKey::Return);
    EXPECT_EQ(hub->GetOLState(), CMPOnlineMainMenu::OL_RANKING);
    ASSERT_TRUE(world->TapArea("history"));
    EXPECT_EQ(world->CurrentId(), 58);
    // The profile row.
    world->Enter(MENU_MP_ONLINE_MAIN);
    world->Frames(2);
    ASSERT_TRUE(world->TapArea("profile"));
    EXPECT_EQ(world->CurrentId(), 61);
}

TEST_F(MPOnlineScreens, TheUnreachedScreensLeadBackWhereTheyBelong)
{
    Open();
    struct Case {
        int id;
        int backTo;
        int title;
    };
    const Case cases[] = {{51, MENU_MP, 1266},   {52, MENU_MP, 1267},      {55, MENU_MP, 1270},
                          {64, 52, 2090},        {65, MENU_MAIN, 2091},    {66, MENU_MP, 2092},
                          {67, MENU_MP_ONLINE_MAIN, 2093}};
    for (const Case& c : cases) {
        for (bool byKeys : {false, true}) {
            world->Enter(MENU_GAME_MODE);
            world->Enter(c.id);
            ASSERT_NE(world->Screen<CMPUnreachedMenu>(c.id), nullptr) << c.id;
            if (!byKeys) {
                gvtest::TextFit fit;
                world->Frames(1);
                ASSERT_STRNE(StringInGame::GetText(c.title), "") << c.id;
                EXPECT_NE(fit.Find(StringInGame::GetText(c.title)), nullptr) << c.id << ": its own title";
            }
            if (byKeys)
                world->Key(GvKey::Escape);
            else
                ASSERT_TRUE(world->TapArea("back")) << c.id;
            EXPECT_EQ(world->CurrentId(), c.backTo) << c.id << (byKeys ? " keys" : " mouse");
            world->Game()->UnInitializeCorvaneLive(0);
        }
    }
}

// An online pack missing or damaged keeps the service closed: whichever row opens it, the page
// stays, and says why in the game's own font, whole inside its box; OK (a tap or Return) or back
// (Escape) closes the notice and the rows are there again. Pictures in each language.
TEST_F(MPOnlineScreens, AMissingOrDamagedOnlinePackKeepsTheServiceClosedAndThePageSaysSo)
{
    const std::string sound = [] {
        std::ifstream in(GV_GAME_DIR "/CVL_font.pak", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_GT(sound.size(), 64u);
    struct Case {
        const char* what;
        std::string bytes; // of CVL_font.pak; empty: none there
        const char* row;
        int closeKey; // 0: tap OK
    } cases[] = {
        {"cut", sound.substr(0, sound.size() / 3), "online", 0},
        {"missing", "", "onlinematch", GvKey::Return},
        {"not a pack", std::string(4096, '\x5a'), "online", GvKey::Escape},
    };
    for (int language = 0; language < 3; ++language) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            gvtest::TempDir folder;
            if (c.bytes.empty())
                std::ofstream(folder.File("CVL_font.pak")) << ""; // an empty file stands for none
            else
                std::ofstream(folder.File("CVL_font.pak"), std::ios::binary) << c.bytes;
            world = new gvtest::MenuWorld(language, gvtest::MenuWorld::WITH_PICTURES, folder.Path());
            ASSERT_TRUE(world->Ready()) << world->Error();
            world->Enter(MENU_MP);
            ::testing::internal::CaptureStderr();
            ASSERT_TRUE(world->TapArea(c.row));
            world->Frames(3);
            const std::string log = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find("the online service stays closed: CVL_font.pak is missing or damaged"), std::string::npos)
                << log;
            EXPECT_EQ(world->Game()->GetCVLive(), nullptr);
            EXPECT_FALSE(world->Game()->IsCVLiveShown());
            EXPECT_EQ(world->CurrentId(), MENU_MP);
            auto* page = world->Screen<CMPMenu>(MENU_MP);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->IsNoticeShown());
            EXPECT_EQ(gvtest::FrameTextFaults(*world), "");
            if (c.bytes.size() == sound.size() / 3)
                EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "service_closed.png")));
            if (c.closeKey)
                world->Key(c.closeKey);
            else
                ASSERT_TRUE(world->TapArea("ok"));
            EXPECT_FALSE(page->IsNoticeShown());
            EXPECT_EQ(world->CurrentId(), MENU_MP) << "the notice closes; the page stays";
            EXPECT_EQ(page->GetTouchVariant(), int(CMPMenu::VARIANT_ENTRY));
            delete world;
            world = nullptr;
            if (language > 0)
                break; // one case a language beyond the first: its picture and fit
        }
    }
}

namespace {

// The pictures of the online service's sprites a frame drew: each avatar stand-in and country
// plate by its frame, at the size the screens draw it (the avatar square, the plate 30 x 20).
struct ServicePictures {
    std::vector<std::pair<int, gvtest::TextFit::Picture>> avatars, plates;
};

ServicePictures DrawServicePictures(gvtest::MenuWorld* world, CCVLive* shell, int avatarSize)
{
    ServicePictures out;
    ASprite* menu = shell->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* flags = shell->GetASprite(CVLiveScreenHandler::SPRITE_FLAG);
    if (!menu || !flags)
        return out;
    gvtest::TextFit fit;
    for (int f = 0; f < menu->GetFrameCount(); ++f)
        fit.Watch(menu, "a" + std::to_string(f), {f});
    for (int f = 0; f < flags->GetFrameCount(); ++f)
        fit.Watch(flags, "p" + std::to_string(f), {f});
    world->Frames(1);
    for (gvtest::TextFit::Picture p : fit.Pictures()) {
        const int frame = std::atoi(p.name.c_str() + 1);
        p.name = p.name[0] == 'a' ? "avatar" : "plate";
        p.w = p.name == "avatar" ? avatarSize : 30;
        p.h = p.name == "avatar" ? avatarSize : 20;
        (p.name == "avatar" ? out.avatars : out.plates).push_back({frame, p});
    }
    return out;
}

bool Inside(const gvtest::TextFit::Picture& p, const MenuLayoutEntry& box)
{
    return p.x >= box.x && p.y >= box.y && p.x + p.w <= box.x + box.w && p.y + p.h <= box.y + box.h;
}

// Pixels of a row span that stand out from the panel under them (its colour just inside its
// border on that row).
int MarkedPixels(const gvtest::Picture& pic, int panelX, int x0, int x1, int y0, int y1)
{
    int marked = 0;
    for (int y = y0; y < y1; ++y) {
        const uint32_t under = pic.At(panelX + 4, y);
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = pic.At(x, y);
            for (int shift : {16, 8, 0})
                if (std::abs(int((c >> shift) & 0xFF) - int((under >> shift) & 0xFF)) > 40) {
                    ++marked;
                    break;
                }
        }
    }
    return marked;
}

} // namespace

// The hub's profile panel and the profile's card show the logged-in user's avatar and his
// country's plate, the opponent's card his country's plate only (the avatar kept is the user's),
// each clear of every text; the history shows each team's flag beside its name.
TEST_F(MPOnlineScreens, TheOnlineCardsShowTheAvatarAndTheFlags)
{
    Open(0, gvtest::MenuWorld::WITH_PICTURES);
    CMPOnlineMainMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);
    CCVLive* shell = world->Game()->GetCVLive();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->GetASprite(CVLiveScreenHandler::SPRITE_FLAG), nullptr);
    CProfileManager* profiles = L().GetProfileManager();
    ASSERT_NE(profiles, nullptr);
    CPlayerProfile* own = profiles->GetProfile(-1);
    std::strcpy(own->name, "keeper9");
    // A picture of one colour, as the service's cache holds one.
    constexpr uint32_t kPictureColour = 0xE0208C;
    gvtest::TempDir folder;
    gvtest::Picture square;
    square.width = square.height = 64;
    for (int i = 0; i < 64 * 64; ++i)
        square.rgb.insert(square.rgb.end(), {0xE0, 0x20, 0x8C});
    ASSERT_TRUE(gvtest::SavePng(square, folder.File("avatar.png")));
    std::vector<uint8_t> png;
    ASSERT_TRUE(gvtest::ReadFileBytes(folder.File("avatar.png"), png));

    enum Avatar { NONE, PLACEHOLDER, PICTURE };
    struct Case {
        const char* what;
        Avatar avatar;
        const char* country;
    } const cases[] = {
        {"no picture loaded", NONE, "GB"},
        {"a placeholder loaded", PLACEHOLDER, "IT"},
        {"a picture, and a country the service does not list", PICTURE, "QQ"},
    };
    struct Screen {
        int id;
        const char* box;
        int avatarSize;
    } const screens[] = {{MENU_MP_ONLINE_MAIN, "panel", 45}, {MENU_MP_PLAYER_PROFILE, "card", 50}};
    for (const Screen& screen : screens) {
        world->Enter(screen.id);
        ResetStatus();
        world->Frames(2);
        const MenuLayoutEntry* box = world->Factory()->GetLayout().Find(screen.id, 0, screen.box);
        ASSERT_NE(box, nullptr);
        gvtest::TextFit::Picture place;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(screen.id) + ": " + c.what);
            shell->SetAvatarImage(c.avatar == NONE          ? nullptr
                                  : c.avatar == PLACEHOLDER ? new CGLImage()
                                                            : new CGLImage(reinterpret_cast<char*>(png.data()), int(png.size())));
            std::strcpy(own->country, c.country);
            world->Frames(1);
            const ServicePictures drawn = DrawServicePictures(world, shell, screen.avatarSize);
            const gvtest::Picture frame = gvtest::ReadLandscape();
            if (c.avatar == PICTURE) {
                EXPECT_TRUE(drawn.avatars.empty()) << "the picture itself, no stand-in";
                ASSERT_GT(place.w, 0);
                EXPECT_EQ(frame.At(place.x + place.w / 2, place.y + place.h / 2), kPictureColour);
            } else {
                ASSERT_EQ(drawn.avatars.size(), 1u);
                EXPECT_EQ(drawn.avatars[0].first, c.avatar == NONE ? 113 : 114 + shell->GetLanguageFlagIndex());
                place = drawn.avatars[0].second;
            }
            gvtest::TextFit fit;
            world->Frames(1);
            if (c.avatar != PICTURE)
                fit.AddPicture(place);
            if (std::strcmp(c.country, "QQ") == 0) {
                EXPECT_TRUE(drawn.plates.empty()) << "no other country's plate";
            } else {
                ASSERT_EQ(drawn.plates.size(), 1u);
                EXPECT_EQ(drawn.plates[0].first, CVLiveState::CountryToIndex(c.country));
                fit.AddPicture(drawn.plates[0].second);
            }
            EXPECT_NE(fit.Find(c.country), nullptr) << "the code beside its plate";
            for (const gvtest::TextFit::Picture& p : fit.Pictures())
                EXPECT_TRUE(Inside(p, *box)) << p.name << " at " << p.x << ", " << p.y;
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), screen.id, 0), "");
        }
    }

    // The opponent's card: his plate, no avatar at all.
    world->Enter(MENU_MP_FRIENDLY_MATCH);
    ResetStatus();
    std::strcpy(L().m_szPartnerName, "striker7");
    CPlayerProfile* other = profiles->GetOtherProfile();
    std::strcpy(other->name, "striker7");
    std::strcpy(other->country, "ES");
    L().m_nState = S::STATE_PARTNER_PROFILE;
    world->Frames(2);
    {
        const ServicePictures drawn = DrawServicePictures(world, shell, 50);
        EXPECT_TRUE(drawn.avatars.empty());
        ASSERT_EQ(drawn.plates.size(), 1u);
        EXPECT_EQ(drawn.plates[0].first, CVLiveState::CountryToIndex("ES"));
        const gvtest::Picture frame = gvtest::ReadLandscape();
        const MenuLayoutEntry* card = world->Factory()->GetLayout().Find(MENU_MP_FRIENDLY_MATCH, 0, "card");
        ASSERT_NE(card, nullptr);
        int picture = 0;
        for (int y = card->y; y < card->y + card->h; ++y)
            for (int x = card->x; x < card->x + card->w; ++x)
                picture += frame.At(x, y) == kPictureColour;
        EXPECT_EQ(picture, 0) << "the user's own picture on his opponent's card";
    }
    ResetStatus();

    // The history: each side's team flag at the outer edge, beside the team's name.
    for (int k = 0; k < 2; ++k) {
        MatchHistoryRecord r;
        r.time = 1270000000u + uint32_t(k);
        std::snprintf(r.name[0], sizeof r.name[0], "keeper9");
        std::snprintf(r.name[1], sizeof r.name[1], "striker7");
        r.team[0] = 3 + k;
        r.team[1] = 80 + k;
        uint8_t bytes[MatchHistoryRecord::kSize];
        r.Write(bytes);
        ASSERT_EQ(world->Game()->GetMatchHistorySave()->SaveMatchHistory(bytes, sizeof bytes), 0);
    }
    world->Enter(MENU_MP_MATCH_HISTORY);
    world->Frames(2);
    const MenuLayoutEntry* list = world->Factory()->GetLayout().Find(MENU_MP_MATCH_HISTORY, 0, "list");
    ASSERT_NE(list, nullptr);
    gvtest::TextFit fit;
    world->Frames(1);
    const gvtest::Picture frame = gvtest::ReadLandscape();
    for (int team : {3, 4, 80, 81}) {
        SCOPED_TRACE(team);
        const std::string name = CDataBase::GetTeamName(team);
        const gvtest::TextFit::Line* line = fit.Find(name.substr(0, std::min<size_t>(name.size(), 6)));
        ASSERT_NE(line, nullptr) << name;
        const bool left = line->x < list->x + list->w / 2;
        // Between the team's name and the list's edge.
        const int x0 = left ? list->x + 8 : line->x + line->w + 2;
        const int x1 = left ? line->x - 2 : list->x + list->w - 8;
        ASSERT_GT(x1 - x0, 20);
        EXPECT_GT(MarkedPixels(frame, list->x, x0, x1, line->y, line->y + line->h), (x1 - x0) * line->h / 4)
            << "the flag beside " << name;
    }
    EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), MENU_MP_MATCH_HISTORY, 0), "");
}

TEST_F(MPOnlineScreens, PicturesOfTheScreensInEachLanguage)
{
    GV_ENTER_PRIVATE_NETWORK();
    OnePlayerRelay relay;
    ASSERT_TRUE(relay.Open());
    for (int language = 0; language < 3; ++language) {
        Open(language, gvtest::MenuWorld::WITH_PICTURES);
        world->Enter(MENU_MP);
        world->Frames(6);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "entry.png")));
        ASSERT_TRUE(world->TapArea("server"));
        world->Frames(4);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "server_address.png")));
        // The waits on a match server and how they end.
        auto* team = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
        JoinByAddress(world, false, 7816);
        world->Frames(4);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "server_wait_answer.png")));
        g_linkNow += CMPTeamSelectionMenu::kServerSilentMs;
        world->Frames(4);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "server_no_answer.png")));
        // A wait on the server's word, its picture some time into it, and its end at the limit.
        auto waitAndEnd = [&](int wait, int into, const char* waiting, int limit, const char* ended) {
            JoinByAddress(world, false, OnePlayerRelay::kPort);
            ASSERT_TRUE(world->FramesUntil([&]() { return team->GetRelayWait() == wait; }, 200, [&]() {
                relay.Pump();
                return true;
            }));
            g_linkNow += into;
            relay.Pump();
            world->Frames(2);
            EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, waiting)));
            g_linkNow += limit;
            relay.Pump();
            world->Frames(4);
            EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, ended)));
        };
        ASSERT_NO_FATAL_FAILURE(waitAndEnd(CMPTeamSelectionMenu::WAIT_PLAYER, 30000, "server_wait_player.png",
                                           CMPTeamSelectionMenu::kSecondPlayerMs, "server_no_player.png"));
        // Both seats taken: the wait in the line, and a server with no place at all.
        relay.SetMode(OnePlayerRelay::IN_LINE);
        ASSERT_NO_FATAL_FAILURE(waitAndEnd(CMPTeamSelectionMenu::WAIT_SEAT, 60000, "server_wait_seat.png",
                                           CMPTeamSelectionMenu::kSeatMs, "server_no_seat.png"));
        relay.SetMode(OnePlayerRelay::FULL);
        JoinByAddress(world, false, OnePlayerRelay::kPort);
        ASSERT_TRUE(world->FramesUntil([&]() { return world->CurrentId() == MENU_MP_IP_ADDRESS; }, 200, [&]() {
            relay.Pump();
            return true;
        }));
        world->Frames(4);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "server_full.png")));
        relay.SetMode(OnePlayerRelay::SEATED);
        // Both there, and the other never chooses his team.
        relay.SetSecondPlayer(true);
        JoinByAddress(world, false, OnePlayerRelay::kPort);
        ASSERT_TRUE(world->FramesUntil(
            [&]() {
                return world->Game()->GetMultiPlayerManager()->GetPrvReceiveIndex() >= 1 &&
                       team->GetRelayWait() == CMPTeamSelectionMenu::WAIT_NONE;
            },
            200,
            [&]() {
                relay.Pump();
                return true;
            }));
        CMenu::m_iCountDownCount = team->GetCountDownLimit();
        relay.Pump();
        world->Frames(2);
        g_linkNow += MPSession::kConfirmGraceMs;
        relay.Pump();
        world->Frames(4);
        EXPECT_EQ(world->CurrentId(), MENU_MP_IP_ADDRESS);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "server_no_choice.png")));
        relay.SetSecondPlayer(false);
        world->Game()->UnInitializeCorvaneLive(0);
        for (int id : {51, 52, 55, 64, 65, 66, 67}) {
            world->Enter(id);
            world->Frames(2);
            EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "unreached_" + std::to_string(id) + ".png")));
        }

        CMPOnlineMainMenu* hub = Hub();
        CProfileManager* profiles = L().GetProfileManager();
        ASSERT_NE(profiles, nullptr);
        // The login found no picture of the user: the language's default avatar.
        world->Game()->GetCVLive()->SetAvatarImage(new CGLImage());
        CPlayerProfile* own = profiles->GetProfile(-1);
        std::strcpy(own->name, "keeper9");
        std::strcpy(own->country, "GB");
        // A field of the record that no screen shows.
        std::memcpy(own->code, "ZZ", 2);
        std::strcpy(own->signature, "Safe hands, long throws");
        own->total.rank = 12;
        own->total.rating = 240;
        const char* const names[3] = {"striker7", "winger11", "libero5"};
        for (int slot = 0; slot < 3; ++slot) {
            CPlayerProfile* p = profiles->GetProfile(slot);
            std::strcpy(p->name, names[slot]);
            p->total.rank = slot + 1;
            p->total.rating = 600 - 40 * slot;
        }
        // Each of the hub's faces: its texts, each whole inside its box, and its picture.
        const auto face = [&](const char* name, std::initializer_list<int> texts) {
            SCOPED_TRACE(std::string(name) + " in language " + std::to_string(language));
            world->Frames(3);
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), world->CurrentId(), world->Current()->GetTouchVariant()),
                      "");
            for (int text : texts) {
                EXPECT_STRNE(StringInGame::GetText(text), "") << text;
                EXPECT_TRUE(Drawn(fit, text)) << text;
            }
            EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, std::string(name) + ".png")));
        };
        // The service's row names the service's pages; the profile panel labels the rank and rating.
        face("hub", {1720, 1722, 1723, 1731, 1741, 1748, 1770, 1750});
        {
            // The profile panel's country code is the profile's country.
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_NE(fit.Find("GB"), nullptr);
            EXPECT_EQ(fit.Find("ZZ"), nullptr);
        }
        hub->ResetMenu(CMPOnlineMainMenu::OL_FRIEND);
        face("hub_match_list", {1720, 1724, 1725, 1726});
        hub->ResetMenu(CMPOnlineMainMenu::OL_RANKING);
        face("hub_ranking_list", {1720, 1742, 1743, 1744, 1745, 1746, 1747});
        L().m_nState = COnlineState::STATE_CONNECTING;
        L().m_nProcessState = S::PROCESS_BUSY;
        face("hub_busy", {1720, 1758});
        L().m_nState = COnlineState::STATE_LOBBY_SERVER;
        L().m_nProcessState = S::PROCESS_FAILED;
        face("hub_failed", {1720, 1259});
        ResetStatus();
        // Back from the main list asks whether to leave, under the hub's name.
        hub->ResetMenu(CMPOnlineMainMenu::OL_MAIN);
        world->Frames(2);
        world->Key(GvKey::Escape);
        ASSERT_EQ(world->CurrentId(), MENU_CONFIRM);
        face("hub_log_out_question", {1720, 1025});

        // A room of one's own: its settings, each option's name and value.
        world->Enter(59);
        face("create_room", {1719, 125, 1727, 22, 1730, 1717});
        ResetStatus();
        // The waits and the failure of the room, the quick match and the host's view, each in its
        // own words.
        struct Wait {
            const char* name;
            int menu;
            int state, process;
            int title, text;
        } const waits[] = {
            {"room_opening", 59, S::STATE_CREATING, S::PROCESS_BUSY, 1719, 1768},
            {"room_waiting", 59, S::STATE_STARTING, S::PROCESS_BUSY, 1719, 1757},
            {"room_closing", 59, S::STATE_LEAVING, S::PROCESS_BUSY, 1719, 1758},
            {"room_failed", 59, S::STATE_CREATING, S::PROCESS_FAILED, 1719, 1259},
            {"quick_match", 62, S::STATE_AUTO_MATCH, S::PROCESS_BUSY, 1720, 1755},
            // Paired: the launch wait starts.
            {"quick_match_launching", 62, S::STATE_STARTING, S::PROCESS_DONE, 1720, 1755},
            {"quick_match_ending", 62, S::STATE_CANCELLING_AUTO_MATCH, S::PROCESS_BUSY, 1720, 1758},
            {"quick_match_failed", 62, S::STATE_AUTO_MATCH, S::PROCESS_FAILED, 1720, 1259},
            {"opponent_declined", 63, S::STATE_KICKING, S::PROCESS_BUSY, 1720, 1758},
            {"opponent_failed", 63, S::STATE_KICKING, S::PROCESS_FAILED, 1720, 1259},
        };
        for (const Wait& w : waits) {
            world->Enter(w.menu);
            L().m_nState = w.state;
            L().m_nProcessState = w.process;
            face(w.name, {w.title, w.text});
            ResetStatus();
        }

        // The host's view of the player who joined: his record, each value beside or under its
        // own text, and the two answers.
        world->Enter(63);
        std::strcpy(L().m_szPartnerName, "striker7");
        CPlayerProfile* other = profiles->GetOtherProfile();
        std::strcpy(other->name, "striker7");
        std::strcpy(other->country, "IT");
        other->total.rank = 1;
        other->total.rating = 600;
        other->total.wins = 31;
        other->total.draws = 6;
        other->total.losses = 9;
        other->total.started = 50;
        other->total.completed = 46;
        other->other1 = 14;
        other->other2 = 5;
        L().m_nState = S::STATE_PARTNER_PROFILE;
        face("opponent", {1720, 1721, 1741, 1750, 1734, 1735, 1736, 1737, 1739, 1738, 1740, 1751, 1752});
        {
            gvtest::TextFit fit;
            world->Frames(1);
            const auto text = [](int id) { return std::string(StringInGame::GetText(id)); };
            struct Pair {
                int label;
                const char* value;
                bool beside; // beside its text, else under it
            } const pairs[] = {
                {1741, "1", true},    {1750, "1600", true}, {1734, "31", false}, {1735, "6", false},
                {1736, "9", false},   {1737, "67%", false}, {1739, "14", true},  {1738, "5", true},
                {1740, "8%", true},
            };
            for (const Pair& p : pairs)
                EXPECT_TRUE(p.beside ? gvtest::Beside(fit, text(p.label), p.value) : gvtest::Under(fit, text(p.label), p.value))
                    << p.label << " " << p.value << " in language " << language;
            EXPECT_NE(fit.Find("striker7"), nullptr);
            EXPECT_NE(fit.Find("IT"), nullptr) << "the country's code";
        }
        ResetStatus();

        world->Enter(64);
        world->Frames(4);
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp-online", language, "unreached.png")));
        world->Game()->UnInitializeCorvaneLive(0);
        delete world;
        world = nullptr;
    }
}
