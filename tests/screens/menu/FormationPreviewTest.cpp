// The formation mini pitch the strategy pages share: which match team it takes when none is handed
// to it, that choosing a formation loads it into that team, that it draws the eleven at the spots
// the team will take in their roles' colours, and that the strategy and tactics pages show the
// user's own side through it. A picture under build/shots/competition/en/formation_preview.png.
#include "competition/CLType.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/FormationPreview.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/StrategyMenus.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

CTeam* MatchTeam(gvtest::MenuWorld& world, int side)
{
    return world.Game()->GetAIManager()->GetTeamManager()->GetTeam(side);
}

// A league round in which the user's club plays away.
void UserAway(gvtest::MenuWorld& world)
{
    const int club = gvtest::FirstTeam([](int t) { return CTeamGroup::IsSpanish(t); });
    IMatchRuler* r = gvtest::StartCompetition(world.Game()->GetTournament(), CL_LEAGUE_SPAIN, club);
    ASSERT_NE(r, nullptr);
    for (int guard = 0; guard < 40 && !(r->HasMatch() && !r->IsHomeTeam()); ++guard)
        gvtest::PlayRound(*r, 1, 1);
    ASSERT_FALSE(r->IsHomeTeam());
}

TEST(FormationPreview, WithNoTeamHandedOverItTakesTheUsersMatchTeamAndKeepsIt)
{
    struct Case {
        const char* name;
        bool away;
        int mode;
        int side;
    };
    for (const Case& c : {Case{"outside a competition", false, FACTORY_MODE_NONE, 0},
                          Case{"the user away", true, FACTORY_MODE_NONE, 1},
                          Case{"a career offer's line-up", true, FACTORY_MODE_BAL_OFFER_2, 0}}) {
        SCOPED_TRACE(c.name);
        gvtest::MenuWorld world;
        ASSERT_TRUE(world.Ready()) << world.Error();
        if (c.away)
            UserAway(world);
        world.Factory()->SetFactoryMode(c.mode);
        auto preview = std::make_unique<CFormationPreview>(world.Factory());
        EXPECT_EQ(preview->SelectFormation(5), 5);
        EXPECT_EQ(preview->GetControlTeam(), MatchTeam(world, c.side));
        EXPECT_EQ(MatchTeam(world, c.side)->m_iFormation, 5) << "loaded into the team at once";
        // Kept for later choices, whatever changes meanwhile.
        world.Factory()->SetFactoryMode(c.side == 0 ? FACTORY_MODE_NONE : FACTORY_MODE_BAL_OFFER_2);
        EXPECT_EQ(preview->SelectFormation(24 + 7), 7) << "the list wraps";
        EXPECT_EQ(preview->GetControlTeam(), MatchTeam(world, c.side));
    }
}

// The box the tests draw the preview in.
constexpr int kPitchX = 60, kPitchY = 50, kPitchW = 330, kPitchH = 210;

gvtest::Picture DrawPreview(CGraphics* g, CFormationPreview* preview, bool plain)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    g->BeginDraw2D(320, 480);
    preview->Paint(g, kPitchX, kPitchY, kPitchW, kPitchH, -1, plain, 50);
    g->EndDraw2D(true);
    return gvtest::ReadLandscape();
}

// Whether a pixel is within a few steps of a colour in each channel.
bool Near(uint32_t got, uint32_t want)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

// A world that draws, its side 0 and a preview of its own.
class FormationPreviewPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
        g = world.Game()->GetGraphics();
        team = MatchTeam(world, 0);
        preview = std::make_unique<CFormationPreview>(world.Factory());
    }
    // Whether player i stands at his spot in his role's colour (in the line-up view his tuning
    // offsets added); the spot as "x,y" for the message.
    bool Stands(const gvtest::Picture& pic, int i, bool plain, std::string& where) const
    {
        const CPlayer* p = team->GetPlayer(i);
        int column = p->m_BaseSpot.column, row = p->m_BaseSpot.row;
        if (!plain && i > 0) {
            column += p->m_iTuneOffset[0];
            row += p->m_iTuneOffset[1];
        }
        int px = 0, py = 0;
        CFormationPreview::ConvFormationPos(column, row, kPitchX, kPitchY, kPitchW, kPitchH, &px, &py);
        where = std::to_string(px) + "," + std::to_string(py);
        return Near(pic.At(px, py), StrategyPages::RoleColour(i == 0 ? 0 : p->m_iFormationRole));
    }

    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
    CGraphics* g = nullptr;
    CTeam* team = nullptr;
    std::unique_ptr<CFormationPreview> preview;
};

TEST_F(FormationPreviewPicture, TheElevenStandAtTheirSpotsInTheirRolesColours)
{
    EXPECT_EQ(DrawPreview(g, preview.get(), true).At(kPitchX + kPitchW / 2, kPitchY + kPitchH / 2) & 0xFFFFFF, 0u)
        << "no team: nothing drawn";
    preview->SetControlTeam(team);
    for (int formation : {0, 9}) {
        preview->SelectFormation(formation);
        const gvtest::Picture pic = DrawPreview(g, preview.get(), true);
        if (formation == 9) {
            const std::string dir = std::string(GV_BINARY_DIR) + "/shots/competition/en";
            std::filesystem::create_directories(dir);
            gvtest::SavePng(pic, dir + "/formation_preview.png");
        }
        std::string where;
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(Stands(pic, i, true, where)) << "formation " << formation << " player " << i << " at " << where;
    }
}

// The line-up view leaves out a player sent off (his squad slot marked in the team's table); the
// plain view of the formation shows all eleven places.
TEST_F(FormationPreviewPicture, TheLineUpViewLeavesOutAPlayerSentOff)
{
    preview->SetControlTeam(team);
    preview->SelectFormation(9);
    // Each place played by the squad member of its own number, as a match starts, but place 7 by
    // a substitute, who was sent off: the mark is his squad slot's, not his place's.
    for (int k = 0; k < CTeam::kSquadSize; ++k)
        team->m_SquadSlot[k].current = uint8_t(k);
    constexpr int kSentOff = 7, kSubstitute = 15;
    team->m_SquadSlot[kSentOff].current = kSubstitute;
    team->m_bSentOff[kSubstitute] = 1;
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain view" : "line-up view");
        const gvtest::Picture pic = DrawPreview(g, preview.get(), plain);
        if (!plain)
            gvtest::SavePng(pic, std::string(GV_BINARY_DIR) + "/shots/competition/en/formation_preview_lineup.png");
        std::string where;
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(Stands(pic, i, plain, where), plain || i != kSentOff) << "player " << i << " at " << where;
    }
}

TEST(FormationPreview, TheStrategyAndTacticsPagesShowTheUsersSideThroughIt)
{
    gvtest::MenuWorld world;
    ASSERT_TRUE(world.Ready()) << world.Error();
    UserAway(world);
    world.Factory()->SetFactoryMode(FACTORY_MODE_NONE);
    CFormationPreview* preview = world.Factory()->GetFormationPreview();
    CDevice* device = world.Game()->GetAIManager()->GetDevice();
    device->m_NewMatchInfo.formation[1] = 3;
    StrategyPages::g_nPageMarker = 0;
    world.Enter(MENU_START_MATCH);
    world.Enter(MENU_STRATEGY);
    EXPECT_EQ(preview->GetControlTeam(), MatchTeam(world, 1)) << "the user plays away";
    EXPECT_EQ(preview->GetFormation(), 3);
    // Down the list past the visible rows: each formation under the cursor is the team's at once.
    for (int step = 1; step <= 5; ++step) {
        world.Current()->OnItemMoveDown();
        EXPECT_EQ(preview->GetFormation(), 3 + step);
        EXPECT_EQ(MatchTeam(world, 1)->m_iFormation, 3 + step);
    }
    world.Frames(2);
    // The tactics page: its formation is the preview's, and up steps both back.
    world.Enter(MENU_STRATEGY_TACTICS);
    EXPECT_EQ(preview->GetControlTeam(), MatchTeam(world, 1));
    const int shown = preview->GetFormation();
    world.Current()->OnItemMoveUp();
    EXPECT_EQ(preview->GetFormation(), (shown + 23) % 24);
    EXPECT_EQ(MatchTeam(world, 1)->m_iFormation, (shown + 23) % 24);
}

} // namespace
