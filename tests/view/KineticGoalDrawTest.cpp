// The goal nets drawn on the headless context, seen from straight above: semi-transparent white
// lines over the goal, the rear bars opaque, the back bulging out where a shot hit it, the goal
// at the negative end the mirror image, and the line grids a net at rest and a moving one use.
#include "engine/m3d/M3DDevice2.h"
#include "match/KineticGoal.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "view/KineticGoalDraw.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The goal as the match presentation places it (render units); drawing mirrors goal 1 to -x.
const M3DXVector3 kGoal(8668, 50, 0);
// The back panel's plane and the net's width.
const int kBackX = 8668 + 214;
const int kHalfWidth = 676;
// The picture: render x 8192..9216 across 320 pixels, z -768..768 down 480 rows.
const int kLeft = 8192;
const float kUnitsPerPixel = 3.2f;

int Column(int x) { return int((x - kLeft) / kUnitsPerPixel); }
int Row(int z) { return int((z + 768) / kUnitsPerPixel); }

int Grey(const gvtest::Picture& p, int column, int row) { return int(p.At(column, row) >> 8 & 0xFF); }

// The brightest pixel of a block of columns and rows.
int Brightest(const gvtest::Picture& p, int c0, int c1, int r0, int r1)
{
    int best = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            best = std::max(best, Grey(p, c, r));
    return best;
}

std::unique_ptr<CKineticGoal> RestingGoal(int side)
{
    M3DXVector3 at = kGoal;
    auto goal = std::make_unique<CKineticGoal>(side, &at);
    for (int i = 0; i < 5000 && goal->Update(); ++i) {
    }
    return goal;
}

// A ball driven into the middle of the back of the net, then the wave given a few frames.
void ShotIntoTheBack(CKineticGoal& goal, int frames)
{
    const int strength = goal.m_iSide ? 1280 : -1280;
    goal.m_pBack->SetHitPos(2500, 0, strength);
    for (int i = 0; i < frames; ++i)
        goal.Update();
}

class KineticGoalDraw : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_gl.Create()) << m_gl.GetError(); }

    // Draws the goal from above; for the goal at -x the picture is flipped, so both show the
    // same way round.
    gvtest::Picture Draw(CKineticGoal& goal)
    {
        glViewport(0, 0, 320, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Render units are GL_FIXED values shifted right by 4.
        const GLfixed left = kLeft << 4, right = (kLeft + 1024) << 4;
        if (goal.m_iSide)
            glOrthox(-left, -right, -768 << 4, 768 << 4, -65536 * 8, 65536 * 8);
        else
            glOrthox(left, right, -768 << 4, 768 << 4, -65536 * 8, 65536 * 8);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Looking down: height goes into the depth, z down the picture.
        glRotatex(90 << 16, 65536, 0, 0);
        EXPECT_EQ(DrawKineticGoal(&goal, &m_device), 1);
        glFinish();
        return gvtest::ReadFrame(320, 480);
    }

    CHeadlessGL m_gl;
    CM3DDevice2 m_device;
};

TEST_F(KineticGoalDraw, RestingNetIsTranslucentWhiteWithOpaqueRearBars)
{
    auto goal = RestingGoal(0);
    const gvtest::Picture p = Draw(*goal);
    // The roof's grid covers the goal; a single line blends white at 0.65 over the black.
    int lit = 0, single = 0;
    for (int r = Row(-kHalfWidth + 40); r <= Row(kHalfWidth - 40); ++r)
        for (int c = Column(8470); c <= Column(8700); ++c) {
            const int g = Grey(p, c, r);
            lit += g > 0;
            single += g >= 160 && g <= 172;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_GT(single, lit / 2);
    // Where two lines cross the second blends over the first.
    EXPECT_LT(Brightest(p, Column(8470), Column(8700), Row(-600), Row(600)), 235);
    // Nothing behind the back between the bars; the bars themselves opaque.
    EXPECT_EQ(Brightest(p, Column(kBackX + 10), 319, Row(-kHalfWidth + 40), Row(kHalfWidth - 40)), 0);
    for (int z : {-728, 728})
        EXPECT_EQ(Brightest(p, Column(9000) - 1, Column(9000) + 1, Row(z) - 2, Row(z) + 2), 255) << z;
    // Nothing in front of the goal line.
    EXPECT_EQ(Brightest(p, 0, Column(8440), 0, 479), 0);
}

TEST_F(KineticGoalDraw, ShotBulgesTheBackOutWhereItHit)
{
    auto goal = RestingGoal(0);
    const gvtest::Picture before = Draw(*goal);
    ShotIntoTheBack(*goal, 6);
    // How far out the back's middle row reaches: its drawn x is the back's x less the height.
    int reach = kBackX;
    for (int j = 0; j < CKineticGoal_Back::kColumns; ++j)
        reach = std::max(reach, kBackX - int(goal->m_pBack->m_Grid[21][j].h));
    ASSERT_GT(reach - kBackX, 10) << "the shot moves the net visibly";
    const gvtest::Picture after = Draw(*goal);

    const int row = Row(33 * 21 - kHalfWidth);
    EXPECT_EQ(Brightest(before, Column(kBackX + 10), 319, row - 2, row + 2), 0);
    EXPECT_GT(Brightest(after, Column(reach) - 2, Column(reach) + 1, row - 2, row + 2), 100);
    EXPECT_EQ(Brightest(after, Column(reach) + 3, 319, row - 2, row + 2), 0);
    // Near the posts the net hardly moves.
    EXPECT_EQ(Brightest(after, Column(kBackX + 10), 319, Row(-kHalfWidth + 40), Row(-kHalfWidth + 60)), 0);
}

TEST_F(KineticGoalDraw, GoalAtTheNegativeEndIsTheMirrorImage)
{
    auto plus = RestingGoal(0);
    auto minus = RestingGoal(1);
    ShotIntoTheBack(*plus, 6);
    ShotIntoTheBack(*minus, 6);
    const gvtest::Picture a = Draw(*plus);
    const gvtest::Picture b = Draw(*minus);
    int lit = 0, differ = 0;
    for (int r = 0; r < 480; ++r)
        for (int c = 0; c < 320; ++c) {
            const int ga = Grey(a, c, r);
            lit += ga > 0;
            // Rasterising a mirrored line may move it by a pixel.
            if (std::abs(ga - Grey(b, c, r)) > 60 && std::abs(ga - Brightest(b, std::max(c - 1, 0), std::min(c + 1, 319),
                                                                         std::max(r - 1, 0), std::min(r + 1, 479))) > 60)
                ++differ;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_LT(differ, lit / 50);
}

TEST_F(KineticGoalDraw, RestingNetDrawsFewerLinesThanAMovingOne)
{
    // A new net moves until it has settled under its pull: every panel draws its full grid.
    M3DXVector3 at = kGoal;
    CKineticGoal goal(0, &at);
    Draw(goal);
    EXPECT_EQ(goal.m_pTop->m_iIndexCount, 2240);
    EXPECT_EQ(goal.m_pBack->m_iIndexCount, 2240);
    EXPECT_EQ(goal.m_pLeft->m_iIndexCount, 728);
    EXPECT_EQ(goal.m_pRight->m_iIndexCount, 728);
    for (int i = 0; i < 5000 && goal.Update(); ++i) {
    }
    Draw(goal);
    // At rest: the roof's and sides' rows and the back's middle rows become single lines.
    EXPECT_EQ(goal.m_pTop->m_iIndexCount, 2 * (41 + 14 * 41));
    EXPECT_EQ(goal.m_pBack->m_iIndexCount, 2 * (21 + 21 * 13 + 14 * 41));
    EXPECT_EQ(goal.m_pLeft->m_iIndexCount, 2 * (14 + 14 * 13));
    EXPECT_EQ(goal.m_pRight->m_iIndexCount, 2 * (14 + 14 * 13));
    // The reduced grid stays when the net moves again; the vertices follow it.
    ShotIntoTheBack(goal, 3);
    Draw(goal);
    EXPECT_EQ(goal.m_pBack->m_iIndexCount, 2 * (21 + 21 * 13 + 14 * 41));
    EXPECT_EQ(goal.m_pBack->m_DrawVertices[21][6][0], int(goal.m_pBack->m_Grid[21][6].h) << 4);
}

} // namespace
