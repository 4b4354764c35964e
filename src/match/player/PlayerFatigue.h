#pragma once
// The fatigue record of one squad member: CTeam keeps one per squad slot and the player on the
// pitch points at his slot's record (CPlayer::SetupPlayerDataBaseAndStatistic). Total fatigue is
// event fatigue + run fatigue + rest adjustment.

#include <cstdint>

struct _PlayerFatigueInfo {
    // Form level 0..4 for the match (the team sets it).
    int32_t condition = 0;
    // Added by events (CPlayer::IncreaseFatigue).
    float eventFatigue = 0;
    // From the distance run (CPlayer::UpdateFatigue).
    int32_t runFatigue = 0;
    // Changed at breaks; negative lowers the total.
    int32_t restAdjust = 0;
    // Kept by the team: morale and the clock when a substitute came on.
    int32_t morale = 0;
    int32_t teamValue = 0;
    // 0..cap; drained while the ball owner sprints.
    int32_t sprintReserve = 0;
};
