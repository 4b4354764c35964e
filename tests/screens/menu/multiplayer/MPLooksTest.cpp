// The two-device screens and the match's pause overlays held to the check that texts fit, with
// their elements watched: the session's countdown clock, the pause backdrop's edge line, the
// head-up display's score board and radar, the paused notice. Nothing may lie over the clock, the
// clock over nothing (a page number, an arrow button, the radar), and no piece of the backdrop
// across a dialog's edge; in the three languages, with pictures under build/shots/mp/<language>/.
// No socket is opened: the session is a test device that keeps what it would send.
#include "engine/ASprite.h"
#include "engine/StringInGame.h"
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "platform/PlatformEvent.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A session of the local network without sockets.
class LooksDevice : public CMultiPlayerManager3 {
public:
    LooksDevice() { SetRootNamespaceGuard(true); }
    uint32_t SendData(const char*, int, int) override { return 0; }
    void SetReceived(int sequence) { m_iPrvReceiveIndex = sequence; }
};

// The game's session replaced by a host on the local network with a guest on the other side.
LooksDevice* HostOfTwo(CGame* game)
{
    game->ReleaseMultiPlayerManager();
    auto* d = new LooksDevice;
    game->AdoptMultiPlayerManager(d);
    d->SetupAIManager(game->GetAIManager());
    d->SetHost(true);
    d->SetOwnAID(0);
    d->SetNetworkMode(NETWORK_LAN);
    d->m_PlayerInfo[0] = MPPlayerInfo{1, "Pitchside", 0, 9};
    d->m_PlayerInfo[1] = MPPlayerInfo{1, "Corner Flag", 1, 9};
    d->SetReceived(1);
    return d;
}

constexpr const char* kClock = "countdown clock";

// The menus' elements the check holds the texts to: the countdown's clock (the replay sheet's
// waiting animation) and the paused match's line down the right edge, beside the dialogs.
void WatchMenuElements(gvtest::TextFit& fit, CMenuFactory* factory)
{
    const ASprite* replay = factory->GetMenuSprite(MENU_ASPRITE_INTERFACE_REPLAY, 0);
    fit.Watch(replay, kClock, gvtest::TextFit::AnimationFrames(replay, 3));
    const ASprite* pause = factory->GetMenuSprite(MENU_ASPRITE_PAUSE, 0);
    fit.Watch(pause, "edge line", {2});
}

bool PictureDrawn(const gvtest::TextFit& fit, const std::string& name)
{
    for (const gvtest::TextFit::Picture& p : fit.Pictures())
        if (p.name == name)
            return true;
    return false;
}

// The faults of the next frame of the current screen, its lines held to its areas as well.
std::string ScreenFaults(gvtest::MenuWorld& world, gvtest::TextFit& fit)
{
    fit.Clear();
    world.Frames(1);
    CMenu* menu = world.Current();
    return fit.Faults(&world.Factory()->GetLayout(), world.CurrentId(), menu ? menu->GetTouchVariant() : 0);
}

TEST(MPLooks, TheSetUpScreensKeepTheirTextsAndButtonsClearOfTheCountdown)
{
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(gvtest::kLanguageDir[language]);
        gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
        LooksDevice* d = HostOfTwo(world.Game());
        gvtest::TextFit fit;
        WatchMenuElements(fit, world.Factory());
        fit.HoldLinesToAreas();
        auto check = [&](const std::string& what, bool clock) {
            EXPECT_EQ(ScreenFaults(world, fit), "") << what;
            EXPECT_EQ(PictureDrawn(fit, kClock), clock) << what << ": the countdown";
            EXPECT_TRUE(world.Shot(gvtest::ShotPath("mp", language, "countdown_" + what + ".png")));
        };
        struct Screen {
            const char* what;
            int state, menu, settle;
            bool clock;
        } const screens[] = {
            {"teams", MPM3_STATE_SELECTTEAM, MENU_MP_TEAM_SELECTION, 4, true},
            {"stadium", MPM3_STATE_MATCHSETTING, MENU_SELECT_STADIUM, 4, true},
            {"settings", MPM3_STATE_MATCHSETTING, MENU_SETTING, 4, true},
            {"kits", MPM3_STATE_SELECTSTRIP, MENU_STRIP_SELECTION, 4, true},
            {"start", MPM3_STATE_SUBMAIN, MENU_START_MATCH, 20, true},
            {"lineup", MPM3_STATE_SUBMAIN, MENU_FORMATION, 4, true},
            {"strategy", MPM3_STATE_SUBMAIN, MENU_STRATEGY, 4, true},
            {"tuning", MPM3_STATE_SUBMAIN, MENU_STRATEGY_TUNING, 4, true},
            {"tactics", MPM3_STATE_SUBMAIN, MENU_STRATEGY_TACTICS, 4, false}, // a page without a clock
            {"statistics", MPM3_STATE_RESULT, MENU_STATISTICS, 4, true},
            {"result", MPM3_STATE_RESULT, MENU_REMATCH, 8, true},
        };
        for (const Screen& s : screens) {
            if (d->GetState() != s.state)
                d->EnterMPState(s.state);
            world.Enter(s.menu);
            world.Frames(s.settle);
            ASSERT_EQ(world.CurrentId(), s.menu) << s.what;
            // The statistics page keeps the ratings page's scroll buttons in its layout, over
            // its own last row.
            fit.HoldLinesToAreas(s.menu != MENU_STATISTICS);
            if (s.menu != MENU_SETTING) {
                check(s.what, s.clock);
                continue;
            }
            // Each of the settings' pages with its number between the page arrows.
            auto* settings = world.Screen<CSettingMenu>(MENU_SETTING);
            for (int page = 1; page <= CSettingMenu::kPages; ++page) {
                check(std::string(s.what) + std::to_string(page), s.clock);
                settings->OnItemPageDown();
            }
        }
        // The result's way to the title asks first.
        ASSERT_TRUE(world.TapArea("menu"));
        ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
        world.Frames(4);
        check("result_quit_question", true);
        world.Game()->ReleaseMultiPlayerManager();
    }
}

// The notices of a session that ended, in the three languages: the other player did not confirm
// (the multiplayer notice and the match server's address screen), the match server was lost. Each
// text fits its box; pictures under build/shots/mpgame/<language>/.
TEST(MPLooks, TheNoticesOfAnEndedSessionFitInEveryLanguage)
{
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(gvtest::kLanguageDir[language]);
        gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
        gvtest::TextFit fit;
        fit.HoldLinesToAreas();
        struct Notice {
            const char* what;
            int kind; // of the multiplayer notice; -1 the address screen's
            int text;
        } const notices[] = {
            {"no_confirmation", CMPErrorMenu::KIND_NO_CHOICE, MPSession::kTextNoChoice},
            {"server_lost", CMPErrorMenu::KIND_SERVER_LOST, 2112},
            {"address_no_confirmation", -1, MPSession::kTextNoChoice},
        };
        for (const Notice& n : notices) {
            SCOPED_TRACE(n.what);
            if (n.kind >= 0)
                CMPErrorMenu::Show(world.Factory(), n.kind);
            else
                CMPIPAddrMenu::Return(world.Factory(), CMPIPAddrMenu::NOTICE_NO_CHOICE);
            world.Frames(4);
            const std::string faults = ScreenFaults(world, fit);
            // The address screen's own labels are not this check's: its notice line is.
            if (n.kind >= 0)
                EXPECT_EQ(faults, "");
            else
                EXPECT_EQ(faults.find(std::string(StringInGame::GetText(n.text)).substr(0, 12)), std::string::npos) << faults;
            std::string all;
            for (const gvtest::TextFit::Line& line : fit.Lines())
                all += line.text + " ";
            EXPECT_NE(all.find(StringInGame::GetText(n.text)), std::string::npos) << "its words";
            EXPECT_TRUE(world.Shot(gvtest::ShotPath("mpgame", language, std::string(n.what) + ".png")));
            world.Enter(MENU_MAIN);
        }
    }
}

// A two-device match of the player's own from the title, in open play, with this game as the
// host of the session.
class MPMatchLooks : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (world) {
            world->Game()->ReleaseMultiPlayerManager();
            SetLanguage(0);
        }
        delete world;
        world = nullptr;
    }
    CGSMatchPlaying* Match() const { return world->Match(); }
    bool StartInOpenPlay()
    {
        world = new gvtest::MenuWorld(0, gvtest::MenuWorld::WITH_PICTURES);
        if (!world->Ready() || !world->StartFriendly() || !world->PlayIntoOpenPlay())
            return false;
        HostOfTwo(world->Game())->EnterMPState(MPM3_STATE_PLAYING);
        return true;
    }
    void SetLanguage(int language)
    {
        world->Game()->SetLanguageIndex(language);
        StringInGame::Load(language);
    }
    // The head-up display's elements: the clocks, the score board with its names and score, the
    // radar, and the paused notice.
    void WatchMatchElements(gvtest::TextFit& fit)
    {
        CMenuFactory* factory = world->Factory();
        WatchMenuElements(fit, factory);
        const ASprite* pause = factory->GetMenuSprite(MENU_ASPRITE_PAUSE, 0);
        fit.Watch(pause, "score board", {24}, true);
        fit.Watch(pause, "radar", {33});
        fit.Watch(Match()->GetCaptionSprite(), "paused notice", {14});
    }
    std::string HudFaults(gvtest::TextFit& fit)
    {
        fit.Clear();
        world->Frames(1);
        return fit.Faults(nullptr, -1, 0);
    }

    gvtest::MenuWorld* world = nullptr;
};

TEST_F(MPMatchLooks, ThePauseCountdownsStandClearAndGoWhenTheyEnd)
{
    if (!StartInOpenPlay()) {
        if (world && !world->Ready())
            GTEST_SKIP() << world->Error();
        FAIL() << "no open play";
    }
    CGame* game = world->Game();
    gvtest::TextFit fit;
    WatchMatchElements(fit);

    // This player asks for a pause: the seconds until it takes effect stand beside their clock,
    // clear of the score board.
    world->Key(GvKey::Escape, 0);
    ASSERT_TRUE(Match()->IsMultiplayerPauseRequested());
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(gvtest::kLanguageDir[language]);
        SetLanguage(language);
        EXPECT_EQ(HudFaults(fit), "") << "the pause asked for";
        EXPECT_TRUE(PictureDrawn(fit, kClock));
        EXPECT_TRUE(PictureDrawn(fit, "score board"));
        gvtest::SavePng(gvtest::ReadLandscape(), gvtest::ShotPath("mp", language, "pause_requested.png"));
    }
    SetLanguage(0);

    // Once the countdown has run out, the pause takes effect: the paused picture keeps neither
    // the clock nor a seconds figure.
    while (Match()->GetMultiplayerPauseCountdown() > 1 && Match()->GetState() == CGameState::STATE_RUNNING)
        world->Frames(1);
    fit.Clear();
    ASSERT_TRUE(world->FramesUntil([&] { return Match()->GetState() == CGameState::STATE_UNDER_MENU; }, 5));
    world->Frames(2);
    // (The pause screen shows the session's own countdown, at the bottom.)
    for (const gvtest::TextFit::Picture& p : fit.Pictures())
        EXPECT_FALSE(p.name == kClock && p.y < 40 && p.x < 40) << "the clock stays in the corner";
    for (const gvtest::TextFit::Line& l : fit.Lines())
        EXPECT_FALSE(l.y < 40 && l.x < 40) << "\"" << l.text << "\" left at the clock's place";
    ASSERT_EQ(world->CurrentId(), MENU_PAUSE);

    // The pause menu and the screens it opens, each with the session's countdown.
    fit.HoldLinesToAreas();
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(gvtest::kLanguageDir[language]);
        SetLanguage(language);
        struct Item {
            const char* what;
            int item, menu;
        } const items[] = {
            {"pause", -1, MENU_PAUSE},
            {"quit_question", 4, MENU_CONFIRM},
            {"options", 1, MENU_OPTIONS},
            {"lineup", 2, MENU_FORMATION},
        };
        for (const Item& it : items) {
            if (it.item >= 0) {
                world->Current()->SetCurrentItem(it.item);
                world->Current()->GoNext();
            }
            world->Frames(8);
            ASSERT_EQ(world->CurrentId(), it.menu) << it.what;
            EXPECT_EQ(ScreenFaults(*world, fit), "") << it.what;
            EXPECT_TRUE(PictureDrawn(fit, kClock)) << it.what;
            EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "match_" + std::string(it.what) + ".png")));
            if (it.item >= 0)
                world->Factory()->ChangeMenu(MENU_PAUSE, 0, 0);
        }
    }
    SetLanguage(0);
    fit.HoldLinesToAreas(false);

    // Back in play, the other device pauses: its countdown stands under the paused notice, clear
    // of the radar.
    world->Current()->SetCurrentItem(0);
    world->Current()->GoNext();
    ASSERT_TRUE(world->FramesUntil([&] { return Match()->GetState() == CGameState::STATE_RUNNING; }, 20));
    world->Frames(2);
    CMultiPlayerManager3* mp = game->GetMultiPlayerManager();
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(gvtest::kLanguageDir[language]);
        SetLanguage(language);
        mp->SetOtherPauseTick(60 * game->GetFpsModify());
        game->GetAIManager()->SetPaused(1, 1);
        // The notice blinks: a frame with it shown.
        fit.Clear();
        std::string faults;
        for (int i = 0; i < 10 && !PictureDrawn(fit, "paused notice"); ++i)
            faults = HudFaults(fit);
        EXPECT_EQ(faults, "") << "the other device's pause";
        EXPECT_TRUE(PictureDrawn(fit, kClock));
        EXPECT_TRUE(PictureDrawn(fit, "paused notice"));
        EXPECT_TRUE(PictureDrawn(fit, "radar"));
        gvtest::SavePng(gvtest::ReadLandscape(), gvtest::ShotPath("mp", language, "paused_by_other.png"));
        game->GetAIManager()->SetPaused(0, 1);
        mp->SetOtherPauseTick(0);
        world->Frames(1);
    }
}

} // namespace
