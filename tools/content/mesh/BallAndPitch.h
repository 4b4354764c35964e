// The ball ("FootBall0.mesh" to "FootBall2.mesh" and one "Football<type>.gtx" per ball type) and
// a test pitch with its markings and goals ("TestPitch.mesh" with "TestPitch.gtx" and
// "TestLines.gtx") on which players and ball can be seen in place until the stadiums exist.
#pragma once

#include <cstdint>
#include <vector>

namespace meshgen {

// Ball types the textures cover: 0..kBallTypes-1.
inline constexpr int kBallTypes = 12;

// A sphere of 11 cm as the renderer draws it (scale 3000), with finer detail for higher models.
std::vector<uint8_t> BuildBallMesh(int model);
std::vector<uint8_t> BuildBallTexture(int type);
// The pitch in render units (a sixteenth of the match's units): 105 x 68 m with its margins.
std::vector<uint8_t> BuildTestPitch();
std::vector<uint8_t> BuildGrassTexture();
std::vector<uint8_t> BuildLineTexture();

}  // namespace meshgen
