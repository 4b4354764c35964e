#include "view/KineticGoalDraw.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DLines.h"
#include "engine/m3d/M3DXMatrix.h"
#include "match/KineticGoal.h"

namespace {

// The grid spacing in render units (the 528-unit hit cell shifted right by 4).
const int kSpacing = 33;
// 1.5 and 1.0 in 16.16.
const int32_t kNetLineWidth = 98304;
const int32_t kNetAlpha = 42598;

// Pushes the panel's placement: its origin, mirrored to -x for the goal at the negative end,
// with x turned over when asked.
void PushPlacement(CM3DDevice2* device, int x, int y, int z, bool negativeEnd, bool flipX)
{
    MtxFx44 m;
    M3DXMatrix_LoadIdentity(&m);
    m.m[0] = flipX ? -4096 : 4096;
    m.m[12] = negativeEnd ? -x : x;
    m.m[13] = y;
    m.m[14] = z;
    device->PushAndMultWorldMatrix(&m);
}

void SetVertex(int32_t* v, int x, int y, int z)
{
    v[0] = ShlWrap(x, 4);
    v[1] = ShlWrap(y, 4);
    v[2] = ShlWrap(z, 4);
}

// A drawn x that leans out with the back's edge: s x j x edge / 14 + 33 j, never behind 0.
int FollowBack(int s, int j, int edge)
{
    int x = s * j * edge / 14 + kSpacing * j;
    return x < 0 ? 0 : x;
}

// Index pairs of a grid of R rows of C vertices: every row's segments (or, for the rows the
// callback names, one segment end to end, or none), then every column's.
template <int R, int C, typename RowKind> int BuildLines(uint16_t* out, RowKind rowKind)
{
    int n = 0;
    for (int r = 0; r < R; ++r) {
        const int kind = rowKind(r);  // 0 every segment, 1 one segment, 2 none
        if (kind == 0) {
            for (int c = 0; c + 1 < C; ++c) {
                out[n++] = uint16_t(r * C + c);
                out[n++] = uint16_t(r * C + c + 1);
            }
        } else if (kind == 1) {
            out[n++] = uint16_t(r * C);
            out[n++] = uint16_t(r * C + C - 1);
        }
    }
    for (int c = 0; c < C; ++c)
        for (int r = 0; r + 1 < R; ++r) {
            out[n++] = uint16_t(r * C + c);
            out[n++] = uint16_t((r + 1) * C + c);
        }
    return n;
}

void DrawLines(const int32_t* vertices, const uint16_t* indices, int count)
{
    M3DLines_DrawIndexed(vertices, indices, count, kNetLineWidth);
}

int Sign(const CKineticGoal* goal) { return goal->m_iSide != 0 ? 1 : -1; }

// The roof follows the back's upper edge; its own heights are not drawn.
void DrawRoof(CKineticGoal_Top& top, CM3DDevice2* device)
{
    using Top = CKineticGoal_Top;
    CKineticGoal* goal = top.m_pGoal;
    const bool negativeEnd = goal->m_iSide == 1;
    PushPlacement(device, top.m_iX, top.m_iY, top.m_iZ, negativeEnd, negativeEnd);
    if (top.m_iIndexCount == 0 || top.m_iMoving || goal->m_pBack->m_iMoving) {
        const int s = Sign(goal);
        const KGVertices(&back)[CKineticGoal_Back::kRows][CKineticGoal_Back::kColumns] = goal->m_pBack->m_Grid;
        for (int i = 0; i < Top::kRows; ++i) {
            const int edge = FloatToInt(back[i][13].h);
            for (int j = 0; j < Top::kColumns; ++j)
                SetVertex(top.m_DrawVertices[i][j], FollowBack(s, j, edge), 0, kSpacing * i);
        }
    }
    if (top.m_iIndexCount == 0)
        top.m_iIndexCount = BuildLines<Top::kRows, Top::kColumns>(top.m_LineIndices, [](int) { return 0; });
    // At rest the rows are single lines and the last row is left out.
    if (!top.m_iMoving && top.m_iIndexCount == Top::kFullIndices)
        top.m_iIndexCount = BuildLines<Top::kRows, Top::kColumns>(
            top.m_LineIndices, [](int r) { return r == Top::kRows - 1 ? 2 : 1; });
    DrawLines(&top.m_DrawVertices[0][0][0], top.m_LineIndices, top.m_iIndexCount);
    device->PopMatrix(1);
}

void DrawBack(CKineticGoal_Back& back, CM3DDevice2* device)
{
    using Back = CKineticGoal_Back;
    PushPlacement(device, back.m_iX, back.m_iY, back.m_iZ, back.m_pGoal->m_iSide == 1, true);
    if (back.m_iIndexCount == 0 || back.m_iMoving)
        for (int i = 0; i < Back::kRows; ++i)
            for (int j = 0; j < Back::kColumns; ++j)
                SetVertex(back.m_DrawVertices[i][j], FloatToInt(back.m_Grid[i][j].h), kSpacing * j, kSpacing * i);
    if (back.m_iIndexCount == 0)
        back.m_iIndexCount = BuildLines<Back::kRows, Back::kColumns>(back.m_LineIndices, [](int) { return 0; });
    // At rest the middle rows are single lines.
    if (!back.m_iMoving && back.m_iIndexCount == Back::kFullIndices)
        back.m_iIndexCount = BuildLines<Back::kRows, Back::kColumns>(
            back.m_LineIndices, [](int r) { return r >= 11 && r <= 31 ? 1 : 0; });
    DrawLines(&back.m_DrawVertices[0][0][0], back.m_LineIndices, back.m_iIndexCount);
    device->PopMatrix(1);
}

// The side's far edge follows the back's edge on its side.
void DrawSide(CKineticGoal_LeftRight& side, CM3DDevice2* device)
{
    using Side = CKineticGoal_LeftRight;
    CKineticGoal* goal = side.m_pGoal;
    const bool negativeEnd = goal->m_iSide == 1;
    PushPlacement(device, side.m_iX, side.m_iY, side.m_iZ, negativeEnd, negativeEnd);
    if (side.m_iIndexCount == 0 || side.m_iMoving || goal->m_pBack->m_iMoving) {
        const int s = Sign(goal);
        // The right side (origin at +z) meets the back's last row, the left side its first.
        const int e = side.m_iZ >= 0 ? CKineticGoal_Back::kRows - 1 : 0;
        const KGVertices(&backRow)[CKineticGoal_Back::kColumns] = goal->m_pBack->m_Grid[e];
        for (int i = 0; i < Side::kRows; ++i) {
            const int edge = FloatToInt(backRow[i].h);
            for (int j = 0; j < Side::kColumns; ++j)
                SetVertex(side.m_DrawVertices[i][j], FollowBack(s, j, edge), kSpacing * i,
                          FloatToInt(side.m_Grid[i][j].h));
        }
    }
    if (side.m_iIndexCount == 0)
        side.m_iIndexCount = BuildLines<Side::kRows, Side::kColumns>(side.m_LineIndices, [](int) { return 0; });
    if (!side.m_iMoving && side.m_iIndexCount == Side::kFullIndices)
        side.m_iIndexCount = BuildLines<Side::kRows, Side::kColumns>(side.m_LineIndices, [](int) { return 1; });
    DrawLines(&side.m_DrawVertices[0][0][0], side.m_LineIndices, side.m_iIndexCount);
    device->PopMatrix(1);
}

// The two rear support bars, opaque white.
void DrawPostLines(const CKineticGoal& goal)
{
    // From the top of the back towards the ground behind the goal (logic units, which as
    // GL_FIXED are render units shifted left by 4).
    const int32_t a = goal.m_iSide != 0 ? -142000 : 142000;
    const int32_t b = goal.m_iSide != 0 ? -146000 : 146000;
    const int32_t bars[12] = {a, 7000, 10700, b, 8000, 12600, a, 7000, -10700, b, 8000, -12600};
    M3DLines_Begin(65536, 65536, 65536, 65536);
    M3DLines_DrawPairs(bars, 4);
}

} // namespace

int DrawKineticGoal(CKineticGoal* goal, CM3DDevice2* device)
{
    M3DLines_Begin(65536, 65536, 65536, kNetAlpha);
    DrawRoof(*goal->m_pTop, device);
    DrawSide(*goal->m_pRight, device);
    DrawSide(*goal->m_pLeft, device);
    DrawBack(*goal->m_pBack, device);
    DrawPostLines(*goal);
    return 1;
}
