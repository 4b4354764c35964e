// The set-up screens' previews, read back from the headless picture: the kit turning on the team
// selection, the kit screen and the competition team picker (in the colours of the team and kit
// chosen, following every change), the ball on the match options and the competition settings
// (only while its row is chosen, in the chosen ball's colours), the stadium icons (one of its own
// for every entry); and the menu after a shoot-out.
#include "competition/CLType.h"
#include "competition/Tournament.h"
#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/StadiumIconSheet.h"
#include "engine/m3d/M3DTexture2.h"
#include "screens/menu/CupLeagueSettingsMenu.h"
#include "screens/menu/CupTeamSelectionMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuModels.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/PauseMenu.h"
#include "screens/menu/SelectStadiumMenu.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/StripSelectionMenu.h"
#include "screens/menu/TeamSelectionMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gvtest::Picture;

// Whether two colours lie within `tol` of each other on every channel.
bool Close(uint32_t a, uint32_t b, int tol)
{
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tol)
            return false;
    return true;
}

// Whether a pixel is a colour as the light shades it: all channels scaled alike, from the shadow
// of the edges to full light.
bool Shaded(uint32_t pixel, uint32_t colour)
{
    int p[3], c[3], sp = 0, sc = 0;
    for (int i = 0; i < 3; ++i) {
        p[i] = int((pixel >> (16 - 8 * i)) & 0xFF);
        c[i] = int((colour >> (16 - 8 * i)) & 0xFF);
        sp += p[i];
        sc += c[i];
    }
    if (sc == 0)
        return sp < 30;
    const double f = double(sp) / sc;
    if (f < 0.5 || f > 1.15)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - f * c[i]) > 24)
            return false;
    return true;
}

// Pixels of a box (clipped to the picture) within `tol` of a colour.
int CountNear(const Picture& p, int cx, int cy, int half, uint32_t argb, int tol = 36)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height)
                n += Close(p.At(x, y), argb, tol);
    return n;
}

// Whether a kit colour stands apart from the screens' navy, so that finding it means the kit.
bool StandsOut(uint32_t argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return argb != 0 && (r > 110 || g > 110 || b > 150);
}

class SetupPreviews : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
    }
    CMenuFactory* F() { return world.Factory(); }
    Picture Now()
    {
        world.Frames(2);
        return gvtest::ReadLandscape();
    }
    // The kit's pixels at a strip's place: a box round its middle.
    int KitAt(const Picture& p, const int32_t position[3], int32_t scale, uint32_t colour)
    {
        int x, y;
        CStripPreview::CentreOnScreen(position, scale, &x, &y);
        int n = 0;
        for (int yy = y - 16; yy <= y + 16; ++yy)
            for (int xx = x - 16; xx <= x + 16; ++xx)
                if (xx >= 0 && yy >= 0 && xx < p.width && yy < p.height)
                    n += Shaded(p.At(xx, yy), colour);
        return n;
    }
    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
};

// ---- the kits ----------------------------------------------------------------------------------

TEST_F(SetupPreviews, TheTeamSelectionTurnsTheBrowsedKitAndThenBothSides)
{
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    auto* t = world.Screen<CTeamSelectionMenu>(MENU_TEAM_SELECTION);
    ASSERT_TRUE(t->HasStripMesh()) << "Strip.mesh is in the pack";
    // Browse to a team whose shirt stands out from the navy screen.
    int first = t->GetCurTeamIndex();
    for (int i = 0; i < 8 && !StandsOut(CStripPreview::ShirtColour(first, 0)); ++i) {
        world.Key(GvKey::Right);
        first = t->GetCurTeamIndex();
    }
    const uint32_t mine = CStripPreview::ShirtColour(first, 0);
    ASSERT_TRUE(StandsOut(mine));
    EXPECT_EQ(t->GetKitTeam(0), first);
    Picture p = Now();
    EXPECT_GT(KitAt(p, CTeamSelectionMenu::kStripPosition[0], CTeamSelectionMenu::kStripScale[0], mine), 80)
        << "the browsed team's kit right of its panel";
    EXPECT_LT(KitAt(p, CTeamSelectionMenu::kStripPosition[1], CTeamSelectionMenu::kStripScale[1], mine), 20)
        << "no second kit while the first side is chosen";

    // The first side chosen: its kit moves to the small place on the left; the browsed team's
    // takes the large one and follows the browsing.
    world.Key(GvKey::Return);
    ASSERT_EQ(t->GetSelectStep(), 1);
    int other = t->GetCurTeamIndex();
    for (int i = 0; i < 8 && !(StandsOut(CStripPreview::ShirtColour(other, 0)) && !Close(mine, CStripPreview::ShirtColour(other, 0), 60));
         ++i) {
        world.Key(GvKey::Right);
        other = t->GetCurTeamIndex();
    }
    const uint32_t theirs = CStripPreview::ShirtColour(other, 0);
    EXPECT_EQ(t->GetKitTeam(0), first);
    EXPECT_EQ(t->GetKitTeam(1), other);
    p = Now();
    EXPECT_GT(KitAt(p, CTeamSelectionMenu::kStripPosition[1], CTeamSelectionMenu::kStripScale[1], mine), 60)
        << "the first side's kit on the left";
    EXPECT_GT(KitAt(p, CTeamSelectionMenu::kStripPosition[0], CTeamSelectionMenu::kStripScale[0], theirs), 80)
        << "the browsed team's kit";
    EXPECT_LT(KitAt(p, CTeamSelectionMenu::kStripPosition[0], CTeamSelectionMenu::kStripScale[0], mine), 20);
}

TEST_F(SetupPreviews, TheKitScreenShowsTheKitEachSideWears)
{
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_STRIP_SELECTION);
    auto* s = world.Screen<CStripSelectionMenu>(MENU_STRIP_SELECTION);
    ASSERT_TRUE(s->HasKits());
    const int home = F()->GetTeamValue(0).teamId, away = F()->GetTeamValue(1).teamId;
    struct Step {
        const char* tap;
        int homeKit, awayKit;
    };
    // Each tap changes one side's kit; the picture follows.
    const Step steps[] = {{nullptr, 0, 0}, {"home", 1, 0}, {"away", 1, 1}, {"home", 0, 1}};
    for (const Step& step : steps) {
        if (step.tap) {
            ASSERT_TRUE(world.TapArea(step.tap));
        }
        ASSERT_EQ(s->GetHomeKit(), step.homeKit);
        ASSERT_EQ(s->GetAwayKit(), step.awayKit);
        const Picture p = Now();
        const uint32_t h = CStripPreview::ShirtColour(home, step.homeKit), a = CStripPreview::ShirtColour(away, step.awayKit);
        if (StandsOut(h)) {
            EXPECT_GT(KitAt(p, CStripSelectionMenu::kStripPosition[0], CStripSelectionMenu::kStripScale, h), 120)
                << "home kit " << step.homeKit;
        }
        if (StandsOut(a)) {
            EXPECT_GT(KitAt(p, CStripSelectionMenu::kStripPosition[1], CStripSelectionMenu::kStripScale, a), 120)
                << "away kit " << step.awayKit;
        }
        // The other kit of a side is not what it shows, where the two differ enough.
        const uint32_t hOther = CStripPreview::ShirtColour(home, 1 - step.homeKit);
        if (StandsOut(hOther) && !Close(h, hOther, 90)) {
            EXPECT_LT(KitAt(p, CStripSelectionMenu::kStripPosition[0], CStripSelectionMenu::kStripScale, hOther), 30);
        }
    }
    // The two kits turn, in opposite senses.
    const int before = s->GetStripAngle();
    world.Frames(3);
    EXPECT_EQ((s->GetStripAngle() - before) & 4095, 3 * 40);
}

TEST_F(SetupPreviews, TheCompetitionPickerTurnsTheChosenTeamsKit)
{
    world.Game()->GetTournament()->EnterTournament(CL_LEAGUE_ENGLAND);
    F()->SetFactoryMode(FACTORY_MODE_NEW_COMPETITION);
    world.Enter(MENU_CUP_TEAM_SELECTION);
    auto* c = world.Screen<CCupTeamSelectionMenu>(MENU_CUP_TEAM_SELECTION);
    ASSERT_TRUE(c->HasStripMesh());
    int team = c->GetChosenTeam();
    for (int i = 0; i < 10 && !StandsOut(CStripPreview::ShirtColour(team, 0)); ++i) {
        world.Key(GvKey::Right);
        team = c->GetChosenTeam();
    }
    EXPECT_EQ(c->GetKitTeam(), team);
    const uint32_t colour = CStripPreview::ShirtColour(team, 0);
    ASSERT_TRUE(StandsOut(colour));
    EXPECT_GT(KitAt(Now(), CCupTeamSelectionMenu::kStripPosition[0], CCupTeamSelectionMenu::kStripScale[0], colour), 80);
    world.Key(GvKey::Right);
    EXPECT_EQ(c->GetKitTeam(), c->GetChosenTeam()) << "the kit follows the browsing";
}

// Where a turning kit reaches over a whole turn: the box of the pixels that change from one frame
// to the next (the kit is the only thing that moves there). Each frame turns it 20 of 4096.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box SweptByTheKit(gvtest::MenuWorld& world, int x0, int y0, int x1, int y1)
{
    Box box;
    world.Frames(1);
    Picture before = gvtest::ReadLandscape();
    for (int f = 0; f < 4096 / 20 + 2; ++f) {
        world.Frames(1);
        Picture now = gvtest::ReadLandscape();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Close(now.At(x, y), before.At(x, y), 6)) {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x);
                    box.y1 = std::max(box.y1, y);
                }
        before = now;
    }
    return box;
}

// Both team pickers turn the browsed team's kit inside the frame of the team's choice, right of
// its panel: clear of the frame's gold line and of the rating chart's labels beside it.
TEST_F(SetupPreviews, TheTurningKitStaysInsideTheChoiceFrame)
{
    struct Case {
        int menu;
        int mode;
    };
    for (const Case c :
         {Case{MENU_TEAM_SELECTION, FACTORY_MODE_NONE}, Case{MENU_CUP_TEAM_SELECTION, FACTORY_MODE_NEW_COMPETITION}}) {
        SCOPED_TRACE(c.menu);
        if (c.mode != FACTORY_MODE_NONE) {
            world.Game()->GetTournament()->EnterTournament(CL_LEAGUE_ENGLAND);
            F()->SetFactoryMode(c.mode);
        }
        world.Enter(c.menu);
        const CMenu* screen = world.Screen<CMenu>(c.menu);
        const MenuLayoutEntry* choose = screen->GetLayout("choose");
        ASSERT_NE(choose, nullptr);
        // Round the frame's right part, left of the chart and above the side label, which blinks.
        const Box kit = SweptByTheKit(world, 250, 60, 360, 215);
        ASSERT_GE(kit.x1, 0) << "the kit turns";
        EXPECT_LT(kit.x1, choose->x + choose->w - 1) << "left of the frame's right line";
        EXPECT_LT(kit.y1, choose->y + choose->h - 1) << "above the frame's bottom line";
        EXPECT_GT(kit.y0, choose->y + 1) << "below the frame's top line";
        if (c.mode >= 0)
            world.Game()->GetTournament()->ExitTournament();
    }
}

// ---- the ball ----------------------------------------------------------------------------------

TEST(BallPreview, EachBallTypeTakesTheMatchsMesh)
{
    for (int type = 0; type < 12; ++type) {
        EXPECT_STREQ(CBallPreview::MeshOf(type), type == 9 || type == 10 ? "FootBall1.mesh" : type == 11 ? "FootBall2.mesh" : "FootBall0.mesh")
            << type;
    }
}

TEST_F(SetupPreviews, TheOptionsTurnTheChosenBallWhileItsRowIsChosen)
{
    world.Enter(MENU_MAIN);
    for (int i = 0; i < 4; ++i)
        world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_SETTING);
    auto* s = world.Screen<CSettingMenu>(MENU_SETTING);
    int x, y;
    ASSERT_TRUE(s->BallPoint(&x, &y));
    EXPECT_FALSE(s->IsBallShown()) << "the first page has no ball row";
    EXPECT_LT(CountNear(Now(), x, y, 10, 0xFFF4F4F0, 24), 10);
    ASSERT_TRUE(world.TapArea("pagenext"));
    ASSERT_TRUE(world.TapArea("row1"));
    ASSERT_EQ(s->CurrentListItem(), CSettingMenu::ITEM_BALL);
    EXPECT_TRUE(s->IsBallShown());
    EXPECT_GT(CountNear(Now(), x, y, 14, 0xFFF4F4F0, 24), 60) << "the ball's white in its row";
    // The red ball: its panels show.
    while (s->GetValue(CSettingMenu::ITEM_BALL) != 2)
        ASSERT_TRUE(world.TapArea("more1"));
    EXPECT_EQ(s->GetBallPreview().GetBallType(), 2);
    EXPECT_GT(CountNear(Now(), x, y, 14, 0xFFB01818, 40), 4) << "the red ball's panels";
    ASSERT_TRUE(world.TapArea("row2"));
    EXPECT_FALSE(s->IsBallShown());
    EXPECT_LT(CountNear(Now(), x, y, 10, 0xFFF4F4F0, 24), 10) << "gone with the row";
}

TEST_F(SetupPreviews, TheCompetitionSettingsTurnTheChosenBall)
{
    world.Game()->GetTournament()->EnterTournament(CL_WORLD_CUP);
    world.Enter(MENU_LOAD_ARCHIVE);
    world.Enter(MENU_CUP_LEAGUE_SETTINGS);
    auto* s = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
    int x, y;
    ASSERT_TRUE(s->BallPoint(&x, &y));
    EXPECT_FALSE(s->IsBallShown());
    ASSERT_TRUE(world.TapArea("row2"));
    EXPECT_TRUE(s->IsBallShown());
    EXPECT_GT(CountNear(Now(), x, y, 14, 0xFFF4F4F0, 24), 60);
    const int before = s->GetValue(CCupLeagueSettingsMenu::ROW_BALL);
    ASSERT_TRUE(world.TapArea("less2"));
    EXPECT_EQ(s->GetValue(CCupLeagueSettingsMenu::ROW_BALL), (before + 11) % 12);
    EXPECT_EQ(s->GetBallPreview().GetBallType(), s->GetValue(CCupLeagueSettingsMenu::ROW_BALL)) << "the new ball is shown";
}

// Under way, length and difficulty are locked: the focus starts on the ball and never reaches
// them; before the first match it starts on the first row.
TEST_F(SetupPreviews, TheCompetitionSettingsFocusOnlyRowsThatCanChange)
{
    world.Game()->GetTournament()->EnterTournament(CL_WORLD_CUP);
    struct Case {
        int from;
        const char* first;
    };
    for (Case c : {Case{MENU_CUP_LEAGUE_MAIN, "row2"}, Case{MENU_LOAD_ARCHIVE, "row0"}}) {
        world.Enter(c.from);
        world.Enter(MENU_CUP_LEAGUE_SETTINGS);
        auto* s = world.Screen<CCupLeagueSettingsMenu>(MENU_CUP_LEAGUE_SETTINGS);
        EXPECT_EQ(s->GetFocusArea(), s->FindArea(c.first)) << c.from;
        for (int i = 0; i < 3; ++i)
            world.Key(GvKey::Up);
        const bool locked = c.from == MENU_CUP_LEAGUE_MAIN;
        for (const char* area : {"row0", "less0", "more0", "row1", "less1", "more1"})
            EXPECT_EQ(s->IsAreaFocusable(s->FindArea(area)), !locked) << c.from << " " << area;
        EXPECT_EQ(s->GetFocusArea(), s->FindArea(locked ? "row2" : "row0")) << c.from;
    }
}

// ---- the stadium icons ---------------------------------------------------------------------------

TEST_F(SetupPreviews, EveryStadiumEntryHasAnIconOfItsOwn)
{
    world.Enter(MENU_MAIN);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    world.Key(GvKey::Return);
    ASSERT_EQ(world.CurrentId(), MENU_SELECT_STADIUM);
    auto* s = world.Screen<CSelectStadiumMenu>(MENU_SELECT_STADIUM);
    ASSERT_NE(s->GetStadiumImage(), nullptr) << "Stadium.gtx is in the pack";
    int ix, iy;
    ASSERT_TRUE(s->IconPoint(&ix, &iy));
    // The icon drawn for each entry, read back; every pair must differ clearly.
    std::vector<std::vector<uint32_t>> icons;
    for (int e = 0; e < CSelectStadiumMenu::kEntries; ++e) {
        while (s->GetStadium() != e)
            s->OnItemMoveUp();
        const Picture p = Now();
        gvtest::SavePng(p, std::string(GV_BINARY_DIR) + "/shots/friendly/en/stadium-icon-" + std::to_string(e) + ".png");
        std::vector<uint32_t> icon;
        for (int y = 0; y < StadiumIconSheet::kIconH; y += 2)
            for (int x = 0; x < StadiumIconSheet::kIconW; x += 2)
                icon.push_back(p.At(ix + x, iy + y));
        icons.push_back(icon);
    }
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            int differ = 0;
            for (size_t k = 0; k < icons[a].size(); ++k) {
                const uint32_t u = icons[a][k], v = icons[b][k];
                int d = 0;
                for (int sh = 0; sh < 24; sh += 8)
                    d += std::abs(int((u >> sh) & 0xFF) - int((v >> sh) & 0xFF));
                differ += d > 60;
            }
            EXPECT_GT(differ, int(icons[a].size()) / 8) << "entries " << a << " and " << b << " look alike";
        }
}

TEST(StadiumIconSheet, EveryEntryHasItsOwnCellInsideTheSheet)
{
    std::vector<int> seen;
    for (int e = 0; e < StadiumIconSheet::kEntries; ++e) {
        const int d = StadiumIconSheet::CellOfEntry(e);
        ASSERT_GE(d, 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), d), 0) << "cell " << d << " twice";
        seen.push_back(d);
        EXPECT_LE(StadiumIconSheet::CellX(d) + StadiumIconSheet::kIconW, StadiumIconSheet::kSheetSize);
        EXPECT_LE(StadiumIconSheet::CellY(d) + StadiumIconSheet::kIconH, StadiumIconSheet::kSheetSize);
    }
    EXPECT_EQ(StadiumIconSheet::CellOfEntry(-1), -1);
    EXPECT_EQ(StadiumIconSheet::CellOfEntry(StadiumIconSheet::kEntries), -1);
}

// ---- the menu after a shoot-out ------------------------------------------------------------------

class PenaltyMenu : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    int Requested() { return world.Game()->GetRequestedGameState(); }
    gvtest::MenuWorld world;
};

TEST_F(PenaltyMenu, OffersPlayAgainAndTheMainMenuAndActsOnTheSecondConfirm)
{
    world.Enter(MENU_PENALTY);
    auto* m = world.Screen<CPenaltyMenu>(MENU_PENALTY);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetItemText(0), 186);
    EXPECT_EQ(m->GetItemText(1), 141);
    EXPECT_EQ(m->GetItemText(2), -1);
    EXPECT_EQ(m->GetParentMenu(), 128);
    m->SetParentMenu(25);
    EXPECT_EQ(m->GetParentMenu(), 25);
    // Entered from another screen: the first confirm only marks the screen as the last one.
    ASSERT_NE(F()->GetPreMenuID(), MENU_PENALTY);
    const int before = Requested();
    m->GoNext();
    EXPECT_EQ(F()->GetPreMenuID(), MENU_PENALTY);
    EXPECT_EQ(Requested(), before);
    EXPECT_EQ(world.CurrentId(), MENU_PENALTY);
    // Play again: the shoot-out starts once more.
    m->GoNext();
    EXPECT_EQ(Requested(), CGameState::GS_MATCH);
}

TEST_F(PenaltyMenu, TheMainMenuItemAndBackByTapAndKey)
{
    world.Enter(MENU_PENALTY);
    auto* m = world.Screen<CPenaltyMenu>(MENU_PENALTY);
    F()->SetLastMenuType(MENU_PENALTY);
    ASSERT_TRUE(world.TapArea("item1"));
    EXPECT_EQ(m->GetCurrentItem(), 1);
    EXPECT_EQ(world.CurrentId(), MENU_MAIN) << "the main menu";
    EXPECT_TRUE(Requested() == CGameState::GS_MENU || world.Game()->GetCurrenGameState() == CGameState::GS_MENU);
    world.Enter(MENU_PENALTY);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_STATISTICS) << "back returns to the statistics";
}

class SetupPreviewShots : public ::testing::TestWithParam<int> {};

TEST_P(SetupPreviewShots, ThePickerTheSettingsAndThePenaltyMenuDrawInEveryLanguage)
{
    gvtest::MenuWorld world(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    const std::string dir = gvtest::ShotDir("friendly", GetParam());
    CTournament* t = world.Game()->GetTournament();
    t->EnterTournament(CL_LEAGUE_ENGLAND);
    world.Factory()->SetFactoryMode(FACTORY_MODE_NEW_COMPETITION);
    world.Enter(MENU_CUP_TEAM_SELECTION);
    world.Key(GvKey::Right);
    world.Frames(4);
    EXPECT_TRUE(world.Shot(dir + "17-picker-kit.png"));
    t->ExitTournament();
    t->EnterTournament(CL_WORLD_CUP);
    world.Enter(MENU_LOAD_ARCHIVE);
    world.Enter(MENU_CUP_LEAGUE_SETTINGS);
    EXPECT_TRUE(world.TapArea("row2"));
    world.Frames(4);
    EXPECT_TRUE(world.Shot(dir + "18-settings-ball.png"));
    world.Enter(MENU_PENALTY);
    world.Frames(4);
    EXPECT_TRUE(world.Shot(dir + "19-penalty-menu.png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SetupPreviewShots, ::testing::Values(0, 1, 2));

} // namespace
