// End to end: the game under a private X server, driven as a player would, in English, French and
// Spanish: from the splash to the title, into the game modes, the options, the about screen and the
// tips and back, once with the keyboard (arrows, Return, Escape) and once with mouse clicks on
// the touch areas the screens' sources give. A picture of every screen passed is kept under
// build/shots/menus/<language>/ for a person to look at.
#include "engine/MemoryStream.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "support/GameProcess.h"
#include "support/TestPacks.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

struct MenuLanguage {
    const char* locale;
    const char* folder;
    int language; // the text packs' index
};

class MenuEndToEnd : public ::testing::TestWithParam<MenuLanguage> {
protected:
    void SetUp() override
    {
        if (!xvfb.Start())
            GTEST_SKIP() << xvfb.Error();
        if (!shot.Open(xvfb.Display()))
            GTEST_SKIP() << "libX11 is not available";
        gvtest::GamePacks packs;
        ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        CMemoryStream stream(CMenuLayout::kFileName);
        std::string error;
        ASSERT_TRUE(layout.Read(reinterpret_cast<const uint8_t*>(stream.GetBuffer()), size_t(stream.GetLength()), &error))
            << error;
        shots = std::filesystem::path(GV_BINARY_DIR) / "shots" / "menus" / GetParam().folder;
        std::filesystem::create_directories(shots);
    }

    // How many times the log says the menu became current.
    int Entered(int menu) const
    {
        const std::string mark = "[CMenuFactory] menu " + std::to_string(menu) + "\n";
        const std::string log = game.Log();
        int n = 0;
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            ++n;
        return n;
    }

    // The rankings' page as it turns: its heading and its table.
    MenuLayoutEntry RankingsPage() const
    {
        MenuLayoutEntry page;
        const MenuLayoutEntry* table = layout.Find(29, 0, "table");
        EXPECT_NE(table, nullptr);
        if (table) {
            page = *table;
            page.y = 40;
            page.h = int16_t(table->y + table->h - page.y);
        }
        return page;
    }

    // The menu the log last says became current; -1 before any.
    int Current() const
    {
        const std::string mark = "[CMenuFactory] menu ";
        const std::string log = game.Log();
        const size_t at = log.rfind(mark);
        return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + mark.size());
    }

    // Runs an input and waits for the menu to be entered once more.
    bool Reach(int menu, const std::function<void()>& input, int timeoutMs = 15000)
    {
        const int before = Entered(menu);
        input();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Entered(menu) > before)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The game started in the walk's language, on its title.
    void StartOnTitle()
    {
        ASSERT_TRUE(game.Start(xvfb.Display(), {std::string("LC_ALL=") + GetParam().locale}));
        ASSERT_TRUE(shot.FindWindow(30000));
        ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 0\n", 60000)) << game.Log();
        ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    }

    // Return on each set-up screen of a new competition up to its hub; the settings' rows take
    // left and right, so there the keys go down past them to the buttons and right to next.
    void ReturnUpTo(int hub)
    {
        for (int i = 0; i < 12 && Entered(hub) == 0; ++i) {
            if (Current() == 123)
                for (const char* key : {"Down", "Down", "Down", "Down", "Down", "Right"})
                    Key(key);
            Reach(hub, [&] { Key("Return"); }, 3000);
        }
        ASSERT_GT(Entered(hub), 0) << game.Log();
    }

    // The same by the mouse: a new season or career, yes to replacing a saved one, then next.
    void ClickUpTo(int hub)
    {
        for (int i = 0; i < 12 && Entered(hub) == 0; ++i) {
            const int screen = Current();
            Reach(hub, [&] { Click(screen, 0, screen == 13 ? "new" : screen == 14 ? "yes" : "next"); }, 3000);
        }
        ASSERT_GT(Entered(hub), 0) << game.Log();
    }

    void Key(const char* key)
    {
        EXPECT_EQ(GameProcess::KeyInWindow(xvfb.Display(), key), 0) << key;
        // The keypad gathers the keys of one frame into one word, where a confirm outranks a
        // move: give the game a few frames per key even when the machine is busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    // A click at the middle of an area of a screen's touch list, as named in its source.
    void Click(int screen, int variant, const char* name)
    {
        const MenuLayoutEntry* e = layout.Find(screen, variant, name);
        ASSERT_NE(e, nullptr) << screen << " " << name;
        EXPECT_EQ(GameProcess::ClickInWindow(xvfb.Display(), e->x + e->w / 2, e->y + e->h / 2), 0) << name;
        // A tapped button acts some updates later and takes no taps until then.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    // Keeps a settled picture of the screen; the screen is not the black of an empty frame.
    void Shoot(const std::string& name, gvtest::Picture* kept = nullptr)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        gvtest::Picture p;
        ASSERT_TRUE(shot.CaptureSettled(p, 3000)) << name;
        if (kept)
            *kept = p;
        ASSERT_TRUE(gvtest::SavePng(p, (shots / (name + ".png")).string()));
        int lit = 0;
        for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
            lit += p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 90 ? 1 : 0;
        EXPECT_GT(lit, 5000) << name << " looks empty";
    }

    XvfbServer xvfb;
    gvtest::WindowShot shot;
    GameProcess game;
    CMenuLayout layout;
    std::filesystem::path shots;
};

TEST_P(MenuEndToEnd, ThePlayerWalksTheMenusWithTheKeysAndTheMouse)
{
    // A locale that names the language: no language choice. The splash is held as a player sees
    // it, for its picture.
    ASSERT_TRUE(game.Start(xvfb.Display(), {std::string("LC_ALL=") + GetParam().locale, "GV_QUICK_START=0"}));
    ASSERT_TRUE(shot.FindWindow(30000));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 4\n", 60000)) << game.Log();
    Shoot("e2e-00-splash");
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 0\n", 60000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    Shoot("e2e-01-title");

    // Return alone takes the title's first item, towards a friendly match.
    ASSERT_TRUE(Reach(4, [&] { Key("Return"); })) << game.Log();
    Shoot("e2e-02-quick-match");
    ASSERT_TRUE(Reach(0, [&] { Key("Escape"); }));

    // With the keyboard: down to the game modes, into them, and back.
    Key("Down");
    Shoot("e2e-03-title-focus");
    ASSERT_TRUE(Reach(11, [&] { Key("Return"); }));
    Shoot("e2e-04-game-modes");
    Key("Right");
    Key("Down");
    Shoot("e2e-05-game-modes-focus");
    ASSERT_TRUE(Reach(0, [&] { Key("Escape"); }));

    // The options with the keys: down the column to the page button, right to the options.
    for (int i = 0; i < 4; ++i)
        Key("Down");
    Key("Right");
    ASSERT_TRUE(Reach(23, [&] { Key("Return"); }));
    Shoot("e2e-06-options");
    Key("Right");
    Shoot("e2e-07-options-changed");
    ASSERT_TRUE(Reach(0, [&] { Key("Escape"); }));

    // With the mouse: the game modes and back, the options and back.
    ASSERT_TRUE(Reach(11, [&] { Click(0, 0, "modes"); }));
    Shoot("e2e-08-game-modes-mouse");
    ASSERT_TRUE(Reach(0, [&] { Click(11, 0, "back"); }));
    ASSERT_TRUE(Reach(23, [&] { Click(0, 0, "options"); }));
    Click(23, 0, "pagenext");
    Shoot("e2e-09-options-page-2");
    ASSERT_TRUE(Reach(0, [&] { Click(23, 0, "back"); }));

    // The second page of the title: the about screen and the tips.
    Click(0, 0, "more");
    Shoot("e2e-10-title-page-2");
    ASSERT_TRUE(Reach(32, [&] { Click(0, 1, "about"); }));
    Shoot("e2e-11-about");
    ASSERT_TRUE(Reach(0, [&] { Key("Escape"); }));
    Key("Down");
    ASSERT_TRUE(Reach(126, [&] { Key("Return"); }));
    Shoot("e2e-12-tips");
    Click(126, 0, "next");
    Shoot("e2e-13-tips-2");
    ASSERT_TRUE(Reach(0, [&] { Click(126, 0, "back"); }));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(game.Log().find("[CMenuFactory] the menu sprite"), std::string::npos) << "a menu sprite is missing";
}

TEST_P(MenuEndToEnd, DamagedFilesKeptAsideAreToldOnceOnTheTitle)
{
    // An empty competition save, a replay store and a match history whose maps name slots they
    // do not hold, and an edited database that is no pack: each is kept aside at the start and told on the title, one
    // notice after another, answered by Return, by Escape and by a click.
    const std::filesystem::path folder = game.Folder();
    auto write = [&](const char* name, const std::string& bytes) {
        std::FILE* f = std::fopen((folder / name).string().c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write("gvb_gvbsav.sav", std::string());
    write("gvb_replay.rec", std::string(4, '\xFF'));
    write("gvb_matchhistory.rec", std::string(4, '\xFF'));
    write("res_new_db.pak", std::string(64, 'x'));
    ASSERT_TRUE(game.Start(xvfb.Display(), {std::string("LC_ALL=") + GetParam().locale}));
    ASSERT_TRUE(shot.FindWindow(30000));

    using Notice = CMenuFactory::SetAsideNotice;
    const struct {
        const char* file;
        int text;
        const char* shotName;
        std::function<void()> answer;
    } notices[] = {
        {"gvb_gvbsav.sav", Notice::kSaveText, "e2e-19-notice-save", [&] { Key("Return"); }},
        {"gvb_replay.rec", Notice::kReplaysText, "e2e-20-notice-replays", [&] { Key("Return"); }},
        {"gvb_matchhistory.rec", Notice::kHistoryText, "e2e-21-notice-history", [&] { Key("Escape"); }},
        {"res_new_db.pak", Notice::kDataBaseText, "e2e-22-notice-teams", [&] { Click(107, 2, "ok"); }},
    };
    // What each notice must say, in the player's language, naming the kept copy.
    std::string said[4];
    {
        gvtest::GamePacks packs;
        ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        StringInGame::Load(GetParam().language);
        for (int i = 0; i < 4; ++i) {
            said[i] = StringInGame::GetText(notices[i].text);
            const size_t at = said[i].find("%s");
            ASSERT_NE(at, std::string::npos) << notices[i].text;
            said[i].replace(at, 2, std::string(notices[i].file) + ".damaged");
        }
        StringInGame::Free();
    }
    EXPECT_NE(said[0], said[1]);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(game.WaitForLog(std::string(notices[i].file) + " is damaged", 60000)) << game.Log();
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(notices[i].file) + ".damaged"))) << notices[i].file;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Entered(107) < i + 1 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(Entered(107), i + 1) << game.Log();
        EXPECT_TRUE(game.WaitForLog("[CConfirmMenu] notice: " + said[i] + "\n", 10000)) << said[i] << "\n" << game.Log();
        Shoot(notices[i].shotName);
        ASSERT_TRUE(Reach(0, notices[i].answer)) << notices[i].file << "\n" << game.Log();
    }
    // Told once: the title stays, and it answers as always.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Entered(107), 4);
    Shoot("e2e-23-title-after-notices");
    ASSERT_TRUE(Reach(11, [&] { Click(0, 0, "modes"); }));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

// The pixels that differ between two pictures inside a box of a screen's layout.
int Changed(const gvtest::Picture& a, const gvtest::Picture& b, const MenuLayoutEntry& box)
{
    int n = 0;
    for (int y = box.y; y < box.y + box.h && y < a.height && y < b.height; ++y)
        for (int x = box.x; x < box.x + box.w && x < a.width && x < b.width; ++x)
            n += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return n;
}

// The league table's column of places, of the four rows shown: it tells which rows show.
MenuLayoutEntry PlaceColumn()
{
    MenuLayoutEntry e;
    e.x = 134;
    e.y = 102;
    e.w = 24;
    e.h = 4 * 30;
    return e;
}

TEST_P(MenuEndToEnd, TheKeysAloneOpenALeagueScrollItsTableAndTurnTheRankings)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTitle());

    // The title's second item, the game modes; two to the right, the leagues; the middle league,
    // a new season, and Return on each set-up screen up to the league's hub.
    Key("Down");
    ASSERT_TRUE(Reach(11, [&] { Key("Return"); })) << game.Log();
    Key("Right");
    Key("Right");
    ASSERT_TRUE(Reach(12, [&] { Key("Return"); })) << game.Log();
    ASSERT_NO_FATAL_FAILURE(ReturnUpTo(19));
    Shoot("e2e-30-league-hub");

    // The table: down shows later rows, up the earlier ones again, as the places of its four
    // rows tell (the player's club blinks, its place does not).
    Key("Down");
    ASSERT_TRUE(Reach(82, [&] { Key("Return"); })) << game.Log();
    const MenuLayoutEntry places = PlaceColumn();
    gvtest::Picture top, lower, back;
    Shoot("e2e-31-league-table", &top);
    Key("Down");
    Key("Down");
    Shoot("e2e-32-league-table-down", &lower);
    EXPECT_GT(Changed(top, lower, places), 60) << "down scrolls the table";
    Key("Up");
    Key("Up");
    Shoot("e2e-33-league-table-up", &back);
    EXPECT_LT(Changed(top, back, places), 10) << "up brings the first rows back";
    ASSERT_TRUE(Reach(19, [&] { Key("Escape"); })) << game.Log();

    // The rankings, empty before the first match (the hub's focus stays on the table's item, the
    // rankings' is below it): right and left turn the pages (their heading and columns), and the
    // keys leave them.
    Key("Down");
    ASSERT_TRUE(Reach(29, [&] { Key("Return"); })) << game.Log();
    const MenuLayoutEntry page = RankingsPage();
    gvtest::Picture first, second;
    Shoot("e2e-34-rankings", &first);
    Key("Right");
    Shoot("e2e-35-rankings-page-2", &second);
    EXPECT_GT(Changed(first, second, page), 300) << "right turns the page";
    Key("Left");
    Shoot("e2e-36-rankings-back", &back);
    EXPECT_LT(Changed(first, back, page), 50) << "left turns it back";
    ASSERT_TRUE(Reach(19, [&] { Key("Escape"); })) << game.Log();

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

TEST_P(MenuEndToEnd, TheMouseAloneOpensALeagueAndPagesItsTableAndRankings)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTitle());

    ASSERT_TRUE(Reach(11, [&] { Click(0, 0, "modes"); })) << game.Log();
    ASSERT_TRUE(Reach(12, [&] { Click(11, 0, "leagues"); })) << game.Log();
    // A new season, then the next button of each set-up screen up to the hub.
    ASSERT_NO_FATAL_FAILURE(ClickUpTo(19));

    ASSERT_TRUE(Reach(82, [&] { Click(19, 0, "table"); })) << game.Log();
    const MenuLayoutEntry places = PlaceColumn();
    gvtest::Picture top, lower;
    Shoot("e2e-40-league-table-mouse", &top);
    Click(82, 1, "later");
    Click(82, 1, "later");
    Shoot("e2e-41-league-table-later", &lower);
    EXPECT_GT(Changed(top, lower, places), 60) << "the arrow scrolls the table";
    ASSERT_TRUE(Reach(19, [&] { Click(82, 1, "back"); })) << game.Log();

    ASSERT_TRUE(Reach(29, [&] { Click(19, 0, "topten"); })) << game.Log();
    const MenuLayoutEntry page = RankingsPage();
    gvtest::Picture first, second;
    Shoot("e2e-42-rankings-mouse", &first);
    Click(29, 0, "following");
    Shoot("e2e-43-rankings-page-2-mouse", &second);
    EXPECT_GT(Changed(first, second, page), 300) << "the arrow turns the page";
    ASSERT_TRUE(Reach(19, [&] { Click(29, 0, "back"); })) << game.Log();

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

// The club record's rows of players: the names and figures of the five rows shown, which tell
// which rows show.
MenuLayoutEntry RecordRows()
{
    MenuLayoutEntry e;
    e.x = 120;
    e.y = 160;
    e.w = 300;
    e.h = 5 * 19;
    return e;
}

// A finger dragged on the window from one point to another in small steps, one step a frame
// or so, so that the game sees it move.
void Drag(const std::string& display, int x, int y0, int y1)
{
    std::string command = "xdotool search --sync --name '^Goalvex 2010$' " + GameProcess::MoveTo(x, y0) +
                          " mousedown 1 sleep 0.15";
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        command += " mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y0 + (y1 - y0) * i / steps) +
                   " sleep 0.2";
    command += " sleep 0.15 mouseup 1 >/dev/null 2>&1";
    EXPECT_EQ(GameProcess::RunWithDisplay(display, command), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

TEST_P(MenuEndToEnd, TheKeysAloneStartAManagerCareerAndScrollAClubsRecord)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTitle());

    // The game modes, the manager's tile (the focused one), a new career, and Return on each
    // set-up screen (the settings' rows take left and right: down past them to next) up to the
    // career's hub.
    Key("Down");
    ASSERT_TRUE(Reach(11, [&] { Key("Return"); })) << game.Log();
    ASSERT_TRUE(Reach(13, [&] { Key("Return"); })) << game.Log();
    ASSERT_NO_FATAL_FAILURE(ReturnUpTo(79));
    Shoot("e2e-50-manager-hub");

    // The competitions' popup, the league, and its third row: the club record.
    // A busy machine draws slowly: each popup is given time to open before the next key.
    for (int i = 0; i < 3; ++i)
        Key("Down");
    Key("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Key("Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Key("Down");
    Key("Down");
    ASSERT_TRUE(Reach(114, [&] { Key("Return"); })) << game.Log();
    const MenuLayoutEntry rows = RecordRows();
    gvtest::Picture top, lower, back;
    Shoot("e2e-51-club-record", &top);
    Key("Down");
    Key("Down");
    Shoot("e2e-52-club-record-down", &lower);
    EXPECT_GT(Changed(top, lower, rows), 300) << "down scrolls the squad's rows";
    Key("Up");
    Key("Up");
    Shoot("e2e-53-club-record-up", &back);
    EXPECT_LT(Changed(top, back, rows), 20) << "up brings the first rows back";
    // Right steps to the next club; its rows start at the top.
    Key("Right");
    Shoot("e2e-54-club-record-next-club", &lower);
    EXPECT_GT(Changed(top, lower, rows), 300) << "right shows another club";
    ASSERT_TRUE(Reach(79, [&] { Key("Escape"); })) << game.Log();

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

TEST_P(MenuEndToEnd, TheMouseAloneStartsAManagerCareerAndDragsAClubsRecord)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTitle());

    ASSERT_TRUE(Reach(11, [&] { Click(0, 0, "modes"); })) << game.Log();
    ASSERT_TRUE(Reach(13, [&] { Click(11, 0, "manager"); })) << game.Log();
    ASSERT_NO_FATAL_FAILURE(ClickUpTo(79));

    // The popups' rows take the hub's buttons' places: the league, then its club record.
    // A busy machine draws slowly: each popup is given time to open before the next click.
    Click(79, 0, "competition");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Click(79, 0, "day");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Reach(114, [&] { Click(79, 0, "myclub"); })) << game.Log();
    const MenuLayoutEntry rows = RecordRows();
    gvtest::Picture top, lower, back;
    Shoot("e2e-55-club-record-mouse", &top);
    // A finger dragged up the rows shows later ones, dragged down the first again.
    Drag(xvfb.Display(), 240, 240, 200);
    Shoot("e2e-56-club-record-dragged-up", &lower);
    EXPECT_GT(Changed(top, lower, rows), 300) << "a drag up scrolls the squad's rows";
    Drag(xvfb.Display(), 240, 200, 240);
    Shoot("e2e-57-club-record-dragged-down", &back);
    EXPECT_LT(Changed(top, back, rows), 20) << "a drag down brings the first rows back";
    Click(114, 0, "next-club");
    Shoot("e2e-58-club-record-next-club-mouse", &lower);
    EXPECT_GT(Changed(top, lower, rows), 300) << "the arrow shows another club";
    ASSERT_TRUE(Reach(79, [&] { Click(114, 0, "back"); })) << game.Log();

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuEndToEnd,
                         ::testing::Values(MenuLanguage{"en_GB.UTF-8", "en", LANGUAGE_ENGLISH},
                                           MenuLanguage{"fr_FR.UTF-8", "fr", LANGUAGE_FRENCH},
                                           MenuLanguage{"es_ES.UTF-8", "sp", LANGUAGE_SPANISH}),
                         [](const ::testing::TestParamInfo<MenuLanguage>& info) { return std::string(info.param.folder); });

} // namespace
