// The player model: a low-polygon footballer skinned to the shared skeleton of the animations
// ("Player0.smesh" and "Player1.smesh"), the hair meshes hung on his head ("hair_0.mesh" to
// "hair_2.mesh") and the referee's kit sheet ("Referee.gtx"). Texture coordinates follow the kit
// sheet of KitLayout.h.
#pragma once

#include "engine/m3d/M3DXFile.h"

#include <cstdint>
#include <vector>

namespace meshgen {

// The hierarchy file: the skeleton standing in its rest pose, and a frame "Player_Body"
// carrying the skinned body.
std::vector<uint8_t> BuildPlayerHierarchy();
// Hair mesh 0 (long hair tied back, swinging), 1 (short hair), 2 (full hair), in the space of
// the head patch of the drawn model.
std::vector<uint8_t> BuildHairMesh(int style);
// The referee's 256 x 256 kit sheet: black shirt, shorts and socks, black boots.
std::vector<uint8_t> BuildRefereeTexture();

}  // namespace meshgen
