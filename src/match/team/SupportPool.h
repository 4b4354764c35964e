#pragma once
// CSupportPool: the players who support a side's ball owner. The team AI asks the pool which kind
// of support each player should give (a decision table by the ball's third, the player's role and
// his distance to the ball) and adds the chosen players; each then makes a forward run, or moves
// into free space near the ball, turns to the ball and waits, and leaves or starts again. Each
// side owns one.

#include "match/AIPool.h"

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

enum _SupportType {
    SUPPORT_NONE = 0,
    SUPPORT_FORWARD_RUN = 1,
    SUPPORT_SHOW_FOR_BALL = 2,
    SUPPORT_SEEK_SPACE = 3,
    SUPPORT_HOLD = 4
};

// The support decision table: index (zone x 7 + role) x 4 + distance band, values 0..10.
extern const int stSupportDecide[84];

class CSupportPool : public CAIPool {
public:
    int Add(int place) override { return CAIPool::Add(place); }
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_SUPPORT; }
    // Adds the player with a kind of support (or gives a member a new kind); whether he is in.
    int Add(int place, _SupportType type);

    int GetSupportType(int place);
    int HavePlayerForSeekingSpace();
    void GetSupportPostion(int place, int slot);
    void GetBestSeekPosition(int place, M3DXVector3* point, bool showForBall);
    void UpdateOneSupporter(int place, int slot);

    int GetSupportKind(int place) const { return m_Record[place].type; }
    int GetPhase(int place) const { return m_Record[place].phase; }
    int GetTimer(int place) const { return m_Record[place].timer; }
    const M3DXVector3& GetPoint(int place) const { return m_Record[place].point; }

private:
    struct SupportRecord {
        int32_t type = 0;
        M3DXVector3 point;
        int32_t timer = 0;
        int32_t phase = 0;
    };
    // By place.
    SupportRecord m_Record[11]{};
};
