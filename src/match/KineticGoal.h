#pragma once
// CKineticGoal: the net of one goal as four springy panels (roof, back and the two sides), each a
// height field of vertices. A ball hitting the net kicks the vertex under the hit point and its
// neighbours; every frame the moving panels spread the wave with damping (the roof and back also
// sag under a small pull) until they come to rest. The match presentation creates the two goals,
// updates and draws them every frame and keeps the moving panel's heights in the replay; the
// ball records its hits through the panels' SetHitPos. Single-precision float on fixed grids; no
// allocation after construction. A panel is drawn as a grid of semi-transparent lines from
// vertices rebuilt only while it (or the back it follows) moves; at rest it draws fewer lines.

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

class CKineticGoal;
class CM3DDevice2;
class CM3DXDisplayList;

// One vertex of a panel: displacement, velocity, acceleration.
struct KGVertices {
    KGVertices() : h(0.0f), v(0.0f), a(0.0f) {}
    KGVertices(float ah, float av, float aa) : h(ah), v(av), a(aa) {}
    float h = 0, v = 0, a = 0;
};

// The roof: 42 rows across the goal's width, 14 vertices from the goal line backwards; column 13
// is the free edge along the back.
class CKineticGoal_Top {
public:
    static const int kRows = 42;
    static const int kColumns = 14;

    // Full grid: every row's 13 segments and every column's 41.
    static const int kFullIndices = 2240;

    CKineticGoal_Top(CKineticGoal* goal, int x, int y, int z);
    ~CKineticGoal_Top();
    CKineticGoal_Top(const CKineticGoal_Top&) = delete;
    CKineticGoal_Top& operator=(const CKineticGoal_Top&) = delete;

    // x: depth (goal line at 135168), z: lateral position; the hit is ignored off the grid.
    void SetHitPos(int x, int z, int strength);
    void Smooth();
    int Update();
    void SetUpdate() { m_iMoving = 1; }
    void EndUpdate() { m_iMoving = 0; }
    // The roof follows the back's upper edge; its own heights are not drawn.
    void Draw(CM3DDevice2* device);

    CKineticGoal* m_pGoal = nullptr;
    int32_t m_iX = 0, m_iY = 0, m_iZ = 0;
    int32_t m_iMoving = 0;
    CM3DXDisplayList* m_pDisplayList = nullptr;
    int32_t m_iLastMotion = 0;
    KGVertices m_Grid[kRows][kColumns]{};
    // GL_FIXED x, y, z per vertex (render units shifted left by 4).
    int32_t m_DrawVertices[kRows][kColumns][3] = {};
    uint16_t m_LineIndices[2352] = {};
    int32_t m_iIndexCount = 0;
};

// The back: 42 rows across the width, 14 vertices from the ground up.
class CKineticGoal_Back {
public:
    static const int kRows = 42;
    static const int kColumns = 14;

    static const int kFullIndices = 2240;

    CKineticGoal_Back(CKineticGoal* goal, int x, int y, int z);
    ~CKineticGoal_Back();
    CKineticGoal_Back(const CKineticGoal_Back&) = delete;
    CKineticGoal_Back& operator=(const CKineticGoal_Back&) = delete;

    // y: height, z: lateral position.
    void SetHitPos(int y, int z, int strength);
    void Smooth();
    int Update();
    void SetUpdate() { m_iMoving = 1; }
    void EndUpdate()
    {
        m_iMoving = 0;
        m_iLastMotion = 0;
    }
    void Draw(CM3DDevice2* device);

    CKineticGoal* m_pGoal = nullptr;
    int32_t m_iX = 0, m_iY = 0, m_iZ = 0;
    int32_t m_iMoving = 0;
    CM3DXDisplayList* m_pDisplayList = nullptr;
    int32_t m_iLastMotion = 0;
    KGVertices m_Grid[kRows][kColumns]{};
    int32_t m_DrawVertices[kRows][kColumns][3] = {};
    uint16_t m_LineIndices[2352] = {};
    int32_t m_iIndexCount = 0;
};

// A side net: 14 rows from the ground up, 14 vertices from the goal line backwards.
class CKineticGoal_LeftRight {
public:
    static const int kRows = 14;
    static const int kColumns = 14;

    static const int kFullIndices = 728;

    CKineticGoal_LeftRight(CKineticGoal* goal, int x, int y, int z);
    ~CKineticGoal_LeftRight();
    CKineticGoal_LeftRight(const CKineticGoal_LeftRight&) = delete;
    CKineticGoal_LeftRight& operator=(const CKineticGoal_LeftRight&) = delete;

    // x: depth (goal line at 135168), y: height.
    void SetHitPos(int x, int y, int strength);
    void Smooth();
    int Update();
    void SetUpdate() { m_iMoving = 1; }
    void EndUpdate() { m_iMoving = 0; }
    // The side's far edge follows the back's edge on its side.
    void Draw(CM3DDevice2* device);

    CKineticGoal* m_pGoal = nullptr;
    int32_t m_iX = 0, m_iY = 0, m_iZ = 0;
    int32_t m_iMoving = 0;
    CM3DXDisplayList* m_pDisplayList = nullptr;
    int32_t m_iLastMotion = 0;
    KGVertices m_Grid[kRows][kColumns]{};
    int32_t m_DrawVertices[kRows][kColumns][3] = {};
    uint16_t m_LineIndices[784] = {};
    int32_t m_iIndexCount = 0;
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
    // Blended white lines at 0.65 alpha: roof, sides, back, then the rear support bars. 1.
    int Draw(CM3DDevice2* device);
    // The two rear support bars, opaque white.
    void DrawPostLine(CM3DDevice2* device);

    CKineticGoal_Top* m_pTop = nullptr;
    CKineticGoal_Back* m_pBack = nullptr;
    CKineticGoal_LeftRight* m_pLeft = nullptr;
    CKineticGoal_LeftRight* m_pRight = nullptr;
    int32_t m_iSide = 0;
    int32_t m_iMoving = 0;
};
