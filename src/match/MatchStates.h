#pragma once
// The phases of a match and the steps of a set piece, as the match flow (CTeamManager) runs
// them; every team, player and pool reads them from the shared match status.

enum MATCH_STATE {
    MATCH_STATE_NONE = 0,
    MATCH_STATE_OPENPLAY = 1,
    MATCH_STATE_GOAL = 2,
    MATCH_STATE_KICKOFF = 3,
    MATCH_STATE_THROWIN = 4,
    MATCH_STATE_GOALKICK = 5,
    MATCH_STATE_CORNERKICK = 6,
    MATCH_STATE_OFFSIDE = 7,
    MATCH_STATE_FREEKICK = 8,
    MATCH_STATE_PENALTY = 9,
    MATCH_STATE_PERIODEND = 10,
    MATCH_STATE_CARD = 11,
    MATCH_STATE_INJURY = 12,
    MATCH_STATE_HANDOVER = 13,
    MATCH_STATE_HIGHLIGHTS = 14,
    MATCH_STATE_WALKON = 15
};

enum PLACEMENT_STATE {
    PLACEMENT_STATE_BEGIN = 0,
    PLACEMENT_STATE_SCENEOVER = 1,
    PLACEMENT_STATE_REFEREEACTION = 2,
    PLACEMENT_STATE_POSITIONING = 3,
    PLACEMENT_STATE_RESTART = 5,
    PLACEMENT_STATE_LEAVE = 6
};

// Periods: the halves, the extra-time halves and the penalty shoot-out.
enum {
    PERIOD_FIRST_HALF = 1,
    PERIOD_SECOND_HALF = 2,
    PERIOD_EXTRA_FIRST = 3,
    PERIOD_EXTRA_SECOND = 4,
    PERIOD_SHOOTOUT = 5
};
