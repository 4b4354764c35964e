#pragma once
// The fatigue record of one squad member: CTeam keeps one per squad slot and the player on the
// pitch points at his slot's record (CPlayer::SetupPlayerDataBaseAndStatistic). Total fatigue is
// event fatigue + run fatigue + rest adjustment.

#include <cstdint>

struct _PlayerFatigueInfo {
    // Form level 0..4 for the match (the team sets it).
    int32_t condition;
    // Added by events (CPlayer::IncreaseFatigue).
    float eventFatigue;
    // From the distance run (CPlayer::UpdateFatigue).
    int32_t runFatigue;
    // Changed at breaks; negative lowers the total.
    int32_t restAdjust;
    // Kept by the team: morale and the clock when a substitute came on.
    int32_t morale;
    int32_t teamValue;
    // 0..cap; drained while the ball owner sprints.
    int32_t sprintReserve;
};
