#pragma once
// What the online end-to-end walks share: the game under a private X server with its settings
// file pointing at the test web service and a chat server on loopback, and the player's hands on
// it (clicks, keys, typing into a field of the online pages, the title's and the chooser's
// touch areas) with a picture kept of each page under build/shots/online/<language>/.
#include "engine/MemoryStream.h"
#include "engine/MenuLayout.h"
#include "link/service/ProsodyServer.h"
#include "link/service/Sleep.h"
#include "support/GameProcess.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gvtest {

// A language a walk runs in: the locale the game starts with, its texts' folder, and whether the
// pages are passed by keys (Return, Escape, arrows) rather than clicks.
struct Language {
    const char* locale;
    const char* folder;
    bool keys;
};

class OnlineWalk {
public:
    static constexpr int kStartMs = 180000;
    static constexpr int kPageMs = 30000;

    // Reads the touch areas of the game's menus and makes the pictures' folder
    // (build/shots/<walk>/<folder>).
    void Prepare(const char* languageFolder, const char* walk = "online")
    {
        GamePacks packs;
        ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        CMemoryStream stream(CMenuLayout::kFileName);
        std::string error;
        ASSERT_TRUE(layout.Read(reinterpret_cast<const uint8_t*>(stream.GetBuffer()), size_t(stream.GetLength()), &error))
            << error;
        shots = std::filesystem::path(GV_BINARY_DIR) / "shots" / walk / languageFolder;
        std::filesystem::create_directories(shots);
    }
    void StopGame()
    {
        if (game && game->Running()) {
            game->Signal(SIGTERM);
            game->Wait(10000);
        }
        game.reset();
    }

    // The service and the chat on loopback, as the game's own settings file names them.
    static void WriteConfig(const std::string& folder, const chattest::ProsodyServer& chat)
    {
        std::ofstream out(folder + "/oconf.bar", std::ios::trunc);
        out << "CVGI: 20107\n"
               "XPlayerURL: http://127.0.0.1/xplayer/gateway.php\n"
               "XPPHPVerNo: 1.2.7\n"
               "DUdizDWURL: http://127.0.0.1/xplayer/download.php\n"
               "DUdizProductID: 19275\n"
               "DUdizAccessKey: k3v9q2m8x7w4z1t6r5y0p2n8c4\n"
               "RSSFeedEN: http://127.0.0.1/feed/news_en.xml\n"
               "RSSFeedSP: http://127.0.0.1/feed/news_sp.xml\n"
               "ChatServer: "
            << chattest::ProsodyServer::kHost << "\nChatDomian: " << chattest::ProsodyServer::kDomain
            << "\nChatRoomDomian: " << chattest::ProsodyServer::kRoomDomain
            << "\nChatPort: " << chattest::ProsodyServer::kPort << "\nChatCAFile: " << chat.CACertFile() << "\n";
    }

    // Starts the game in the locale (on the copy made for the first start, so its files stay
    // between starts) and waits for the title.
    bool StartGame(const char* locale, const chattest::ProsodyServer& chat) { return StartGame(locale, &chat, {}); }
    // The same with extra environment entries ("NAME=value"); without a chat server the game
    // keeps the settings file it has (none in a fresh copy: no online service).
    bool StartGame(const char* locale, const chattest::ProsodyServer* chat, const std::vector<std::string>& extra)
    {
        if (!game)
            game = std::make_unique<GameProcess>();
        if (chat)
            WriteConfig(game->Folder(), *chat);
        std::vector<std::string> env = {std::string("LC_ALL=") + locale, "XDG_CONFIG_HOME=" + config.Path()};
        env.insert(env.end(), extra.begin(), extra.end());
        const bool started = game->Start(x.Display(), env);
        // A fresh look at the display for each start: the window of the last run is gone.
        window = std::make_unique<WindowShot>();
        pictures = started && window->Open(x.Display()) && window->FindWindow(60000);
        return started && game->WaitForLog("[CMenuFactory] menu 0\n", kStartMs);
    }

    int Count(const std::string& text) const { return game->CountInLog(text); }
    bool WaitCount(const std::string& text, int n, int timeoutMs = kPageMs) { return game->WaitForLog(text, timeoutMs, n); }
    // Presses until the log shows the text once more (a press may fall between two screens),
    // waiting waitMs after each press.
    bool PressUntil(const std::function<void()>& press, const std::string& text, int attempts = 10, int waitMs = 3000)
    {
        const int before = Count(text);
        for (int i = 0; i < attempts; ++i) {
            press();
            if (WaitCount(text, before + 1, waitMs))
                return true;
        }
        return false;
    }

    void Key(const char* key)
    {
        GameProcess::RunWithDisplay(x.Display(), std::string("xdotool search --sync --name '^Goalvex 2010$' windowfocus "
                                                             "keydown ") +
                                                     key + " sleep 0.15 keyup " + key + " >/dev/null 2>&1");
        SleepMs(400);
    }
    void Keys(const char* key, int times)
    {
        for (int i = 0; i < times; ++i)
            Key(key);
    }
    void Type(const char* text)
    {
        GameProcess::RunWithDisplay(x.Display(), std::string("xdotool search --sync --name '^Goalvex 2010$' windowfocus "
                                                             "type --delay 120 '") +
                                                     text + "' >/dev/null 2>&1");
        SleepMs(400);
    }
    void ClickAt(int px, int py)
    {
        GameProcess::ClickInWindow(x.Display(), px, py);
        SleepMs(400);
    }
    void ClickArea(int screen, const char* name, int variant = 0)
    {
        const MenuLayoutEntry* e = layout.Find(screen, variant, name);
        ASSERT_NE(e, nullptr) << screen << " " << name;
        ClickAt(e->x + e->w / 2, e->y + e->h / 2);
    }
    // A text field of the online pages: the editor opens over the page, takes the typed text and
    // goes back with Return.
    void Field(int px, int py, const char* text)
    {
        ASSERT_TRUE(PressUntil([&] { ClickAt(px, py); }, "[CVLiveStateEdit] open\n", 3)) << game->Log();
        // The field may hold a remembered name.
        GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' windowfocus key "
                                                 "--delay 60 --repeat 16 BackSpace >/dev/null 2>&1");
        Type(text);
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateEdit] closed\n", 3)) << game->Log();
        SleepMs(300);
    }
    void Shot(const std::string& name)
    {
        if (!pictures)
            return;
        Picture p;
        if (window->CaptureSettled(p, 3000))
            SavePng(p, (shots / (name + ".png")).string());
    }

    XvfbServer x;
    std::unique_ptr<GameProcess> game;
    TempDir config;
    std::unique_ptr<WindowShot> window;
    bool pictures = false;
    CMenuLayout layout;
    std::filesystem::path shots;
};

} // namespace gvtest
