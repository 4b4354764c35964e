// The two-device screens held to the check that texts fit, with the session's countdown clock
// watched: nothing may lie over the clock, the clock over nothing (a page number, an arrow
// button); in the three languages, with pictures under build/shots/mp/<language>/.
// No socket is opened: the session is a test device that keeps what it would send.
#include "engine/ASprite.h"
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "match/AIManager.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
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

// The menus' element the check holds the texts to: the countdown's clock (the replay sheet's
// waiting animation).
void WatchMenuElements(gvtest::TextFit& fit, CMenuFactory* factory)
{
    const ASprite* replay = factory->GetMenuSprite(MENU_ASPRITE_INTERFACE_REPLAY, 0);
    fit.Watch(replay, kClock, gvtest::TextFit::AnimationFrames(replay, 3));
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

} // namespace
