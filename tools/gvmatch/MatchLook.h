#pragma once
// MatchLook: what the pictures of a match need beyond its recording: each side's name, the
// colours it wore, its formation's label, and the squad (shirt numbers and names by database
// player id). Read from the runner's game right after a match, while the team manager still
// holds both squads; the replay page and the shape picture read it.

#include <cstdint>
#include <string>
#include <vector>

class CAIManager;

struct MatchLookPlayer {
    int id = 0;      // database player id, as the recording's events give it
    int number = 0;  // shirt number: squad slot + 1
    std::string name;
};

struct MatchLookSide {
    int teamId = 0;
    std::string name;
    std::string abbr;
    std::string formation; // the formation's label, "442"
    uint8_t shirt[3] = {};  // red, green, blue
    uint8_t text[3] = {};   // the number's colour on that shirt
    std::vector<MatchLookPlayer> squad;
};

struct MatchLook {
    MatchLookSide side[2] = {};
    // The number and name of a player of a side, or nullptr.
    const MatchLookPlayer* FindPlayer(int side, int id) const;
};

// The kit colours that a team record's 4-bit colour indexes name, red green blue.
extern const uint8_t kKitColourRgb[16][3];

// The shirt colour index each side shows: its chosen kit's colour, side 1 (then side 0) taking
// the kit's second colour when both would look the same.
void ChooseShirtColours(const int first[2], const int second[2], int out[2]);

// Reads the look of the match the game has just played; an empty look without a game.
MatchLook ReadMatchLook(CAIManager* ai);
