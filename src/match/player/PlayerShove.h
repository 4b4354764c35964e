#pragma once
// CPlayerShove: the shove grid that keeps bodies apart and decides who wins a shoulder-to-shoulder
// run for the ball. One of the match managers, created by the AI manager at start-up; the match
// tick calls ShoveAll once, after every player and the referee have moved. It writes each
// player's contact fields, contact speed and speed factor (UpdatePosition applies the factor on
// the next tick) and pushes overlapping players apart. The grid only lets neighbours meet: a
// player tests the 3 x 3 cells around his own, each holding up to two players of each side.

#include "match/AIBase.h"

#include <cstdint>

class CPlayer;

enum _SHOVE_TYPE {
    SHOVE_TYPE_FREE = 0,     // neither owns the ball
    SHOVE_TYPE_DUEL = 1,     // the ball owner against an opponent
    SHOVE_TYPE_TEAMMATE = 2  // the ball owner against a team-mate
};

class CPlayerShove : public CAIBase {
public:
    static const int kColumns = 33;
    static const int kRows = 21;
    // Nearer than this two bodies overlap and are pushed apart.
    static const int kBodyDistance = 1400;

    CPlayerShove() {}
    virtual ~CPlayerShove() {}

    void ShoveAll();
    // One pair; the ball owner, when involved, is a.
    void DoShove(CPlayer* a, CPlayer* b, _SHOVE_TYPE kind, int value = 0);

private:
    // Slots 0 and 1 of a cell hold side 0's players, 2 and 3 side 1's, by on-field index; 0 is
    // empty, so a keeper is never found (though he still looks for his neighbours). The grid has a
    // border of cells that stay empty, so a cell's eight neighbours are always there to look at.
    static const int kGridRows = kRows + 2;
    uint8_t m_Grid[(kColumns + 2) * kGridRows][4] = {};
    // Per bordered column, a bit for each row whose cell holds somebody who can be found: a player
    // looks only at the occupied ones of his 3 x 3 cells.
    uint32_t m_Occupied[kColumns + 2] = {};
    static_assert(kGridRows <= 32, "a column's rows fit its mask");
};
