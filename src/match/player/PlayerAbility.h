#pragma once
// The working abilities of a squad member (0..99 each), as CTeam keeps them per squad slot and
// a player reads them through CPlayer::GetAbility. The first nine are copied from his database
// record (see PLAYER_RECORD_ABILITY for the record's own order) and lowered or raised by
// position, condition and injury; the other fourteen are worked out from those nine, his height,
// weight and age (CTeam::CalculatePlayerExtraAbility). The comments say what the match uses each
// one for.

enum PLAYER_ABILITY {
    // ---- base abilities ----
    ABILITY_ATTACK = 0,        // positioning while his side has the ball, runs forward
    ABILITY_STRENGTH = 1,      // body strength: shoving, kick power, lofted passes, tackle reactions
    ABILITY_SPEED = 2,         // the four pace values
    ABILITY_BALL_CONTROL = 3,  // first touch, turns with the ball, set-piece aim
    ABILITY_AGILITY = 4,       // reaction delays, recovery when hit by the ball, the keeper's block
    ABILITY_DEFENCE = 5,       // positioning without the ball, tackle reach, pressing, challenges
    ABILITY_STAMINA = 6,       // fatigue and the sprint reserve
    ABILITY_COMPOSURE = 7,
    ABILITY_VISION = 8,
    // ---- derived abilities ----
    ABILITY_PASSING = 9,
    ABILITY_HEADING = 10,
    ABILITY_DRIBBLING = 11,     // speed with the ball
    ABILITY_ACCELERATION = 12,
    ABILITY_POWER = 13,         // the body's weight in every duel for the ball
    ABILITY_SHOT_ACCURACY = 14,
    ABILITY_JUMPING = 15,       // duels for a long pass or a cross
    ABILITY_EXPERIENCE = 16,
    ABILITY_CROSSING = 17,      // crosses, corner and free-kick takers, the free kick's aim
    ABILITY_MARKING = 18,
    ABILITY_TACKLING = 19,
    // ---- keeper abilities (a field player keeps half of them) ----
    ABILITY_DIVING = 20,
    ABILITY_RUSH_OUT = 21,
    ABILITY_HANDLING = 22,      // catch rather than parry

    ABILITY_BASE_COUNT = 9,
    ABILITY_COUNT = 23
};
