// The grounds' models, built from their descriptions: "stadium\Stadium_NN.mesh" (day),
// "_Dark.mesh" (rain or snow) and "_Night.mesh", the same shapes with the variant's textures;
// the sky dome "SkyBox.mesh" and the goal frame "Cage.mesh". Render units, y up, the pitch's
// centre at the origin; every face winds towards the side it is seen from (back faces are
// culled). A ground of the four-stand pattern has four materials: its two textures and the two
// team-flag banners ("forPal.gtx", "forPal2.gtx"); the open ground (5) and the training ground
// (13) have exactly three, which the mesh drawer draws in an order of their own without depth
// (5: the first two only; 13: the third, second and first, blended), so their faces are sorted
// from far to near.
#pragma once

#include "content/stadium/StadiumArt.h"
#include "content/stadium/StadiumSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stadiumgen {

// The texture names the materials of a ground's model use in a variant (no folder: the match
// loads them as "stadium\..." and its texture list keeps the name without the folder).
std::string StadiumTextureName(int number, char half, Variant v);

std::vector<uint8_t> BuildStadiumMesh(const StadiumDesc& d, Variant v);
// A dome of radius 20000 (drawn scaled 6000 / 4096) seen from inside, u twice round, v from the
// zenith (0) down past the horizon (0.9 at the horizon).
std::vector<uint8_t> BuildSkyBoxMesh();
// The goal frame at one end (drawn scaled 4500 / 4096 at the goal line, turned for the other
// end): posts and bar on the goal line (x = 0), the frame holding the net behind them (+x).
std::vector<uint8_t> BuildCageMesh();

}  // namespace stadiumgen
