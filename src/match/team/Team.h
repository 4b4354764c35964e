#pragma once
// CTeam: one side of a match. The team manager holds the two sides for the whole run; each
// holds its eleven players by value and owns its 18 AI pools. This file holds the team's pitch
// frame and its 33 x 21 position grid (columns -16..16 along the attacking direction, rows
// -10..10 across, cells of 8192 units, both in the side's attacking frame) and the player
// look-ups the pools use. Interim: the rest of the team (squad, line-up, AI tick, control
// switching, placements) is built here by the team AI's developer.

#include "match/AIPool.h"
#include "match/player/Player.h"

#include <cstdint>

struct _TeamShareStatus;

// Unit (column, row) steps of the eight grid directions, 0 = (0, -1) turning clockwise.
extern const int DIR_TRANSFORM[8][2];

class CTeam {
public:
    static const int kGridColumns = 33;
    static const int kGridRows = 21;

    CTeam();
    virtual ~CTeam();

    // Player of place 0..10 (0 the keeper); no range check.
    CPlayer* GetPlayer(int index) { return &m_Players[index]; }
    // Player `index` when taking part, else the nearest taking part below it, else above it;
    // player `index` when nobody takes part.
    CPlayer* GetPlayerNear(int index);
    // Counting down from place 10 over the players taking part, the (11 - offset)-th; null when
    // there are fewer.
    CPlayer* GetPlayerByOffset(int offset);

    // A length coordinate seen from the side's attacking frame.
    int ConvertPos(int v) const { return m_iAttackFlag ? v : -v; }
    int PosToGrid(int v) const { return ((ConvertPos(v) >> 8) + 16) >> 5; }
    int GridToPos(int cell) const;
    // A random point within the cell (draws from the match sequence).
    int GridToPosRandom(int cell) const;
    static bool IsInPlayfield(int column, int row);
    // Stores each player's grid cell in his status record; first step of every match tick.
    void CalGridCoordinates();

    // Marks (value non-zero, ORed in) or clears (value 0) the block of cells of the given radius
    // around (column, row); dir (a sector, -1 none) halves the block towards it, or with widen
    // grows it one cell further that way. The block is clipped to the grid.
    void SetGridValue(int column, int row, int radius, int value, int dir, bool widen);
    int8_t GetGridValue(int column, int row) const { return m_PositionGrid[GridIndex(column, row)]; }

    // Interim: re-binding the human inputs comes with the control switching.
    void SetupPlayerInputHandle();

    static int GridIndex(int column, int row) { return (column + 16) * kGridRows + (row + 10); }

    // Owned; created with the team (Interim: the concrete pools come with the team AI).
    CAIPool* m_pAIPool[AI_POOL_COUNT];
    CPlayer m_Players[11];
    _TeamShareStatus* m_pShareStatus;
    CTeam* m_pOpTeam;
    int32_t m_iOpSide;
    int32_t m_iSide;
    // 1 while attacking the goal at x = +135168, 0 while attacking the one at -135168.
    int32_t m_iAttackFlag;
    // 1 while the side has the ball, -1 while it has not.
    int16_t m_iInPossession;
    // Interim: the database team id plus one (below 70 a national team); picks the kit and the
    // crowd's chant.
    uint8_t m_iTeamNumber;
    int8_t m_PositionGrid[kGridColumns * kGridRows];
};
