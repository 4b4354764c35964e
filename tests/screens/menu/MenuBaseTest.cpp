// The menu base: taps on a screen's touch areas become its actions (the later area wins, a left or
// right area of another item passes the tap on, a hidden button swallows it), the command buttons
// act after their click effect, the keys move a focus between the areas and tap it, and the
// shared countdown keeps or restarts its count as the Parts say. A probe screen records what the
// base calls; its areas are written into the touch list of a screen that is not built yet.
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/Touchpad.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kProbeId = 60; // a multiplayer screen still to come: its list is the probe's

// Records left, right, back and next by name. The moves up and down are not overridden, so the
// tests of those see the base's own item arithmetic.
class Probe : public CMenu {
public:
    explicit Probe(CMenuFactory* f) : CMenu(f) {}
    int Load() override { return 1; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnItemMoveLeft() override { calls.push_back("left"); }
    void OnItemMoveRight() override { calls.push_back("right"); }
    void OnItemPressed() override {}
    void GoBack() override { calls.push_back("back"); }
    void GoNext() override { calls.push_back("next"); }
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
    // In the order the base made the calls. Nothing clears it between taps, so a test that goes on
    // after a first call checks back().
    std::vector<std::string> calls;
};

class MenuBase : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the probe
    // without checking it. The probe gets the same id as the entered screen, because SetAreas
    // fills the list kept under that id.
    void SetUp() override
    {
        ASSERT_TRUE(world.Ready()) << world.Error();
        world.Enter(kProbeId);
        probe = std::make_unique<Probe>(world.Factory());
        probe->SetMenuId(kProbeId);
    }

    // Replaces the screen's list in place. The position in the vector is the area's index, which
    // decides overlaps and is what GetFocusArea reports. The fields are x, y, width, height,
    // action and the action's item. The caller must not pass more areas than the list has room
    // for.
    void SetAreas(std::vector<_TouchArea> areas)
    {
        _TouchList* list = world.Factory()->GetTouchList(kProbeId, 0);
        list->count = int(areas.size());
        for (size_t i = 0; i < areas.size(); ++i)
            list->areas[i] = areas[i];
    }

    // One update of the probe with the finger as given.
    void Step(int x, int y, bool down)
    {
        // Touch and key states are brought up to date before the probe reads them, and held input
        // is released after it. In another order the probe would act on the state of the update
        // before.
        world.Game()->GetTouchpad()->Update(float(x), float(y), down);
        world.Game()->GetKeypad()->Update();
        probe->Update();
        world.Game()->ReleaseHeldInput();
    }
    // Takes two updates, finger down and then up. The action starts on the second: the click
    // effect is still at its full count when Tap returns.
    void Tap(int x, int y)
    {
        Step(x, y, true);
        Step(x, y, false);
    }
    // Press and release both arrive before the first update, which must still see the press. The
    // finger stays up, so the position 0, 0 taps nothing.
    void Key(int key)
    {
        world.Game()->KeyEvent(key, true);
        world.Game()->KeyEvent(key, false);
        Step(0, 0, false);
        Step(0, 0, false); // the key is up again
    }

    // Declared before the probe so that it is destroyed after it: the probe holds the factory of
    // this world.
    gvtest::MenuWorld world;
    std::unique_ptr<Probe> probe;
};

TEST_F(MenuBase, WhereAreasOverlapTheLaterOneWins)
{
    // The second area spans 50 to 150 both ways, so 75, 75 lies in both areas and 25, 25 in the
    // first alone.
    SetAreas({{0, 0, 100, 100, CMenu::ACTION_PICK, 1}, {50, 50, 100, 100, CMenu::ACTION_PICK, 2}});
    probe->SetItemCount(5);
    Tap(75, 75);
    EXPECT_EQ(probe->GetCurrentItem(), 2);
    Tap(25, 25);
    EXPECT_EQ(probe->GetCurrentItem(), 1);
    EXPECT_EQ(probe->GetPreviousItem(), 2);
    Tap(300, 300);
    EXPECT_EQ(probe->GetCurrentItem(), 1) << "a tap outside every area does nothing";
}

TEST_F(MenuBase, ALeftAreaOfAnotherItemPassesTheTapToTheAreaBelow)
{
    // The left area lies on top but belongs to item 3. While item 1 is current it does not act,
    // and the search goes on to the pick area under it, which chooses 4.
    SetAreas({{0, 0, 200, 100, CMenu::ACTION_PICK, 4}, {0, 0, 100, 100, CMenu::ACTION_LEFT, 3}});
    probe->SetItemCount(6);
    probe->SetCurrentItem(1);
    Tap(50, 50);
    EXPECT_EQ(probe->GetCurrentItem(), 4) << "the left area of item 3 passed the tap on";
    EXPECT_TRUE(probe->calls.empty());
    // With item 3 current the same tap stops at the left area.
    probe->SetCurrentItem(3);
    Tap(50, 50);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"left"});
    // 255 acts whatever the item.
    SetAreas({{0, 0, 100, 100, CMenu::ACTION_RIGHT, 255}});
    // Item 0 differs from the area's 255, so an ordinary comparison of items would have passed
    // this tap on.
    probe->SetCurrentItem(0);
    Tap(50, 50);
    EXPECT_EQ(probe->calls.back(), "right");
}

TEST_F(MenuBase, TheNextButtonActsOnTheSixthUpdateAndTapsMeanwhileAreNotRead)
{
    SetAreas({{0, 0, 100, 100, CMenu::ACTION_PICK, 3}, {352, 256, 120, 40, CMenu::ACTION_NEXT, 0}});
    probe->SetItemCount(5);
    Tap(400, 270);
    EXPECT_EQ(probe->GetClickEffect(), CMenu::kClickEffect);
    EXPECT_EQ(probe->GetPressedButton(), CMenu::BUTTON_NEXT);
    // Five updates count the effect down; a tap among them is not read.
    Step(50, 50, true);
    // The finger goes down and up inside the pick area of item 3, which would make 3 current if it
    // were read.
    Step(50, 50, false);
    // Two updates went into the tap above, so these three make five. The next one runs GoNext.
    for (int i = 0; i < 3; ++i)
        Step(0, 0, false);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(probe->GetCurrentItem(), 0) << "the tap during the effect was not read";
    Step(0, 0, false);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"next"});
    // -1 means that no click effect is running.
    EXPECT_EQ(probe->GetClickEffect(), -1);
}

TEST_F(MenuBase, AHiddenButtonSwallowsItsTap)
{
    // The pick area spans 300 to 480 across and 200 to 320 down, so it covers the whole next
    // button. The tap at 400, 270 would choose item 2 if the hidden button let it through.
    SetAreas({{300, 200, 180, 120, CMenu::ACTION_PICK, 2}, {352, 256, 120, 40, CMenu::ACTION_NEXT, 0},
              {8, 256, 120, 40, CMenu::ACTION_BACK, 0}});
    probe->SetItemCount(5);
    probe->ShowNext(false);
    probe->ShowBack(false);
    Tap(400, 270);
    Tap(50, 270);
    EXPECT_EQ(probe->GetClickEffect(), -1);
    EXPECT_EQ(probe->GetCurrentItem(), 0) << "the area under the hidden button got nothing either";
    // The same tap works once the button is shown, so the hiding alone had stopped it.
    probe->ShowBack(true);
    Tap(50, 270);
    EXPECT_EQ(probe->GetPressedButton(), CMenu::BUTTON_BACK);
    for (int i = 0; i < 6; ++i)
        Step(0, 0, false);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"back"});
}

TEST_F(MenuBase, SelectAndConfirmMovesTheItemThenConfirms)
{
    // Unlike a pick, a select area does two things: the item changes at once, and GoNext follows
    // when the click effect has run out.
    SetAreas({{0, 0, 100, 100, CMenu::ACTION_SELECT, 2}});
    probe->SetItemCount(4);
    Tap(10, 10);
    EXPECT_EQ(probe->GetCurrentItem(), 2);
    for (int i = 0; i < 6; ++i)
        Step(0, 0, false);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"next"});
}

TEST_F(MenuBase, TheMovesWrapWithinTheItemsAndOneItemStaysPut)
{
    SetAreas({{0, 0, 100, 100, CMenu::ACTION_UP, 0}, {100, 0, 100, 100, CMenu::ACTION_DOWN, 0}});
    // With one item both moves wrap onto item 0 itself.
    probe->SetItemCount(1);
    Tap(50, 50);
    EXPECT_EQ(probe->GetCurrentItem(), 0);
    Tap(150, 50);
    EXPECT_EQ(probe->GetCurrentItem(), 0);
    // Now up from 0 wraps to 2, and down from 2 wraps to 0. The down area acts although its own
    // number is 0 and item 2 is current, so up and down areas are not tied to an item as left and
    // right ones are.
    probe->SetItemCount(3);
    Tap(50, 50);
    EXPECT_EQ(probe->GetCurrentItem(), 2);
    Tap(150, 50);
    EXPECT_EQ(probe->GetCurrentItem(), 0);
}

TEST_F(MenuBase, TheArrowKeysMoveTheFocusAndReturnAndEscapeTapIt)
{
    // A row of three, and back and next under it.
    SetAreas({{8, 44, 100, 60, CMenu::ACTION_SELECT, 0},
              {120, 44, 100, 60, CMenu::ACTION_SELECT, 1},
              {240, 44, 100, 60, CMenu::ACTION_SELECT, 2},
              {8, 256, 120, 40, CMenu::ACTION_BACK, 0},
              {352, 256, 120, 40, CMenu::ACTION_NEXT, 0}});
    probe->SetItemCount(3);
    probe->ResetFocus();
    EXPECT_EQ(probe->GetFocusArea(), 0) << "no area is marked: the first one";
    Key(GvKey::Right);
    EXPECT_EQ(probe->GetFocusArea(), 1);
    Key(GvKey::Right);
    Key(GvKey::Right);
    EXPECT_EQ(probe->GetFocusArea(), 2) << "nothing further right";
    // Measured between centres, next lies 122 to the right of area 2 and back 222 to the left, so
    // next is the nearer one below.
    Key(GvKey::Down);
    EXPECT_EQ(probe->GetFocusArea(), 4) << "the nearest below: next";
    Key(GvKey::Left);
    EXPECT_EQ(probe->GetFocusArea(), 3);
    // Back is centred at 68 across, area 0 at 58 and area 1 at 170, so up leads to area 0.
    Key(GvKey::Up);
    EXPECT_EQ(probe->GetFocusArea(), 0);
    Key(GvKey::Right);
    Key(GvKey::Return);
    EXPECT_EQ(probe->GetCurrentItem(), 1) << "Return taps the focused area";
    for (int i = 0; i < 6; ++i)
        Step(0, 0, false);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"next"});
    // The focus is on area 1 here, so Escape finds the back area by its action and not by the
    // focus.
    Key(GvKey::Escape);
    for (int i = 0; i < 6; ++i)
        Step(0, 0, false);
    EXPECT_EQ(probe->calls.back(), "back") << "Escape taps the back area";
    // Hidden buttons take no focus.
    probe->ShowNext(false);
    // Starts again from area 2, where Down led to next before. With next hidden, back is the one
    // area left below, however far to the side.
    probe->SetFocusArea(2);
    Key(GvKey::Down);
    EXPECT_EQ(probe->GetFocusArea(), 3);
}

TEST_F(MenuBase, ATapMovesTheFocusToo)
{
    // The tap at 150, 60 falls in the second area, 120 to 220 across, while the reset has put the
    // focus on the first.
    SetAreas({{8, 44, 100, 60, CMenu::ACTION_PICK, 0}, {120, 44, 100, 60, CMenu::ACTION_PICK, 1}});
    probe->SetItemCount(2);
    probe->ResetFocus();
    Tap(150, 60);
    EXPECT_EQ(probe->GetFocusArea(), 1);
}

// The countdown of the set-up screens continues across them and restarts elsewhere.
TEST_F(MenuBase, TheSharedCountdownKeepsItsCountOnlyWithinItsScreens)
{
    CMenuFactory* f = world.Factory();
    world.Enter(MENU_STRATEGY);
    // The count is static, shared by all menus, so it can be set here without a screen at hand. 40
    // is merely a value that a restart would visibly change.
    CMenu::m_iCountDownCount = 40;
    world.Enter(MENU_FORMATION);
    EXPECT_EQ(CMenu::m_iCountDownCount, 40) << "6 to 7: both are set-up screens";
    EXPECT_EQ(f->GetCurMenu()->GetCountDownLimit(), 90 * world.Game()->GetFpsModify());
    // The count restarts when neither the screen left nor the one entered is a set-up screen. Here
    // the one left still is, so the 40 survives; on the next change neither is.
    world.Enter(MENU_GAME_MODE);
    EXPECT_EQ(CMenu::m_iCountDownCount, 40) << "leaving a set-up screen keeps it once";
    world.Enter(MENU_ABOUT);
    EXPECT_EQ(CMenu::m_iCountDownCount, 0) << "11 to 32: neither is";
    EXPECT_EQ(f->GetCurMenu()->GetCountDownLimit(), 60 * world.Game()->GetFpsModify());
}

TEST(MainMenuCursor, TheWindowOfSixRowsFollowsTheCursor)
{
    gvtest::MenuWorld world;
    ASSERT_TRUE(world.Ready()) << world.Error();
    // Keeps the cursor moves of CMainMenu and empties the rest. Unlike the plain menu's moves,
    // these stop at the ends and do not wrap.
    struct Probe : CMainMenu {
        explicit Probe(CMenuFactory* f) : CMainMenu(f) {}
        int Load() override { return 1; }
        void OnEnter() override {}
        void OnExit() override {}
        void GoBack() override {}
        void GoNext() override {}
        void DrawTitle(CGraphics*) override {}
        void DrawItems(CGraphics*) override {}
    } list(world.Factory());
    list.SetItemCount(9);
    // Item 5 is the last row of a window that starts at 0. One step down to 6 needs rows 1 to 6,
    // so the first row becomes 1.
    list.SetCurrentItem(5);
    list.OnItemMoveDown();
    EXPECT_EQ(list.GetCurrentItem(), 6);
    EXPECT_EQ(list.GetFirstVisibleRow(), 1);
    // Two of the five steps reach item 8 and the other three change nothing. The window then shows
    // rows 3 to 8.
    for (int i = 0; i < 5; ++i)
        list.OnItemMoveDown();
    EXPECT_EQ(list.GetCurrentItem(), 8) << "the cursor stops at the last item";
    EXPECT_EQ(list.GetFirstVisibleRow(), 3);
    // Eight steps lead from 8 to 0; the two extra ones test the stop.
    for (int i = 0; i < 10; ++i)
        list.OnItemMoveUp();
    EXPECT_EQ(list.GetCurrentItem(), 0) << "and at the first";
    EXPECT_EQ(list.GetFirstVisibleRow(), 0);
    // With no item chosen the window still starts at a row.
    list.SetCurrentItem(-1);
    list.OnItemMoveUp();
    EXPECT_EQ(list.GetCurrentItem(), -1);
    EXPECT_EQ(list.GetFirstVisibleRow(), 0);
}

TEST(MiniMenus, TheHubTalksToTheInnermostPopupAndClosingRestoresItsBlockedItem)
{
    gvtest::MenuWorld world;
    ASSERT_TRUE(world.Ready()) << world.Error();
    struct Hub : CComposeMainMenu {
        explicit Hub(CMenuFactory* f) : CComposeMainMenu(f) {}
        int Load() override { return 1; }
        void OnEnter() override {}
        void OnExit() override {}
        void GoBack() override {}
        void GoNext() override {}
        void DrawTitle(CGraphics*) override {}
        void DrawItems(CGraphics*) override {}
        void DoGoNext() override {}
        void DoDrawItems(CGraphics*) override {}
        void DrawScoreInfo(CGraphics*) override {}
        void DrawNextMatchInfo(CGraphics*) override {}
        void DrawStrikersInfo(CGraphics*) override {}
        void DrawAssistsInfo(CGraphics*) override {}
        void DrawBestplayersInfo(CGraphics*) override {}
    } hub(world.Factory());
    // Its items are the string ids, so their number is the item count. Choosing item 0 opens a
    // second popup inside this one, and any other choice is just recorded.
    struct Popup : CMiniMenu {
        Popup(CComposeMainMenu* h, CMenuFactory* f, std::vector<int> ids) : CMiniMenu(h, f) { m_StrIds = std::move(ids); }
        void GoNext(int item) override
        {
            chosen = item;
            if (item == 0)
                OpenSubMenu(new Popup(m_pHub, m_pFactory, {7, 8}));
        }
        int chosen = -1;
    };
    hub.SetBlockMenuId(2);
    auto* outer = new Popup(&hub, world.Factory(), {1, 2, 3});
    // Changed after the outer popup has noted 2. The inner popup opens while 5 is in force, so the
    // 2 at the end can come only from the outer one.
    hub.SetBlockMenuId(5);
    // No inner popup is open yet, so the outer one handles the choice itself: it records 0 and
    // opens the popup with ids 7 and 8.
    outer->DoGoNext(0);
    ASSERT_TRUE(outer->InSubMenu());
    EXPECT_EQ(outer->GetMenuItemCount(), 2) << "the inner popup answers";
    EXPECT_EQ(outer->StrIds(), (std::vector<int>{7, 8}));
    // The call goes to the outer popup but is handed to the inner one, so the outer choice stays
    // 0.
    outer->DoGoNext(1);
    EXPECT_EQ(static_cast<Popup*>(outer->GetSubMenu())->chosen, 1) << "the inner popup chose";
    EXPECT_EQ(outer->chosen, 0);
    // Closes the inner popup alone; the outer one answers for its own three items again. The
    // pointer from GetSubMenu must not be used after this.
    outer->GoBack();
    EXPECT_FALSE(outer->InSubMenu());
    EXPECT_EQ(outer->GetMenuItemCount(), 3);
    // Destroying the popup writes the blocked item back to the hub, so the hub has to outlive it.
    delete outer;
    EXPECT_EQ(hub.GetBlockMenuId(), 2) << "the blocked item in force when the popup opened";
}

} // namespace
