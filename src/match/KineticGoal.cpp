/*
 * Simulates a goal net as height fields in which moving vertices are drawn toward the average of
 * their neighbours and lose part of their speed at each step. A hit is turned into a grid cell,
 * given a limited velocity there, blurred over its surroundings and flagged on both panel and
 * goal. The goal's update then steps the four panels, each moving its heights before working out
 * new accelerations and velocities from them. Once all panels report rest the goal stops, and
 * updates return 0 until its flag is set again.
 */
#include "match/KineticGoal.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "match/team/PlacementSteps.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

using PlacementSteps::kGoalLine;

namespace {

// Hits are located on cells of 528 logic units (33 render units).
const int kCell = 528;

float ClampToLimit(int v, int limit) { return static_cast<float>(v < -limit ? -limit : (v > limit ? limit : v)); }

// The roof and the back sag away from the pitch at either end.
float Pull(const CKineticGoal* goal) { return goal->m_iSide != 0 ? 0.1f : -0.1f; }

float Damp075(float s) { return s * 0.25f + s * 0.5f; }

// Keeps 31/32 of the speed, so 64 becomes 62; the roof and the free edge use the stronger 3/4
// above.
float Damp096875(float s) { return s * 0.5f + s * 0.25f + s * 0.125f + s * 0.0625f + s * 0.03125f; }

// The free edge along the back of the roof (column 13), shared by the roof and the back.
void EdgeStep(KGVertices (&g)[42][14], float pull)
{
    for (int r = 1; r <= 40; ++r)
        g[r][13].h += g[r][13].v;
    for (int r = 1; r <= 40; ++r) {
        KGVertices& p = g[r][13];
        // The vertex's own height stands in for the fourth neighbour, as the grid ends here. With
        // neighbours at 0, height 8 and pull -0.1, the acceleration is 2 - 8 + 0.1 = -5.9.
        p.a = (g[r - 1][13].h + g[r + 1][13].h + g[r][12].h + p.h) / 4.0f - p.h - pull;
        p.v = Damp075(p.a + p.v);
    }
}


} // namespace

// ---- what the panels share ----

template <int R, int C>
CKineticGoalPanel<R, C>::CKineticGoalPanel(CKineticGoal* goal, int x, int y, int z)
    : m_pGoal(goal), m_iX(x), m_iY(y), m_iZ(z)
{
}

template <int R, int C> CKineticGoalPanel<R, C>::~CKineticGoalPanel() { delete m_pDisplayList; }

template <int R, int C> void CKineticGoalPanel<R, C>::Smooth()
{
    // Works in place, so the neighbours in the previous row and column are already averaged. On a
    // still grid a lone 512 well inside first gives each of those two 128 and then becomes (128 +
    // 128) / 4 = 64 itself.
    for (int r = 1; r <= R - 2; ++r)
        for (int c = 1; c <= C - 2; ++c)
            m_Grid[r][c].v = (m_Grid[r][c - 1].v + m_Grid[r][c + 1].v + m_Grid[r - 1][c].v + m_Grid[r + 1][c].v) / 4.0f;
}

template <int R, int C> void CKineticGoalPanel<R, C>::CopyMotion(const CKineticGoalPanel& from)
{
    m_iMoving = from.m_iMoving;
    m_iLastMotion = from.m_iLastMotion;
    std::memcpy(m_Grid, from.m_Grid, sizeof m_Grid);
}

template <int R, int C>
void CKineticGoalPanel<R, C>::Kick(int row, int column, int strength, int limit, int smoothings)
{
    // Replaces the velocity instead of adding to it, so repeated hits can't build up past the
    // limit.
    m_Grid[row][column].v = ClampToLimit(strength, limit);
    for (int i = 0; i < smoothings; ++i)
        Smooth();
    // Both flags are needed: NeedUpdate reads the panel's, while CKineticGoal::Update does nothing
    // unless the goal's own is set.
    SetUpdate();
    m_pGoal->SetUpdate();
}

template class CKineticGoalPanel<42, 14>;
template class CKineticGoalPanel<14, 14>;

// ---- roof ----

void CKineticGoal_Top::SetHitPos(int x, int z, int strength)
{
    // Division drops the fraction, so 1600 units past the line is column 3. Lateral cells -20 to
    // 19 become rows 1 to 40, which keeps hits off the border.
    int c = (x - kGoalLine) / kCell;
    int lateral = z / kCell;
    if (c < 1 || c > 12 || lateral < -20 || lateral > 19)
        return;
    Kick(21 + lateral, c, strength, 512, 2);
}

int CKineticGoal_Top::Update()
{
    float pull = Pull(m_pGoal);
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 12; ++c)
            m_Grid[r][c].h += m_Grid[r][c].v;
    int motion = 0;
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 12; ++c) {
            KGVertices& p = m_Grid[r][c];
            p.a = (m_Grid[r - 1][c].h + m_Grid[r + 1][c].h + m_Grid[r][c - 1].h + m_Grid[r][c + 1].h) / 4.0f - p.h - pull;
            p.v = Damp075(p.a + p.v);
            motion |= FloatToInt(p.v);
        }
    EdgeStep(m_Grid, pull);
    // The roof hangs from the back at three points.
    for (int r : {10, 21, 31}) {
        // Cleared after EdgeStep has set it, so the next step adds nothing to these heights.
        m_Grid[r][13].v = 0.0f;
        m_Grid[r][13].a = 0.0f;
    }
    // One quiet step between two swings isn't enough: the recorded last motion must be zero as
    // well.
    if (motion == 0 && m_iLastMotion == 0)
        m_iMoving = 0;
    m_iLastMotion = motion;
    return m_iMoving;
}

// ---- back ----

void CKineticGoal_Back::SetHitPos(int y, int z, int strength)
{
    // The two extra cells put height 0 in column 2 and height 1056 in column 4.
    int c = (y + 2 * kCell) / kCell;
    int lateral = z / kCell;
    if (c < 1 || c > 12 || lateral < -20 || lateral > 19)
        return;
    Kick(21 + lateral, c, strength, 1280, 5);
}

int CKineticGoal_Back::Update()
{
    const int n = kRows * kColumns;
    KGVertices* g = &m_Grid[0][0];
    // Corners are left out because the walk reads i - 1 and i + 1, which would leave the array at
    // its first and last vertex.
    auto corner = [](int i) {
        int r = i / kColumns, c = i % kColumns;
        return (r == 0 || r == kRows - 1) && (c == 0 || c == kColumns - 1);
    };
    float pull = Pull(m_pGoal);
    for (int i = 0; i < n; ++i)
        if (!corner(i))
            g[i].h += g[i].v;
    // Walked as one array: a row's end and the next row's start are neighbours.
    float sumA = 0.0f, sumV = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (corner(i))
            continue;
        int r = i / kColumns;
        float average;
        if (r == 0)
            average = (g[i + kColumns].h + g[i - 1].h + g[i + 1].h) / 3.0f;
        else if (r == kRows - 1)
            average = (g[i - kColumns].h + g[i - 1].h + g[i + 1].h) / 3.0f;
        else
            average = (g[i - kColumns].h + g[i + kColumns].h + g[i - 1].h + g[i + 1].h) / 4.0f;
        g[i].a = average - g[i].h - pull;
        g[i].v = Damp096875(g[i].v + g[i].a);
        sumA += g[i].a;
        sumV += g[i].v;
    }
    // Sixteen times the mean velocity over 588 vertices: a sum of 147 gives 147 * 16 / 588 = 4,
    // enough to keep moving. Opposite velocities cancel out here, so the acceleration sum is
    // tested below as well.
    int motion = std::abs(FloatToInt(sumV * 16.0f / 42.0f / 14.0f));
    EdgeStep(m_Grid, pull);
    for (int i : {0, kColumns - 1, n - kColumns, n - 1}) {
        g[i].v = 0.0f;
        g[i].a = 0.0f;
    }
    int settle = FloatToInt(sumA);
    if (motion < 3 && m_iLastMotion == 0 && settle >= -2 && settle <= 2)
        m_iMoving = 0;
    m_iLastMotion = motion;
    return m_iMoving;
}

// ---- sides ----

void CKineticGoal_LeftRight::SetHitPos(int x, int y, int strength)
{
    int c = (x - kGoalLine) / kCell;
    int r = (y + 2 * kCell) / kCell;
    if (c < 1 || c > 12 || r < 1 || r > 12)
        return;
    Kick(r, c, strength, 4096, 5);
}

int CKineticGoal_LeftRight::Update()
{
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 12; ++c)
            m_Grid[r][c].h += m_Grid[r][c].v;
    int motion = 0;
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 12; ++c) {
            KGVertices& p = m_Grid[r][c];
            float average = (m_Grid[r - 1][c].h + m_Grid[r + 1][c].h + m_Grid[r][c - 1].h + m_Grid[r][c + 1].h) / 4.0f;
            // The acceleration is kept scaled by 65536; the side nets feel no pull.
            p.a = 65536.0f * (average - p.h);
            // With a height 2 below the average and no speed, the acceleration is 131072 and the
            // new speed about 0.96875 * 2 = 1.94.
            p.v = Damp096875(p.a + 65535.0f * p.v) / 65535.0f;
            motion |= std::abs(FloatToInt(p.v));
        }
    // An OR of at most 3 means that no converted speed in either step was above 3; a single 4
    // keeps the net moving.
    if ((motion | m_iLastMotion) <= 3)
        m_iMoving = 0;
    m_iLastMotion = motion;
    return m_iMoving;
}

// ---- goal ----

CKineticGoal::CKineticGoal(int side, M3DXVector3* goalPosition) : m_iSide(side), m_iMoving(1)
{
    const M3DXVector3& g = *goalPosition;
    m_pTop = new CKineticGoal_Top(this, g.x - 214, g.y + 396, g.z - 676);
    m_pBack = new CKineticGoal_Back(this, g.x + 214, g.y - 33, g.z - 676);
    m_pLeft = new CKineticGoal_LeftRight(this, g.x - 214, g.y - 33, g.z - 676);
    m_pRight = new CKineticGoal_LeftRight(this, g.x - 214, g.y - 33, g.z + 676);
}

CKineticGoal::~CKineticGoal()
{
    delete m_pTop;
    delete m_pBack;
    delete m_pLeft;
    delete m_pRight;
}

int CKineticGoal::Update()
{
    if (!m_iMoving)
        return 0;
    // Panels already at rest are stepped too, for as long as the goal itself is moving.
    int sum = m_pTop->Update() + m_pBack->Update() + m_pRight->Update() + m_pLeft->Update();
    if (sum == 0)
        m_iMoving = 0;
    return sum;
}

void CKineticGoal::CopyMotion(const CKineticGoal& from)
{
    m_iMoving = from.m_iMoving;
    m_pTop->CopyMotion(*from.m_pTop);
    m_pBack->CopyMotion(*from.m_pBack);
    m_pLeft->CopyMotion(*from.m_pLeft);
    m_pRight->CopyMotion(*from.m_pRight);
}

// Asks the panels, not the goal's own flag, so it can still be true after EndUpdate has stopped
// the goal.
bool CKineticGoal::NeedUpdate() const { return m_pTop->m_iMoving || m_pBack->m_iMoving || m_pLeft->m_iMoving || m_pRight->m_iMoving; }
