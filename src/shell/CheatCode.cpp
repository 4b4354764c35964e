/*
 * Matches every incoming key against three fixed sequences at once, with one position and one
 * on/off flag per slot kept in globals. CheatInput sets and clears the flags, TestCheat reads
 * them, and the enable and disable calls write them directly.
 */
#include "shell/CheatCode.h"

unsigned char g_cheatState[CHEAT_COUNT];
int g_cheatInputPos[CHEAT_COUNT];

namespace {

struct CheatSequence {
    int length = 0;
    int keys[8] = {};
};

// Unused keys are 0, so after a completed sequence a key 0 keeps advancing up to 8.
const CheatSequence kCheatCode[3] = {
    {4, {3, 5, 3, 1, 0, 0, 0, 0}},
    {4, {7, 4, 4, 2, 0, 0, 0, 0}},
    {4, {5, 1, 7, 7, 0, 0, 0, 0}},
};

} // namespace

void CheatInput(unsigned short key)
{
    for (int s = 0; s < 3; ++s) {
        int& pos = g_cheatInputPos[s];
        if (pos < 8 && key == kCheatCode[s].keys[pos]) {
            ++pos;
            if (pos == kCheatCode[s].length)
                g_cheatState[s] = 1;
        } else if (key != 0) {
            // Also reached by the first non-zero key after a completed sequence, which switches
            // that cheat off again.
            pos = 0;
            g_cheatState[s] = 0;
        }
    }
}

bool TestCheat(CheatCode slot)
{
    return slot >= 0 && slot < CHEAT_COUNT && g_cheatState[slot] != 0;
}

void CheatEnable(CheatCode slot)
{
    if (slot >= 0 && slot < CHEAT_COUNT)
        g_cheatState[slot] = 1;
}

void CheatDisable(CheatCode slot)
{
    if (slot >= 0 && slot < CHEAT_COUNT)
        g_cheatState[slot] = 0;
}

void CheatInitialize()
{
    for (int s = 0; s < CHEAT_COUNT; ++s)
        g_cheatState[s] = 0;
}
