// End to end: the game under a private X server, with the test web service and a chat server on
// loopback inside a network namespace of the test's own, driven as a player would in English,
// French and Spanish: from the title to the multiplayer chooser, into the online service, a new
// account registered through the terms, the profile with its avatar and country pickers and its
// password page, the main menu and its trophies, a log-out, a login that remembers the player,
// and a restart that logs in by itself. The pages are passed by mouse and by keyboard,
// and a picture of each is kept under build/shots/online/<language>/.
#include "link/service/OnlineWalk.h"
#include "engine/MemoryStream.h"
#include "engine/MenuLayout.h"
#include "link/service/Base64.h"
#include "link/service/Base64Text.h"
#include "link/service/ProsodyServer.h"
#include "link/service/TestAccount.h"
#include "link/service/TestService.h"
#include "support/PrivateNetwork.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using gvtest::SleepMs;

constexpr int kPageMs = gvtest::OnlineWalk::kPageMs;
using gvtest::kPassword;
using gvtest::kUser;
using gvtest::Language;

class OnlineEndToEnd : public ::testing::TestWithParam<Language>, protected gvtest::OnlineWalk {
protected:
    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        std::string why;
        if (!x.Start())
            GTEST_SKIP() << x.Error();
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->SetReply(98, "f|98|r|s|t|Goalvex online: play fair, keep your password to yourself, and be kind "
                              "to the players you meet. We keep your account until you ask us to close it.|v|3|");
        // The account's details, avatars and games come from the service's own store.
        service->profileStore = true;
        // The walk's player is the only one: the new account's number is not shared with another's.
        service->accounts.clear();
        const unsigned colours[] = {0x2e9e47ffu, 0x1fb5a3ffu, 0xf2c230ffu, 0xd9413affu, 0x8a3fa0ffu};
        for (int i = 0; i < 5; ++i)
            service->avatars.push_back({i < 2 ? "s" + std::to_string(i + 1) : "c" + std::to_string(i + 1),
                                        "2010-05-01 10:00:00", i == 4 ? 1 : 0, gvtest::MakePng(64, 64, colours[i])});
        service->avatarOf[kUser] = "s1";
        const char* games[] = {"Street Keepers", "Pocket Derby", "Harbour Cup"};
        for (int g = 0; g < 3; ++g) {
            gvtest::TestService::Game game;
            game.id = 700 + g;
            game.name = games[g];
            game.iconPng = gvtest::MakePng(57, 57, colours[g + 1]);
            for (int t = 0; t < 5 + 4 * g; ++t) {
                const int id = 1000 * (g + 1) + t;
                game.trophies.push_back(std::to_string(id) + "^Trophy " + std::to_string(t + 1) +
                                        "^Win " + std::to_string(t + 2) + " matches in a row.^" + std::to_string(10 * (t + 1)) + "^x");
                if (t % 2 == 0) {
                    game.own.push_back(id);
                    service->trophyPngs[id] = gvtest::MakePng(48, 48, colours[t % 5]);
                }
            }
            service->games.push_back(game);
        }
        chat = std::make_unique<chattest::ProsodyServer>();
        chattest::ProsodyOptions options;
        options.users = {{kUser, kPassword}};
        ASSERT_TRUE(chat->Start(options, &why)) << why;

        Prepare(GetParam().folder);
    }
    void TearDown() override
    {
        StopGame();
        chat.reset();
        service.reset();
    }

    bool StartGame(const std::vector<std::string>& env = {}) { return OnlineWalk::StartGame(GetParam().locale, chat.get(), env); }
    static std::string Page(int page) { return "[CVLiveStateLogin] page " + std::to_string(page) + "\n"; }

    static std::string ProfilePage(int page) { return "[CVLiveStateProfile] page " + std::to_string(page) + "\n"; }

    // The profile's pickers and password page, in and out again, by keys or by the mouse.
    void WalkProfile(bool keys)
    {
        ASSERT_TRUE(WaitCount(ProfilePage(1), 1, kPageMs)) << game->Log();
        // The avatar picker: the second stock avatar flies in and is kept.
        if (keys) {
            Key("Down");
            ASSERT_TRUE(PressUntil([&] { Key("Return"); }, ProfilePage(2))) << game->Log();
        } else {
            ASSERT_TRUE(PressUntil([&] { ClickAt(189, 126); }, ProfilePage(2))) << game->Log();
        }
        SleepMs(1500);
        Shot("06a_avatars");
        if (keys) {
            Key("Down");
            Key("Right");
            Key("Return");
        } else {
            ClickAt(184, 135);
        }
        SleepMs(1500);
        Shot("06b_avatar_picked");
        ASSERT_TRUE(PressUntil([&] { keys ? Key("Return") : ClickAt(444, 299); }, ProfilePage(1))) << game->Log();
        // The country picker beside it, left by back.
        if (keys) {
            Key("Right");
            ASSERT_TRUE(PressUntil([&] { Key("Return"); }, ProfilePage(3))) << game->Log();
        } else {
            ASSERT_TRUE(PressUntil([&] { ClickAt(359, 126); }, ProfilePage(3))) << game->Log();
        }
        SleepMs(800);
        Shot("06c_countries");
        ASSERT_TRUE(PressUntil([&] { keys ? Key("Escape") : ClickAt(36, 299); }, ProfilePage(1))) << game->Log();
        // The password page, left by back.
        if (keys) {
            Key("Down");
            Key("Down");
            ASSERT_TRUE(PressUntil([&] { Key("Return"); }, ProfilePage(4))) << game->Log();
        } else {
            ASSERT_TRUE(PressUntil([&] { ClickAt(359, 204); }, ProfilePage(4))) << game->Log();
        }
        SleepMs(800);
        Shot("06d_password");
        ASSERT_TRUE(PressUntil([&] { keys ? Key("Escape") : ClickAt(36, 299); }, ProfilePage(1))) << game->Log();
        SleepMs(500);
        Shot("06e_profile_changed");
    }

    // The trophies from the main menu: the question about the trophy file, the carousel, one
    // trophy's card and back.
    void WalkTrophies(bool keys)
    {
        if (keys) {
            Key("Down");
            Key("Return");
        } else {
            ClickAt(221, 245);
        }
        SleepMs(1500);
        Shot("07a_trophy_question");
        if (keys) {
            Key("Down");
            Key("Return");
        } else {
            ClickAt(302, 206);
        }
        ASSERT_TRUE(WaitCount("[CVLiveStateTrophy] view 1, loaded\n", 1, kPageMs)) << game->Log();
        SleepMs(1000);
        Shot("07b_trophies");
        if (keys) {
            Key("Down");
            ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateTrophy] view 2, loaded\n")) << game->Log();
        } else {
            ASSERT_TRUE(PressUntil([&] { ClickAt(160, 130); }, "[CVLiveStateTrophy] view 2, loaded\n")) << game->Log();
        }
        SleepMs(500);
        Shot("07c_trophy_card");
        keys ? Key("Return") : ClickAt(240, 300);
        SleepMs(500);
        // The next cover, by a drag or the arrow key.
        if (keys)
            Key("Left");
        else
            GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' " +
                                                         GameProcess::MoveTo(200, 60) +
                                                         " mousedown 1 sleep 0.2 mousemove --window %1 --sync 240 60 "
                                                     "sleep 0.2 mousemove --window %1 --sync 290 60 sleep 0.2 "
                                                     "mousemove --window %1 --sync 330 60 sleep 0.2 mouseup 1 "
                                                     ">/dev/null 2>&1");
        SleepMs(1200);
        Shot("07d_trophies_next");
        // Back to the main menu (the walk goes on from there).
        keys ? Key("Escape") : ClickAt(36, 299);
        SleepMs(2000);
        Shot("07e_main_menu_again");
    }

    // From the title, through the multiplayer chooser, to the online service's login page.
    void OpenService()
    {
        ASSERT_TRUE(PressUntil([&] { ClickArea(0, "multi"); }, "[CMenuFactory] menu 50\n")) << game->Log();
        Shot("01_chooser");
        // A click again only when the first has plainly not been taken: on a busy machine the
        // login page can take seconds, and a second click on the chooser's row would land on the
        // login page's name field and open its editor.
        ASSERT_TRUE(PressUntil([&] { ClickArea(50, "online"); }, Page(1), 3, 15000)) << game->Log();
    }

    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<chattest::ProsodyServer> chat;
};

TEST_P(OnlineEndToEnd, RegisterLogOutAndComeBackLoggedInByItself)
{
    const bool keys = GetParam().keys;
    ASSERT_TRUE(StartGame()) << game->Log();
    ASSERT_NO_FATAL_FAILURE(OpenService());
    ASSERT_TRUE(WaitCount(Page(1), 1, kPageMs)) << game->Log();
    Shot("02_login");

    // Register: the terms first, then the form.
    ASSERT_TRUE(PressUntil([&] { ClickAt(170, 274); }, Page(5))) << game->Log();
    SleepMs(800);
    Shot("03_terms");
    if (keys) {
        Key("Return"); // ticks the box
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, Page(2))) << game->Log();
    } else {
        ClickAt(60, 244);
        ASSERT_TRUE(PressUntil([&] { ClickAt(239, 280); }, Page(2))) << game->Log();
    }
    Field(142, 119, kUser);
    Field(337, 119, "kai@example.org");
    Field(142, 174, kPassword);
    Field(337, 174, kPassword);
    Shot("04_register");
    if (keys)
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, Page(6))) << game->Log();
    else
        ASSERT_TRUE(PressUntil([&] { ClickAt(230, 266); }, Page(6))) << game->Log();
    SleepMs(600);
    Shot("05_registered");
    ASSERT_TRUE(service->accounts.count(kUser)) << "the service has the new account";

    // Log in now: the chain runs to the main menu, and the new player starts on his profile.
    ASSERT_TRUE(PressUntil([&] { ClickAt(302, 206); }, "[CVLiveStateLogin] logged in\n", 5)) << game->Log();
    SleepMs(1500);
    Shot("06_profile");
    WalkProfile(keys);
    Key("Escape");
    SleepMs(1500);
    Shot("07_main_menu");
    WalkTrophies(keys);

    // Another account: the main menu's switch logs out and the login page comes back.
    ASSERT_TRUE(PressUntil([&] { ClickAt(395, 33); }, "[CVLiveStateLogin] back on top\n")) << game->Log();
    // Logged in again, remembered this time.
    Field(240, 104, kUser);
    Field(240, 153, kPassword);
    ClickAt(120, 195);
    Shot("08_login_filled");
    if (keys)
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateLogin] logged in\n", 5)) << game->Log();
    else
        ASSERT_TRUE(PressUntil([&] { ClickAt(240, 231); }, "[CVLiveStateLogin] logged in\n", 5)) << game->Log();
    SleepMs(1000);
    // Back on the main menu logs out and leaves: the chooser is there again.
    ASSERT_TRUE(PressUntil([&] { keys ? Key("Escape") : ClickAt(36, 299); }, "[CGame] the online service is left\n", 5))
        << game->Log();
    SleepMs(800);
    Shot("09_chooser_again");

    // Nothing of the password is in the clear in the game's folder.
    for (const auto& entry : fs::recursive_directory_iterator(game->Folder())) {
        if (!entry.is_regular_file() || entry.file_size() > (1u << 20))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(kPassword), std::string::npos) << entry.path();
    }
    EXPECT_EQ(game->Log().find(kPassword), std::string::npos) << "no password in the log";

    // A restart logs in by itself.
    game->Signal(SIGTERM);
    ASSERT_EQ(game->Wait(20000), 0);
    const int logins = 0;
    ASSERT_TRUE(StartGame()) << game->Log();
    ASSERT_NO_FATAL_FAILURE(OpenService());
    ASSERT_TRUE(WaitCount("[CVLiveStateLogin] logged in\n", logins + 1, kPageMs)) << game->Log();
    SleepMs(1500);
    Shot("10_automatic_login");
}

// The last menu the log says became current; -1 before any.
int LastMenu(const std::string& log)
{
    const std::string mark = "[CMenuFactory] menu ";
    const size_t at = log.rfind(mark);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + mark.size());
}

// A ranking record as the service sends it.
std::string RankingRecord(int rank, const std::string& name, int score, int club, const std::string& country)
{
    return std::to_string(rank) + "|" + name + "|" + std::to_string(score) + "|" + std::to_string(club) + "|x|" +
           country + "|";
}

TEST_P(OnlineEndToEnd, TheGVLeagueGoesOnlineFromItsHubSubmitsItsPointsAndComesBack)
{
    const bool keys = GetParam().keys;
    // The English walk plays the first round's match on the way; the others go online before it.
    const bool match = std::string(GetParam().folder) == "en";
    service->accounts[kUser] = {kPassword, "1001", "kai@example.org", "FR"};
    std::string page = "g|112|r|s|y|" + RankingRecord(41, kUser, 0, 80, "FR");
    const char* const names[] = {"ana", "bea", "cid", "dan", "eli", "fay"};
    const char* const countries[] = {"FR", "ES", "GB", "US", "AR", "BE"};
    for (int i = 0; i < 6; ++i)
        page += RankingRecord(i + 1, names[i], 990 - 40 * i, 69 + 7 * i, countries[i]);
    service->SetReply(612, page);
    service->SetReply(601, "g|101|r|s|a|1|r|7|");
    const fs::path folder = shots.parent_path().parent_path() / "gvleague-online" / GetParam().folder;
    fs::create_directories(folder);
    auto shot = [&](const std::string& name) {
        if (!pictures)
            return;
        gvtest::Picture p;
        if (window->CaptureSettled(p, 3000))
            gvtest::SavePng(p, (folder / (name + ".png")).string());
    };
    auto menu = [](int id) { return "[CMenuFactory] menu " + std::to_string(id) + "\n"; };
    // A screen reached by a click on its area, or by the keys given and Return.
    auto go = [&](int screen, const char* area, std::vector<const char*> moves, int next) {
        if (keys)
            return PressUntil([&] {
                for (const char* k : moves)
                    Key(k);
                moves.clear();
                Key("Return");
            }, menu(next));
        return PressUntil([&] { ClickArea(screen, area); }, menu(next));
    };

    // The match is played whole, four of its updates a frame, so that it takes minutes, not ten.
    ASSERT_TRUE(StartGame(match ? std::vector<std::string> {"GV_MATCH_SPEED=4"} : std::vector<std::string> {}))
        << game->Log();
    ASSERT_TRUE(go(0, "modes", {"Down"}, 11)) << game->Log();
    ASSERT_TRUE(go(11, "online", {"Right"}, 42)) << game->Log();
    SleepMs(600);
    shot("01_rules");
    ASSERT_TRUE(go(42, "next", {}, 16)) << game->Log();
    SleepMs(600);
    shot("02_club");
    ASSERT_TRUE(go(16, "choose", {}, 35)) << game->Log();
    SleepMs(600);
    shot("03_hub_round_0");

    int rankingRow = 2;
    if (match) {
        // The next match: the kit, the start, and the match itself at the league's length; the
        // player's side takes its restarts with the pass key, and the statistics and results
        // screens go on with Return, back to the hub.
        ASSERT_TRUE(go(35, "row0", {}, 2)) << game->Log();
        ASSERT_TRUE(go(2, "next", {}, 5)) << game->Log();
        SleepMs(600);
        if (keys)
            Key("Return");
        else
            ClickArea(5, "start");
        ASSERT_TRUE(WaitCount("[CGSMatchPlaying] the match is loaded\n", 1, kStartMs)) << game->Log();
        const int hubs = Count(menu(35));
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(20);
        int presses = 0;
        while (std::chrono::steady_clock::now() < end && Count(menu(35)) == hubs && game->Running()) {
            // In play the pass and shoot keys; Return skips a walk-on or a replay and takes the
            // statistics and the result on.
            if (presses == 40)
                shot("04_match");
            static const char* const cycle[3] = {"j", "k", "Return"};
            Key(cycle[presses % 3]);
            ++presses;
            SleepMs(1100);
        }
        ASSERT_GT(Count(menu(35)), hubs) << game->Log();
        // A key that came as the hub appeared may have opened its first row.
        SleepMs(1500);
        for (int i = 0; i < 5 && LastMenu(game->Log()) != 35; ++i)
            Key("Escape");
        ASSERT_EQ(LastMenu(game->Log()), 35) << game->Log();
        shot("05_hub_round_1");
        rankingRow = 3;
    }

    // The online ranking's question, just above quit: yes opens the login in the game's look.
    std::vector<const char*> down(size_t(rankingRow), "Down");
    ASSERT_TRUE(go(35, ("row" + std::to_string(rankingRow)).c_str(), down, 43)) << game->Log();
    SleepMs(600);
    shot("06_question");
    const int loginPages = Count(Page(1));
    if (keys)
        Key("Return");
    else
        ClickArea(43, "yes");
    ASSERT_TRUE(WaitCount(Page(1), loginPages + 1, kPageMs)) << game->Log();
    SleepMs(800);
    shot("07_login");
    Field(244, 141, kUser);
    Field(244, 191, kPassword);
    shot("08_login_filled");
    const int logins = Count("[CVLiveStateLogin] logged in\n");
    ASSERT_TRUE(PressUntil([&] { keys ? Key("Return") : ClickAt(329, 227); }, "[CVLiveStateLogin] logged in\n", 5))
        << game->Log();
    ASSERT_TRUE(WaitCount(menu(37), 1, kPageMs)) << game->Log();
    ASSERT_GT(Count("[CVLiveStateLogin] logged in\n"), logins);
    // The first page of the ranking comes.
    auto sent = [&](int function) {
        int n = 0;
        for (const auto& r : service->Requests())
            n += r.Function() == function ? 1 : 0;
        return n;
    };
    // The league's score goes out under the function number the service's avatar pictures also
    // use: a submission is the one that names a club.
    auto submissions = [&] {
        int n = 0;
        for (const auto& r : service->Requests())
            n += r.Function() == 101 && !r.Field("tid").empty() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 50 && sent(112) == 0; ++i)
        SleepMs(200);
    ASSERT_GT(sent(112), 0) << game->Log();
    SleepMs(1500);
    shot("09_ranking");
    // The country list, each row with its plate, and closed again.
    if (keys)
        Key("Return");
    else
        ClickArea(37, "country");
    SleepMs(800);
    shot("09_country_list");
    if (keys) {
        Key("Escape");
    } else {
        const MenuLayoutEntry* close = layout.Find(37, 1, "close");
        ASSERT_NE(close, nullptr);
        ClickAt(close->x + close->w / 2, close->y + close->h / 2);
    }
    SleepMs(800);
    ASSERT_EQ(LastMenu(game->Log()), 37) << game->Log();

    // The league's points go to the service once; the ranking is asked again.
    const int pages = sent(112);
    if (keys) {
        // From the country filter across to the club filter, down to the submit button.
        Key("Right");
        Key("Down");
        Key("Return");
    } else {
        ClickArea(37, "submit");
    }
    for (int i = 0; i < 50 && (submissions() == 0 || sent(112) == pages); ++i)
        SleepMs(200);
    ASSERT_EQ(submissions(), 1) << game->Log();
    EXPECT_GT(sent(112), pages) << "the ranking reloads after the submission";
    // The club and the points: none before the first match.
    for (const auto& r : service->Requests())
        if (r.Function() == 101 && !r.Field("tid").empty()) {
            EXPECT_FALSE(r.Field("tname").empty()) << r.plain;
            if (match)
                EXPECT_FALSE(r.Field("s").empty()) << r.plain;
            else
                EXPECT_EQ(r.Field("s"), "0") << r.plain;
        }
    SleepMs(1500);
    shot("10_submitted");

    // Back logs out and returns to the hub.
    const int hubs = Count(menu(35));
    ASSERT_TRUE(PressUntil([&] { keys ? Key("Escape") : ClickArea(37, "back"); }, menu(35))) << game->Log();
    EXPECT_GT(Count(menu(35)), hubs);
    for (int i = 0; i < 50 && sent(17) == 0; ++i)
        SleepMs(200);
    EXPECT_EQ(sent(17), 1) << "leaving the ranking logs out";
    SleepMs(800);
    shot("11_hub_again");
    EXPECT_EQ(game->Log().find(kPassword), std::string::npos) << "no password in the log";
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineEndToEnd,
                         ::testing::Values(Language{"en_GB.UTF-8", "en", false}, Language{"fr_FR.UTF-8", "fr", true},
                                           Language{"es_ES.UTF-8", "es", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });


// ---- friends and mailbox ----------------------------------------------------------------------

// A square picture of a disc on a plain ground, as PNG bytes in Base64 (avatars and icons).
std::string DiscPng(int size, uint32_t ground, uint32_t disc)
{
    gvtest::Picture p;
    p.width = size;
    p.height = size;
    p.rgb.resize(std::size_t(size) * std::size_t(size) * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x - size, dy = 2 * y - size;
            const uint32_t c = dx * dx + dy * dy < size * size / 2 ? disc : ground;
            uint8_t* at = &p.rgb[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 3];
            at[0] = uint8_t(c >> 16);
            at[1] = uint8_t(c >> 8);
            at[2] = uint8_t(c);
        }
    }
    gvtest::TempDir dir;
    const std::string file = dir.Path() + "/disc.png";
    if (!gvtest::SavePng(p, file))
        return "";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Base64Encode(bytes.data(), int(bytes.size()));
}

using gvtest::B64;

class OnlineFriendsEndToEnd : public OnlineEndToEnd {
protected:
    // Friends in each state with stock and custom avatars, games with icons and trophies, and a
    // mailbox with every kind of message.
    void AuthorService()
    {
        service->accounts[kUser] = {kPassword, "1001", "kai@example.org", "FR"};
        service->friends = {
            "3101^Marta_7^ES^4.5,1,9^860^2^^12^ES^s2^2010-05-01 09:00:00",
            "3102^Teo_Lind^SE^2.5,3,4^415^3^Night League^7^EN^c301^2010-05-02 10:30:00",
            "3103^Ines^PT^1.0,4,1^120^1^^2^FR^c302^2010-05-03 11:45:00",
            "3104^Noor^NL^0,0,0^0^4^^0^EN^^",
        };
        service->SetReply(101, "f|101|r|s|x" + DiscPng(64, 0x1f3f73, 0xf2c230));
        service->SetReplyFor(101, "d", "c301", "f|101|r|s|x" + DiscPng(64, 0x2e9e47, 0xffffff));
        service->SetReplyFor(101, "d", "c302", "f|101|r|s|x" + DiscPng(64, 0x8a3fa0, 0x1fb5a3));
        service->SetReply(67, "f|67|r|s|4.5,1,9|");
        service->SetReplyFor(63, "n", "", "f|63|r|s|1^Harbour Cup^120|2^Night League^40|3^Lonely Keeper^5|");
        service->SetReplyFor(63, "n", "Marta_7", "f|63|r|s|n|Marta_7|2^Night League^70|1^Harbour Cup^10|");
        service->SetReply(81, std::string("f|81|r|s|un|4711|u|") + kUser + "|e|kai@example.org|ef|0|c|FR|a|s3|at|"
                                                                            "2010-06-01 10:00:00|");
        service->SetReplyFor(87, "n", kUser, "f|87|r|s|101^First whistle^d^10^x|102^Clean sheet^d^20^x", "p", "1");
        service->SetReplyFor(87, "n", kUser, "f|87|r|s|201^Night owl^d^15^x", "p", "2");
        service->SetReplyFor(87, "n", "Marta_7", "f|87|r|s|102^Clean sheet^d^20^x|103^Hat-trick^d^30^x", "p", "1");
        service->SetReplyFor(87, "n", "Marta_7", "f|87|r|s|202^Late winner^d^25^x", "p", "2");
        service->SetReplyFor(86, "p", "1", "f|86|r|s|101^First whistle^d^10^x|102^Clean sheet^d^20^x|103^Hat-trick^d^30^x|"
                                           "104^Golden boot^d^50^x");
        service->SetReplyFor(86, "p", "2", "f|86|r|s|201^Night owl^d^15^x|202^Late winner^d^25^x|203^Floodlights^d^5^x");
        service->SetReplyFor(90, "p", "1", "f|90|r|s|i|" + DiscPng(57, 0x0b1a33, 0x1fb5a3) + "|t|png");
        service->SetReplyFor(90, "p", "2", "f|90|r|s|i|" + DiscPng(57, 0x0b1a33, 0xd9413a) + "|t|png");
        service->SetReply(84, "f|84|r|s|" + DiscPng(48, 0x13284a, 0xf2c230));
        service->messages = {
            "11^2^" + B64("Rematch on Sunday?") + "^Marta_7^3101^2010-06-02 18:05:00^0",
            "15^32^Cup night results^Goalvex^1^2010-06-03 07:30:00^0",
            "13^4^Friend request^Lior^3200^2010-06-02 20:10:00^0",
            "12^1^Welcome to the online service^Goalvex^1^2010-06-01 08:00:00^1",
            "14^8^Your trophies were saved^Goalvex^1^2010-06-02 21:00:00^1",
        };
        service->SetReplyFor(76, "m", "11", "f|76|r|s|" + B64("Good game yesterday! Same time on Sunday, and bring the "
                                                                 "blue kit this time."));
        service->SetReplyFor(76, "m", "15", "f|76|r|s|The results of cup night are up: http://cup.example/night "
                                           "(every match, every goal).");
        service->SetReplyFor(76, "m", "13", "f|76|r|s|Lior would like to be your friend.");
        service->SetReply(92, "f|92|r|s|h|1|x|40^" + B64("See you at kick-off") + "^3101^Marta_7^2010-06-03 09:00:00^1|");
    }

    static std::string Friends(int page) { return "[CVLiveStateFriends] page " + std::to_string(page) + "\n"; }
    static std::string Mail(int page) { return "[CVLiveStateMessage] page " + std::to_string(page) + "\n"; }

    // A click on a point, or the keys given, until the log shows the line once more.
    void Go(bool keys, int px, int py, std::initializer_list<const char*> keyList, const std::string& line)
    {
        ASSERT_TRUE(PressUntil(
            [&] {
                if (keys) {
                    for (const char* k : keyList)
                        Key(k);
                } else {
                    ClickAt(px, py);
                }
            },
            line, 3))
            << line << game->Log();
        SleepMs(700);
    }
    void Back(bool keys, const std::string& line) { Go(keys, 36, 299, {"Escape"}, line); }
    // A click or keys whose effect shows no new page (a selection, a screen closing).
    void Act(bool keys, int px, int py, std::initializer_list<const char*> keyList)
    {
        if (keys) {
            for (const char* k : keyList)
                Key(k);
        } else {
            ClickAt(px, py);
        }
        SleepMs(1200);
    }
};

TEST_P(OnlineFriendsEndToEnd, FriendsCardVoteComparisonAndMailbox)
{
    const bool keys = GetParam().keys;
    AuthorService();
    ASSERT_TRUE(StartGame()) << game->Log();
    ASSERT_NO_FATAL_FAILURE(OpenService());
    ASSERT_TRUE(WaitCount(Page(1), 1, kPageMs)) << game->Log();
    Field(240, 104, kUser);
    Field(240, 153, kPassword);
    ASSERT_TRUE(PressUntil([&] { keys ? Key("Return") : ClickAt(240, 231); }, "[CVLiveStateLogin] logged in\n", 5))
        << game->Log();
    SleepMs(1500);

    // The friend list, with the avatars fetched one after the other.
    Go(keys, 353, 64, {"Left", "Return"}, Friends(1));
    SleepMs(2500);
    Shot("21_friends");
    Go(keys, 200, 76, {"Down", "Return"}, Friends(2));
    Shot("22_card");
    // The reputation vote: the good thumb.
    Go(keys, 200, 60, {"Left", "Return"}, Friends(5));
    Shot("23_vote");
    Go(keys, 130, 140, {"Left", "Return"}, Friends(9));
    Shot("24_vote_sent");
    Go(keys, 240, 160, {"Return"}, Friends(2));
    // The games both play, then the trophies of one.
    Go(keys, 334, 240, {"Down", "Down", "Right", "Return"}, Friends(6));
    SleepMs(1500);
    Shot("25_compare");
    Go(keys, 200, 150, {"Down", "Return"}, Friends(7));
    SleepMs(1500);
    Shot("26_trophies");
    Back(keys, Friends(6));
    Back(keys, Friends(2));
    // The play choice, left by a press beside it.
    Go(keys, 146, 163, {"Up", "Left", "Return"}, Friends(8));
    Shot("27_play");
    Go(keys, 30, 30, {"Escape"}, Friends(2));
    // A message to the friend, and back to the card unsent.
    Go(keys, 146, 240, {"Down", "Return"}, Mail(2));
    Shot("28_write_to_friend");
    Act(keys, 36, 299, {"Escape"});
    Back(keys, Friends(1));
    Act(keys, 36, 299, {"Escape"});

    // The mailbox from the main menu: the first message is selected, so one press opens it.
    Go(keys, 353, 103, {"Down", "Return"}, Mail(0));
    Shot("31_inbox");
    Go(keys, 200, 78, {"Return"}, Mail(1));
    Shot("32_read");
    Back(keys, Mail(0));
    // The message with a link: underlined, never opened. The first press selects.
    Act(keys, 200, 58 + 47 + 20, {"Down"});
    Go(keys, 200, 58 + 47 + 20, {"Return"}, Mail(1));
    Shot("33_read_link");
    Back(keys, Mail(0));
    // The friend request, declined.
    Act(keys, 200, 58 + 47 * 2 + 20, {"Down", "Down"});
    Go(keys, 200, 58 + 47 * 2 + 20, {"Return"}, Mail(5));
    Shot("34_friend_request");
    Go(keys, 175, 206, {"Right", "Return"}, Mail(0));
    bool declined = false;
    for (const auto& r : service->Requests())
        declined = declined || (r.Function() == 62 && r.Field("n") == "Lior" && r.Field("c") == "0");
    EXPECT_TRUE(declined) << "the request from Lior is declined";
    // Writing, then the sent box.
    Go(keys, 139, 274, {"Right", "Return"}, Mail(2));
    Shot("35_write");
    Back(keys, Mail(0));
    Go(keys, 374, 274, {"Right", "Right", "Return"}, Mail(3));
    Shot("36_sent_box");
    Back(keys, Mail(0));
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineFriendsEndToEnd,
                         ::testing::Values(Language{"en_GB.UTF-8", "en", false}, Language{"fr_FR.UTF-8", "fr", true},
                                           Language{"es_ES.UTF-8", "es", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });

} // namespace
