#pragma once
// The break between two periods and after the final whistle, as the match statistics screen
// takes it for the player: the next period's kick-off after the rest, and the card and injury
// marks cleared once the result has been handed over. The headless match runner (gvmatch) calls
// the same functions, so a match continues the same way with or without the screens.

class CAIManager;
class CDevice;

// The rest is over: both sides' players available again, ends changed, every player on the
// pitch recovers from the period that ended, the period counter moves on and, when kickOff is
// set (not on a multiplayer child, which waits for the host's), the side whose end flag is now
// set kicks off.
void StartNextPeriod(CAIManager* ai, bool kickOff = true);
// Clears the match context's card and injury marks of the 26 squad slots of both sides: the
// last step of every way out of the statistics screen.
void ClearCardAndInjuryInfo(CDevice* device);
