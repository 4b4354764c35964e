#pragma once
// The shape picture: for every period played (the shoot-out aside) and each side, a pitch seen
// in the side's attacking direction (attacking to the right) with the ten outfield players'
// mean positions over the period's open play as discs, each joined to its formation spot, shown
// as a ring. Read from the recording only; written as PNG with libpng.

#include <cstdint>
#include <string>
#include <vector>

struct MatchSettings;
struct MatchLook;
class CMatchRecording;

// One side's shape in one period, in logic units of its attacking frame (+x towards the goal it
// attacks).
struct PeriodShape {
    int period = 0;
    int formation = 0;
    bool present[11] = {};   // the place had open-play ticks in the period
    int mean[11][2] = {};    // x, z
    int spot[11][2] = {};    // the formation spot, x, z
};

// The shapes of both sides, period by period: result[k][side].
std::vector<std::vector<PeriodShape>> ComputePeriodShapes(const CMatchRecording& recording);

// An RGB picture, row by row.
struct ShapeImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
ShapeImage DrawShapeImage(const MatchSettings& settings, const CMatchRecording& recording, const MatchLook& look);

// Writes the picture to path as PNG; false with a message in error when it cannot.
bool WriteShapePng(const std::string& path, const MatchSettings& settings, const CMatchRecording& recording,
                   const MatchLook& look, std::string* error);
