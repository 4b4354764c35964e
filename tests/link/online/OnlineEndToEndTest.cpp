// End to end: the game under a private X server, with the test web service and a chat server on
// loopback inside a network namespace of the test's own, driven as a player would in English,
// French and Spanish: from the title to the multiplayer chooser, into the online service, a new
// account registered through the terms, the main menu, a log-out, a login that remembers the
// player, and a restart that logs in by itself. The pages are passed by mouse and by keyboard,
// and a picture of each is kept under build/shots/online/<language>/.
#include "link/online/OnlineWalk.h"
#include "link/online/ProsodyServer.h"
#include "link/online/TestService.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using gvtest::SleepMs;

constexpr int kPageMs = gvtest::OnlineWalk::kPageMs;
constexpr char kUser[] = "kai";
constexpr char kPassword[] = "pitch2010";

struct Language {
    const char* locale;
    const char* folder;
    // Pages passed by keys (Return, Escape, arrows) rather than clicks.
    bool keys;
};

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

    bool StartGame() { return OnlineWalk::StartGame(GetParam().locale, *chat); }
    static std::string Page(int page) { return "[CVLiveStateLogin] page " + std::to_string(page) + "\n"; }

    // From the title, through the multiplayer chooser, to the online service's login page.
    void OpenService()
    {
        ASSERT_TRUE(PressUntil([&] { ClickArea(0, "multi"); }, "[CMenuFactory] menu 50\n")) << game->Log();
        Shot("01_chooser");
        const int pages = Count(Page(1));
        ClickArea(50, "online");
        SleepMs(500);
        if (Count(Page(1)) == pages)
            ClickArea(50, "online");
    }

    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<chattest::ProsodyServer> chat;
};

TEST_P(OnlineEndToEnd, RegisterLogOutAndComeBackLoggedInByItself)
{
    const bool keys = GetParam().keys;
    ASSERT_TRUE(StartGame()) << game->Log();
    OpenService();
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
    Key("Escape");
    SleepMs(1500);
    Shot("07_main_menu");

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
    OpenService();
    ASSERT_TRUE(WaitCount("[CVLiveStateLogin] logged in\n", logins + 1, kPageMs)) << game->Log();
    SleepMs(1500);
    Shot("10_automatic_login");
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineEndToEnd,
                         ::testing::Values(Language{"en_GB.UTF-8", "en", false}, Language{"fr_FR.UTF-8", "fr", true},
                                           Language{"es_ES.UTF-8", "es", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });

} // namespace
