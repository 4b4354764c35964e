#pragma once
// CAIPool: abstract base of a team's 18 AI pools. A pool steers a group of the side's players
// with one behaviour; a player belongs to at most one pool at a time (his status record links
// it). The base keeps the membership (capacity 11), the hooks every pool overrides, the hand-over
// of a player between pools, and the search for a free cell of the team's position grid, so that
// pools place players without stacking them. Each CTeam creates and owns its pools for the
// whole run.

#include "match/MatchStates.h"

#include <cstdint>

class CPlayer;
class CTeam;

enum AI_POOL_TYPE {
    AI_POOL_FORMATION = 0,
    AI_POOL_DRIBBLE = 1,
    AI_POOL_TACTIC = 2,
    AI_POOL_SUPPORT = 3,
    AI_POOL_SPEECHCONTROL = 4,
    AI_POOL_MARK = 5,
    AI_POOL_PRESS = 6,
    AI_POOL_GOFORBALL = 7,
    AI_POOL_EMOTION = 8,
    AI_POOL_KICKOFF = 9,
    AI_POOL_GOALKICK = 10,
    AI_POOL_CORNERKICK = 11,
    AI_POOL_THROWIN = 12,
    AI_POOL_CARD = 13,
    AI_POOL_FREEKICK = 14,
    AI_POOL_PENALTY = 15,
    AI_POOL_HALFTIME = 16,
    AI_POOL_ENTRANCE = 17,
    AI_POOL_COUNT = 18
};

class CAIPool {
public:
    CAIPool() {}

    virtual void OnInitializeAction() {}
    // Set-piece pools end their scene early.
    virtual void Skip() {}
    // Priority when a player moves between pools; higher wins.
    virtual int GetLevel() { return 0; }
    // Takes the side's player of that place, out of his previous pool; 1 when added, 0 when the
    // pool is full or already holds him.
    virtual int Add(int index);
    // The member position he had, -1 when he was not a member.
    virtual int Remove(int index);
    // Empties the pool and unlinks every side player whose pool has this pool's type.
    virtual void Clean();
    virtual void Update() {}
    virtual void InitializePool(CTeam* team);
    virtual AI_POOL_TYPE GetType() = 0;
    virtual ~CAIPool();

    void InitializeAction();
    bool CanCover(int level) { return level < GetLevel(); }
    bool CanCover(AI_POOL_TYPE type);
    int GetDifficult();
    void SetPlayerInputHandle(CPlayer* player);
    void SetPlacementState(PLACEMENT_STATE state);
    // Standing, Wait command, WAIT state, no speed.
    void ResetPlayer(CPlayer* player);
    // Clears the team's grid and marks the cells of the outfield players taking part that belong
    // to pools of other types.
    void InitializePositionGrid();
    // Marks the player's own cell, or the nearest free one on the rings around it (moving him
    // to a random point of it when place is non-zero).
    void SelectPosition(CPlayer* player, int place);

    // The match's random sequence, through the team.
    int Random(int n) const;
    int Random(int a, int b) const;

    int32_t m_iActionCounter = 0;
    int32_t m_iCount = 0;
    int32_t m_iCapacity = 0;
    CPlayer** m_pMembers = nullptr;
    CTeam* m_pTeam = nullptr;

private:
    // Radius the grid marks of this side's players take, from the match phase and possession.
    int GridMarkRadius();
};
