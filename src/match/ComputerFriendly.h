#pragma once
// A computer-against-computer friendly set up in code, and the steps before a match that the
// set-up screens take for the player (the break between periods is in PeriodBreak.h). The
// headless match runner (gvmatch) and the game (a match started without menus) share these
// functions, so the same seed plays the same match in both.
//
//     SetUpComputerFriendly(ai, settings);   // before the match is loaded
//     ... CDevice::NewMatch ...
//     PickUnchosenHomeLineUp(ai);            // as the match game state's loading does
//     DrawWindAndTemperature(device, weather, &wind, &temperature);

#include <cstdint>

class CAIManager;
class CDevice;

struct ComputerFriendlySettings {
    int home = 0;
    int away = 1;
    uint32_t seed = 1;
    int length = 0;  // 0..4, the match-length setting
    int weather = 0; // 0 clear, 1 rain, 2 snow
    int night = 0;   // 0 day, 1 night
    bool extraTime = false;
    bool penalties = false;
    // The game only: match updates per drawn frame of the watched match (1, 2, 4 or 8), as the
    // speed control sets them.
    int speed = 1;
};

// Both sides play at this difficulty.
constexpr int kComputerFriendlyDifficulty = 2;

// Whether the settings name a match that can be played; why not, when not.
bool CheckComputerFriendly(const ComputerFriendlySettings& settings, const char** why);
// Seeds the match's random sequence and leaves in the match context what the set-up screens
// leave for a computer-against-computer friendly: both sides with their usual formation and an
// automatic line-up, a random form for every squad slot, the home side's stadium.
void SetUpComputerFriendly(CAIManager* ai, const ComputerFriendlySettings& settings);
// After CDevice::NewMatch: the home side's eleven when no screen picked it (a watched match),
// picked as the match context picks the other side's, before anything is under way.
void PickUnchosenHomeLineUp(CAIManager* ai);
// The match's weather readout, drawn from the match's sequence (wind first).
void DrawWindAndTemperature(CDevice* device, int weather, int* wind, int* temperature);
// The readout of a multiplayer match: the host's two seeds brought into the weather's ranges
// (low + seed mod (high - low)), the same on both devices.
void WindAndTemperatureFromSeeds(int weather, int windSeed, int temperatureSeed, int* wind, int* temperature);
// A program with no match screen to show an automatic replay (the headless runner, the match
// server) plays it out at once: every replay frame in one go, and a replay that has not ended
// after the ring's frames (one that waits for a key) is ended.
void PlayOutAutomaticReplay(CAIManager* ai);
