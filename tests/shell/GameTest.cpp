#include "competition/DataBase.h"
#include "competition/EditedDataBase.h"
#include "competition/Tournament.h"
#include "engine/Keypad.h"
#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/GSLanguage.h"
#include "shell/GSSplash.h"
#include "shell/Game.h"
#include "shell/Global.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A fresh game folder per test, and the application object with its global data holder as the
// entry unit makes them. The device language comes from LC_ALL.
class GameTest : public ::testing::Test {
protected:
    fs::path dir;
    CGame* game = nullptr;
    CGlobal* global = nullptr;

    void SetUp() override
    {
        char pattern[] = "/tmp/gvgame-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        SetLocale("C");
    }

    void TearDown() override
    {
        Quit();
        ::unsetenv("LC_ALL");
        fs::remove_all(dir);
    }

    static void SetLocale(const char* value) { ::setenv("LC_ALL", value, 1); }

    void Start(const fs::path& folder)
    {
        // Start-up needs the match's formation table.
        if (!fs::exists(folder / "res.pak")) {
            ASSERT_TRUE(gvtest::WriteFormationPack((folder / "res.pak").string()));
        }
        // And the menus' touch table.
        if (!fs::exists(folder / "touch_320_480.db")) {
            ASSERT_TRUE(gvtest::CopyTouchTable(folder.string()));
        }
        g_pGameApp = game = new CGame();
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetApplicationPath(folder.string().c_str());
        ASSERT_EQ(game->Initialize(), 1);
    }
    void Start() { Start(dir); }
    // A game pack of the built formation table alone, packed as the shipped pack is.
    void WritePackedFormationPack()
    {
        gvtest::GamePacks built;
        ASSERT_TRUE(built.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        CMemoryStream form("form.bin");
        ASSERT_GT(form.GetLength(), 0);
        const std::vector<uint8_t> table(form.GetBuffer(), form.GetBuffer() + form.GetLength());
        ASSERT_TRUE(gvtest::WritePack((dir / "res.pak").string(), CResFile::METHOD_LZMA, {{"form.bin", table}}));
    }
    // Every file the game reads or writes in its folder at the start.
    static constexpr const char* kFolderFiles[] = {"res.pak", "res_db.pak", "touch_320_480.db", "res_new_db.pak",
                                                   "gvb_gvbsav.sav", "gvb_replay.rec", "gvb_matchhistory.rec"};
    // The folder with the shipped database, the game pack packed as the shipped one is (a
    // flipped byte derails its decoder) and the touch table, started and quit once so that every
    // file is as the game writes it; their bytes in sound.
    void WriteWholeFolder(std::map<std::string, std::string>& sound)
    {
        const std::string shippedDB = ReadFile(fs::path(GV_GAME_DIR) / "res_db.pak");
        ASSERT_FALSE(shippedDB.empty());
        WriteFile(dir / "res_db.pak", shippedDB);
        ASSERT_NO_FATAL_FAILURE(WritePackedFormationPack());
        ASSERT_TRUE(gvtest::CopyTouchTable(dir.string()));
        Start();
        Quit();
        for (const char* file : kFolderFiles) {
            sound[file] = ReadFile(dir / file);
            ASSERT_FALSE(sound[file].empty()) << file;
        }
    }

    // Starts the game on the fixture's folder as it stands: Initialize's result, with what the
    // start logged in *log when asked.
    int Initialized(std::string* log = nullptr)
    {
        g_pGameApp = game = new CGame();
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetApplicationPath(dir.string().c_str());
        if (log)
            ::testing::internal::CaptureStderr();
        const int result = game->Initialize();
        if (log)
            *log = ::testing::internal::GetCapturedStderr();
        return result;
    }

    void Quit()
    {
        delete game;
        g_pGameApp = game = nullptr;
        delete global;
        global = nullptr;
    }

    void Frame()
    {
        game->Update();
        game->Paint();
        game->UpdateLastFrameTime();
    }

    // Frames run until the state changes away from the current one; their count.
    int FramesIn(CGameState::GameState state, int limit = 1000)
    {
        int frames = 0;
        while (game->GetCurrenGameState() == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    void PressKey(int key)
    {
        game->KeyEvent(key, true);
        game->KeyEvent(key, false);
    }
};

// The mesh drawer asks the application object for the stadium: -1 outside a match, the match's
// stadium in one; the question goes away with the object.
TEST_F(GameTest, TheMeshDrawerAsksTheApplicationForTheStadium)
{
    Start();
    EXPECT_EQ(CM3DXMesh::GetStadiumSource(), static_cast<const IMatchStadium*>(game));
    game->GetAIManager()->GetDevice()->m_NewMatchInfo.stadium = 13;
    EXPECT_EQ(game->GetMatchStadium(), -1);
    game->Update();
    game->SetGameState(CGameState::GS_MATCH);
    game->Update();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    EXPECT_EQ(game->GetMatchStadium(), 13);
    Quit();
    EXPECT_EQ(CM3DXMesh::GetStadiumSource(), nullptr);
}

TEST_F(GameTest, FirstStartWalksLogoLanguageSplashAndMenu)
{
    Start();
    EXPECT_EQ(game->GetLanguageIndex(), -1);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_NONE);
    EXPECT_EQ(game->GetRequestedGameState(), CGameState::GS_CORVANE);
    Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_CORVANE);
    EXPECT_EQ(game->GetCurrenState()->GetFrameCounter(), 0) << "the update of the ready frame is not counted";
    Frame();
    EXPECT_EQ(game->GetCurrenState()->GetFrameCounter(), 1);
    EXPECT_NE(game->GetMenuFactory(), nullptr) << "the logo builds the menus in its second frame";
    EXPECT_NE(game->GetFont(5), nullptr);

    // The logo's update sees 122 frames drawn in frame 123; the request takes effect in 124.
    EXPECT_EQ(FramesIn(CGameState::GS_CORVANE), 122);
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_LANGUAGE);

    EXPECT_EQ(FramesIn(CGameState::GS_LANGUAGE, 100), 100) << "the language choice waits";
    auto* language = static_cast<CGSLanguage*>(game->GetCurrenState());
    EXPECT_EQ(language->GetSelected(), -1);

    PressKey(GvKey::Return);
    game->Update();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_LANGUAGE) << "a request waits for the next frame";
    EXPECT_EQ(game->GetRequestedGameState(), CGameState::GS_SPLASH);
    EXPECT_EQ(game->GetLanguageIndex(), 0) << "confirming with nothing selected takes English";
    game->Paint();
    game->Update();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_SPLASH);
    game->Paint();

    // At least 61 splash frames, then until the sound bank is loaded (its fifth step).
    EXPECT_EQ(FramesIn(CGameState::GS_SPLASH), 66);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    EXPECT_EQ(game->GetMenuFactory()->GetCurMenuID(), MENU_MAIN) << "the main menu";
    EXPECT_EQ(FramesIn(CGameState::GS_MENU, 30), 30);
}

TEST_F(GameTest, ALanguageChosenOnFirstStartIsNotAskedAgain)
{
    Start();
    FramesIn(CGameState::GS_NONE);
    FramesIn(CGameState::GS_CORVANE);
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_LANGUAGE);
    PressKey(GvKey::Left); // previous from none: French
    Frame();
    EXPECT_EQ(game->GetLanguageIndex(), 1);
    PressKey(GvKey::Return);
    Frame();
    Frame();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_SPLASH);
    Quit();

    Start();
    EXPECT_EQ(game->GetLanguageIndex(), 1);
    FramesIn(CGameState::GS_NONE);
    FramesIn(CGameState::GS_CORVANE);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_SPLASH);
}

TEST_F(GameTest, LanguageKeysStepThroughTheThreeLanguages)
{
    Start();
    FramesIn(CGameState::GS_NONE);
    FramesIn(CGameState::GS_CORVANE);
    auto* language = static_cast<CGSLanguage*>(game->GetCurrenState());
    struct Step {
        int key, selected;
    };
    for (Step s : {Step{GvKey::Right, 0}, Step{GvKey::Right, 1}, Step{GvKey::Right, 2}, Step{GvKey::Right, 0},
                   Step{GvKey::Left, 2}, Step{GvKey::Left, 1}}) {
        PressKey(s.key);
        Frame();
        Frame(); // the key is up again
        EXPECT_EQ(language->GetSelected(), s.selected);
        EXPECT_EQ(game->GetLanguageIndex(), s.selected);
        EXPECT_EQ(game->GetTournament()->GetLanguage(), s.selected);
        EXPECT_FALSE(language->IsConfirmed());
    }
}

TEST_F(GameTest, TappingTheSelectedLanguageCellConfirms)
{
    Start();
    FramesIn(CGameState::GS_NONE);
    FramesIn(CGameState::GS_CORVANE);
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_LANGUAGE);
    // The touch table comes from the menus' data; here two cells are put into its list 128.
    auto* list = const_cast<_TouchList*>(game->GetTouchList(0));
    ASSERT_EQ(list, game->GetMenuFactory()->GetTouchList(CGSLanguage::kTouchScreen, 0));
    list->count = 2;
    list->areas[0] = _TouchArea{100, 80, 200, 40, 0, 0};
    list->areas[1] = _TouchArea{100, 120, 200, 40, 0, 2};
    auto* language = static_cast<CGSLanguage*>(game->GetCurrenState());

    auto tap = [&](int x, int y) {
        g_mouseX = x;
        g_mouseY = y;
        g_bMousePressed = true;
        Frame();
        g_bMousePressed = false;
        Frame();
    };
    tap(150, 130);
    EXPECT_EQ(language->GetSelected(), 2);
    EXPECT_FALSE(language->IsConfirmed());
    tap(150, 90);
    EXPECT_EQ(language->GetSelected(), 0);
    EXPECT_FALSE(language->IsConfirmed());
    g_mouseX = 150;
    g_mouseY = 90;
    g_bMousePressed = true;
    Frame();
    EXPECT_TRUE(language->IsConfirmed());
    g_bMousePressed = false;
    Frame();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_SPLASH);
}

TEST_F(GameTest, AKnownDeviceLanguageSkipsTheLanguageChoice)
{
    SetLocale("es_ES.UTF-8");
    Start();
    EXPECT_EQ(game->GetLanguageIndex(), 2);
    FramesIn(CGameState::GS_NONE);
    EXPECT_EQ(FramesIn(CGameState::GS_CORVANE), 123);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_SPLASH);
    EXPECT_TRUE(static_cast<CGSSplash*>(game->GetCurrenState())->IsNewsFeedStarted());
    FramesIn(CGameState::GS_SPLASH);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
}

TEST_F(GameTest, DeviceLanguageComesFromTheFirstTwoLetters)
{
    struct Case {
        const char* locale;
        int language;
    };
    for (Case c : {Case{"en_GB.UTF-8", 0}, Case{"fr_CA", 1}, Case{"de_DE", 1}, Case{"it_IT", 1}, Case{"es", 2},
                   Case{"ja_JP", -1}, Case{"pt_BR", -1}, Case{"C", -1}, Case{"e", -1}}) {
        SetLocale(c.locale);
        Start();
        EXPECT_EQ(game->GetLanguageIndex(), c.language) << c.locale;
        Quit();
        fs::remove(dir / "gvb_gvbsav.sav");
    }
}

TEST_F(GameTest, ALanguageOutsideTheTextPacksInTheSaveCountsAsNotChosen)
{
    Start();
    Quit();
    std::string save = ReadFile(dir / "gvb_gvbsav.sav");
    ASSERT_GT(save.size(), 25u);
    save[CTournament::kSettingOffset + 2] = 7;
    WriteFile(dir / "gvb_gvbsav.sav", save);
    SetLocale("de_AT");
    Start();
    EXPECT_EQ(game->GetLanguageIndex(), 1);
}

TEST_F(GameTest, OnlyTheLastRequestOfAFrameTakesEffect)
{
    SetLocale("en_US");
    Start();
    FramesIn(CGameState::GS_NONE);
    game->SetGameState(CGameState::GS_TROPHY);
    game->SetGameState(CGameState::GS_MENU);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_CORVANE);
    game->Update();
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    EXPECT_EQ(game->GetRequestedGameState(), CGameState::GS_NONE);
}

TEST_F(GameTest, LeavingAnyStateButTheSplashStopsTheMusic)
{
    SetLocale("en_US");
    Start();
    CSoundManager* sound = game->GetSoundManager();
    FramesIn(CGameState::GS_NONE);
    FramesIn(CGameState::GS_CORVANE);
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_SPLASH);
    sound->PlayMusic(2, true);
    game->SetGameState(CGameState::GS_MENU);
    EXPECT_EQ(sound->GetCurrentMusic(), 2);
    Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    sound->PlayMusic(1, true);
    game->SetGameState(CGameState::GS_TROPHY);
    EXPECT_EQ(sound->GetCurrentMusic(), -1);
}

TEST_F(GameTest, UnknownStateIdsMakeNoStateAndBlackFrames)
{
    SetLocale("en_US");
    Start();
    for (int id : {3, 5, 6, 7, 9, 11, 13}) {
        game->SetGameState(static_cast<CGameState::GameState>(id));
        Frame();
        EXPECT_EQ(game->GetCurrenState(), nullptr) << id;
        EXPECT_EQ(int(game->GetCurrenGameState()), id);
    }
}

TEST_F(GameTest, FocusRegainedInAMatchPausesTheMatchForThisDevice)
{
    SetLocale("en_US");
    Start();
    FramesIn(CGameState::GS_NONE);
    Frame();
    game->SetGameState(CGameState::GS_MATCH);
    Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    // The folder holds no match data: the match state stands running with nothing loaded.
    game->GetCurrenState()->SetState(CGameState::STATE_RUNNING);
    game->Pause();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_TRUE(game->GetSoundManager()->IsPaused());
    EXPECT_FALSE(game->GetAIManager()->IsPaused());
    game->Resume();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(game->GetSoundManager()->IsPaused());
    EXPECT_TRUE(game->GetAIManager()->IsPaused());
    EXPECT_EQ(game->GetAIManager()->GetPausingDevice(), 0);
}

TEST_F(GameTest, TheTickIs33MsUntilAFrameRateIsMeasuredThenFollowsTheNominalRate)
{
    SetLocale("en_US");
    Start();
    Frame();
    EXPECT_EQ(game->GetTickTimeOffset(), 33);
    unsigned start = CPlatform::GetTicks();
    while (game->GetMeasuredFps() == 0 && CPlatform::GetTicks() - start < 3000) {
        CPlatform::Delay(34);
        Frame();
        if (game->GetMeasuredFps() == 0) {
            EXPECT_EQ(game->GetTickTimeOffset(), 33);
        }
    }
    ASSERT_GT(game->GetMeasuredFps(), 0);
    EXPECT_EQ(game->GetTickTimeOffset(), 50);
    game->SetFpsModify(25);
    Frame();
    EXPECT_EQ(game->GetTickTimeOffset(), 40);
    game->SetFpsModify(0);
    Frame();
    EXPECT_EQ(game->GetTickTimeOffset(), 50) << "a rate of 0 from a peer keeps the default step";
}

TEST_F(GameTest, QuittingWritesTheThreeSaveFiles)
{
    Start();
    Frame();
    Quit();
    EXPECT_EQ(fs::file_size(dir / "gvb_gvbsav.sav"), std::uintmax_t(CTournament::kImageSize));
    EXPECT_EQ(fs::file_size(dir / "gvb_replay.rec"), 4u);
    EXPECT_EQ(fs::file_size(dir / "gvb_matchhistory.rec"), 4u);
}

TEST_F(GameTest, TheDatabaseCopyIsMadeOnlyFromARealShippedDatabase)
{
    // No shipped database: no empty copy that would hide one shipped later.
    Start();
    Quit();
    EXPECT_FALSE(fs::exists(dir / "res_new_db.pak"));

    // A shipped file that is empty or no database stops the start, and no copy is made of it.
    for (const std::string& shipped : {std::string(), std::string("not really a pack, but bytes to copy\0\1\2", 40)}) {
        WriteFile(dir / "res_db.pak", shipped);
        EXPECT_EQ(Initialized(), 0) << shipped.size();
        Quit();
        EXPECT_FALSE(fs::exists(dir / "res_new_db.pak"));
    }

    const std::string real = ReadFile(fs::path(GV_GAME_DIR) / "res_db.pak");
    ASSERT_FALSE(real.empty());
    WriteFile(dir / "res_db.pak", real);
    Start();
    Quit();
    EXPECT_EQ(ReadFile(dir / "res_new_db.pak"), real);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(GameTest, ADamagedEditedDatabaseIsKeptAsideAndMadeAgainFromTheShippedOne)
{
    const std::string real = ReadFile(fs::path(GV_GAME_DIR) / "res_db.pak");
    ASSERT_GT(real.size(), 64u);
    std::string hostile = real, flipped = real;
    hostile[0] = hostile[1] = hostile[2] = '\xFF';
    hostile[3] = '\x7F';
    for (size_t i = real.size() / 2; i < real.size() / 2 + 64; ++i)
        flipped[i] = char(~flipped[i]);
    struct Case {
        const char* what;
        std::string file;
        bool damaged;
    };
    const Case cases[] = {
        {"sound", real, false},
        {"empty", "", true},
        {"truncated", real.substr(0, real.size() / 2), true},
        {"a hostile count of files", hostile, true},
        {"flipped bytes", flipped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A first start each time: no save holds a database yet.
        std::vector<fs::path> old;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("res_new_db.pak", 0) == 0 || name.rfind("gvb_", 0) == 0)
                old.push_back(entry.path());
        }
        for (const fs::path& p : old)
            fs::remove(p);
        WriteFile(dir / "res_db.pak", real);
        WriteFile(dir / "res_new_db.pak", c.file);
        EXPECT_EQ(CEditedDataBase::CheckDataBasePack((dir / "res_new_db.pak").string()).empty(), !c.damaged);
        Start();
        const std::string aside = game->GetDataBaseSetAsidePath();
        // The teams come from a whole database: the first has its name and its players.
        EXPECT_NE(CDataBase::GetTeamName(0), nullptr);
        EXPECT_GT(CDataBase::GetTeamInfo(0) ? CDataBase::GetTeamInfo(0)->playerCount : 0, 0);
        Quit();
        EXPECT_EQ(ReadFile(dir / "res_new_db.pak"), real);
        if (!c.damaged) {
            EXPECT_EQ(aside, "");
            continue;
        }
        EXPECT_EQ(aside, (dir / "res_new_db.pak").string() + ".damaged");
        EXPECT_EQ(ReadFile(dir / "res_new_db.pak.damaged"), c.file) << "kept as it was";
    }
}

// Every file the game reads or writes in its folder at the start, damaged as a player's disk might
// leave it. The packs and the touch table, which the game cannot do without, stop the start with
// the file named; the edited database, the competition save, the replay store and the history are
// kept aside as they were and replaced by sound ones, with the file named in the log. No damaged
// file is ever read as if it were good, and none is overwritten before it is kept.
TEST_F(GameTest, EveryDamagedFileOfTheFolderIsRefusedOrKeptAsideNeverUsed)
{
    const std::string shippedDB = ReadFile(fs::path(GV_GAME_DIR) / "res_db.pak");
    std::map<std::string, std::string> sound;
    ASSERT_NO_FATAL_FAILURE(WriteWholeFolder(sound));
    const auto& files = kFolderFiles;

    const struct {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    } damages[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"truncated", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"extended", [](const std::string& b) { return b + std::string(64, '\xA5'); }},
        {"a hostile count at its head", [](const std::string& b) { return std::string("\xFF\xFF\xFF\x7F", 4) + b.substr(4); }},
        {"flipped bytes", [](const std::string& b) {
             // In the middle, or for the save, whose middle is room no record uses yet, at the
             // head of its database block.
             std::string d = b;
             const size_t from = d.size() == size_t(CTournament::kImageSize) ? size_t(CTournament::kEditedDataBaseOffset)
                                                                              : d.size() / 2;
             for (size_t i = from; i < std::min(d.size(), from + 8); ++i)
                 d[i] = char(~d[i]);
             return d;
         }},
    };
    // Those the game cannot do without stop the start; the others are kept aside and replaced.
    const std::set<std::string> needed = {"res.pak", "res_db.pak", "touch_320_480.db"};

    for (const char* file : files) {
        for (const auto& damage : damages) {
            const std::string bad = damage.damage(sound[file]);
            SCOPED_TRACE(std::string(file) + ", " + damage.what);
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().filename().string().find(".damaged") != std::string::npos)
                    fs::remove(entry.path());
            for (const char* other : files)
                WriteFile(dir / other, other == file ? bad : sound[other]);
            // The shipped database is read only to make the edited one.
            const bool isShipped = std::string(file) == "res_db.pak";
            if (isShipped)
                fs::remove(dir / "res_new_db.pak");

            std::string log;
            const int started = Initialized(&log);
            Quit();
            EXPECT_NE(log.find(file), std::string::npos) << "the log names the file:\n" << log;
            if (needed.count(file)) {
                EXPECT_EQ(started, 0) << log;
                EXPECT_EQ(ReadFile(dir / file), bad) << "left as it was";
                if (isShipped) {
                    EXPECT_FALSE(fs::exists(dir / "res_new_db.pak")) << "nothing made of it";
                    // Beside a sound edited database it is not read, and the start goes on.
                    WriteFile(dir / "res_new_db.pak", sound["res_new_db.pak"]);
                    EXPECT_EQ(Initialized(&log), 1) << log;
                    Quit();
                    EXPECT_EQ(log.find(file), std::string::npos) << log;
                }
                continue;
            }
            EXPECT_EQ(started, 1) << log;
            EXPECT_NE(log.find("damaged"), std::string::npos) << log;
            const fs::path kept = dir / (std::string(file) + ".damaged");
            ASSERT_TRUE(fs::exists(kept)) << log;
            EXPECT_EQ(ReadFile(kept), bad) << "kept as it was";
            // What replaced it is sound: the next start keeps nothing aside and logs no damage.
            EXPECT_EQ(Initialized(&log), 1);
            Quit();
            EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
            if (std::string(file) == "res_new_db.pak") {
                EXPECT_EQ(ReadFile(dir / file), shippedDB) << "made again from the shipped database";
            }
        }
    }
}

// Something else than a file at a file's place in the folder (a FIFO nobody writes, a link to a
// device, a folder): the start never waits on it, refuses it and names it. The game pack and the
// touch table stop the start; the rest count as missing (the edited database serves without the
// shipped one, the saves start afresh).
TEST_F(GameTest, NoFIFODeviceOrFolderInPlaceOfAFileHoldsTheStartUp)
{
    std::map<std::string, std::string> sound;
    ASSERT_NO_FATAL_FAILURE(WriteWholeFolder(sound));
    const auto& files = kFolderFiles;
    const std::set<std::string> needed = {"res.pak", "touch_320_480.db"};
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* is; // what the start finds there
    } kinds[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
    };
    for (const char* file : files) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(file) + " is " + kind.what);
            for (const char* other : files) {
                fs::remove_all(dir / other);
                WriteFile(dir / other, sound[other]);
            }
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().filename().string().find(".damaged") != std::string::npos)
                    fs::remove_all(entry.path());
            fs::remove(dir / file);
            ASSERT_NO_FATAL_FAILURE(kind.make(dir / file));
            // The shipped database is read only to make the edited one.
            if (std::string(file) == "res_db.pak")
                fs::remove(dir / "res_new_db.pak");
            std::string log;
            const int started = Initialized(&log);
            Quit();
            EXPECT_NE(log.find(std::string(file) + " is "), std::string::npos) << "the log names the file:\n" << log;
            EXPECT_EQ(started, needed.count(file) ? 0 : 1) << log;
            // The start's own refusal says what stands there, never that it is missing.
            if (std::string(file) == "res.pak") {
                EXPECT_NE(log.find("res.pak cannot be used: it is " + std::string(kind.is) + ", not a regular file"),
                          std::string::npos)
                    << log;
                EXPECT_EQ(log.find("missing"), std::string::npos) << log;
            }
        }
    }
    for (const char* other : files) {
        fs::remove_all(dir / other);
        WriteFile(dir / other, sound[other]);
    }
}

// The game pack is checked in the pass that reads it: its table at the start, each record as it
// is unpacked for use. A fault the start meets stops it, with the pack and the fault named; a
// damaged record the start does not read lets it go on, and is named with its pack when it is
// read. Nothing is written beside the packs, and a note an older build left there is ignored.
TEST_F(GameTest, TheGamePackIsCheckedAsItIsReadAndNothingIsWrittenBesideIt)
{
    ASSERT_NO_FATAL_FAILURE(WritePackedFormationPack());
    const std::string pack = (dir / "res.pak").string();
    // The formation table as shipped, and a record the start never reads.
    std::vector<uint8_t> other(6000);
    for (size_t i = 0; i < other.size(); ++i)
        other[i] = uint8_t(i * 7 + i / 13);
    {
        gvtest::GamePacks formation;
        ASSERT_TRUE(formation.Add(pack));
        CMemoryStream form("form.bin");
        ASSERT_GT(form.GetLength(), 0);
        ASSERT_TRUE(gvtest::WritePack(pack, CResFile::METHOD_LZMA,
                                      {{"form.bin", std::vector<uint8_t>(form.GetBuffer(), form.GetBuffer() + form.GetLength())},
                                       {"other.bin", other}}));
    }
    const std::string sound = ReadFile(pack);
    ASSERT_TRUE(gvtest::CopyTouchTable(dir.string()));
    WriteFile(dir / "res_db.pak", ReadFile(fs::path(GV_GAME_DIR) / "res_db.pak"));
    // A record's stated size one more than it unpacks to.
    const auto statedSizeWrong = [&](const char* name) {
        CResFile file;
        EXPECT_TRUE(file.Open(pack.c_str()));
        const CResFile::TableEntry* entry = file.FindRecord(name);
        EXPECT_NE(entry, nullptr) << name;
        std::string bytes = sound;
        if (entry)
            ++bytes[size_t(entry->offset)];
        return bytes;
    };

    const struct {
        const char* what;
        std::string bytes;
        int started;
        std::string logged; // by the start; empty: nothing of the pack
    } cases[] = {
        {"sound", sound, 1, ""},
        {"the formation table damaged", statedSizeWrong("form.bin"), 0,
         "[CGame] the game pack " + pack + " cannot be used: record "},
        {"bytes past the last record", sound + std::string(16, '\xA5'), 0,
         "[CGame] the game pack " + pack + " cannot be used: it has 16 bytes past its last record"},
        {"a record the start does not read damaged", statedSizeWrong("other.bin"), 1, ""},
    };
    const std::string oldNote = "2900693:0badf00d";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "res_new_db.pak");
        WriteFile(pack, c.bytes);
        WriteFile(dir / "res.pak.checked", oldNote);
        std::string log;
        EXPECT_EQ(Initialized(&log), c.started) << log;
        if (c.logged.empty())
            EXPECT_EQ(log.find("res.pak"), std::string::npos) << log;
        else
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        if (c.started == 1) {
            // Read now: named with its pack, and nothing of it is used.
            ::testing::internal::CaptureStderr();
            CMemoryStream read("other.bin");
            log = ::testing::internal::GetCapturedStderr();
            const bool damaged = c.bytes != sound;
            EXPECT_EQ(read.GetLength(), damaged ? 0 : int32_t(other.size()));
            EXPECT_EQ(log.find("other.bin in " + pack + " cannot be used: it is damaged") != std::string::npos, damaged)
                << log;
        }
        Quit();
        EXPECT_EQ(ReadFile(pack), c.bytes) << "the pack is only read";
        EXPECT_EQ(ReadFile(dir / "res.pak.checked"), oldNote) << "an old note is neither read nor written";
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "res.pak.checked" || name.find(".checked") == std::string::npos) << name;
        }
    }
}

TEST_F(GameTest, StartUpFailsWithoutAWholeFormationTable)
{
    // No formation table at all, and one cut short: the match could not be played.
    for (size_t size : {size_t(0), size_t(1000)}) {
        gvtest::PackRecords records = {{"other.bin", {1, 2, 3}}};
        if (size)
            records["form.bin"] = std::vector<uint8_t>(size, 0);
        ASSERT_TRUE(gvtest::WritePack((dir / "res.pak").string(), 0, records));
        g_pGameApp = game = new CGame();
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetApplicationPath(dir.string().c_str());
        EXPECT_EQ(game->Initialize(), 0) << size;
        Quit();
    }
}

TEST_F(GameTest, StartUpFailsWithoutAReadableTouchTable)
{
    // No table at all, and one whose list claims more areas than it has room for: the menus would
    // take no taps, or overrun the list. The log names the file and what is wrong.
    ASSERT_TRUE(gvtest::WriteFormationPack((dir / "res.pak").string()));
    for (const std::string& bytes : {std::string(), std::string("\x51\0\0\0", 4)}) {
        fs::remove(dir / "touch_320_480.db");
        if (!bytes.empty())
            WriteFile(dir / "touch_320_480.db", bytes);
        g_pGameApp = game = new CGame();
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetApplicationPath(dir.string().c_str());
        EXPECT_EQ(game->Initialize(), 0) << bytes.size();
        Quit();
    }
}

TEST_F(GameTest, ALongInstallPathWorks)
{
    fs::path deep = dir;
    for (int i = 0; i < 5; ++i)
        deep /= std::string(200, char('a' + i));
    fs::create_directories(deep);
    const std::string db = ReadFile(fs::path(GV_GAME_DIR) / "res_db.pak");
    WriteFile(deep / "res_db.pak", db);
    Start(deep);
    EXPECT_EQ(std::string(game->GetApplicationPath()), deep.string() + "/");
    Frame();
    Quit();
    EXPECT_TRUE(fs::exists(deep / "gvb_gvbsav.sav"));
    EXPECT_TRUE(fs::exists(deep / "gvb_replay.rec"));
    EXPECT_TRUE(fs::exists(deep / "gvb_matchhistory.rec"));
    EXPECT_EQ(ReadFile(deep / "res_new_db.pak"), db);
}

TEST_F(GameTest, TouchListFollowsTheCurrentScreen)
{
    Start();
    FramesIn(CGameState::GS_NONE);
    Frame();
    CMenuFactory* factory = game->GetMenuFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(game->GetTouchList(1), factory->GetTouchList(factory->GetCurMenuID(), 1));
    FramesIn(CGameState::GS_CORVANE);
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_LANGUAGE);
    EXPECT_EQ(game->GetTouchList(2), factory->GetTouchList(128, 2));
    game->SetGameState(CGameState::GS_MATCH);
    Frame();
    EXPECT_EQ(game->GetTouchList(0), factory->GetTouchList(131, 0));
    game->SetGameMode(7);
    EXPECT_EQ(game->GetTouchList(0), factory->GetTouchList(132, 0));
    game->GetCurrenState()->SetState(CGameState::STATE_UNDER_MENU);
    EXPECT_EQ(game->GetTouchList(0), factory->GetTouchList(factory->GetCurMenuID(), 0));
}

TEST(GameRandom, DrawsFromTheCLibraryGenerator)
{
    std::srand(1234);
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(std::rand() % 101);
    std::srand(1234);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(CGame::Random(100), expected[std::size_t(i)]);
}

TEST(GameRandom, RangesAreInclusiveInEitherOrder)
{
    struct Case {
        int a, b, lo, hi;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{5, 5, 5, 5}, Case{7, 3, 3, 7}, Case{3, 7, 3, 7}, Case{-4, 2, -4, 2}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int v = CGame::Random(c.a, c.b);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(CGame::Random(0), 0);
}

TEST(GameRandom, ANegativeBoundGivesTheRangeUpToZero)
{
    for (int n : {-1, -2, -5}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int v = CGame::Random(n);
            ASSERT_GE(v, n);
            ASSERT_LE(v, 0);
            seen.insert(v);
        }
        EXPECT_EQ(int(seen.size()), 1 - n) << n;
    }
    for (int i = 0; i < 20; ++i) {
        int v = CGame::Random(INT_MIN);
        EXPECT_LE(v, 0);
        EXPECT_GE(v, INT_MIN);
        EXPECT_GE(CGame::Random(INT_MAX), 0);
        int w = CGame::Random(INT_MIN, INT_MAX);
        (void)w;
    }
}

} // namespace
