// The readable description of one ground (content/stadiums/NN.txt): its stands on the four
// sides (seated tiers, a terrace, a low building or nothing), their height, depth and roof, the
// corners, the floodlights, what lies outside, its colours and its grass. The stadium generator
// builds the ground's meshes and textures from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stadiumgen {

enum Side { kNorth = 0, kSouth = 1, kWest = 2, kEast = 3 };  // -z, +z, -x, +x

enum class StandKind { None, Stand, Terrace, Building };
enum class Roof { None, Cantilever, Full };
enum class Lights { Towers, Roof, None };
enum class Outside { City, Trees, Hills, None };
// Grounds built differently from the four-stand pattern.
enum class Special { None, Dome, Banks, Training, Track };

struct StandDesc {
    StandKind kind = StandKind::None;
    int tiers = 1;       // 1 or 2
    int height = 0;      // of the last row, render units
    int depth = 0;       // from the front wall to the back
    int gap = 400;       // from the grass's edge to the front wall
    Roof roof = Roof::None;
};

struct StadiumDesc {
    int number = 0;
    std::string name;
    StandDesc stand[4] = {};
    bool cornersFilled = false;
    Lights lights = Lights::Towers;
    Outside outside = Outside::None;
    Special special = Special::None;
    int flagsSide = kNorth;
    int scoreboardSide = kEast;
    // Colours 0xRRGGBB.
    uint32_t seats = 0x3060B0, seats2 = 0xE0E0E0;
    uint32_t steel = 0xD8DCE0, roof = 0x5C6570, concrete = 0xA39E94, facade = 0x7A6A5A;
    uint32_t grass = 0x3C8C38;
    int crowd = 80;       // percent of the seats taken
    int grassStripes = 1; // stripes per tile; 0 checks
};

// Parses a description; false with "file:line: reason" in error.
bool ParseStadium(const std::string& file, const std::string& text, StadiumDesc* out, std::string* error);

}  // namespace stadiumgen
