#pragma once
// A footballer put on a spot of the pitch, and how far apart two points are on the ground.
#include "engine/m3d/M3DXVector.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"

namespace gvtest {

// Puts the footballer at (x, z) on the ground, without touching his state.
inline void Put(CPlayer* p, int x, int z = 0)
{
    M3DXVector3 at(x, 0, z);
    p->SetPosition(&at);
}

// The distance between a and b on the ground, as the match measures it (heights left out).
inline int Distance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(a.x - b.x, a.z - b.z); }

} // namespace gvtest
