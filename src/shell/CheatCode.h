#pragma once
// Hidden cheat sequences of the touch list menus: three key sequences (list positions chosen
// when a drag ends) switch cheat slots 0..2 on; slot 3 has no sequence. Slot 0 opens the cheat
// menu in a match, slot 2 the developer panel.

enum CheatCode {
    CHEAT_0 = 0,
    CHEAT_1 = 1,
    CHEAT_2 = 2,
    CHEAT_3 = 3,
    CHEAT_COUNT = 4,
};

extern unsigned char g_cheatState[CHEAT_COUNT];
extern int g_cheatInputPos[CHEAT_COUNT];

// Feeds one list position to the three sequences.
void CheatInput(unsigned short key);
bool TestCheat(CheatCode slot);
void CheatEnable(CheatCode slot);
void CheatDisable(CheatCode slot);
void CheatInitialize();
