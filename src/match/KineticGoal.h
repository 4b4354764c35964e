#pragma once
// CKineticGoal: the net of one goal as four springy panels (roof, back and the two sides), each a
// height field of vertices. A ball hitting the net kicks the vertex under the hit point and its
// neighbours; every frame the moving panels spread the wave with damping (the roof and back also
// sag under a small pull) until they come to rest. The match presentation creates the two goals,
// updates them every frame, draws them (view/KineticGoalDraw.h, into the panels' drawing fields)
// and keeps the moving panel's heights in the replay; the ball records its hits through the
// panels' SetHitPos. Single-precision float on fixed grids; no allocation after construction.

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

class CKineticGoal;
class CM3DXDisplayList;

// One vertex of a panel: displacement, velocity, acceleration.
struct KGVertices {
    KGVertices() : h(0.0f), v(0.0f), a(0.0f) {}
    KGVertices(float ah, float av, float aa) : h(ah), v(av), a(aa) {}
    float h, v, a;
};

// What the three panels share: the goal they belong to, their origin, whether they move and how
// much they moved last, a grid of R rows of C vertices and the fields its drawing keeps. They
// differ in the size of the grid, in where a hit lands and in how the wave spreads.
template <int R, int C> class CKineticGoalPanel {
public:
    static const int kRows = R;
    static const int kColumns = C;
    // Full grid: every row's C - 1 segments and every column's R - 1, two indices each.
    static const int kFullIndices = 2 * (R * (C - 1) + C * (R - 1));

    CKineticGoalPanel(CKineticGoal* goal, int x, int y, int z);
    ~CKineticGoalPanel();
    CKineticGoalPanel(const CKineticGoalPanel&) = delete;
    CKineticGoalPanel& operator=(const CKineticGoalPanel&) = delete;

    // Averages the inner velocities with their four neighbours.
    void Smooth();
    void SetUpdate() { m_iMoving = 1; }
    void EndUpdate() { m_iMoving = 0; }
    // Takes the other panel's motion (grid, moving flag, last motion); its place and drawing
    // stay its own.
    void CopyMotion(const CKineticGoalPanel& from);

    CKineticGoal* m_pGoal = nullptr;
    int32_t m_iX = 0, m_iY = 0, m_iZ = 0;
    int32_t m_iMoving = 1;
    CM3DXDisplayList* m_pDisplayList = nullptr;
    int32_t m_iLastMotion = 0;
    KGVertices m_Grid[R][C]{};
    // GL_FIXED x, y, z per vertex (render units shifted left by 4).
    int32_t m_DrawVertices[R][C][3] = {};
    uint16_t m_LineIndices[R * C * 4] = {};
    int32_t m_iIndexCount = 0;

protected:
    // A hit: the vertex at (row, column) takes the strength, limited to +-limit, as its velocity,
    // the wave is smoothed that many times, and the panel and its goal move.
    void Kick(int row, int column, int strength, int limit, int smoothings);
};

// The roof: 42 rows across the goal's width, 14 vertices from the goal line backwards; column 13
// is the free edge along the back.
class CKineticGoal_Top : public CKineticGoalPanel<42, 14> {
public:
    using CKineticGoalPanel::CKineticGoalPanel;

    // x: depth (goal line at 135168), z: lateral position; the hit is ignored off the grid.
    void SetHitPos(int x, int z, int strength);
    int Update();
};

// The back: 42 rows across the width, 14 vertices from the ground up.
class CKineticGoal_Back : public CKineticGoalPanel<42, 14> {
public:
    using CKineticGoalPanel::CKineticGoalPanel;

    // y: height, z: lateral position.
    void SetHitPos(int y, int z, int strength);
    int Update();
    void EndUpdate()
    {
        m_iMoving = 0;
        m_iLastMotion = 0;
    }
};

// A side net: 14 rows from the ground up, 14 vertices from the goal line backwards.
class CKineticGoal_LeftRight : public CKineticGoalPanel<14, 14> {
public:
    using CKineticGoalPanel::CKineticGoalPanel;

    // x: depth (goal line at 135168), y: height.
    void SetHitPos(int x, int y, int strength);
    int Update();
};

class CKineticGoal {
public:
    // side: 1 for the goal at the negative end of the pitch, 0 for the other; the position is
    // the goal centre in render units.
    CKineticGoal(int side, M3DXVector3* goalPosition);
    virtual ~CKineticGoal();
    CKineticGoal(const CKineticGoal&) = delete;
    CKineticGoal& operator=(const CKineticGoal&) = delete;

    // Steps the moving panels; the sum of their moving flags, 0 once all rest (and while the
    // goal is stopped).
    int Update();
    bool NeedUpdate() const;
    void SetUpdate() { m_iMoving = 1; }
    void EndUpdate() { m_iMoving = 0; }
    // Takes the motion of another goal of the same side: all that Update reads and writes, so
    // the copy moves on exactly as the other would.
    void CopyMotion(const CKineticGoal& from);

    CKineticGoal_Top* m_pTop = nullptr;
    CKineticGoal_Back* m_pBack = nullptr;
    CKineticGoal_LeftRight* m_pLeft = nullptr;
    CKineticGoal_LeftRight* m_pRight = nullptr;
    int32_t m_iSide = 0;
    int32_t m_iMoving = 0;
};
