/*
 * Drives the simulated net of a goal: top, back, left and right panels, each a grid of points with
 * a height and a velocity. SetHitPos turns a position into a cell, adds velocity around it and
 * wakes the goal; Update then steps the panels and returns 0 once they rest. A new goal starts out
 * moving, so most tests first run it to rest and only then hit it, since otherwise its own
 * settling would mix with the effect of the hit. The last test checks that a motion copied to
 * another goal continues identically.
 */
#include "match/KineticGoal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Position of the goal line along the pitch. Columns of the top and side panels count from here:
// (kLine + 527 - kLine) / 528 is column 0, and one unit further is column 1.
const int kLine = 135168;
const int kCell = 528;

// Returns a goal that has settled under its own pull. The loop is capped at 5000 steps and does
// not report reaching the cap, so a test that depends on rest should assert it.
std::unique_ptr<CKineticGoal> RestingGoal(int side)
{
    M3DXVector3 at(side ? -8448 : 8448, 0, 0);
    auto goal = std::make_unique<CKineticGoal>(side, &at);
    for (int i = 0; i < 5000 && goal->Update(); ++i) {
    }
    return goal;
}

// The exact comparison with zero works because ClearVelocities stores exact zeros beforehand. The
// array reference lets the compiler deduce each panel's dimensions.
template <int R, int C> bool AnyVelocity(const KGVertices (&g)[R][C])
{
    for (const auto& row : g)
        for (const KGVertices& p : row)
            if (p.v != 0.0f)
                return true;
    return false;
}

// Cell with the largest speed.
template <int R, int C> void Peak(const KGVertices (&g)[R][C], int* row, int* col)
{
    // Starting below zero makes the first cell count even when nothing moves, so row and col are
    // set in any case. Among equal speeds the first one found stays.
    float best = -1.0f;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (std::fabs(g[r][c].v) > best) {
                best = std::fabs(g[r][c].v);
                *row = r;
                *col = c;
            }
}

// Heights keep their sag. Only the velocities go, so whatever is found afterwards was put there by
// the hit.
template <int R, int C> void ClearVelocities(KGVertices (&g)[R][C])
{
    for (auto& row : g)
        for (KGVertices& p : row)
            p.v = 0.0f;
}

} // namespace

TEST(KineticGoal, StartsMovingAndSettlesUnderItsPull)
{
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        // Both sides get the same place, so the sign of the sag below depends on the side alone.
        M3DXVector3 at(8448, 0, 0);
        CKineticGoal goal(side, &at);
        EXPECT_TRUE(goal.NeedUpdate());
        int steps = 0;
        // The cap keeps a net that never settles from hanging the test; the check after the loop
        // then fails instead.
        while (goal.Update() != 0 && steps < 5000)
            ++steps;
        EXPECT_LT(steps, 5000);
        EXPECT_FALSE(goal.NeedUpdate());
        // The roof and back sag away from the pitch at either end.
        float sag = goal.m_pBack->m_Grid[21][6].h;
        EXPECT_TRUE(side ? sag < 0.0f : sag > 0.0f) << sag;
    }
}

TEST(KineticGoal, HitsOutsideTheGridAreIgnored)
{
    enum Panel { Top, Back, Side };
    // What a and b mean depends on the panel: along the pitch and lateral for the top, height and
    // lateral for the back, along the pitch and height for the side. Lateral row is (b + 11088) /
    // 528, so 10559 gives 40 and 10560 gives 41. Heights use (h + 1056) / 528, so -528 gives 1 and
    // -529 gives 0. Only cells inside the border take a hit: 1 to 12, or 1 to 40 across the goal.
    struct Case {
        Panel panel;
        int a, b;
        bool accepted;
    } cases[] = {
        {Top, kLine + 527, 0, false},            // column 0, the goal line
        {Top, kLine + kCell, 0, true},           // column 1
        {Top, kLine + kCell * 13 - 1, 0, true},  // column 12
        {Top, kLine + kCell * 13, 0, false},     // column 13, the free edge
        {Top, kLine + kCell * 5, 10559, true},   // row 40
        {Top, kLine + kCell * 5, 10560, false},  // row 41
        {Top, kLine + kCell * 5, -10560, true},  // row 1
        {Top, kLine + kCell * 5, -11088, false}, // row 0
        {Back, -528, 0, true},                   // row 21, column 1
        {Back, -529, 0, false},                  // column 0 at the ground
        {Back, 5807, 0, true},                   // column 12
        {Back, 5808, 0, false},                  // column 13
        {Back, 3000, 10559, true},
        {Back, 3000, 10560, false},
        {Side, kLine + kCell * 6, -600, false},  // row 0
        {Side, kLine + kCell * 6, -528, true},   // row 1
        {Side, kLine + kCell * 6, 5807, true},   // row 12
        {Side, kLine + kCell * 6, 5808, false},  // row 13
        {Side, kLine + 527, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panel << " at " << c.a << ", " << c.b);
        auto goal = RestingGoal(0);
        // Without rest at this point, the NeedUpdate check below could pass for a refused hit.
        ASSERT_FALSE(goal->NeedUpdate());
        ClearVelocities(goal->m_pTop->m_Grid);
        ClearVelocities(goal->m_pBack->m_Grid);
        ClearVelocities(goal->m_pLeft->m_Grid);
        bool moved = false;
        switch (c.panel) {
        case Top:
            goal->m_pTop->SetHitPos(c.a, c.b, 300);
            moved = AnyVelocity(goal->m_pTop->m_Grid);
            break;
        case Back:
            goal->m_pBack->SetHitPos(c.a, c.b, 300);
            moved = AnyVelocity(goal->m_pBack->m_Grid);
            break;
        case Side:
            goal->m_pLeft->SetHitPos(c.a, c.b, 300);
            moved = AnyVelocity(goal->m_pLeft->m_Grid);
            break;
        }
        EXPECT_EQ(c.accepted, moved);
        EXPECT_EQ(c.accepted, goal->NeedUpdate());
        // A refused hit must not wake the goal, while an accepted one on a single panel leaves the
        // count at 1.
        EXPECT_EQ(c.accepted ? 1 : 0, goal->m_iMoving);
    }
}

TEST(KineticGoal, HitLandsUnderTheBallAcrossTheRightAxes)
{
    int row = -1, col = -1;
    auto goal = RestingGoal(0);
    // Height 3000 is column 7, lateral 2000 row 24; the smoothing pulls the peak one cell back.
    goal->m_pBack->SetHitPos(3000, 2000, 800);
    Peak(goal->m_pBack->m_Grid, &row, &col);
    EXPECT_NEAR(row, 24, 1);
    EXPECT_NEAR(col, 7, 1);

    // Lateral -5000 falls in row 11, as (-5000 + 11088) / 528 is 11.5; the tolerance of one covers
    // it.
    goal->m_pTop->SetHitPos(kLine + kCell * 5, -5000, 300);
    Peak(goal->m_pTop->m_Grid, &row, &col);
    EXPECT_NEAR(row, 12, 1);
    EXPECT_NEAR(col, 5, 1);

    // On a side panel the second argument is the height: (1100 + 1056) / 528 gives row 4.
    goal->m_pRight->SetHitPos(kLine + kCell * 9, 1100, 3000);
    Peak(goal->m_pRight->m_Grid, &row, &col);
    EXPECT_NEAR(row, 4, 1);
    EXPECT_NEAR(col, 9, 1);
}

TEST(KineticGoal, ImpulseIsClampedPerPanel)
{
    // The limits differ by panel, 512 for the top, 1280 for the back and 4096 for the side, and
    // hold for both signs.
    struct Case {
        int panel, strength, clampedTo;
    } cases[] = {
        {0, 5000, 512}, {0, -5000, -512}, {1, 5000, 1280}, {1, -5000, -1280}, {2, 9000, 4096}, {2, -9000, -4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panel << " strength " << c.strength);
        // Three goals brought to rest by the same steps, so they differ only in the strength of
        // the hit.
        auto a = RestingGoal(0), b = RestingGoal(0), weaker = RestingGoal(0);
        auto hit = [&](CKineticGoal* g, int s) {
            if (c.panel == 0)
                g->m_pTop->SetHitPos(kLine + kCell * 6, 0, s);
            else if (c.panel == 1)
                g->m_pBack->SetHitPos(3000, 0, s);
            else
                g->m_pLeft->SetHitPos(kLine + kCell * 6, 3000, s);
        };
        hit(a.get(), c.strength);
        hit(b.get(), c.clampedTo);
        hit(weaker.get(), c.clampedTo / 2);
        auto speed = [&](CKineticGoal* g) {
            // Each sampled point lies one row and one column before the cell that was hit. The
            // back, for example, is hit in row 21, column 7 and read at [20][6].
            return c.panel == 0 ? g->m_pTop->m_Grid[20][5].v : (c.panel == 1 ? g->m_pBack->m_Grid[20][6].v : g->m_pLeft->m_Grid[6][5].v);
        };
        EXPECT_EQ(speed(a.get()), speed(b.get()));
        // Guards the equality above: it would also hold at a point the hit never reached, but
        // there the half-strength hit would match too.
        EXPECT_NE(speed(a.get()), speed(weaker.get()));
    }
}

TEST(KineticGoal, HitGoalUpdatesUntilEveryPanelRestsThenStops)
{
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        auto goal = RestingGoal(side);
        ASSERT_EQ(0, goal->Update());
        // A ball into the net pushes the back away from the pitch.
        goal->m_pBack->SetHitPos(2500, -1500, side ? 600 : -600);
        // Two panels are hit with different strengths, so the goal has to go on until the slower
        // one rests.
        goal->m_pLeft->SetHitPos(kLine + kCell * 4, 2000, 900);
        EXPECT_TRUE(goal->NeedUpdate());
        int steps = 0;
        while (goal->Update() != 0 && steps < 5000)
            ++steps;
        EXPECT_GT(steps, 0);
        EXPECT_LT(steps, 5000);
        EXPECT_FALSE(goal->NeedUpdate());

        // A stopped goal is left alone.
        float h = goal->m_pBack->m_Grid[20][6].h;
        EXPECT_EQ(0, goal->Update());
        EXPECT_EQ(h, goal->m_pBack->m_Grid[20][6].h);
    }
}

TEST(KineticGoal, EndUpdateOfTheBackForgetsItsMotion)
{
    auto goal = RestingGoal(0);
    goal->m_pBack->SetHitPos(3000, 0, -900);
    goal->Update();
    goal->Update();
    // The remembered motion must be nonzero first, or the zero after EndUpdate would prove
    // nothing.
    ASSERT_NE(0, goal->m_pBack->m_iLastMotion);
    goal->m_pBack->EndUpdate();
    EXPECT_EQ(0, goal->m_pBack->m_iMoving);
    EXPECT_EQ(0, goal->m_pBack->m_iLastMotion);
}

TEST(KineticGoal, ACopiedMotionMovesOnAsTheOriginal)
{
    // Copied at every step of a swing after hits on every panel, up to its rest: each copy's next
    // step must match the original's, which needs all that Update reads.
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        auto original = RestingGoal(side);
        original->m_pTop->SetHitPos(kLine + kCell * 5, -5000, 300);
        original->m_pBack->SetHitPos(3000, 2000, 800);
        original->m_pLeft->SetHitPos(kLine + kCell * 9, 1100, 3000);
        // For side 0 this differs from the original's place, so a copy that took over the position
        // as well would be caught below.
        M3DXVector3 elsewhere(-8448, 0, 0);
        int steps = 0;
        // The flag is updated at the end of the body, so the step on which the original comes to
        // rest is compared too.
        for (bool moving = true; moving && steps < 5000; ++steps) {
            // A new copy for each step starts from the constructor's state, so anything CopyMotion
            // leaves out is not hidden by earlier steps.
            CKineticGoal copy(side, &elsewhere);
            copy.CopyMotion(*original);
            const int a = original->Update(), b = copy.Update();
            ASSERT_EQ(a, b) << "step " << steps;
            ASSERT_EQ(copy.m_pTop->m_iMoving, original->m_pTop->m_iMoving) << "step " << steps;
            ASSERT_EQ(copy.m_pBack->m_iMoving, original->m_pBack->m_iMoving) << "step " << steps;
            ASSERT_EQ(copy.m_pLeft->m_iMoving, original->m_pLeft->m_iMoving) << "step " << steps;
            ASSERT_EQ(copy.m_pRight->m_iMoving, original->m_pRight->m_iMoving) << "step " << steps;
            // Comparing bytes demands identical floats: even a rounding difference fails.
            ASSERT_EQ(std::memcmp(copy.m_pTop->m_Grid, original->m_pTop->m_Grid, sizeof copy.m_pTop->m_Grid), 0);
            ASSERT_EQ(std::memcmp(copy.m_pBack->m_Grid, original->m_pBack->m_Grid, sizeof copy.m_pBack->m_Grid), 0);
            ASSERT_EQ(std::memcmp(copy.m_pLeft->m_Grid, original->m_pLeft->m_Grid, sizeof copy.m_pLeft->m_Grid), 0);
            ASSERT_EQ(std::memcmp(copy.m_pRight->m_Grid, original->m_pRight->m_Grid, sizeof copy.m_pRight->m_Grid), 0);
            // The copy keeps its own place.
            ASSERT_EQ(copy.m_pTop->m_iX, -8448 - 214);
            moving = a != 0;
        }
        EXPECT_LT(steps, 5000);
    }
}
