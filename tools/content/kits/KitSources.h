// The readable sources of the kits: content/kits/kits.txt (every team's two kit patterns, in the
// team's own colours from content/db/teams.txt), keepers.txt (the six keeper kits) and looks.txt
// (skin tones, hair colours and boots).
#pragma once

#include "content/db/DbWorld.h"
#include "content/kits/KitArt.h"

#include <string>
#include <vector>

namespace kitgen {

struct TeamKits {
    int id = 0;
    std::string abbr;
    KitDesign kit[2] = {};
};

struct KitSources {
    std::vector<TeamKits> teams;     // by team id
    std::vector<KitDesign> keepers;  // A to F
    SkinLook skins[3] = {};
    uint32_t hair[4] = {};
    BootLook boots[5] = {};
    int skinCount = 0, hairCount = 0, bootCount = 0;
};

// Reads one of the three files (told apart by its name) into out; false with the file and line
// in error.
bool ReadKitSource(const std::string& file, const std::string& text, const DbWorld& world, KitSources* out,
                   std::string* error);
// Every team has its two kits, told apart at a glance (their shirts' overall colours differ
// enough), there are six keeper kits and every look is given. false with the reason.
bool CheckKitSources(const DbWorld& world, const KitSources& src, std::string* error);
// The overall colour a shirt shows from afar: its colours mixed by how much of the shirt each
// covers (0xRRGGBB).
uint32_t ShirtLook(const KitDesign& k);
// Sum of the three channels' differences.
int ColourDistance(uint32_t a, uint32_t b);
// Kits whose shirts look closer than this are not told apart at a glance.
inline constexpr int kDistinctKits = 140;

}  // namespace kitgen
