// The trophy cabinet, the achievement announcement and the player rankings as a player drives
// them: the cabinet's categories and carousel order, its drags and flicks, the models it loads;
// each new achievement announced once and recorded for the online service; the rankings' pages,
// rows and scrolling.
#include "link/service/TrophyFile.h"
#include "screens/online/CVLive.h"
#include "competition/CLType.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"
#include "engine/MenuLayout.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DTexture2.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/TopTenMenu.h"
#include "screens/menu/TrophiesMenu.h"
#include "screens/menu/TrophyDisplayMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class TrophyScreens : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    CTournament* T() { return world.Game()->GetTournament(); }
    CTrophiesMenu* Cabinet() { return world.Screen<CTrophiesMenu>(MENU_TROPHIES); }
    // A finger along a path, one point a frame, then lifted.
    void Swipe(int x0, int y0, int x1, int y1, int frames)
    {
        for (int i = 0; i <= frames; ++i) {
            g_mouseX = x0 + (x1 - x0) * i / frames;
            g_mouseY = y0 + (y1 - y0) * i / frames;
            g_bMousePressed = true;
            world.Frames(1);
        }
        g_bMousePressed = false;
        world.Frames(1);
    }
    gvtest::MenuWorld world;
};

// ---------------------------------------------------------------------------------------------
// Cabinet

TEST_F(TrophyScreens, TheCabinetOpensOnTheChampionsCupWonOrNot)
{
    for (bool won : {false, true}) {
        if (won)
            T()->SetTrophy(CL_CHAMPIONS_CUP, STrophyInfo{1, 12, 2, 3});
        world.Enter(MENU_TROPHIES);
        CTrophiesMenu* c = Cabinet();
        EXPECT_EQ(c->GetCategory(), 0);
        EXPECT_EQ(c->GetIndex(), 0);
        EXPECT_EQ(c->GetKind(), CL_CHAMPIONS_CUP);
        EXPECT_EQ(c->IsKindOwned(), won);
        ASSERT_NE(c->GetModel(), nullptr);
        // Won: coloured and textured; not won: a grey shape without a texture.
        EXPECT_EQ(c->GetTexture() != nullptr, won);
    }
}

TEST_F(TrophyScreens, TheCategoriesHoldTheirTrophiesInCarouselOrder)
{
    world.Enter(MENU_TROPHIES);
    CTrophiesMenu* c = Cabinet();
    // Left steps to the next category, right to the one before; each starts at its first trophy.
    const struct {
        void (CTrophiesMenu::*step)();
        int category;
    } steps[] = {{&CTrophiesMenu::OnItemMoveLeft, 1}, {&CTrophiesMenu::OnItemMoveLeft, 2},
                 {&CTrophiesMenu::OnItemMoveLeft, 0}, {&CTrophiesMenu::OnItemMoveRight, 2},
                 {&CTrophiesMenu::OnItemMoveRight, 1}, {&CTrophiesMenu::OnItemMoveRight, 0}};
    for (const auto& s : steps) {
        (c->*s.step)();
        EXPECT_EQ(c->GetCategory(), s.category);
        EXPECT_EQ(c->GetIndex(), 0);
    }
    const std::vector<std::vector<int>> expected = {
        {1, 6, 7, 8, 9, 10, 11, 12, 13, 22}, {0, 14, 2, 3, 4, 5}, {15, 16, 17, 18, 19, 20, 21}};
    bool seen[CTrophiesMenu::kKinds] = {};
    for (int cat = 0; cat < 3; ++cat) {
        world.Enter(MENU_TROPHIES);
        for (int i = 0; i < cat; ++i)
            c->OnItemMoveLeft();
        const std::vector<int>& kinds = expected[size_t(cat)];
        // Up walks the category and wraps to its first; down from the first goes to its last.
        for (size_t i = 0; i <= kinds.size(); ++i) {
            EXPECT_EQ(c->GetKind(), kinds[i % kinds.size()]) << cat << "/" << i;
            seen[c->GetKind()] = true;
            c->OnItemMoveUp();
        }
        c->OnItemMoveDown();
        c->OnItemMoveDown();
        EXPECT_EQ(c->GetKind(), kinds.back());
    }
    for (int k = 0; k < CTrophiesMenu::kKinds; ++k)
        EXPECT_TRUE(seen[k]) << "kind " << k << " is in no category";
}

TEST_F(TrophyScreens, EveryTrophyModelLoadsWithItsCoordinatesOnItsTexture)
{
    world.Enter(MENU_TROPHIES);
    CTrophiesMenu* c = Cabinet();
    const bool scaled[CTrophiesMenu::kKinds] = {true,  true,  true,  true,  true,  false, true,  true,
                                                true,  true,  true,  false, false, false, true,  false,
                                                false, false, false, false, false, false, false};
    for (int k = 0; k < CTrophiesMenu::kKinds; ++k) {
        EXPECT_EQ(CTrophiesMenu::HasScaledCoordinates(k), scaled[k]) << k;
        T()->SetTrophy(k, STrophyInfo{1, 3, 0, 0});
    }
    world.Enter(MENU_TROPHIES);
    for (int k = 0; k < CTrophiesMenu::kKinds; ++k) {
        c->LoadCup(k);
        const CM3DXMesh* m = c->GetModel();
        ASSERT_NE(m, nullptr) << "kind " << k;
        ASSERT_GT(m->m_nVertexCount, 20) << "kind " << k;
        ASSERT_NE(c->GetTexture(), nullptr);
        // After the cabinet's division every coordinate lies on the texture, and the model uses
        // more than a corner of it.
        int32_t maxU = 0;
        for (int v = 0; v < m->m_nVertexCount; ++v) {
            EXPECT_GE(m->m_pUVs[v].u, 0);
            EXPECT_LE(m->m_pUVs[v].u, 65536) << "kind " << k << " vertex " << v;
            EXPECT_LE(m->m_pUVs[v].v, 65536) << "kind " << k << " vertex " << v;
            maxU = std::max(maxU, m->m_pUVs[v].u);
        }
        EXPECT_GT(maxU, 65536 / 4) << "kind " << k;
    }
}

TEST_F(TrophyScreens, AQuickSwipeAcrossTheCarouselMovesThreeMoreTimesAndComesToRest)
{
    world.Enter(MENU_TROPHIES);
    CTrophiesMenu* c = Cabinet();
    // 200 pixels to the right within five frames: each step during the drag selects the previous
    // trophy; after the lift three more.
    Swipe(150, 70, 350, 70, 5);
    ASSERT_TRUE(c->IsFlinging());
    const int atLift = c->GetIndex();
    int moves = 0, last = atLift;
    for (int f = 0; f < 200 && c->IsFlinging(); ++f) {
        world.Frames(1);
        if (c->GetIndex() != last) {
            ++moves;
            last = c->GetIndex();
        }
    }
    EXPECT_FALSE(c->IsFlinging());
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(c->GetCarouselOffset(), 0);
    EXPECT_EQ(c->GetIndex(), ((atLift - 3) % 10 + 10) % 10) << "towards the previous trophies";

    // The same swipe held for ten frames or more starts nothing after the lift.
    world.Enter(MENU_TROPHIES);
    Swipe(150, 70, 350, 70, 12);
    EXPECT_FALSE(c->IsFlinging());
    EXPECT_EQ(c->GetCarouselOffset(), 0);
}

TEST_F(TrophyScreens, DraggingTheColumnStepsTheCategory)
{
    world.Enter(MENU_TROPHIES);
    CTrophiesMenu* c = Cabinet();
    // Slowly up by 40 pixels: past the step distance once.
    Swipe(50, 200, 50, 160, 20);
    EXPECT_EQ(c->GetCategory(), 1);
    EXPECT_FALSE(c->IsFlinging());
    // A drag of a few pixels along the carousel is undone when the finger comes back.
    world.Enter(MENU_TROPHIES);
    for (int x : {200, 215, 230, 205, 200}) {
        g_mouseX = x;
        g_mouseY = 70;
        g_bMousePressed = true;
        world.Frames(1);
    }
    g_bMousePressed = false;
    world.Frames(40);
    EXPECT_EQ(c->GetKind(), CL_CHAMPIONS_CUP);
}

TEST_F(TrophyScreens, TheButtonsAndKeysStepTheCabinetAndBackLeavesIt)
{
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_TROPHIES);
    CTrophiesMenu* c = Cabinet();
    ASSERT_TRUE(world.TapArea("following"));
    EXPECT_EQ(c->GetKind(), 6);
    ASSERT_TRUE(world.TapArea("previous"));
    EXPECT_EQ(c->GetKind(), CL_CHAMPIONS_CUP);
    // The category button names the category shown, before and after a press steps it.
    const MenuLayoutEntry* button = c->GetAreaLayout(c->FindArea("category"));
    ASSERT_NE(button, nullptr);
    auto buttonLabel = [&]() {
        gvtest::TextFit fit;
        world.Frames(1);
        // A long name takes two lines.
        std::string label;
        for (const gvtest::TextFit::Line& line : fit.Lines())
            if (gvtest::Inside(line, button->x, button->y, button->w, button->h))
                label += (label.empty() ? "" : " ") + line.text;
        return label;
    };
    EXPECT_EQ(buttonLabel(), StringInGame::GetText(CTrophiesMenu::kTrophiesName[0]));
    ASSERT_TRUE(world.TapArea("category"));
    EXPECT_EQ(c->GetCategory(), 1);
    EXPECT_EQ(buttonLabel(), StringInGame::GetText(CTrophiesMenu::kTrophiesName[1]));
    c->OnItemPageUp();
    EXPECT_EQ(c->GetKind(), 1) << "page keys walk the kinds in order";
    c->OnItemPageDown();
    c->OnItemPageDown();
    EXPECT_EQ(c->GetKind(), 22) << "below the first kind comes the last";
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    // In a competition back leads to its hub.
    T()->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Enter(MENU_TROPHIES);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
}

// ---------------------------------------------------------------------------------------------
// Achievement announcement

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TrophyScreens, EachNewAchievementIsAnnouncedOnceLowestFirst)
{
    CMyAchievement* tracker = world.Game()->GetAchievement();
    tracker->SetAchievement(7);
    tracker->SetAchievement(3);
    tracker->SetNextMenuID(MENU_GAME_MODE);
    const std::string trophyFile = std::string(world.Game()->GetApplicationPath()) + "CVLive_Data/gvb_trophy.sav";
    std::remove(trophyFile.c_str());
    world.Game()->SetGameState(CGameState::GS_TROPHY);
    world.Frames(2);
    ASSERT_EQ(world.CurrentId(), MENU_TROPHY_DISPLAY);
    auto* display = world.Screen<CTrophyDisplayMenu>(MENU_TROPHY_DISPLAY);
    EXPECT_EQ(display->GetShown(), 3);
    ASSERT_TRUE(world.TapArea("ok"));
    EXPECT_EQ(world.CurrentId(), MENU_TROPHY_DISPLAY);
    EXPECT_EQ(display->GetShown(), 7);
    ASSERT_TRUE(world.TapArea("ok"));
    world.Frames(2);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    EXPECT_EQ(world.Game()->GetCurrenGameState(), CGameState::GS_MENU);
    EXPECT_EQ(tracker->GetNewAchievements(), 0u);
    EXPECT_FALSE(tracker->HasNewAchievement());
    EXPECT_TRUE(tracker->IsAchieved(3));
    EXPECT_TRUE(tracker->IsAchieved(7));
    // Both waiting for the online service in its trophy file.
    const std::vector<uint8_t> file = ReadFile(trophyFile);
    ASSERT_EQ(file.size(), size_t(CTrophyFile::kTrophyFileSize));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 15), "_Trophy_Header_");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(file[size_t(19 + i)], i == 3 || i == 7 ? 1 : 0) << i;
    // Nothing is announced again.
    world.Game()->SetGameState(CGameState::GS_TROPHY);
    world.Frames(2);
    EXPECT_EQ(display->GetShown(), -1);
}

TEST_F(TrophyScreens, TheDevelopersViewAllModeTellsTheServiceNothing)
{
    CMyAchievement* tracker = world.Game()->GetAchievement();
    tracker->CheatViewTrophies();
    tracker->SetNextMenuID(MENU_GAME_MODE);
    const std::string trophyFile = std::string(world.Game()->GetApplicationPath()) + "CVLive_Data/gvb_trophy.sav";
    std::remove(trophyFile.c_str());
    world.Game()->SetGameState(CGameState::GS_TROPHY);
    world.Frames(2);
    auto* display = world.Screen<CTrophyDisplayMenu>(MENU_TROPHY_DISPLAY);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(display->GetShown(), i);
        display->GoNext();
    }
    world.Frames(2);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    EXPECT_FALSE(tracker->IsViewAll());
    EXPECT_TRUE(ReadFile(trophyFile).empty()) << "no trophy file written";
}

TEST(TrophyFile, MarksAnIndexKeepsTheOthersAndRefusesOutOfRange)
{
    gvtest::TempDir dir;
    const std::string folder = dir.Path() + "/";
    EXPECT_EQ(CTrophyFile::NotifyTrophy(3, folder.c_str()), 1);
    EXPECT_EQ(CTrophyFile::NotifyTrophy(1004, folder.c_str()), 1);
    EXPECT_EQ(CTrophyFile::NotifyTrophy(1005, folder.c_str()), 0);
    EXPECT_EQ(CTrophyFile::NotifyTrophy(-1, folder.c_str()), 0);
    const std::vector<uint8_t> file = ReadFile(folder + "CVLive_Data/gvb_trophy.sav");
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(file[15], 0xFF) << "not bound to an account";
    EXPECT_EQ(file[22], 1);
    EXPECT_EQ(file[1023], 1);
    EXPECT_EQ(file[23], 0);
}

// ---------------------------------------------------------------------------------------------
// Player rankings

std::vector<_OnePlayerScore> Table(int n, int (*value)(int))
{
    std::vector<_OnePlayerScore> t;
    for (int i = 0; i < n; ++i)
        t.push_back(_OnePlayerScore{uint16_t(i), uint16_t(value(i))});
    return t;
}

TEST_F(TrophyScreens, TheRankingsCountRowsWithAFigureAmongTheFirstHundred)
{
    // 150 players: goals for the first 120, assists for 30, a rating other than 5.5 for 110.
    const std::vector<_OnePlayerScore> goals = Table(150, [](int i) { return i < 120 ? 10 - i / 15 : 0; });
    const std::vector<_OnePlayerScore> assists = Table(150, [](int i) { return i < 30 ? 3 : 0; });
    const std::vector<_OnePlayerScore> ratings = Table(150, [](int i) { return i < 110 ? 70 : 55; });
    EXPECT_EQ(CTopTenMenu::CountRows(goals, 0), 100);
    EXPECT_EQ(CTopTenMenu::CountRows(assists, 1), 30);
    EXPECT_EQ(CTopTenMenu::CountRows(ratings, 2), 100);
    EXPECT_EQ(CTopTenMenu::CountRows(Table(150, [](int) { return 55; }), 2), 0);
    EXPECT_EQ(CTopTenMenu::CountRows(Table(3, [](int) { return 55; }), 0), 3) << "5.5 counts as goals";
}

// The rankings of a league with pages of 40, 5 and 20 rows.
CTopTenMenu* OpenRankings(gvtest::MenuWorld& world)
{
    CTournament* t = world.Game()->GetTournament();
    t->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Enter(MENU_TOP_TEN);
    auto* top = world.Screen<CTopTenMenu>(MENU_TOP_TEN);
    std::vector<_OnePlayerScore> tables[3] = {Table(40, [](int i) { return 40 - i; }), Table(5, [](int) { return 2; }),
                                              Table(20, [](int) { return 66; })};
    top->SetTables(tables);
    return top;
}

TEST_F(TrophyScreens, TheRankingsPagesWrapAndTheListScrollsWithinItsRows)
{
    CTopTenMenu* top = OpenRankings(world);
    EXPECT_EQ(top->GetRowCount(0), 40);
    // 40 rows: the list scrolls down to its last row and no further, nor above its first.
    top->OnListScroll(-10000);
    EXPECT_EQ(top->GetScroll(), 152 - 19 * 40);
    top->OnListScroll(50000);
    EXPECT_EQ(top->GetScroll(), 0);
    top->OnListScroll(-30);
    EXPECT_EQ(top->GetDrawOffset(), -19) << "at rest the list shows whole rows";
    // Left from the first page goes to the last, back at the top.
    ASSERT_TRUE(world.TapArea("previous"));
    EXPECT_EQ(top->GetPage(), 2);
    EXPECT_EQ(top->GetScroll(), 0);
    ASSERT_TRUE(world.TapArea("following"));
    ASSERT_TRUE(world.TapArea("following"));
    EXPECT_EQ(top->GetPage(), 1);
    // A page of five rows does not move when dragged.
    Swipe(240, 200, 240, 120, 4);
    world.Frames(30);
    EXPECT_EQ(top->GetDrawOffset(), 0);
    // The row cursor wraps within the page.
    top->OnItemMoveUp();
    EXPECT_EQ(top->GetCursor(), 4);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN);
}

TEST_F(TrophyScreens, TheKeysScrollTheRankingsARowAtATimeAndTurnThePages)
{
    CTopTenMenu* top = OpenRankings(world);
    constexpr int row = CTopTenMenu::kRowH;
    const int lowest = CTopTenMenu::kWindowH - row * 40;
    // Each press of down shows one more row, up one fewer; the list stops at its ends.
    world.Key(GvKey::Down);
    world.Key(GvKey::Down);
    EXPECT_EQ(top->GetDrawOffset(), -2 * row);
    world.Key(GvKey::Up);
    EXPECT_EQ(top->GetDrawOffset(), -row);
    world.Key(GvKey::Up);
    world.Key(GvKey::Up);
    EXPECT_EQ(top->GetScroll(), 0) << "no further than the first row";
    for (int i = 0; i < 40; ++i)
        world.Key(GvKey::Down, 1);
    EXPECT_EQ(top->GetScroll(), lowest) << "down to the last row and no further";
    // A half-dragged list steps from the row it rests on.
    top->OnListScroll(3 * row + row / 2);
    const int resting = top->GetDrawOffset();
    world.Key(GvKey::Down);
    EXPECT_EQ(top->GetDrawOffset(), resting - row);
    // Right and left turn the pages, each back at its top; the pages wrap.
    world.Key(GvKey::Right);
    EXPECT_EQ(top->GetPage(), 1);
    EXPECT_EQ(top->GetScroll(), 0);
    world.Key(GvKey::Down);
    EXPECT_EQ(top->GetDrawOffset(), 0) << "five rows do not scroll";
    world.Key(GvKey::Left);
    world.Key(GvKey::Left);
    EXPECT_EQ(top->GetPage(), 2);
    world.Key(GvKey::Return);
    EXPECT_EQ(world.CurrentId(), MENU_CUP_LEAGUE_MAIN) << "Return leaves by the back button";
}

TEST_F(TrophyScreens, AFlickedRankingListSlidesOnAndStops)
{
    T()->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Enter(MENU_TOP_TEN);
    auto* top = world.Screen<CTopTenMenu>(MENU_TOP_TEN);
    std::vector<_OnePlayerScore> tables[3] = {Table(100, [](int i) { return 100 - i; }), {}, {}};
    top->SetTables(tables);
    // Up by 60 pixels, the last frame's movement 15: the list goes on moving up after the lift.
    Swipe(240, 220, 240, 160, 4);
    const int atLift = top->GetScroll();
    EXPECT_LT(top->GetFlingSpeed(), -3.0f);
    world.Frames(3);
    EXPECT_TRUE(top->IsFlinging());
    EXPECT_LT(top->GetScroll(), atLift);
    world.Frames(400);
    EXPECT_FALSE(top->IsFlinging());
    EXPECT_LE(top->GetScroll(), 0);
    EXPECT_GE(top->GetScroll(), 152 - 19 * 100);
}

} // namespace
