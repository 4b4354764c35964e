#pragma once
// CTeamManager: the flow of a match (match and placement states, restarts, referee, clock).
// Interim: only the shared status fields and the placement-state setter that the AI pool base
// uses; the match core's developer builds the match flow here.

#include "match/AIBase.h"

#include <cstdint>

class CPlayer;
class CTeam;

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

// Interim: the status fields the pool base reads, in record order.
struct _TeamShareStatus {
    CTeamManager* pTeamManager;
    int32_t matchState;
    int32_t placementState;
    int32_t prevPlacementState;
};

class CTeamManager : public CAIBase {
public:
    CTeamManager();
    virtual ~CTeamManager();

    // Interim: keeps the previous placement state and stores the new one; the reactions of the
    // teams, the voice and the camera come with the match flow.
    void SetPlacementState(int state);

    // Interim: the two sides, which the match flow will hold by value; null until it does.
    CTeam* GetTeam(int side) { return m_pTeam[side & 1]; }

    _TeamShareStatus m_ShareStatus;
    CTeam* m_pTeam[2];
};
