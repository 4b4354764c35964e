// The pictures a player's kit sheet is composed of in the match (see the player model's layout in
// content/mesh/KitLayout.h): each team's two strips and the six keeper kits (180 x 256, the
// shirt, sleeves, shorts and socks), the skin and hair layers (76 x 128 at (180, 49)), the boots
// (76 x 49 at (180, 0)) and the shirt-number sprite "number_10" (26 numbers in each of the 16
// kit colours). Flat colours that read from the broadcast camera; every picture is stored top
// row first, the way the sheet is composed and uploaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kitgen {

enum class Pattern { Plain, Stripes, Hoops, Halves, Sash, Sleeves, Trim };

bool ParsePattern(const std::string& word, Pattern* out);

// Colours 0xRRGGBB.
struct KitDesign {
    Pattern pattern = Pattern::Plain;
    uint32_t shirt = 0, second = 0, shorts = 0, socks = 0;
};

struct SkinLook {
    uint32_t skin = 0, lips = 0;
};

struct BootLook {
    uint32_t upper = 0, stripes = 0, sole = 0;
};

// The strip's size and the body layers' sizes.
inline constexpr int kStripWidth = 180;
inline constexpr int kStripHeight = 256;
inline constexpr int kSkinWidth = 76;
inline constexpr int kSkinHeight = 128;
inline constexpr int kBootsWidth = 76;
inline constexpr int kBootsHeight = 49;
// The number sprite: 26 numbers (1 to 26, one per squad slot) in each of 16 colours.
inline constexpr int kNumberColours = 16;
inline constexpr int kNumbersPerColour = 26;

// 180 x 256 RGB565 .gtx: a team's strip or a keeper kit.
std::vector<uint8_t> BuildStripTexture(const KitDesign& kit);
// 76 x 128 PALETTE8 .gtx: the skin of head, neck, arms, hands and knees with the face. The three
// skin tones share their pixels and differ in their palettes, so a palette recolours any of them.
std::vector<uint8_t> BuildSkinTexture(const SkinLook& look);
// 76 x 128 PALETTE8 .gtx: the hair over the head, magenta (transparent) elsewhere.
std::vector<uint8_t> BuildHairTexture(uint32_t colour);
// 76 x 49 RGB565 .gtx: sole and sides in front, the upper with its stripes behind.
std::vector<uint8_t> BuildBootsTexture(const BootLook& look);
// "number_10.gtx": the digits 0 to 9 in each colour, RGBA 4444; and "number_10.bsprite": one
// module per digit and colour, frame colour x 26 + slot showing the number slot + 1 centred on
// the frame's origin.
std::vector<uint8_t> BuildNumberImage(const std::vector<uint32_t>& colours);
std::vector<uint8_t> BuildNumberSprite(std::string* error);

// The number digits' cell in the number picture.
inline constexpr int kDigitWidth = 15;
inline constexpr int kDigitHeight = 36;
inline constexpr int kDigitGap = 2;

}  // namespace kitgen
