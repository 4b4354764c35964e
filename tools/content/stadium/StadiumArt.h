// The pictures of the grounds: each ground's two textures in its day, dark-weather and night
// variants (laid out as StadiumAtlas.h says), its grass tile sheets for clear, wet (also clear
// nights) and snowy weather, the three skies, the three advert sheets, the snow flake, the goal
// frame's paint and the plain banners the match paints the team flags over. Deterministic: each
// picture draws its own seeded generator.
#pragma once

#include "content/stadium/StadiumSource.h"

#include "engine/StadiumScoreboard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stadiumgen {

enum class Variant { Day, Dark, Night };

// "stadium\stadium_NNA[_Dark|_night].gtx": seats with the crowd, terraces, tier fronts, boxes,
// the apron and the ground outside. RGB565 (RGBA 4444 for the training ground's fences).
std::vector<uint8_t> BuildStadiumTextureA(const StadiumDesc& d, Variant v);
// "stadium\stadium_NNB[...].gtx": roofs, walls, the town or trees outside, steel, floodlights,
// the scoreboard (its clock; the line of words above it left dark) and the dugouts.
std::vector<uint8_t> BuildStadiumTextureB(const StadiumDesc& d, Variant v);
// StadiumScoreboard::kSheetName: the scoreboards' line of words in each language (words[language]
// the home and the away word) by day and at night, as StadiumScoreboard.h lays it out: the score
// in the middle, each word centred on its side, both words of a language at the largest size at
// which each fits. false, saying which words, when a language's are too wide even when small.
bool BuildScoreboardSheet(const std::string (&words)[StadiumScoreboard::kLanguages][2], std::vector<uint8_t>& out,
                          std::string* error);
// "stadium\BGTile_NN_W.gtx": the 4 x 2 grass tile pictures (64 x 64 each) for weather W (0
// clear, 1 wet or a clear night, 2 snow): 0 a light stripe, 1 a dark one, 2 and 7 the same worn
// in the goal mouth (at the bottom left and bottom right), 3 to 6 the margins round the pitch.
std::vector<uint8_t> BuildGrassSheet(const StadiumDesc& d, int weather);
// "skybox.gtx", "skybox_Dark.gtx", "skybox_Night.gtx": 256 x 128 panoramas, the zenith at the
// top, the horizon at 90 % of the height.
std::vector<uint8_t> BuildSkyTexture(Variant v);
// The advert sheets: 0 "Adv00_noe.gtx", 1 "Adv01_noe.gtx", 2 "Adv02.gtx". 512 x 64: two sets of
// four boards' adverts, one in each half, shown in turn.
std::vector<uint8_t> BuildAdvertSheet(int sheet);
// "Snow.gtx": a soft flake with alpha.
std::vector<uint8_t> BuildSnowTexture();
// "Cage.gtx": the goal frame's white paint.
std::vector<uint8_t> BuildCageTexture();
// "forPal.gtx" (home) and "forPal2.gtx" (away): 64 x 32 banners, plain until the match paints
// the teams' flags over them.
std::vector<uint8_t> BuildFlagBanner(bool away);

// The brands on the boards, all our own inventions.
const std::vector<const char*>& AdvertBrands();

}  // namespace stadiumgen
