// The losers' screen after a cup lost in its groups, drawn by the game's renderer on a headless
// context: the user's eleventh player stands in the team's kit on the black screen, plays his
// angry act once and then stays in the looping dejected pose; leaving frees the model and coming
// back starts the angry act again. Pictures under build/shots/competition/<language>/.
#include "competition/CLType.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/GameOverMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "screens/menu/Shots.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lit pixels of the model's box (the screen is black around him).
int Lit(const gvtest::Picture& p)
{
    int n = 0;
    for (int y = CGameOverMenu::kModelY; y < CGameOverMenu::kModelY + CGameOverMenu::kModelH; ++y)
        for (int x = CGameOverMenu::kModelX; x < CGameOverMenu::kModelX + CGameOverMenu::kModelW; ++x) {
            const uint32_t c = p.At(x, y);
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 60)
                ++n;
        }
    return n;
}

// Pixels of the model's box that differ between two pictures.
int Changed(const gvtest::Picture& a, const gvtest::Picture& b)
{
    return gvtest::Changed(a, b, CGameOverMenu::kModelX, CGameOverMenu::kModelY, CGameOverMenu::kModelW,
                           CGameOverMenu::kModelH);
}

class GameOverModel : public ::testing::TestWithParam<int> {};

TEST_P(GameOverModel, TheLosingPlayerIsAngryOnceThenStaysDejectedAndStartsAgainOnReentry)
{
    gvtest::MenuWorld world(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
    if (!world.Ready())
        GTEST_SKIP() << world.Error();
    CTournament* t = world.Game()->GetTournament();
    const int nation = gvtest::FirstTeam([](int id) { return CTeamGroup::IsEurope(id); });
    IMatchRuler* r = gvtest::StartCompetition(t, CL_WORLD_CUP, nation);
    ASSERT_NE(r, nullptr);
    while (!r->IsGameOver() && r->GetCurRound() < r->GetTotalRound())
        gvtest::PlayRound(*r, 0, 3);
    ASSERT_TRUE(r->IsGameOver());

    world.Enter(MENU_GAME_OVER);
    auto* screen = world.Screen<CGameOverMenu>(MENU_GAME_OVER);
    ASSERT_NE(screen, nullptr);
    const CPlayerPreviewPanel* model = screen->GetModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->HasModel()) << "the model, the angry act and the pose are in the pack";
    ASSERT_TRUE(model->HasTexture()) << "the player is dressed";
    const int once = model->GetOnceFrames();
    ASSERT_GT(once, 10) << "the angry act lasts a while";
    EXPECT_EQ(screen->GetAnimFrame(), -once);

    // The angry act: the player is drawn and moves from frame to frame.
    world.Frames(2);
    const gvtest::Picture start = gvtest::ReadLandscape();
    EXPECT_GT(Lit(start), 1500) << "the player stands on the black screen";
    ASSERT_TRUE(gvtest::SavePng(start, gvtest::ShotPath("competition", GetParam(), "lost_angry_start.png")));
    world.Frames(once / 2 - 2);
    const gvtest::Picture angry = gvtest::ReadLandscape();
    ASSERT_TRUE(gvtest::SavePng(angry, gvtest::ShotPath("competition", GetParam(), "lost_angry.png")));
    EXPECT_GT(Changed(start, angry), 300) << "the angry act moves the player";
    EXPECT_FALSE(model->IsLooping());
    EXPECT_LT(screen->GetAnimFrame(), 0);

    // The pose: the screen's clock is past zero and the model loops the dejected pose.
    world.Frames(once);
    EXPECT_GE(screen->GetAnimFrame(), 0);
    EXPECT_TRUE(model->IsLooping());
    const gvtest::Picture pose = gvtest::ReadLandscape();
    EXPECT_GT(Lit(pose), 1500);
    ASSERT_TRUE(gvtest::SavePng(pose, gvtest::ShotPath("competition", GetParam(), "lost_pose.png")));
    EXPECT_GT(Changed(angry, pose), 300) << "the dejected pose is not the angry one";

    // Leaving frees the model; coming back plays the angry act from its start.
    world.Enter(MENU_CUP_LEAGUE_MAIN);
    EXPECT_EQ(screen->GetModel(), nullptr);
    world.Enter(MENU_GAME_OVER);
    ASSERT_NE(screen->GetModel(), nullptr);
    EXPECT_EQ(screen->GetAnimFrame(), -once);
    world.Frames(2);
    EXPECT_LT(Changed(start, gvtest::ReadLandscape()), 50) << "the act starts over";
}

INSTANTIATE_TEST_SUITE_P(Languages, GameOverModel, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
