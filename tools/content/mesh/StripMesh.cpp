#include "content/mesh/StripMesh.h"

#include "content/mesh/KitLayout.h"
#include "content/mesh/MeshBuilder.h"

namespace meshgen {

namespace {

using anim::Round;

// A ring given in centimetres of the kit as worn (the shorts' hem at 72, the collar at 146).
Ring S(double x, double y, double z, double rx, double rz)
{
    const Vec3 at((x)*kStripUnitsPerCm, (y - kStripOriginCm) * kStripUnitsPerCm, z * kStripUnitsPerCm);
    return Ring{at, rx * kStripUnitsPerCm, rz * kStripUnitsPerCm, {}};
}

// Side vector of the tubes: with the axis running up, the front half faces +z and starts at -x,
// the wearer's right as he faces the viewer, where the sheet's front rectangles start; the
// triangles then turn counter-clockwise seen from outside, as the previews cull.
const Vec3 kStripTubeSide(-1, 0, 0);

}  // namespace

std::vector<uint8_t> BuildStripMesh()
{
    MeshBuilder mb;
    // The shorts round the hips, the waistband hidden under the shirt's hem.
    mb.Tube({S(0, 84, 0, 17, 11.5), S(0, 99, 0, 16, 10.8)}, 12, kStripTubeSide, kShortsFront, kShortsBack, true, false);
    // The legs of the shorts, a little apart and splayed.
    for (int s = -1; s <= 1; s += 2)
        mb.Tube({S(s * 11.5, 72, 0, 9.4, 9.8), S(s * 9, 86, 0, 9.2, 9.6)}, 10, kStripTubeSide, kShortsLegFront, kShortsLegBack, true,
                false);
    // The shirt from its hem to the shoulders, closed round the collar.
    mb.Tube({S(0, 94, 0, 17.6, 12), S(0, 110, 0, 16.2, 11), S(0, 126, 0, 17.8, 11.4), S(0, 139, 0, 20, 10.8),
             S(0, 146, 0.4, 9, 6.5)},
            12, kStripTubeSide, kShirtFront, kShirtBack, false, true);
    // The sleeves, held out and a little down, so the shirt's outline reads from any side.
    for (int s = -1; s <= 1; s += 2)
        mb.Tube({S(s * 33, 121, 0, 5.6, 6), S(s * 24, 131, 0, 6.6, 7.2), S(s * 15.5, 140.5, 0, 5, 6)}, 10, kStripTubeSide, kSleeveFront,
                kSleeveBack, true, true);
    const int32_t centre[3] = {0, int32_t(Round((109 - kStripOriginCm) * kStripUnitsPerCm)), 0};
    return M3DXWriteStaticMeshFile(mb.ToMesh("Strip", "Strip.gtx", 0x112), int32_t(Round(45 * kStripUnitsPerCm)), centre);
}

}  // namespace meshgen
