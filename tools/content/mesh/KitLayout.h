// Where the player mesh takes its colours from the 256 x 256 kit sheet that the match composes
// for every player (the strip at (0, 0), boots at (180, 0), skin then hair at (180, 49), the
// number centred at (144, 106) on the back of the shirt). Pixels, row 0 at the top; the sheet is
// uploaded with row 0 at texture coordinate 0, and "Referee.gtx" is stored the same way round.
// Each part has a front half (the player's right side across his front to his left) and a back
// half (his left side across his back to his right).
#pragma once

#include "content/mesh/MeshBuilder.h"

namespace meshgen {

// The strip: 180 x 256 from (0, 0).
inline constexpr UvRect kShirtFront{48, 56, 112, 156};
inline constexpr UvRect kShirtBack{112, 56, 176, 156};  // the number sits at its centre
inline constexpr UvRect kSleeveFront{0, 56, 24, 100};
inline constexpr UvRect kSleeveBack{24, 56, 48, 100};
inline constexpr UvRect kShortsFront{0, 156, 88, 180};
inline constexpr UvRect kShortsBack{88, 156, 176, 180};
inline constexpr UvRect kShortsLegFront{0, 180, 44, 206};
inline constexpr UvRect kShortsLegBack{44, 180, 88, 206};
inline constexpr UvRect kSockFront{0, 210, 44, 256};
inline constexpr UvRect kSockBack{44, 210, 88, 256};
// Boots: 76 x 49 from (180, 0); the front half is the sole and the sides, the back the upper.
inline constexpr UvRect kBootFront{180, 0, 218, 49};
inline constexpr UvRect kBootBack{218, 0, 256, 49};
// Skin and hair: 76 x 128 from (180, 49). The head runs from the chin (bottom) to the crown
// (top); the hair picture covers its top on the front and most of the back.
inline constexpr UvRect kHeadFront{180, 49, 218, 113};
inline constexpr UvRect kHeadBack{218, 49, 256, 113};
inline constexpr UvRect kNeckFront{180, 113, 218, 121};
inline constexpr UvRect kNeckBack{218, 113, 256, 121};
inline constexpr UvRect kArmFront{180, 121, 218, 150};
inline constexpr UvRect kArmBack{218, 121, 256, 150};
inline constexpr UvRect kHandFront{180, 150, 218, 162};
inline constexpr UvRect kHandBack{218, 150, 256, 162};
inline constexpr UvRect kLegFront{180, 162, 218, 177};
inline constexpr UvRect kLegBack{218, 162, 256, 177};
// The hair meshes take their colour from the hair zone at the top of the head.
inline constexpr UvRect kHairFront{184, 50, 214, 62};
inline constexpr UvRect kHairBack{222, 50, 252, 62};

}  // namespace meshgen
