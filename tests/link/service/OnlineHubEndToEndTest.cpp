// End to end: the game under a private X server, with the test web service, a chat server and the
// test lobby on loopback inside a network namespace of the test's own, driven as a player would
// in English, French and Spanish (by the mouse in two, by the keys in one): the multiplayer
// page's match server row and its address screen, then the online match row into the login in
// the game's look, the hub it leads to, the ranking's list, a friendly match's list (the lobby
// joined), the quick match given up, a room opened and closed again, the lobby left, and the
// log-out question that leaves the online service. A picture of each page is kept under
// build/shots/online-hub/<language>/.
#include "link/service/OnlineWalk.h"
#include "link/service/ProsodyServer.h"
#include "link/service/TestService.h"
#include "link/service/TestLobby.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gvtest::kLobbyPort;
constexpr char kPlayerUser[] = "keeper9";
constexpr char kPlayerPassword[] = "gloves2010";

using gvtest::Language;

std::string PlayerProfileRecord(const char* name)
{
    std::string r = "42^" + std::string(name) + "^GB^GB^avatar1^Safe hands, long throws";
    for (int v : {240, 12, 20, 5, 7, 32, 30})
        r += "^" + std::to_string(v);
    for (int k = 0; k < 28; ++k)
        r += "^" + std::to_string(k);
    return r + "^5^6";
}

using gvtest::SleepMs;

class OnlineHubEndToEnd : public ::testing::TestWithParam<Language>, public gvtest::OnlineWalk {
protected:
    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        std::string why;
        if (!x.Start())
            GTEST_SKIP() << x.Error();
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts[kPlayerUser] = {kPlayerPassword, "7001", "k@example.test", "GB"};
        service->SetReply(97, "f|97|r|s|");
        service->SetReply(107, "f|107|r|s|127.0.0.1:" + std::to_string(kLobbyPort) + "|");
        service->SetReply(558, "g|58|r|s|" + PlayerProfileRecord(kPlayerUser) + "|");
        lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
        ASSERT_TRUE(lobby->Running());
        chat = std::make_unique<chattest::ProsodyServer>();
        chattest::ProsodyOptions options;
        options.users = {{kPlayerUser, kPlayerPassword}};
        ASSERT_TRUE(chat->Start(options, &why)) << why;

        Prepare(GetParam().folder, "online-hub");
    }
    void TearDown() override
    {
        StopGame();
        chat.reset();
        lobby.reset();
        service.reset();
    }

    bool StartGame() { return OnlineWalk::StartGame(GetParam().locale, chat.get(), {"GV_MATCH_SERVER=192.168.7.20"}); }
    // By the keys, or a click on the area.
    std::function<void()> Press(std::initializer_list<const char*> keys, int screen, const char* area, int variant = 0)
    {
        std::vector<const char*> k(keys);
        return [this, k, screen, area, variant] {
            if (GetParam().keys) {
                for (const char* key : k)
                    Key(key);
            } else {
                ClickArea(screen, area, variant);
            }
        };
    }
    static std::string Menu(int id) { return "[CMenuFactory] menu " + std::to_string(id) + "\n"; }
    static std::string List(int list) { return "[CMPOnlineMainMenu] list " + std::to_string(list) + "\n"; }

    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<gvtest::TestLobby> lobby;
    std::unique_ptr<chattest::ProsodyServer> chat;
};

TEST_P(OnlineHubEndToEnd, TheMatchServerAndTheOnlineHubByMouseAndKeys)
{
    ASSERT_TRUE(StartGame()) << game->Log();
    ASSERT_TRUE(PressUntil([&] { ClickArea(0, "multi"); }, Menu(50))) << game->Log();
    SleepMs(500);
    Shot("01_multiplayer");

    // The match server's address, filled in from the setting, and back.
    ASSERT_TRUE(PressUntil(Press({"Down", "Right", "Return"}, 50, "server"), Menu(56))) << game->Log();
    SleepMs(500);
    Shot("02_server_address");
    ASSERT_TRUE(PressUntil(Press({"Escape"}, 56, "back"), Menu(50))) << game->Log();

    // The online match: the login in the game's look comes first.
    ASSERT_TRUE(PressUntil(Press({"Down", "Return"}, 50, "onlinematch"), Menu(57))) << game->Log();
    ASSERT_TRUE(game->WaitForLog("[CVLiveStateLogin] page 1\n", kPageMs)) << game->Log();
    SleepMs(800);
    Shot("03_login");
    // The login in the game's look: the name and password boxes, and its log-in button.
    Field(244, 141, kPlayerUser);
    Field(244, 191, kPlayerPassword);
    if (GetParam().keys)
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateLogin] logged in\n", 5)) << game->Log();
    else
        ASSERT_TRUE(PressUntil([&] { ClickAt(328, 226); }, "[CVLiveStateLogin] logged in\n", 5)) << game->Log();
    ASSERT_TRUE(game->WaitForLog("[CMPOnlineMainMenu] ready\n", kPageMs)) << game->Log();
    SleepMs(800);
    Shot("04_hub");

    // The ranking's periods, and back to the main list.
    ASSERT_TRUE(PressUntil(Press({"Down", "Down", "Down", "Return"}, 57, "ranking"), List(3))) << game->Log();
    SleepMs(500);
    Shot("05_ranking_list");
    ASSERT_TRUE(PressUntil(Press({"Escape"}, 57, "back", 2), List(0))) << game->Log();

    // A friendly match: the lobby is joined and its list shows.
    ASSERT_TRUE(PressUntil(Press({"Return"}, 57, "friend"), List(1), 3, 6000)) << game->Log();
    SleepMs(600);
    Shot("06_friendly_list");
    EXPECT_TRUE(lobby->IsLoggedIn(kPlayerUser));

    // A quick match, given up.
    ASSERT_TRUE(PressUntil(Press({"Return"}, 57, "quick", 1), Menu(62))) << game->Log();
    SleepMs(600);
    Shot("07_quick_match");
    ASSERT_TRUE(PressUntil(Press({"Escape"}, 62, "back"), List(1))) << game->Log();

    // A room opened, and closed again.
    ASSERT_TRUE(PressUntil(Press({"Down", "Down", "Return"}, 57, "create", 1), Menu(59))) << game->Log();
    SleepMs(500);
    if (GetParam().keys)
        Key("Right");
    else
        ClickArea(59, "timenext");
    Shot("08_open_room");
    ASSERT_TRUE(PressUntil(Press({"Down", "Down", "Right", "Return"}, 59, "next"), "[CMPNewCreateMatchMenu] the room is open\n"))
        << game->Log();
    SleepMs(600);
    Shot("09_room_waiting");
    EXPECT_EQ(lobby->Rooms().size(), 1u);
    ASSERT_TRUE(PressUntil(Press({"Escape"}, 59, "back", 1), List(1))) << game->Log();

    // The lobby left, and the online service with the log-out question.
    ASSERT_TRUE(PressUntil(Press({"Escape"}, 57, "back", 1), List(0))) << game->Log();
    SleepMs(500);
    ASSERT_TRUE(PressUntil(Press({"Escape"}, 57, "back"), Menu(107))) << game->Log();
    SleepMs(500);
    Shot("10_log_out_question");
    ASSERT_TRUE(PressUntil(Press({"Right", "Return"}, 107, "yes", 1), Menu(50))) << game->Log();
    SleepMs(500);
    Shot("11_multiplayer_again");
    EXPECT_EQ(game->Log().find(kPlayerPassword), std::string::npos) << "no password in the log";
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineHubEndToEnd,
                         ::testing::Values(Language{"en_GB.UTF-8", "en", false}, Language{"fr_FR.UTF-8", "fr", true},
                                           Language{"es_ES.UTF-8", "es", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });

} // namespace
